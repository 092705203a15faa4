// The settings file's lines: sections and keys without case, comments, lists,
// and each kind of mistake reported with its line while the rest applies.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "app/settings/SettingsParser.h"
#include "app/settings/WatchSettings.h"

namespace {

// Plain UTF-8 lines, as DecodeSettingsText gives them.
DecodedText Lines(std::string_view text) {
    // The converter refuses everything, so no result here can lean on the code page of the machine
    // that runs the tests.
    return DecodeSettingsText(text, [](std::string_view, std::string*) { return false; });
}

using List = std::vector<std::string>;

// Drops the line numbers and keeps the texts. A list that was not set comes out empty, which is
// why the table can write {} for it.
List Values(const SettingsList& list) {
    List out;
    if (list) {
        for (const auto& e : *list) out.push_back(e.utf8);
    }
    return out;
}

// What one file must give. PrintTo lets a failure show the name of the row instead of the raw
// bytes of the struct.
struct Case {
    const char* name;
    friend void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }
    const char* file;
    List words;         // empty: the file does not set it
    List classes;
    List titles;
    List programs;
    // A line appears once for each problem, so a repeated number would mean two problems on one
    // line.
    std::vector<int> problemLines;  // the lines reported, in order
};

const Case kCases[] = {
    {"nothing at all", "", {}, {}, {}, {}, {}},
    {"only comments and blank lines", "; a comment\n# another\n\n   \t\n", {}, {}, {}, {}, {}},
    {"every key",
     "[Watch]\nWords = 続行, OK\nButtonClasses = TButton\nIgnoreTitles = 削除の確認\nIgnorePrograms = regedit.exe, cmd.exe\n",
     {"続行", "OK"}, {"TButton"}, {"削除の確認"}, {"regedit.exe", "cmd.exe"}, {}},
    {"names without case", "[watch]\nWORDS=ok\nbuttonclasses =Button\n", {"ok"}, {"Button"}, {}, {}, {}},
    {"spaces and ideographic spaces around entries", "[Watch]\nWords =\t続行\xE3\x80\x80,  OK  \n", {"続行", "OK"}, {}, {}, {}, {}},
    {"spaces inside an entry stay", "[ Watch ]\nWords = 同意 する\n", {"同意 する"}, {}, {}, {}, {}},
    {"comment after the value", "[Watch]\nWords = OK, YES ; the usual two\n", {"OK", "YES"}, {}, {}, {}, {}},
    {"comment after a hash", "[Watch]  # watched\nWords = OK\t# one\n", {"OK"}, {}, {}, {}, {}},
    {"a hash inside an entry is part of it", "[Watch]\nButtonClasses = Button,#32770\nWords = C#\n", {"C#"}, {"Button", "#32770"}, {}, {}, {}},
    {"a second Watch section goes on", "[Watch]\nWords = OK\n[Watch]\nButtonClasses = Button\n", {"OK"}, {"Button"}, {}, {}, {}},
    {"an equals sign in a value", "[Watch]\nIgnoreTitles = a=b\n", {}, {}, {"a=b"}, {}, {}},
    // Mistakes: the line is reported, the rest applies.
    {"key before any section", "Words = OK\n[Watch]\nButtonClasses = Button\n", {}, {"Button"}, {}, {}, {1}},
    {"unknown section, its keys skipped", "[Options]\nWords = A\n[Watch]\nWords = OK\n", {"OK"}, {}, {}, {}, {1}},
    {"unclosed heading", "[Watch\nWords = OK\n", {}, {}, {}, {}, {1}},
    {"unknown key", "[Watch]\nWord = OK\nWords = YES\n", {"YES"}, {}, {}, {}, {2}},
    {"not a key line", "[Watch]\nOK\nWords = YES\n", {"YES"}, {}, {}, {}, {2}},
    {"empty list keeps the built-in", "[Watch]\nWords =\nButtonClasses = , ,\n", {}, {}, {}, {}, {2, 3}},
    {"empty entry is reported, the others apply", "[Watch]\nWords = OK,,YES,\n", {"OK", "YES"}, {}, {}, {}, {2}},
    {"duplicate key: the first counts", "[Watch]\nWords = OK\nwords = YES\n", {"OK"}, {}, {}, {}, {3}},
    {"a value that is only a comment", "[Watch]\nWords = ; nothing\n", {}, {}, {}, {}, {2}},
};

class SettingsParserTest : public ::testing::TestWithParam<Case> {};

