// WatchSettings.cpp: the built-in lists and the file's lists in the search's form.
#include "app/settings/WatchSettings.h"

#include "app/Ascii.h"

#include <algorithm>
#include <cstdint>

#include "platform/Platform.h"

namespace {

// Builds the lists that the search compares, from the built-in tables and from a parsed file.
// ApplySettings starts with a copy of the built-in settings and hands each list to Apply with a
// converter, which yields either a comparable value or a reason for refusal. Apply replaces a list
// only when something usable came out. Class names are split into exact names and prefixes
// afterwards, and the problems end up in line order beside those the caller already had.
void UpperWithSeam(std::string* ansi) {
    if (!ansi->empty()) plat::CharUpperBuffA(ansi->data(), static_cast<std::uint32_t>(ansi->size()));
}

std::string Quoted(std::string_view s) { return "「" + std::string(s) + "」"; }

using Convert = bool (*)(const SettingsEntry&, const AnsiCodePage&, std::string* out, std::string* why);

// On failure `why` holds the message and `out` may hold a partial result, which Apply drops.
bool ToPattern(const SettingsEntry& entry, const AnsiCodePage& codePage, std::string* out, std::string* why) {
    if (!codePage.fromUtf8(entry.utf8, out) || out->empty()) {
        *why = Quoted(entry.utf8) + " にはこのシステムの文字コードで表せない文字があります。この語は使いません";
        return false;
    }
    // Measured after conversion, because the limit is in code page bytes: はい takes 6 bytes in
    // UTF-8 but 4 in code page 932.
    if (out->size() > kLongestPattern) {
        *why = Quoted(entry.utf8) + " は長すぎます (255 バイトまで)。この語は使いません";
        return false;
    }
    codePage.upper(out);
    return true;
}

// A name that ends in "*" stays so here; SplitPrefixes takes it apart.
bool ToClassName(const SettingsEntry& entry, const AnsiCodePage& codePage, std::string* out, std::string* why) {
    // SplitPrefixes would turn a bare "*" into an empty prefix, and every class name begins with
    // that.
    if (entry.utf8 == "*") {
        *why = "クラス名 「*」 だけでは、すべてのウィンドウに当てはまります。使いません";
        return false;
    }
    if (!codePage.fromUtf8(entry.utf8, out) || out->empty()) {
        *why = "クラス名 " + Quoted(entry.utf8) + " にはこのシステムの文字コードで表せない文字があります。使いません";
        return false;
    }
    // A closing "*" still counts here, so a prefix can have at most 254 bytes. Case is kept,
    // unlike in ToPattern.
    if (out->size() > kLongestPattern) {
        *why = "クラス名 " + Quoted(entry.utf8) + " は長すぎます (255 バイトまで)。使いません";
        return false;
    }
    return true;
}

// Stays in UTF-8, so the code page is unused and is taken only to fit Convert.
bool ToProgramName(const SettingsEntry& entry, const AnsiCodePage&, std::string* out, std::string* why) {
    if (entry.utf8.find_first_of("\\/:") != std::string::npos) {
        *why = Quoted(entry.utf8) + " はプログラムのファイル名ではありません (regedit.exe のように、フォルダーなしで書いてください)";
        return false;
    }
    *out = LowerAscii(entry.utf8);
    return true;
}

// A list absent from the file leaves `target` untouched. Values are gathered apart and moved over
// at the end, so a list that fails entirely cannot damage the built-in one.
void Apply(const SettingsList& list, std::string_view key, Convert convert, const AnsiCodePage& codePage,
           std::vector<std::string>* target, std::vector<SettingsProblem>* problems) {
    if (!list) return;
    std::vector<std::string> values;
    int line = 0;
    for (const SettingsEntry& entry : *list) {
        line = entry.line;
        std::string value, why;
        if (!convert(entry, codePage, &value, &why)) {
            // Repeats are found after conversion, so "ok" and "OK" count as one word; the first
            // keeps its place and thus its priority.
            problems->push_back({entry.line, std::move(why)});
        } else if (std::find(values.begin(), values.end(), value) == values.end()) {
            values.push_back(std::move(value));  // a repeat adds nothing to a search in order
        }
    }
    if (values.empty()) {
        problems->push_back({line, std::string(key) + " に使える項目がありません。組み込みの値のままにしました"});
        return;
    }
    *target = std::move(values);
}

// Entries that end in "*" are prefixes; the others keep their place as exact classes.
void SplitPrefixes(WatchSettings* settings) {
    // "WindowsForms10.BUTTON.*" becomes the prefix "WindowsForms10.BUTTON.". If every entry is a
    // prefix, the exact list ends up empty and no built-in class returns.
    std::vector<std::string> exact;
    for (std::string& name : settings->buttonClasses) {
        if (name.ends_with('*')) {
            name.pop_back();
            settings->buttonClassPrefixes.push_back(std::move(name));
        } else {
            exact.push_back(std::move(name));
        }
    }
    settings->buttonClasses = std::move(exact);
}

WatchSettings MakeBuiltIn() {
    WatchSettings out;
    const AnsiCodePage codePage = SystemCodePage();
    for (const char* word : AssentCaptions) {
        std::string ansi;
        // A built-in word that does not convert is dropped without a report, as no line of the
        // file is to blame.
        if (codePage.fromUtf8(word, &ansi) && !ansi.empty()) {
            codePage.upper(&ansi);
            out.words.push_back(std::move(ansi));
        }
    }
    for (const char* name : ButtonClasses) out.buttonClasses.emplace_back(name);
    return out;
}

}  // namespace

AnsiCodePage SystemCodePage() { return {&plat::Utf8ToAnsi, &UpperWithSeam}; }

const WatchSettings& BuiltInWatchSettings() {
    // Built at the first call and kept until the program ends, so the reference may be held.
    static const WatchSettings builtIn = MakeBuiltIn();
    return builtIn;
}

WatchSettings ApplySettings(const ParsedSettings& parsed, const AnsiCodePage& codePage,
                            std::vector<SettingsProblem>* problems) {
    WatchSettings out = BuiltInWatchSettings();
    std::vector<SettingsProblem> found;
    Apply(parsed.words, kWordsKey, ToPattern, codePage, &out.words, &found);
    Apply(parsed.buttonClasses, kButtonClassesKey, ToClassName, codePage, &out.buttonClasses, &found);
    SplitPrefixes(&out);
    Apply(parsed.ignoreTitles, kIgnoreTitlesKey, ToPattern, codePage, &out.ignoreTitles, &found);
    Apply(parsed.ignorePrograms, kIgnoreProgramsKey, ToProgramName, codePage, &out.ignorePrograms, &found);
    out.taskDialogs = parsed.taskDialogs.value_or(false);
    out.accessible = parsed.accessible.value_or(false);
    out.recordAnswers = parsed.recordAnswers.value_or(true);
    out.recordTitles = parsed.recordTitles.value_or(true);
    problems->insert(problems->end(), found.begin(), found.end());
    std::stable_sort(problems->begin(), problems->end(),
                     [](const SettingsProblem& a, const SettingsProblem& b) { return a.line < b.line; });
    return out;
}
