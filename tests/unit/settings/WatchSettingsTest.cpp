// The file's lists in the form the search compares: words and titles in the
// ANSI code page (932 here) and upper case, classes exact, program names
// without case; what a list cannot use is reported and left out.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/ButtonSearch.h"
#include "app/settings/WatchSettings.h"

namespace {

using List = std::vector<std::string>;

// Runs a file through all three steps: decode, parse, apply. The parser's problems replace what
// the caller's list held before ApplySettings adds its own. The expected bytes in these tests are
// code page 932, so SystemCodePage() has to give that page.
WatchSettings Apply(std::string_view file, std::vector<SettingsProblem>* problems) {
    const ParsedSettings parsed = ParseSettings(DecodeSettingsText(file, nullptr));
    *problems = parsed.problems;
    return ApplySettings(parsed, SystemCodePage(), problems);
}

// Written as bytes because the plain literals here are UTF-8, the form a word has before it is
// converted.
const std::string kHai = "\x82\xCD\x82\xA2";         // はい
const std::string kZokkou = "\x91\xB1\x8D\x73";      // 続行
const std::string kKakunin = "\x8A\x6D\x94\x46";     // 確認

TEST(WatchSettings, BuiltInAreTheThreeWordsAndTwoClasses) {
    const WatchSettings& builtIn = BuiltInWatchSettings();
    EXPECT_EQ(builtIn.words, (List{"OK", "YES", kHai}));
    EXPECT_EQ(builtIn.buttonClasses, (List{"TButton", "Button"}));
    EXPECT_TRUE(builtIn.buttonClassPrefixes.empty());
    EXPECT_TRUE(builtIn.ignoreTitles.empty());
    EXPECT_TRUE(builtIn.ignorePrograms.empty());
    EXPECT_FALSE(builtIn.taskDialogs);
    EXPECT_FALSE(builtIn.accessible);
}

TEST(WatchSettings, AFileWithoutTheKeysChangesNothing) {
    std::vector<SettingsProblem> problems;
    EXPECT_EQ(Apply("; nothing yet\n[Watch]\n", &problems), BuiltInWatchSettings());
    EXPECT_TRUE(problems.empty());
}

struct Case {
    const char* name;
    friend void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }
    std::string file;
    List words, classes, titles, programs;  // the settings that result
    std::vector<int> problemLines;
    List prefixes = {};
    bool taskDialogs = false;
    bool accessible = false;
};

// Must stay below kHai and above kCases: globals of one file are set up in the order they are
// written, and each of these copies the one before.
const List kBuiltInWords{"OK", "YES", kHai};
const List kBuiltInClasses{"TButton", "Button"};

const Case kCases[] = {
    {"words in the code page and upper case", "[Watch]\nWords = 続行, Yes, ｏｋ\n",
     {kZokkou, "YES", "\x82\x6E\x82\x6A"}, kBuiltInClasses, {}, {}, {}},
    {"a word of two-byte characters whose trail byte is a letter", "[Watch]\nWords = パ\n",
     {"\x83\x70"}, kBuiltInClasses, {}, {}, {}},
    {"a word the code page cannot take is left out", "[Watch]\nWords = 한국, OK\n", {"OK"}, kBuiltInClasses, {}, {}, {2}},
    {"no word usable: the built-in ones stay", "[Watch]\nWords = 한국, €\n", kBuiltInWords, kBuiltInClasses, {}, {}, {2, 2, 2}},
    {"a word longer than a caption can be", "[Watch]\nWords = OK, " + std::string(256, 'x') + "\n",
     {"OK"}, kBuiltInClasses, {}, {}, {2}},
    {"a repeated word adds nothing", "[Watch]\nWords = OK, ok, YES\n", {"OK", "YES"}, kBuiltInClasses, {}, {}, {}},
    {"classes exact, not upper-cased", "[Watch]\nButtonClasses = Button, TBitBtn\n", kBuiltInWords, {"Button", "TBitBtn"}, {}, {}, {}},
    {"titles upper-cased like words", "[Watch]\nIgnoreTitles = 確認, Delete\n", kBuiltInWords, kBuiltInClasses,
     {kKakunin, "DELETE"}, {}, {}},
    {"programs without case", "[Watch]\nIgnorePrograms = RegEdit.EXE, 日本語.exe\n", kBuiltInWords, kBuiltInClasses,
     {}, {"regedit.exe", "日本語.exe"}, {}},
    {"a program given with its folder is refused", "[Watch]\nIgnorePrograms = C:\\Windows\\regedit.exe, cmd.exe\n",
     kBuiltInWords, kBuiltInClasses, {}, {"cmd.exe"}, {2}},
    {"entries ending in * are prefixes, after the exact ones, in order",
     "[Watch]\nButtonClasses = WindowsForms10.BUTTON.*, Button, Afx:*\n", kBuiltInWords, {"Button"}, {}, {}, {},
     {"WindowsForms10.BUTTON.", "Afx:"}},
    {"only prefixes: no exact class is left", "[Watch]\nButtonClasses = WindowsForms10.BUTTON.*\n", kBuiltInWords,
     {}, {}, {}, {}, {"WindowsForms10.BUTTON."}},
    {"a star alone would take every window and is refused", "[Watch]\nButtonClasses = *, Button\n", kBuiltInWords,
     {"Button"}, {}, {}, {2}},
    {"a repeated prefix adds nothing", "[Watch]\nButtonClasses = Button, A*, A*\n", kBuiltInWords, {"Button"}, {}, {},
     {}, {"A"}},
    {"task dialogs switched on", "[Watch]\nTaskDialogs = yes\n", kBuiltInWords, kBuiltInClasses, {}, {}, {}, {}, true},
    {"task dialogs: a wrong value leaves them off", "[Watch]\nTaskDialogs = sometimes\n", kBuiltInWords,
     kBuiltInClasses, {}, {}, {2}, {}, false},
    {"accessibility switched on", "[Watch]\nAccessible = on\n", kBuiltInWords, kBuiltInClasses, {}, {}, {}, {}, false,
     true},
    {"accessibility: a wrong value leaves it off", "[Watch]\nAccessible = maybe\n", kBuiltInWords, kBuiltInClasses, {},
     {}, {2}, {}, false, false},
    {"problems of parser and lists in line order", "[Watch]\nWords = 한국, OK\nBad line\nIgnoreTitles = €\n",
     {"OK"}, kBuiltInClasses, {}, {}, {2, 3, 4, 4}},
};