// Checks the four lists and the reported lines together, so a mistake that also spoils a good line
// of the same file shows up.
TEST_P(SettingsParserTest, ReadsTheListsAndReportsTheLines) {
    const Case& c = GetParam();
    const ParsedSettings parsed = ParseSettings(Lines(c.file));
    EXPECT_EQ(Values(parsed.words), c.words);
    EXPECT_EQ(Values(parsed.buttonClasses), c.classes);
    EXPECT_EQ(Values(parsed.ignoreTitles), c.titles);
    EXPECT_EQ(Values(parsed.ignorePrograms), c.programs);
    std::vector<int> lines;
    // The messages are gathered only to be printed when the line numbers differ; their wording is
    // checked in TellsWhatIsWrong.
    std::string texts;
    for (const auto& p : parsed.problems) {
        lines.push_back(p.line);
        texts += p.what + "\n";
        EXPECT_FALSE(p.what.empty());
    }
    EXPECT_EQ(lines, c.problemLines) << texts;
}

// Test names may hold only ASCII letters, digits and underscores, so "nothing at all" becomes
// "nothing_at_all". Two rows whose names differ only in punctuation would get the same name, which
// GoogleTest refuses.
INSTANTIATE_TEST_SUITE_P(Files, SettingsParserTest, ::testing::ValuesIn(kCases), [](const auto& info) {
    std::string name;
    // The cast is needed because isalnum is undefined for a negative char, which a byte above 0x7F
    // can be.
    for (char ch : std::string(info.param.name)) name += std::isalnum(static_cast<unsigned char>(ch)) ? ch : '_';
    return name;
});

TEST(SettingsParser, EntriesKeepTheirLine) {
    const ParsedSettings parsed = ParseSettings(Lines("\n[Watch]\n\nWords = OK, YES\n"));
    // Stops before the list is used: reading an optional that is not set would be undefined.
    ASSERT_TRUE(parsed.words);
    ASSERT_EQ(parsed.words->size(), 2u);
    EXPECT_EQ((*parsed.words)[0], (SettingsEntry{4, "OK"}));
    EXPECT_EQ((*parsed.words)[1], (SettingsEntry{4, "YES"}));
}

TEST(SettingsParser, TellsWhatIsWrong) {
    const struct {
        const char* file;
        const char* says;  // a part of the message
    } rows[] = {
        {"[Options]\n", "[Options]"},
        {"[Watch]\nColour = red\n", "Colour"},
        {"[Watch]\nWords = OK\nWords = YES\n", "2 行目"},
        {"[Watch]\nWords =\n", "Words"},
        {"Words = OK\n", "[Watch]"},
        {"[Watch]\njust text\n", "just text"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.file);
        const ParsedSettings parsed = ParseSettings(Lines(row.file));
        // An assertion, not an expectation, because the next line reads the first problem.
        ASSERT_EQ(parsed.problems.size(), 1u);
        EXPECT_NE(parsed.problems[0].what.find(row.says), std::string::npos) << parsed.problems[0].what;
    }
}

// TaskDialogs is a switch: yes or no as Windows users spell them in INI files;
// anything else is reported and leaves it off, as a bad list keeps its built-in value.
TEST(SettingsParser, TaskDialogsIsAYesOrNoSwitch) {
    const struct {
        const char* file;
        // No value means the file does not set the switch; that is kept apart from false, a
        // written no.
        std::optional<bool> value;
        std::vector<int> problemLines;
    } rows[] = {
        {"[Watch]\n", std::nullopt, {}},
        {"[Watch]\nTaskDialogs = yes\n", true, {}},
        {"[Watch]\ntaskdialogs=YES ; on\n", true, {}},
        {"[Watch]\nTaskDialogs = No\n", false, {}},
        {"[Watch]\nTaskDialogs = true\n", true, {}},
        {"[Watch]\nTaskDialogs = off\n", false, {}},
        {"[Watch]\nTaskDialogs = 1\n", true, {}},
        {"[Watch]\nTaskDialogs = 0\n", false, {}},
        {"[Watch]\nTaskDialogs = はい\n", std::nullopt, {2}},
        {"[Watch]\nTaskDialogs = yes, no\n", std::nullopt, {2}},
        {"[Watch]\nTaskDialogs =\n", std::nullopt, {2}},
        {"[Watch]\nTaskDialogs = maybe\nTaskDialogs = yes\n", std::nullopt, {2, 3}},
        {"[Watch]\nTaskDialogs = yes\nTaskDialogs = no\n", true, {3}},
        {"TaskDialogs = yes\n[Watch]\n", std::nullopt, {1}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.file);
        const ParsedSettings parsed = ParseSettings(Lines(row.file));
        EXPECT_EQ(parsed.taskDialogs, row.value);
        std::vector<int> lines;
        for (const auto& p : parsed.problems) lines.push_back(p.line);
        EXPECT_EQ(lines, row.problemLines);
    }
    const ParsedSettings wrong = ParseSettings(Lines("[Watch]\nTaskDialogs = maybe\n"));
    ASSERT_EQ(wrong.problems.size(), 1u);
    // The message has to name both the value it refused and a spelling that works.
    EXPECT_NE(wrong.problems[0].what.find("maybe"), std::string::npos) << wrong.problems[0].what;
    EXPECT_NE(wrong.problems[0].what.find("yes"), std::string::npos) << wrong.problems[0].what;
}

