// SettingsParser.cpp: lines, sections, keys and lists.
#include "app/settings/SettingsParser.h"

#include "app/Ascii.h"

#include <array>
#include <map>
#include <utility>

namespace {

constexpr std::string_view kIdeographicSpace = "\xE3\x80\x80";  // U+3000, what a Japanese IME types for a space

bool IsAsciiSpace(char c) { return c == ' ' || c == '\t'; }

// Strips ASCII and ideographic spaces in any mix from both ends; the ideographic one is three
// bytes and goes as a whole. The result is a view into s, so the text behind it must outlive it.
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

// The line without its comment: ; or # at the start, or after a space or tab.
// (Class names such as #32770 stay usable after a comma without a space.)
std::string_view WithoutComment(std::string_view line) {
    // The first mark that qualifies ends the line: "OK;x ;y" leaves "OK;x ", since the first ;
    // follows a K. An ideographic space before the mark does not count.
    for (std::size_t i = 0; i < line.size(); ++i) {
        if ((line[i] == ';' || line[i] == '#') && (i == 0 || IsAsciiSpace(line[i - 1]))) return line.substr(0, i);
    }
    return line;
}

std::string Quoted(std::string_view s) { return "「" + std::string(s) + "」"; }

// A key of a section holds a list or, when `list` is null, a switch whose
// built-in value is `builtIn`.
struct KeySlot {
    std::string_view section;
    std::string_view name;
    // Pointers to members of ParsedSettings, so that one table tells Key where each value is
    // stored. Each row of kKeys sets exactly one of list and flag.
    SettingsList ParsedSettings::*list = nullptr;
    std::optional<bool> ParsedSettings::*flag = nullptr;
    // Used only to name the value in a message; the result itself stays nullopt.
    bool builtIn = false;
};
constexpr std::array<KeySlot, 8> kKeys{{
    {kWatchSection, kWordsKey, &ParsedSettings::words},
    {kWatchSection, kButtonClassesKey, &ParsedSettings::buttonClasses},
    {kWatchSection, kIgnoreTitlesKey, &ParsedSettings::ignoreTitles},
    {kWatchSection, kIgnoreProgramsKey, &ParsedSettings::ignorePrograms},
    {kWatchSection, kTaskDialogsKey, nullptr, &ParsedSettings::taskDialogs, false},
    {kWatchSection, kAccessibleKey, nullptr, &ParsedSettings::accessible, false},
    {kRecordSection, kAnswersKey, nullptr, &ParsedSettings::recordAnswers, true},
    {kRecordSection, kTitlesKey, nullptr, &ParsedSettings::recordTitles, true},
}};
constexpr std::array<std::string_view, 2> kSections{kWatchSection, kRecordSection};

// "Words, ButtonClasses, ..." of one section, for a message.
std::string KeysOf(std::string_view section) {
    std::string out;
    for (const KeySlot& k : kKeys) {
        if (k.section != section) continue;
        if (!out.empty()) out += ", ";
        out += k.name;
    }
    return out;
}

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
    // The section the lines are in: empty before any heading, kUnknownSection
    // in one that is not ours.
    static constexpr std::string_view kUnknownSection = "?";

    void Problem(int line, std::string what) { out_.problems.push_back({line, std::move(what)}); }

    // Sorts the line by tests in order: undecodable, blank, heading, then key. None of them stops
    // the parse, and a line adds at most one problem, so problems follow the order of the lines.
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
        // The first = splits, so a value may hold more of them: Words = a=b gives the value a=b.
        const std::size_t equals = text.find('=');
        if (equals == std::string_view::npos) {
            Problem(line.number, Quoted(text) + " は「キー = 値」の形ではありません");
            return;
        }
        Key(line.number, Trim(text.substr(0, equals)), Trim(text.substr(equals + 1)));
    }

    void Section(int number, std::string_view text) {
        if (text.back() != ']') {
            where_ = kUnknownSection;
            Problem(number, Quoted(text) + " はセクションの見出しとして閉じていません (] がありません)");
            return;
        }
        const std::string_view name = Trim(text.substr(1, text.size() - 2));
        for (std::string_view section : kSections) {
            if (EqualsAsciiNoCase(name, section)) {
                where_ = section;
                return;
            }
        }
        where_ = kUnknownSection;
        Problem(number, "不明なセクション [" + std::string(name) +
                            "]。[Watch] と [Record] が使えます。その中のキーは読み飛ばしました");
    }

    void Key(int number, std::string_view name, std::string_view value) {
        if (where_ == kUnknownSection) return;  // reported at its heading
        if (where_.empty()) {
            Problem(number, "キー " + Quoted(name) + " が [Watch] などの見出しより前にあります");
            return;
        }
        const KeySlot* slot = nullptr;
        for (const KeySlot& k : kKeys) {
            if (k.section == where_ && EqualsAsciiNoCase(name, k.name)) slot = &k;
        }
        if (slot == nullptr) {
            Problem(number, "不明なキー " + Quoted(name) + "。[" + std::string(where_) + "] で使えるのは " +
                                KeysOf(where_) + " です");
            return;
        }
        const std::string keyName(slot->name);
        if (const auto seen = firstLine_.find(keyName); seen != firstLine_.end()) {
            Problem(number, keyName + " は " + std::to_string(seen->second) + " 行目ですでに設定されています。この行は使いません");
            return;
        }
        firstLine_[keyName] = number;
        if (slot->flag != nullptr) {
            Switch(number, keyName, value, *slot);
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

    void Switch(int number, const std::string& keyName, std::string_view value, const KeySlot& slot) {
        for (const auto& [word, on] : kSwitchWords) {
            if (EqualsAsciiNoCase(value, word)) {
                out_.*(slot.flag) = on;
                return;
            }
        }
        Problem(number, keyName + " の値 " + Quoted(value) + " は yes か no で書いてください。組み込みの値 (" +
                            (slot.builtIn ? "yes" : "no") + ") のままにしました");
    }

    ParsedSettings out_;
    // Views one of the constant names, never the parsed text, so it stays valid from line to line.
    std::string_view where_;
    std::map<std::string, int> firstLine_;
};

}  // namespace

ParsedSettings ParseSettings(const DecodedText& text) { return Parser().Run(text); }