class WatchSettingsTest : public ::testing::TestWithParam<Case> {};

TEST_P(WatchSettingsTest, TurnsTheFileIntoWhatTheSearchCompares) {
    const Case& c = GetParam();
    std::vector<SettingsProblem> problems;
    const WatchSettings s = Apply(c.file, &problems);
    EXPECT_EQ(s.words, c.words);
    EXPECT_EQ(s.buttonClasses, c.classes);
    EXPECT_EQ(s.ignoreTitles, c.titles);
    EXPECT_EQ(s.ignorePrograms, c.programs);
    EXPECT_EQ(s.buttonClassPrefixes, c.prefixes);
    EXPECT_EQ(s.taskDialogs, c.taskDialogs);
    EXPECT_EQ(s.accessible, c.accessible);
    std::vector<int> lines;
    std::string texts;
    for (const auto& p : problems) lines.push_back(p.line), texts += p.what + "\n";
    EXPECT_EQ(lines, c.problemLines) << texts;
}

INSTANTIATE_TEST_SUITE_P(Files, WatchSettingsTest, ::testing::ValuesIn(kCases), [](const auto& info) {
    std::string name;
    for (char ch : std::string(info.param.name)) name += std::isalnum(static_cast<unsigned char>(ch)) ? ch : '_';
    return name;
});

// The problem must show the word as the user typed it, in UTF-8, since the code page has no form
// of it to print.
TEST(WatchSettings, AnUnrepresentableWordIsNamedInItsProblem) {
    std::vector<SettingsProblem> problems;
    Apply("[Watch]\nWords = 한국, OK\n", &problems);
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_NE(problems[0].what.find("한국"), std::string::npos) << problems[0].what;
}

// Only the part after the last slash or backslash counts, and it must match as a whole:
// "regedit.exe.bak" is another program, and a folder called regedit.exe does not make other.exe a
// listed one. The names are given in lower case, the form ApplySettings leaves them in; the path
// may have any case. An empty path matches nothing.
TEST(ProgramListed, ComparesTheFileNameWithoutCase) {
    const List names{"regedit.exe", "日本語.exe"};
    const struct {
        const char* path;
        bool listed;
    } rows[] = {
        {"C:\\Windows\\regedit.exe", true},
        {"C:\\WINDOWS\\REGEDIT.EXE", true},
        {"regedit.exe", true},
        {"C:/tools/RegEdit.exe", true},
        {"D:\\アプリ\\日本語.exe", true},
        {"C:\\Windows\\regedit.exe.bak", false},
        {"C:\\regedit.exe\\other.exe", false},
        {"C:\\Windows\\notepad.exe", false},
        {"", false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.path);
        EXPECT_EQ(ProgramListed(row.path, names), row.listed);
    }
}

}  // namespace
