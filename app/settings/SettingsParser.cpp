// SettingsParser.cpp: lines, sections, keys and lists.
#include "app/settings/SettingsParser.h"

#include <array>
#include <map>
#include <utility>

namespace {

constexpr std::string_view kIdeographicSpace = "\xE3\x80\x80";  // U+3000, what a Japanese IME types for a space

bool IsAsciiSpace(char c) { return c == ' ' || c == '\t'; }

std::string_view Trim(std::string_view s) {
    for (;;) {
        if (!s.empty() && IsAsciiSpace(s.front())) {
            s.remove_prefix(1);
        } else if (s.starts_with(kIdeographicSpace)) {
            s.remove_prefix(kIdeographicSpace.size());
        } else {
            break;
        }
    }
    for (;;) {
        if (!s.empty() && IsAsciiSpace(s.back())) {
            s.remove_suffix(1);
        } else if (s.ends_with(kIdeographicSpace)) {
            s.remove_suffix(kIdeographicSpace.size());
        } else {
            break;
        }
    }
    return s;
}

bool EqualsNoCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
        if (lower(a[i]) != lower(b[i])) return false;
    }
    return true;
}

// The line without its comment: ; or # at the start, or after a space or tab.
// (Class names such as #32770 stay usable after a comma without a space.)
std::string_view WithoutComment(std::string_view line) {
    for (std::size_t i = 0; i < line.size(); ++i) {
        if ((line[i] == ';' || line[i] == '#') && (i == 0 || IsAsciiSpace(line[i - 1]))) return line.substr(0, i);
    }
    return line;
}

std::string Quoted(std::string_view s) { return "「" + std::string(s) + "」"; }

// A key holds a list or, when `list` is null, a switch.
struct KeySlot {
    std::string_view name;
    SettingsList ParsedSettings::*list = nullptr;
    std::optional<bool> ParsedSettings::*flag = nullptr;
};
constexpr std::array<KeySlot, 5> kKeys{{
    {kWordsKey, &ParsedSettings::words},
    {kButtonClassesKey, &ParsedSettings::buttonClasses},
    {kIgnoreTitlesKey, &ParsedSettings::ignoreTitles},
    {kIgnoreProgramsKey, &ParsedSettings::ignorePrograms},
    {kTaskDialogsKey, nullptr, &ParsedSettings::taskDialogs},
}};

// The spellings of a switch that Windows users write in INI files.
constexpr std::array<std::pair<std::string_view, bool>, 8> kSwitchWords{{
    {"yes", true}, {"no", false}, {"true", true}, {"false", false},
    {"on", true}, {"off", false}, {"1", true}, {"0", false},
}};

class Parser {
public:
    ParsedSettings Run(const DecodedText& text) {
        for (const TextLine& line : text.lines) Line(line);
        return std::move(out_);
    }

private:
    enum class Where { kBeforeAnySection, kWatch, kOtherSection };

    void Problem(int line, std::string what) { out_.problems.push_back({line, std::move(what)}); }

    void Line(const TextLine& line) {
        if (line.undecodable) {
            Problem(line.number, "文字として読めないバイトがあります。この行は読み飛ばしました");
            return;
        }
        const std::string_view text = Trim(WithoutComment(line.utf8));
        if (text.empty()) return;
        if (text.front() == '[') {
            Section(line.number, text);
            return;
        }
        const std::size_t equals = text.find('=');
        if (equals == std::string_view::npos) {
            Problem(line.number, Quoted(text) + " は「キー = 値」の形ではありません");
            return;
        }
        Key(line.number, Trim(text.substr(0, equals)), Trim(text.substr(equals + 1)));
    }

    void Section(int number, std::string_view text) {
        if (text.back() != ']') {
            where_ = Where::kOtherSection;
            Problem(number, Quoted(text) + " はセクションの見出しとして閉じていません (] がありません)");
            return;
        }
        const std::string_view name = Trim(text.substr(1, text.size() - 2));
        if (EqualsNoCase(name, kWatchSection)) {
            where_ = Where::kWatch;
            return;
        }
        where_ = Where::kOtherSection;
        Problem(number, "不明なセクション [" + std::string(name) + "]。[Watch] だけが使えます。その中のキーは読み飛ばしました");
    }

    void Key(int number, std::string_view name, std::string_view value) {
        if (where_ == Where::kOtherSection) return;  // reported at its heading
        if (where_ == Where::kBeforeAnySection) {
            Problem(number, "キー " + Quoted(name) + " が [Watch] の見出しより前にあります");
            return;
        }
        const KeySlot* slot = nullptr;
        for (const KeySlot& k : kKeys) {
            if (EqualsNoCase(name, k.name)) slot = &k;
        }
        if (slot == nullptr) {
            Problem(number, "不明なキー " + Quoted(name) +
                                "。使えるのは Words, ButtonClasses, IgnoreTitles, IgnorePrograms, TaskDialogs です");
            return;
        }
        const std::string keyName(slot->name);
        if (const auto seen = firstLine_.find(keyName); seen != firstLine_.end()) {
            Problem(number, keyName + " は " + std::to_string(seen->second) + " 行目ですでに設定されています。この行は使いません");
            return;
        }
        firstLine_[keyName] = number;
        if (slot->flag != nullptr) {
            Switch(number, keyName, value, slot->flag);
            return;
        }

        std::vector<SettingsEntry> entries;
        bool emptyEntry = false;
        std::size_t begin = 0;
        for (;;) {
            const std::size_t comma = value.find(',', begin);
            const std::string_view entry = Trim(value.substr(begin, comma == std::string_view::npos ? value.npos : comma - begin));
            if (entry.empty()) {
                emptyEntry = true;
            } else {
                entries.push_back({number, std::string(entry)});
            }
            if (comma == std::string_view::npos) break;
            begin = comma + 1;
        }
        if (entries.empty()) {
            Problem(number, keyName + " の一覧が空です。組み込みの値のままにしました");
            return;
        }
        if (emptyEntry) Problem(number, keyName + " の一覧に空の項目があります (カンマが続いています)。その項目は無視しました");
        out_.*(slot->list) = std::move(entries);
    }

    void Switch(int number, const std::string& keyName, std::string_view value,
                std::optional<bool> ParsedSettings::*flag) {
        for (const auto& [word, on] : kSwitchWords) {
            if (EqualsNoCase(value, word)) {
                out_.*flag = on;
                return;
            }
        }
        Problem(number, keyName + " の値 " + Quoted(value) + " は yes か no で書いてください。組み込みの値 (no) のままにしました");
    }

    ParsedSettings out_;
    Where where_ = Where::kBeforeAnySection;
    std::map<std::string, int> firstLine_;
};

}  // namespace

ParsedSettings ParseSettings(const DecodedText& text) { return Parser().Run(text); }
