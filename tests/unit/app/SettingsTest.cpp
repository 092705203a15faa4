// The settings file in the running program: where it is looked for, what its
// lists change, a change while Vennik runs, a broken file (one error box per
// reading, the rest applied, never two boxes at once, none for a reading since
// mended) and the cost of watching it, at rest before and after a change.
#include "AppFixture.h"

#include <algorithm>
#include <string>
#include <tuple>

namespace {

class SettingsTest : public AppTest {
protected:
    std::string AppDataFile() const { return desktop.AppDataFolder() + "\\Vennik\\Vennik.ini"; }
    std::string PortableFile() const { return desktop.ProgramFolder() + "\\Vennik.ini"; }

    // A dialog of another program with one push button captioned so, in front.
    sim::Dialog ShowDialog(const std::string& title, const std::string& caption) {
        sim::DialogSpec spec;
        spec.captionUtf8 = title;
        spec.buttons = {{caption}};
        return desktop.ShowDialog(other, spec);
    }

    bool Pressed(plat::Hwnd button) const { return !PressMessagesTo(button).empty(); }
    std::uint32_t PressTime(plat::Hwnd button) const {
        const auto messages = PressMessagesTo(button);
        return messages.empty() ? 0 : messages.front().time;
    }
};

TEST_F(SettingsTest, WithoutAFileNothingChangesAndNothingIsShown) {
    sim::MessageBoxDialog box;
    desktop.At(kStart + 500, [&] { box = desktop.ShowMessageBox(other, "確認", "x", plat::kMbOkCancel); });
    QuitAt(kStart + 5000);

    EXPECT_EQ(Run(), 0);
    EXPECT_EQ(desktop.DialogResult(box.dialog), plat::kIdOk);
    EXPECT_TRUE(desktop.MessageBoxes().empty());
    EXPECT_EQ(desktop.FileReads(), 0);
}

TEST_F(SettingsTest, WordsAndIgnoredTitlesFromTheUsersFile) {
    desktop.WriteFile(AppDataFile(), "\xEF\xBB\xBF[Watch]\r\nWords = 続行, OK\r\nIgnoreTitles = 確認\r\n");
    sim::Dialog proceed, titled;
    sim::MessageBoxDialog yesNo;
    desktop.At(kStart + 500, [&] { proceed = ShowDialog("インストール", "続行(&C)"); });
    desktop.At(kStart + 3000, [&] { titled = ShowDialog("削除の確認", "OK"); });
    desktop.At(kStart + 5000, [&] { yesNo = desktop.ShowMessageBox(other, "質問", "x", plat::kMbYesNo); });
    QuitAt(kStart + 8000);

    EXPECT_EQ(Run(), 0);
    EXPECT_TRUE(Pressed(proceed.buttons[0])) << "a word of the file";
    EXPECT_FALSE(Pressed(titled.buttons[0])) << "a title of the file";
    EXPECT_EQ(desktop.DialogResult(yesNo.dialog), std::nullopt) << "はい is no word of this file";
    EXPECT_TRUE(desktop.MessageBoxes().empty());
}

// Which files there are, and so which one is in force.
struct FilesThere {
    const char* name;
    bool appData;
    bool portable;
    const char* pressed;  // which caption is pressed: the file in force decides
    friend void PrintTo(const FilesThere& row, std::ostream* os) { *os << row.name; }
};

class FileInForce : public SettingsTest, public ::testing::WithParamInterface<FilesThere> {};

TEST_P(FileInForce, TheUsersFileOutranksTheOneBesideTheProgram) {
    const FilesThere& row = GetParam();
    if (row.appData) desktop.WriteFile(AppDataFile(), "[Watch]\nWords = 続行\n");
    if (row.portable) desktop.WriteFile(PortableFile(), "[Watch]\nWords = 同意する\n");
    sim::Dialog a, b;
    desktop.At(kStart + 500, [&] { a = ShowDialog("a", "続行"); });
    desktop.At(kStart + 3000, [&] { b = ShowDialog("b", "同意する"); });
    QuitAt(kStart + 6000);
    EXPECT_EQ(Run(), 0);
    EXPECT_EQ(Pressed(a.buttons[0]), std::string(row.pressed) == "続行");
    EXPECT_EQ(Pressed(b.buttons[0]), std::string(row.pressed) == "同意する");
}

INSTANTIATE_TEST_SUITE_P(Files, FileInForce,
                         ::testing::Values(FilesThere{"OnlyBesideTheProgram", false, true, "同意する"},
                                           FilesThere{"Both", true, true, "続行"},
                                           FilesThere{"OnlyTheUsers", true, false, "続行"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SettingsTest, AChangeWhileRunningCountsWithinTwoSeconds) {
    desktop.WriteFile(AppDataFile(), "[Watch]\nWords = 続行\n");
    sim::Dialog yes;
    desktop.At(kStart + 500, [&] { yes = ShowDialog("質問", "Yes"); });
    const std::uint32_t changed = kStart + 4321;
    desktop.At(changed, [&] { desktop.WriteFile(AppDataFile(), "[Watch]\r\nWords = YES\r\n"); });
    QuitAt(kStart + 9000);

    EXPECT_EQ(Run(), 0);
    // The dialog in front since before the change is searched again under the
    // new words, found within two seconds of the change.
    ASSERT_TRUE(Pressed(yes.buttons[0]));
    EXPECT_GT(PressTime(yes.buttons[0]), changed);
    EXPECT_LE(PressTime(yes.buttons[0]) - kFindToPress, changed + 2000);
}

TEST_F(SettingsTest, RemovingTheFileBringsBackTheBuiltInWords) {
    desktop.WriteFile(AppDataFile(), "[Watch]\nWords = 続行\n");
    sim::MessageBoxDialog before, after;
    desktop.At(kStart + 500, [&] { before = desktop.ShowMessageBox(other, "a", "x", plat::kMbOk); });
    desktop.At(kStart + 3000, [&] { desktop.DeleteFile(AppDataFile()); });
    desktop.At(kStart + 5000, [&] { after = desktop.ShowMessageBox(other, "b", "x", plat::kMbOk); });
    QuitAt(kStart + 8000);

    EXPECT_EQ(Run(), 0);
    // The box in front since before is searched again once the file is gone.
    ASSERT_TRUE(Pressed(before.buttons[0]));
    EXPECT_GT(PressTime(before.buttons[0]), kStart + 3000);
    EXPECT_EQ(desktop.DialogResult(after.dialog), plat::kIdOk);
}

TEST_F(SettingsTest, ABrokenFileShowsOneBoxPerReadingAndTheRestApplies) {
    desktop.WriteFile(AppDataFile(), "[Watch]\nWords = 続行, 한국\nColour = red\n");
    sim::Dialog proceed;
    sim::MessageBoxDialog ok;
    desktop.At(kStart + 3000, [&] { proceed = ShowDialog("a", "続行"); });
    desktop.At(kStart + 6000, [&] { ok = desktop.ShowMessageBox(other, "b", "x", plat::kMbOk); });
    // Rewritten, still broken: a new reading, a new box.
    desktop.At(kStart + 10000, [&] { desktop.WriteFile(AppDataFile(), "[Watch]\nWords = OK,\n"); });
    QuitAt(kStart + 15000);

    EXPECT_EQ(Run(), 0);
    EXPECT_TRUE(Pressed(proceed.buttons[0])) << "the usable word applies";
    // OK is no word of the first reading; the second has it, and the box in
    // front is searched again.
    ASSERT_TRUE(Pressed(ok.buttons[0]));
    EXPECT_GT(PressTime(ok.buttons[0]), kStart + 10000);
    const auto& boxes = desktop.MessageBoxes();
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[0].captionUtf8, "Vennik");
    EXPECT_EQ(boxes[0].flags, plat::kMbOk | plat::kMbIconStop);
    EXPECT_NE(boxes[0].textUtf8.find(AppDataFile()), std::string::npos) << boxes[0].textUtf8;
    EXPECT_NE(boxes[0].textUtf8.find("2 行目"), std::string::npos) << boxes[0].textUtf8;
    EXPECT_NE(boxes[0].textUtf8.find("한국"), std::string::npos) << boxes[0].textUtf8;
    EXPECT_NE(boxes[0].textUtf8.find("3 行目"), std::string::npos) << boxes[0].textUtf8;
    EXPECT_NE(boxes[0].textUtf8.find("Colour"), std::string::npos) << boxes[0].textUtf8;
    EXPECT_LT(boxes[0].time, kStart + 300) << "the first tick reads the file";
    EXPECT_GT(boxes[1].time, kStart + 10000);
    EXPECT_NE(boxes[1].textUtf8.find("2 行目"), std::string::npos) << boxes[1].textUtf8;
}

TEST_F(SettingsTest, NoSecondBoxWhileOneIsOpenAndDialogsAreStillAnswered) {
    desktop.WriteFile(AppDataFile(), "[Watch]\nWords = OK\nBad line\n");
    // The user leaves each box open for five seconds: a dialog of ours in
    // front, whose modal loop handles our messages meanwhile.
    desktop.KeepMessageBoxesOpen(5000);
    sim::MessageBoxDialog answered;
    desktop.At(kStart + 1500, [&] { answered = desktop.ShowMessageBox(other, "a", "x", plat::kMbOk); });
    // Changed twice while the first box is open: one box follows, for the last reading.
    desktop.At(kStart + 2000, [&] { desktop.WriteFile(AppDataFile(), "[Watch]\nWords = OK\nSecond bad line\n"); });
    desktop.At(kStart + 3500, [&] { desktop.WriteFile(AppDataFile(), "[Watch]\nWords = OK\n\nThird bad line\n"); });
    QuitAt(kStart + 15000);

    EXPECT_EQ(Run(), 0);
    EXPECT_EQ(desktop.DialogResult(answered.dialog), plat::kIdOk) << "the watcher goes on while the box is open";
    const auto& boxes = desktop.MessageBoxes();
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_NE(boxes[0].dialog, plat::kNoWindow);
    EXPECT_EQ(boxes[0].answer, plat::kIdOk) << "the box of ours was answered by the user, not pressed";
    EXPECT_GE(boxes[0].closedAt - boxes[0].time, 5000u);
    EXPECT_GE(boxes[1].time, boxes[0].closedAt) << "the second box opened only once the first was closed";
    EXPECT_NE(boxes[0].textUtf8.find("Bad line"), std::string::npos);
    EXPECT_NE(boxes[1].textUtf8.find("Third bad line"), std::string::npos) << boxes[1].textUtf8;
    EXPECT_NE(boxes[1].textUtf8.find("4 行目"), std::string::npos) << boxes[1].textUtf8;
}

TEST_F(SettingsTest, AFileMendedWhileItsBoxWaitsIsNotReportedAgain) {
    desktop.WriteFile(AppDataFile(), "[Watch]\nWords = OK\nBad line\n");
    desktop.KeepMessageBoxesOpen(4000);
    desktop.At(kStart + 2000, [&] { desktop.WriteFile(AppDataFile(), "[Watch]\nWords = OK\n"); });
    QuitAt(kStart + 10000);

    EXPECT_EQ(Run(), 0);
    EXPECT_EQ(desktop.MessageBoxes().size(), 1u);
}

TEST_F(SettingsTest, ABrokenReadingQueuedBehindAnOpenBoxIsDroppedWhenTheFileIsMendedBeforeTheBoxCloses) {
    desktop.WriteFile(AppDataFile(), "[Watch]\nWords = OK\nBad line\n");
    desktop.KeepMessageBoxesOpen(5000);
    // Broken again while the first box is open: its box waits for the first to close...
    desktop.At(kStart + 1500, [&] { desktop.WriteFile(AppDataFile(), "[Watch]\nWords = OK\nSecond bad line\n"); });
    // ...and is not wanted once the file is mended, still before the first box closes.
    desktop.At(kStart + 3500, [&] { desktop.WriteFile(AppDataFile(), "[Watch]\nWords = 続行\n"); });
    sim::Dialog proceed;
    desktop.At(kStart + 7000, [&] { proceed = ShowDialog("インストール", "続行"); });
    QuitAt(kStart + 12000);

    EXPECT_EQ(Run(), 0);
    EXPECT_EQ(desktop.FileReads(), 3) << "each version of the file is read once";
    const auto& boxes = desktop.MessageBoxes();
    ASSERT_EQ(boxes.size(), 1u) << "a stale box for a reading since mended: " << boxes.back().textUtf8;
    EXPECT_NE(boxes[0].textUtf8.find("Bad line"), std::string::npos) << boxes[0].textUtf8;
    EXPECT_TRUE(Pressed(proceed.buttons[0])) << "the mended file applies";
}

TEST_F(SettingsTest, AFileThatCannotBeReadIsTriedAgainThenReported) {
    desktop.WriteFile(AppDataFile(), "[Watch]\nWords = 続行\n");
    desktop.LockFile(AppDataFile(), true);
    // Held by an editor for a moment (under a second): read once it is free, nothing shown.
    desktop.At(kStart + 800, [&] { desktop.LockFile(AppDataFile(), false); });
    sim::Dialog proceed;
    desktop.At(kStart + 3000, [&] { proceed = ShowDialog("a", "続行"); });
    // Held for good after a change: told once.
    desktop.At(kStart + 6000, [&] {
        desktop.WriteFile(AppDataFile(), "[Watch]\nWords = YES\n");
        desktop.LockFile(AppDataFile(), true);
    });
    QuitAt(kStart + 15000);

    EXPECT_EQ(Run(), 0);
    EXPECT_TRUE(Pressed(proceed.buttons[0]));
    const auto& boxes = desktop.MessageBoxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_GT(boxes[0].time, kStart + 6000);
    EXPECT_LT(boxes[0].time, kStart + 9000);
    EXPECT_NE(boxes[0].textUtf8.find(AppDataFile()), std::string::npos);
}

// How a change is made, and where a Vennik that watches its folders must see
// it as well as one that looks now and then.
enum class Change {
    kUsersFileWrittenAgain,
    kUsersFileMadeInANewFolder,
    kUsersFileMadeInANewFolderWhileVennikRunsThenWrittenAgain,
    kUsersFolderRemovedThenMadeAgainWithTheFile,
    kTheFileBesideTheProgramMade,
};

struct ChangeCase {
    const char* name;
    Change change;
    friend void PrintTo(const ChangeCase& row, std::ostream* os) { *os << row.name; }
};

class AChange : public SettingsTest, public ::testing::WithParamInterface<std::tuple<ChangeCase, bool>> {
protected:
    // What is there at the start, and what comes before the change.
    void Before(Change change) {
        switch (change) {
            case Change::kUsersFileWrittenAgain:
                desktop.WriteFile(AppDataFile(), "[Watch]\nWords = OK\n");
                break;
            case Change::kUsersFileMadeInANewFolderWhileVennikRunsThenWrittenAgain:
                desktop.At(kStart + 2000, [this] { desktop.WriteFile(AppDataFile(), "[Watch]\nWords = OK\n"); });
                break;
            case Change::kUsersFolderRemovedThenMadeAgainWithTheFile:
                desktop.WriteFile(AppDataFile(), "[Watch]\nWords = OK\n");
                desktop.At(kStart + 2000, [this] { desktop.DeleteFolder(desktop.AppDataFolder() + "\\Vennik"); });
                break;
            case Change::kUsersFileMadeInANewFolder:
            case Change::kTheFileBesideTheProgramMade:
                break;
        }
    }
    // The change itself: a file that makes 続行 the only word.
    void Make(Change change) {
        const std::string proceedOnly = "[Watch]\r\nWords = 続行\r\n";
        desktop.WriteFile(change == Change::kTheFileBesideTheProgramMade ? PortableFile() : AppDataFile(),
                          proceedOnly);
    }
};

TEST_P(AChange, CountsWithinTwoSecondsWhetherTheFoldersCanBeWatchedOrNot) {
    const auto& [how, watchable] = GetParam();
    desktop.RefuseChangeWatches(!watchable);
    Before(how.change);
    sim::Dialog proceed;
    desktop.At(kStart + 500, [&] { proceed = ShowDialog("インストール", "続行"); });
    const std::uint32_t changed = kStart + 4321;
    desktop.At(changed, [&, change = how.change] { Make(change); });
    QuitAt(kStart + 9000);

    EXPECT_EQ(Run(), 0);
    // The dialog in front since before the change is searched again
    // under the new words, found within two seconds of the change.
    ASSERT_TRUE(Pressed(proceed.buttons[0]));
    EXPECT_GT(PressTime(proceed.buttons[0]), changed);
    EXPECT_LE(PressTime(proceed.buttons[0]) - kFindToPress, changed + 2000);
    EXPECT_TRUE(desktop.MessageBoxes().empty());
}

INSTANTIATE_TEST_SUITE_P(
    Changes, AChange,
    ::testing::Combine(
        ::testing::Values(
            ChangeCase{"UsersFileWrittenAgain", Change::kUsersFileWrittenAgain},
            ChangeCase{"UsersFileMadeInANewFolder", Change::kUsersFileMadeInANewFolder},
            ChangeCase{"UsersFileMadeInANewFolderWhileVennikRunsThenWrittenAgain",
                       Change::kUsersFileMadeInANewFolderWhileVennikRunsThenWrittenAgain},
            ChangeCase{"UsersFolderRemovedThenMadeAgainWithTheFile",
                       Change::kUsersFolderRemovedThenMadeAgainWithTheFile},
            ChangeCase{"TheFileBesideTheProgramMade", Change::kTheFileBesideTheProgramMade}),
        ::testing::Bool()),
    [](const auto& info) {
        return std::string(std::get<0>(info.param).name) + (std::get<1>(info.param) ? "_Watched" : "_NotWatchable");
    });

TEST_F(SettingsTest, AFileStillBeingWrittenIsReadOnceWhole) {
    sim::Dialog proceed;
    desktop.At(kStart + 500, [&] { proceed = ShowDialog("インストール", "続行"); });
    // An editor saves in two writes 40 ms apart: the first alone is a broken file.
    desktop.At(kStart + 3000, [&] { desktop.WriteFile(AppDataFile(), "[Watch]\r\nWords"); });
    desktop.At(kStart + 3040, [&] { desktop.WriteFile(AppDataFile(), "[Watch]\r\nWords = 続行\r\n"); });
    QuitAt(kStart + 6000);

    EXPECT_EQ(Run(), 0);
    EXPECT_TRUE(Pressed(proceed.buttons[0]));
    EXPECT_TRUE(desktop.MessageBoxes().empty()) << desktop.MessageBoxes().front().textUtf8;
    EXPECT_EQ(desktop.FileReads(), 1);
}

// The phase of the 100 ms tick at which the first part of a save is written.
class ASaveInTwoParts : public SettingsTest, public ::testing::WithParamInterface<std::uint32_t> {};

TEST_P(ASaveInTwoParts, AfterAnEarlierChangeIsStillReadOnceWhole) {
    // The settle time holds for every change, not only the first: a later one
    // is looked at 100 ms after it was reported too. The first part is written
    // at each phase of the 100 ms tick, so that a look made too soon meets it.
    const std::uint32_t phase = GetParam();
    desktop.WriteFile(AppDataFile(), "[Watch]\nWords = OK\n");
    desktop.At(kStart + 3000, [&] { desktop.WriteFile(AppDataFile(), "[Watch]\nWords = YES\n"); });
    const std::uint32_t first = kStart + 8000 + phase;
    desktop.At(first, [&] { desktop.WriteFile(AppDataFile(), "[Watch]\r\nWords"); });
    desktop.At(first + 40, [&] { desktop.WriteFile(AppDataFile(), "[Watch]\r\nWords = 続行\r\n"); });
    sim::Dialog proceed;
    desktop.At(kStart + 9000, [&] { proceed = ShowDialog("インストール", "続行"); });
    QuitAt(kStart + 12000);

    EXPECT_EQ(Run(), 0);
    EXPECT_TRUE(desktop.MessageBoxes().empty()) << desktop.MessageBoxes().front().textUtf8;
    EXPECT_EQ(desktop.FileReads(), 3) << "the start, the earlier change, the whole file";
    EXPECT_TRUE(Pressed(proceed.buttons[0]));
}

INSTANTIATE_TEST_SUITE_P(FirstPartWritten, ASaveInTwoParts, ::testing::Values(0u, 30u, 60u, 90u),
                         [](const auto& info) { return std::to_string(info.param) + "MsIntoATicksPeriod"; });

TEST_F(SettingsTest, AfterAChangeIsTakenInTheFileCostsNoLookAtRest) {
    desktop.WriteFile(AppDataFile(), "[Watch]\nWords = OK\n");
    desktop.At(kStart + 3000, [&] { desktop.WriteFile(AppDataFile(), "[Watch]\nWords = 続行\n"); });
    int afterTheChange = -1, aMinuteLater = -1;
    desktop.At(kStart + 4000, [&] { afterTheChange = desktop.FileStampCalls(); });
    desktop.At(kStart + 64000, [&] { aMinuteLater = desktop.FileStampCalls(); });
    QuitAt(kStart + 65000);

    EXPECT_EQ(Run(), 0);
    EXPECT_EQ(desktop.FileReads(), 2);
    EXPECT_EQ(aMinuteLater, afterTheChange) << "looks at the file's stamp in the minute at rest after the change";
}

// Where the settings file is at rest, and what looking for it then costs.
struct FileAtRest {
    const char* name;
    bool appData;
    bool portable;
    int stampCalls;     // watched: in the first look, and the question whether a user's folder that is not watched is there
    int callsPerLook;   // not watchable: the user's file found at once; otherwise both places asked
    int looksPerMinute;  // not watchable
    friend void PrintTo(const FileAtRest& row, std::ostream* os) { *os << row.name; }
};

class AtRest : public SettingsTest, public ::testing::WithParamInterface<FileAtRest> {
protected:
    void WriteFiles(const FileAtRest& row) {
        if (row.appData) desktop.WriteFile(AppDataFile(), "[Watch]\nWords = OK\n");
        if (row.portable) desktop.WriteFile(PortableFile(), "[Watch]\nWords = OK\n");
    }
};

TEST_P(AtRest, TheWatchedFoldersCostNoLook) {
    const FileAtRest& row = GetParam();
    WriteFiles(row);
    QuitAt(kStart + 60000);
    EXPECT_EQ(Run(), 0);
    EXPECT_EQ(desktop.FileStampCalls(), row.stampCalls);
    EXPECT_EQ(desktop.FileReads(), row.appData || row.portable ? 1 : 0);
}

TEST_P(AtRest, WithoutFolderWatchesTheFileCostsAFewStampCallsASecond) {
    const FileAtRest& row = GetParam();
    desktop.RefuseChangeWatches(true);
    WriteFiles(row);
    QuitAt(kStart + 60000);
    EXPECT_EQ(Run(), 0);
    // A look every 500 ms while there is a file, every 1.5 s while there is
    // none, at the first watcher tick after that; and at the start, for
    // each of the three folders that could not be watched, whether it is there.
    const int looking = desktop.FileStampCalls() - 3;
    EXPECT_GE(looking, (row.looksPerMinute - 5) * row.callsPerLook);
    EXPECT_LE(looking, (row.looksPerMinute + 1) * row.callsPerLook);
    EXPECT_EQ(desktop.FileReads(), row.appData || row.portable ? 1 : 0) << "read once, never again while unchanged";
}

INSTANTIATE_TEST_SUITE_P(Files, AtRest,
                         ::testing::Values(FileAtRest{"UsersFile", true, false, 1, 1, 120},
                                           FileAtRest{"PortableFile", false, true, 3, 2, 120},
                                           FileAtRest{"NoFile", false, false, 3, 2, 40}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SettingsTest, IgnoredProgramsAreLeftAloneAndSoAreThoseThatCannotBeAsked) {
    desktop.WriteFile(AppDataFile(), "[Watch]\nIgnorePrograms = RegEdit.EXE\n");
    const sim::ProgramId regedit = desktop.AddProgram("regedit");
    desktop.SetProgramFile(regedit, "C:\\Windows\\regedit.exe");
    const sim::ProgramId elevated = desktop.AddProgram("service");
    desktop.RefuseProcessQuery(elevated, true);
    sim::MessageBoxDialog ofRegedit, ofOther, ofUnknown;
    desktop.At(kStart + 500, [&] { ofRegedit = desktop.ShowMessageBox(regedit, "a", "x", plat::kMbOk); });
    desktop.At(kStart + 3000, [&] { ofUnknown = desktop.ShowMessageBox(elevated, "b", "x", plat::kMbOk); });
    desktop.At(kStart + 6000, [&] { ofOther = desktop.ShowMessageBox(other, "c", "x", plat::kMbOk); });
    QuitAt(kStart + 9000);

    EXPECT_EQ(Run(), 0);
    EXPECT_EQ(desktop.DialogResult(ofRegedit.dialog), std::nullopt) << "a listed program";
    EXPECT_EQ(desktop.DialogResult(ofUnknown.dialog), std::nullopt) << "a program that cannot be asked";
    EXPECT_EQ(desktop.DialogResult(ofOther.dialog), plat::kIdOk);
    EXPECT_TRUE(desktop.MessageBoxes().empty());
}

TEST_F(SettingsTest, WithoutIgnoredProgramsNoProgramIsAskedAbout) {
    desktop.WriteFile(AppDataFile(), "[Watch]\nIgnoreTitles = 削除\n");
    const sim::ProgramId elevated = desktop.AddProgram("service");
    desktop.RefuseProcessQuery(elevated, true);
    sim::MessageBoxDialog box;
    desktop.At(kStart + 500, [&] { box = desktop.ShowMessageBox(elevated, "b", "x", plat::kMbOk); });
    QuitAt(kStart + 3000);

    EXPECT_EQ(Run(), 0);
    EXPECT_EQ(desktop.DialogResult(box.dialog), plat::kIdOk);
}

TEST_F(SettingsTest, NoFileCanReachBeyondTheDirectChildrenOfTheWindowInFront) {
    // Classes and words that match nearly anything still only reach the
    // direct children of the foreground window.
    desktop.WriteFile(AppDataFile(), "[Watch]\nButtonClasses = Panel, Button, #32770\nWords = A, O, E\n");
    sim::WindowSpec spec;
    spec.className = "#32770";
    spec.captionUtf8 = "OPEN";
    spec.style = plat::kWsPopup | plat::kWsVisible;
    spec.rect = {200, 200, 500, 340};
    plat::Hwnd dialog{}, nested{}, panel{}, behind{}, behindButton{};
    desktop.At(kStart + 400, [&] {
        behind = desktop.CreateWindowFor(other, spec);
        behindButton = desktop.CreateButton(other, behind, "OK", 1);
        dialog = desktop.CreateWindowFor(other, spec);
        sim::WindowSpec p;
        p.className = "Static";
        p.captionUtf8 = "NONE";
        p.style = plat::kWsChild | plat::kWsVisible;
        p.parentOrOwner = dialog;
        panel = desktop.CreateWindowFor(other, p);
        nested = desktop.CreateButton(other, panel, "OK", 1);
        desktop.BringToFront(dialog);
    });
    SampleEveryMs(kStart + 401, kStart + 3000);
    QuitAt(kStart + 3000);

    EXPECT_EQ(Run(), 0);
    EXPECT_EQ(FirstTime(kStart + 401, [](const Sample& s) { return s.mascot; }), std::nullopt);
    EXPECT_FALSE(Pressed(nested));
    EXPECT_FALSE(Pressed(behindButton));
    EXPECT_FALSE(Pressed(behind));
    EXPECT_FALSE(Pressed(panel));
}

}  // namespace