// Accessible is a switch of the same words, apart from TaskDialogs.
TEST(SettingsParser, AccessibleIsASwitchOfItsOwn) {
    const struct {
        const char* file;
        std::optional<bool> accessible;
        std::optional<bool> taskDialogs;
        std::vector<int> problemLines;
    } rows[] = {
        {"[Watch]\nAccessible = yes\n", true, std::nullopt, {}},
        {"[Watch]\naccessible=ON\nTaskDialogs = no\n", true, false, {}},
        {"[Watch]\nAccessible = 0\nTaskDialogs = yes\n", false, true, {}},
        {"[Watch]\nAccessible = いいえ\n", std::nullopt, std::nullopt, {2}},
        {"[Watch]\nAccessible =\n", std::nullopt, std::nullopt, {2}},
        {"[Record]\nAccessible = yes\n", std::nullopt, std::nullopt, {2}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.file);
        const ParsedSettings parsed = ParseSettings(Lines(row.file));
        EXPECT_EQ(parsed.accessible, row.accessible);
        EXPECT_EQ(parsed.taskDialogs, row.taskDialogs);
        std::vector<int> lines;
        for (const auto& p : parsed.problems) lines.push_back(p.line);
        EXPECT_EQ(lines, row.problemLines);
    }
}

// [Record] holds the record's two switches; each section knows only its own keys.
TEST(SettingsParser, TheRecordSectionHoldsItsTwoSwitches) {
    const struct {
        const char* file;
        std::optional<bool> answers;
        std::optional<bool> titles;
        std::vector<int> problemLines;
    } rows[] = {
        {"[Record]\nAnswers = no\n", false, std::nullopt, {}},
        {"[record]\ntitles = off\nANSWERS = yes\n", true, false, {}},
        {"[Watch]\nWords = OK\n[Record]\nTitles = no\n", std::nullopt, false, {}},
        {"[Watch]\nAnswers = no\n", std::nullopt, std::nullopt, {2}},
        {"[Record]\nWords = OK\n", std::nullopt, std::nullopt, {2}},
        {"[Record]\nAnswers = maybe\n", std::nullopt, std::nullopt, {2}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.file);
        const ParsedSettings parsed = ParseSettings(Lines(row.file));
        EXPECT_EQ(parsed.recordAnswers, row.answers);
        EXPECT_EQ(parsed.recordTitles, row.titles);
        std::vector<int> lines;
        for (const auto& p : parsed.problems) lines.push_back(p.line);
        EXPECT_EQ(lines, row.problemLines);
    }
    const ParsedSettings wrong = ParseSettings(Lines("[Record]\nAnswers = maybe\n"));
    ASSERT_EQ(wrong.problems.size(), 1u);
    EXPECT_NE(wrong.problems[0].what.find("(yes)"), std::string::npos) << "the built-in value is yes";
    // Follows one switch through to the final settings: the file sets only Titles, so Titles must
    // turn off while Answers keeps its built-in yes.
    std::vector<SettingsProblem> problems;
    const WatchSettings applied =
        ApplySettings(ParseSettings(Lines("[Record]\nTitles = no\n")), SystemCodePage(), &problems);
    EXPECT_TRUE(applied.recordAnswers);
    EXPECT_FALSE(applied.recordTitles);
}

// Builds the decoded text by hand, so the parser is tested without any encoding.
TEST(SettingsParser, UndecodableLinesAreReportedAndSkipped) {
    DecodedText text;
    text.lines = {{1, "[Watch]", false}, {2, "", true}, {3, "Words = OK", false}};
    const ParsedSettings parsed = ParseSettings(text);
    EXPECT_EQ(Values(parsed.words), List{"OK"});
    ASSERT_EQ(parsed.problems.size(), 1u);
    EXPECT_EQ(parsed.problems[0].line, 2);
}

}  // namespace
