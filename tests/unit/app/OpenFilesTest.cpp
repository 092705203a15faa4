// "設定ファイルを開く" and "応答の記録を開く", chosen from the tray menu: what
// is made first, what the shell is asked to open, Notepad where nothing is
// associated with the kind (as under Wine), and a refusal in the error box.
#include "AppFixture.h"
#include "app/record/AnswerRecord.h"
#include "app/controls/OpenFiles.h"
#include "app/settings/WatchSettings.h"

namespace {

constexpr const char* kOpenSettings = "設定ファイルを開く";
constexpr const char* kOpenRecord = "応答の記録を開く";

class OpenFilesTest : public AppTest {
protected:
    // Settings and record live under different roots: the ini in the application data folder, the
    // log in the local one. CannotBeMade relies on this to break one without touching the other.
    std::string AppDataFile() const { return desktop.AppDataFolder() + "\\Vennik\\Vennik.ini"; }
    std::string RecordFile() const { return desktop.LocalAppDataFolder() + "\\Vennik\\Vennik.log"; }
};

// Needs no desktop, so it is a plain TEST. The text goes through the same decoding and parsing
// functions, and with each key behind a semicolon the parser must report neither a setting nor a
// problem.
TEST(SampleSettingsText, IsTheSampleWithEveryKeyCommentedOut) {
    const std::string text = SampleSettingsText();
    EXPECT_NE(text.find("; Words = OK, YES, はい\r\n"), std::string::npos);
    EXPECT_NE(text.find("; Answers = yes\r\n"), std::string::npos);
    EXPECT_NE(text.find("[Watch]\r\n"), std::string::npos);
    // A blank line between CR LF lines reads \r\n\r\n, so two \n side by side appear only where a
    // blank line has lost its \r.
    EXPECT_EQ(text.find("\n\n"), std::string::npos) << "every line ends in CR LF";
    const ParsedSettings parsed = ParseSettings(DecodeSettingsText(text, nullptr));
    EXPECT_TRUE(parsed.problems.empty());
    EXPECT_FALSE(parsed.words || parsed.buttonClasses || parsed.taskDialogs || parsed.recordAnswers)
        << "no key is set";
}

// Starts with no ini in either place, so the choice has to create the file before it asks the
// shell.
TEST_F(OpenFilesTest, WithoutASettingsFileTheSampleIsWrittenAndOpened) {
    ChooseFromTrayAt(kStart + 500, kOpenSettings);
    QuitAt(kStart + 1000);
    EXPECT_EQ(Run(), 0);
    // FileBytes gives an optional, so this comparison also fails when the file was never made.
    EXPECT_EQ(desktop.FileBytes(AppDataFile()), SampleSettingsText());
    // ASSERT and not EXPECT, since the lines below index the first entry.
    ASSERT_EQ(desktop.ShellOpens().size(), 1u);
    EXPECT_EQ(desktop.ShellOpens()[0].pathUtf8, AppDataFile());
    EXPECT_FALSE(desktop.ShellOpens()[0].inNotepad);
    EXPECT_TRUE(desktop.MessageBoxes().empty());
}

// An ini beside the program takes precedence over the one in application data. It must be opened
// there, with its bytes untouched and no sample written next to it.
TEST_F(OpenFilesTest, TheFileInUseIsOpenedAsItIs) {
    const std::string portable = desktop.ProgramFolder() + "\\Vennik.ini";
    desktop.WriteFile(portable, "[Watch]\r\nWords = 続行\r\n");
    ChooseFromTrayAt(kStart + 500, kOpenSettings);
    QuitAt(kStart + 1000);
    EXPECT_EQ(Run(), 0);
    ASSERT_EQ(desktop.ShellOpens().size(), 1u);
    EXPECT_EQ(desktop.ShellOpens()[0].pathUtf8, portable);
    EXPECT_FALSE(desktop.FileBytes(AppDataFile())) << "nothing written";
    EXPECT_EQ(desktop.FileBytes(portable), "[Watch]\r\nWords = 続行\r\n");
}

// The order matters: the choice at +500 creates the file, the edit at +3000 needs it, and the box
// at +6000 comes up once the new words should have been read.
TEST_F(OpenFilesTest, WhatTheUserSavesIsTakenIn) {
    ChooseFromTrayAt(kStart + 500, kOpenSettings);
    // The user removes the ; before Words and saves.
    desktop.At(kStart + 3000, [this] {
        // Dereferencing is valid only because the choice at +500 has already written the sample.
        std::string text = *desktop.FileBytes(AppDataFile());
        const std::string key = "; Words = OK, YES, はい";
        // Only this one line changes. If the sample's wording changes, find gives npos and replace
        // throws std::out_of_range, so keep the key here in step with SampleSettingsText.
        text.replace(text.find(key), key.size(), "Words = 続行");
        desktop.WriteFile(AppDataFile(), text);
    });
    sim::MessageBoxDialog box;
    // The box stays in front for three seconds, far longer than the roughly 800 ms from find to
    // press. Still being open at the end therefore means its OK was passed over.
    desktop.At(kStart + 6000, [&] { box = desktop.ShowMessageBox(other, "確認", "x", plat::kMbOkCancel); });
    QuitAt(kStart + 9000);
    EXPECT_EQ(Run(), 0);
    EXPECT_FALSE(desktop.DialogResult(box.dialog).has_value()) << "OK is no longer a word";
}

// Whether anything opens .log files: on Windows something does; under Wine
// nothing does, and the record goes to Notepad after the shell's refusal.
struct LogAssociation {
    const char* name;
    bool logAssociated;
    // One entry for each request to the shell: false where the file itself was to be opened, true
    // where Notepad was named. {false, true} is a refusal followed by the fallback.
    std::vector<bool> inNotepad;  // the calls, in order
    // googletest finds this by argument lookup and prints the case's name in a failure instead of
    // its raw bytes.
    friend void PrintTo(const LogAssociation& c, std::ostream* os) { *os << c.name; }
};

class OpenTheRecord : public OpenFilesTest, public ::testing::WithParamInterface<LogAssociation> {};

TEST_P(OpenTheRecord, TheRecordIsMadeWithItsHeaderAndOpenedInNotepadWhereNothingOpensLogFiles) {
    const LogAssociation& c = GetParam();
    // An empty program takes the association away. The other case keeps the simulated desktop's
    // own, which is Notepad too, so both cases end with the program "notepad".
    if (!c.logAssociated) desktop.SetShellAssociation(".log", "");
    ChooseFromTrayAt(kStart + 500, kOpenRecord);
    QuitAt(kStart + 1000);
    EXPECT_EQ(Run(), 0);
    // No dialog was answered in this run, so the record holds its header and nothing else.
    EXPECT_EQ(desktop.FileBytes(RecordFile()), kRecordHeader);
    std::vector<bool> inNotepad;
    for (const sim::ShellOpen& open : desktop.ShellOpens()) {
        // The fallback must carry the same path as the refused request.
        EXPECT_EQ(open.pathUtf8, RecordFile());
        inNotepad.push_back(open.inNotepad);
    }
    EXPECT_EQ(inNotepad, c.inNotepad);
    ASSERT_FALSE(desktop.ShellOpens().empty());
    EXPECT_EQ(desktop.ShellOpens().back().program, "notepad");
    // A refusal that Notepad makes good is not reported to the user.
    EXPECT_TRUE(desktop.MessageBoxes().empty());
}

// The generator's result becomes part of the test's name, so each case name must be unique and
// made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(Shells, OpenTheRecord,
                         ::testing::Values(LogAssociation{"AssociatedAsOnWindows", true, {false}},
                                           LogAssociation{"NothingAssociatedAsUnderWine", false, {false, true}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(OpenFilesTest, AShellThatRefusesIsShownInTheErrorBox) {
    desktop.FailShellOpens(plat::kSeErrAccessDenied);
    ChooseFromTrayAt(kStart + 500, kOpenRecord);
    QuitAt(kStart + 1000);
    EXPECT_EQ(Run(), 0);
    ASSERT_EQ(desktop.MessageBoxes().size(), 1u);
    EXPECT_NE(desktop.MessageBoxes()[0].textUtf8.find(RecordFile()), std::string::npos);
    EXPECT_EQ(desktop.MessageBoxes()[0].captionUtf8, "Vennik");
}

// Every answer of 32 or less is a failure, 32 itself included; "no program for
// this kind" tries Notepad before it fails.
struct FailingAnswer {
    const char* name;
    int answer;
    std::size_t calls;  // of the shell, Notepad's included
    friend void PrintTo(const FailingAnswer& c, std::ostream* os) { *os << c.name; }
};

class ShellFailure : public OpenFilesTest, public ::testing::WithParamInterface<FailingAnswer> {};

TEST_P(ShellFailure, EachFailingAnswerOfTheShellUpToThirtyTwoIsShownWithItsNumber) {
    const FailingAnswer& c = GetParam();
    // The failure applies to each request, Notepad's included. With 31 the shell is asked twice
    // and both are refused, yet one box appears; 2, 5 and 32 stop after a single request.
    desktop.FailShellOpens(c.answer);
    ChooseFromTrayAt(kStart + 500, kOpenSettings);
    QuitAt(kStart + 1000);
    EXPECT_EQ(Run(), 0);
    EXPECT_EQ(desktop.ShellOpens().size(), c.calls);
    ASSERT_EQ(desktop.MessageBoxes().size(), 1u);
    // The parentheses keep the match exact: "(2)" is not found in "(32)", nor in a digit elsewhere
    // in the text.
    EXPECT_NE(desktop.MessageBoxes()[0].textUtf8.find("(" + std::to_string(c.answer) + ")"), std::string::npos)
        << desktop.MessageBoxes()[0].textUtf8;
}

INSTANTIATE_TEST_SUITE_P(Answers, ShellFailure,
                         ::testing::Values(FailingAnswer{"FileNotFound2", 2, 1}, FailingAnswer{"AccessDenied5", 5, 1},
                                           FailingAnswer{"NoAssociation31ThenNotepad", 31, 2},
                                           FailingAnswer{"DllNotFound32", 32, 1}),
                         [](const auto& info) { return std::string(info.param.name); });

// A refusal must leave nothing behind that blocks the next choice. Requests at +500 and +900 are
// refused with a box each; the one at +1300 goes through, giving three requests and two boxes.
TEST_F(OpenFilesTest, ASecondChoiceAfterARefusalAsksTheShellAgainAndIsShownAgain) {
    desktop.FailShellOpens(plat::kSeErrAccessDenied);
    ChooseFromTrayAt(kStart + 500, kOpenRecord);
    ChooseFromTrayAt(kStart + 900, kOpenRecord);
    // Zero lifts the failure set above.
    desktop.At(kStart + 1200, [this] { desktop.FailShellOpens(0); });
    ChooseFromTrayAt(kStart + 1300, kOpenRecord);
    QuitAt(kStart + 1800);
    EXPECT_EQ(Run(), 0);
    EXPECT_EQ(desktop.MessageBoxes().size(), 2u);
    ASSERT_EQ(desktop.ShellOpens().size(), 3u);
    EXPECT_EQ(desktop.ShellOpens()[2].program, "notepad") << "the third opens it";
}

// A file or folder that cannot be made: the error box says which, and the
// shell is never asked.
struct Unmakeable {
    const char* name;
    const char* item;
    // Runs on the desktop before the program starts, so the obstacle is in place when the item is
    // chosen.
    std::function<void(sim::Desktop&)> setUp;
    // A part of the expected text, enough to tell a folder that failed from a file that failed.
    const char* says;
    friend void PrintTo(const Unmakeable& c, std::ostream* os) { *os << c.name; }
};

// The settings rows separate two steps: making the folder and then writing the file in it. The
// record rows expect one message whether the folder is unnamed or read-only.
const Unmakeable kUnmakeable[] = {
    {"NoApplicationDataFolder", kOpenSettings, [](sim::Desktop& d) { d.SetAppDataFolder(""); },
     "設定ファイルのフォルダーを作れませんでした"},
    {"AFolderTheUserCannotWriteIn", kOpenSettings, [](sim::Desktop& d) { d.MakeReadOnly(d.AppDataFolder(), true); },
     "設定ファイルのフォルダーを作れませんでした"},
    {"VenniksFolderThereButNotWritable", kOpenSettings,
     [](sim::Desktop& d) {
         // The folder exists before it is made read-only, so the folder step succeeds and the
         // failure falls on the file.
         d.MakeFolder(d.AppDataFolder() + "\\Vennik");
         d.MakeReadOnly(d.AppDataFolder() + "\\Vennik", true);
     },
     "設定ファイルを作れませんでした"},
    {"TheRecordsFolderNotWritable", kOpenRecord, [](sim::Desktop& d) { d.MakeReadOnly(d.LocalAppDataFolder(), true); },
     "応答の記録を作れませんでした"},
    {"NoLocalApplicationDataFolder", kOpenRecord, [](sim::Desktop& d) { d.SetLocalAppDataFolder(""); },
     "応答の記録を作れませんでした"},
};

class CannotBeMade : public OpenFilesTest, public ::testing::WithParamInterface<Unmakeable> {};

TEST_P(CannotBeMade, WhatCannotBeMadeIsShownAndNothingIsOpened) {
    const Unmakeable& c = GetParam();
    c.setUp(desktop);
    ChooseFromTrayAt(kStart + 500, c.item);
    QuitAt(kStart + 1000);
    EXPECT_EQ(Run(), 0);
    EXPECT_TRUE(desktop.ShellOpens().empty());
    ASSERT_EQ(desktop.MessageBoxes().size(), 1u);
    EXPECT_NE(desktop.MessageBoxes()[0].textUtf8.find(c.says), std::string::npos)
        << desktop.MessageBoxes()[0].textUtf8;
}

INSTANTIATE_TEST_SUITE_P(Places, CannotBeMade, ::testing::ValuesIn(kUnmakeable),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
