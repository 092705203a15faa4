// WatchSettings.h: what the watcher searches for and what it leaves alone, in
// the form the search compares.
//
// Captions and titles of other programs are ANSI text of the system's code
// page, upper-cased by the platform, so words and ignored titles are converted
// to that code page once and upper-cased the same way. A word the code page
// cannot represent is refused: a stand-in "?" would match what it never meant.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "app/settings/SettingsParser.h"

// The built-in tables, UTF-8, in order of priority.
// Window classes of push buttons.
inline constexpr const char* ButtonClasses[] = {"TButton", "Button"};
// Caption patterns; all upper case or caseless.
inline constexpr const char* AssentCaptions[] = {"OK", "YES", "はい"};

struct WatchSettings {
    std::vector<std::string> words;           // caption patterns: ANSI, upper case; order = priority
    std::vector<std::string> buttonClasses;   // ANSI, exact; order = priority
    // Entries of ButtonClasses that ended in "*", without it: a class that
    // begins with one takes part. Searched after every exact class; in order.
    std::vector<std::string> buttonClassPrefixes;
    std::vector<std::string> ignoreTitles;    // ANSI, upper case
    std::vector<std::string> ignorePrograms;  // program file names, UTF-8, ASCII letters in lower case
    // Push buttons nested as Windows nests them in task dialogs are answered too.
    bool taskDialogs = false;
    // When the search by windows finds nothing, the window in front is asked
    // for its accessible tree: buttons that a program draws itself.
    bool accessible = false;
    // [Record]: each press is written to the record of answers; with the
    // window's title (titles can name documents).
    bool recordAnswers = true;
    bool recordTitles = true;
    friend bool operator==(const WatchSettings&, const WatchSettings&) = default;
};

// The system's code page as WatchSettings needs it; the seam's by default,
// another in tests of a code page's limits.
struct AnsiCodePage {
    // Exact: false when a character has no form in the code page.
    bool (*fromUtf8)(std::string_view utf8, std::string* ansi);
    // Upper-cases in place as captions are upper-cased.
    void (*upper)(std::string* ansi);
};
AnsiCodePage SystemCodePage();

// The built-in lists: words OK, YES, はい; classes TButton, Button; no class
// prefixes; nothing ignored; task dialogs left alone. (Words the code page
// cannot hold are left out, as always.)
const WatchSettings& BuiltInWatchSettings();

// The file's lists over the built-in ones. Entries that cannot be used are
// reported and left out; a list left with nothing usable keeps its built-in
// value.
WatchSettings ApplySettings(const ParsedSettings& parsed, const AnsiCodePage& codePage,
                            std::vector<SettingsProblem>* problems);

// A caption takes part in the match with at most this many bytes: longer
// patterns could never match.
inline constexpr std::size_t kLongestPattern = 255;
