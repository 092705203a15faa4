// The record of answers: its lines (time with offset, escapes, the columns),
// and the record in the running program: a line for pressed and for gone, a
// new record's header, rotation at 1 MiB, a failed write (one error box, the
// presses go on), Answers = no, Titles = no, and a portable copy's place.
#include <algorithm>
#include <functional>

#include "AppFixture.h"
#include "app/record/AnswerRecord.h"

namespace {

// ---------------------------------------------------------------- lines

TEST(RecordLine, HoldsTheColumnsInOrderWithTheTimeAndItsOffset) {
    Answer answer;
    // The last value is the offset from UTC in minutes: 540 is nine hours, written +09:00. The
    // other fields are local time already and are written unshifted.
    answer.time = {2026, 12, 16, 20, 10, 21, 540};
    answer.programUtf8 = "setup.exe";
    plat::Utf8ToAnsi("確認", &answer.titleAnsi);
    plat::Utf8ToAnsi("はい(&Y)", &answer.captionAnsi);
    answer.classAnsi = "Button";
    // The outcome has not been set yet, so this also holds the default of a new Answer to
    // "pressed".
    EXPECT_EQ(RecordLine(answer, true), "2026-12-16T20:10:21+09:00\tsetup.exe\t確認\tはい(&Y)\tButton\tpressed\r\n");
    answer.outcome = Outcome::kGone;
    // Without titles the column stays and is merely empty, hence the two tabs in a row. A reader
    // can go on counting columns whatever the setting.
    EXPECT_EQ(RecordLine(answer, false), "2026-12-16T20:10:21+09:00\tsetup.exe\t\tはい(&Y)\tButton\tgone\r\n");
}

TEST(RecordLine, TimesWestOfGreenwichAndInHalfHourZones) {
    // The sign belongs to the whole offset. For -570, division gives -9 hours and -30 minutes, but
    // the text must carry one sign in front and both parts without it: -09:30. Zero is written
    // with a plus.
    const struct {
        plat::LocalTime time;
        const char* text;
    } cases[] = {
        {{2026, 1, 2, 3, 4, 5, -300}, "2026-01-02T03:04:05-05:00"},
        {{2026, 6, 30, 23, 59, 59, 330}, "2026-06-30T23:59:59+05:30"},
        {{2026, 3, 1, 0, 0, 0, 0}, "2026-03-01T00:00:00+00:00"},
        {{2026, 3, 1, 0, 0, 0, -570}, "2026-03-01T00:00:00-09:30"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(RecordTime(c.time), c.text);
    }
}

TEST(RecordLine, EscapesWhatWouldBreakALine) {
    // The backslash has to be doubled as well, or a tab in a title and a typed backslash followed
    // by t would be written alike. As it is, the first becomes \t and the second \\t.
    const struct {
        const char* text;
        const char* written;
    } cases[] = {
        {"a\tb", "a\\tb"},   {"a\rb", "a\\rb"},   {"a\nb", "a\\nb"},
        {"C:\\x", "C:\\\\x"}, {"\\t", "\\\\t"},   {"平文", "平文"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(RecordField(c.text), c.written);
    }
}

// ---------------------------------------------------------------- the file

class RecordFile : public DesktopTest {
protected:
    const std::string folder = "C:\\Records";
    // A missing file reads as "(none)", which keeps it apart from a file that is there but empty.
    std::string Current() const { return desktop.FileBytes(folder + "\\Vennik.log").value_or("(none)"); }
    std::string Old() const { return desktop.FileBytes(folder + "\\Vennik.old.log").value_or("(none)"); }
    // A record of exactly `size` bytes: the header and filler.
    std::string RecordOf(std::size_t size) const {
        // The size must be at least that of the header: the subtraction is unsigned and would wrap
        // round to a huge count.
        return RecordHeader() + std::string(size - RecordHeader().size(), 'x');
    }
};

// A record of a size, and whether the next line begins a new one: at 1 MiB
// it does, one byte short of it not.
struct RecordSize {
    const char* name;
    // The size before the next line is added.
    std::size_t bytes;
    bool rotated;
    friend void PrintTo(const RecordSize& c, std::ostream* os) { *os << c.name; }
};

class RecordFileOfSize : public RecordFile, public ::testing::WithParamInterface<RecordSize> {};

// The size is judged before the line is written. A record of 1048575 bytes takes the six bytes of
// the line and grows to 1048581, past the mark, without rotating; the append after that would find
// it full.
TEST_P(RecordFileOfSize, ItRotatesAtOneMebibyteAndNotOneByteBefore) {
    const RecordSize& c = GetParam();
    desktop.WriteFile(folder + "\\Vennik.log", RecordOf(c.bytes));
    desktop.WriteFile(folder + "\\Vennik.old.log", "the one before");
    EXPECT_TRUE(AppendToRecord(folder, "line\r\n"));
    if (c.rotated) {
        // The earlier old record is replaced, not added to, so one former record is kept at a
        // time.
        EXPECT_EQ(Old(), RecordOf(c.bytes));
        EXPECT_EQ(Current(), RecordHeader() + "line\r\n");
    } else {
        EXPECT_EQ(Old(), "the one before");
        EXPECT_EQ(Current(), RecordOf(c.bytes) + "line\r\n");
    }
}

INSTANTIATE_TEST_SUITE_P(Sizes, RecordFileOfSize,
                         ::testing::Values(RecordSize{"OneByteShortOfAMebibyte", 1048575, false},
                                           RecordSize{"AMebibyte", 1048576, true},
                                           RecordSize{"OneByteOverAMebibyte", 1048577, true}),
                         [](const auto& info) { return std::string(info.param.name); });

// False means here that the rotation failed, not that the line was lost. The full record goes on
// growing past its mark until the old one can be replaced, since losing an answer would be worse
// than a record that is too long.
TEST_F(RecordFile, AnOldRecordThatCannotBeReplacedKeepsTheLineInTheFullRecordEachTimeUntilItCan) {
    desktop.WriteFile(folder + "\\Vennik.log", RecordOf(kRotateAt));
    desktop.WriteFile(folder + "\\Vennik.old.log", "held");
    desktop.LockFile(folder + "\\Vennik.old.log", true);
    EXPECT_FALSE(AppendToRecord(folder, "one\r\n")) << "the record could not be rotated";
    EXPECT_FALSE(AppendToRecord(folder, "two\r\n")) << "nor the second time";
    EXPECT_EQ(Current(), RecordOf(kRotateAt) + "one\r\ntwo\r\n") << "the lines are kept all the same";
    desktop.LockFile(folder + "\\Vennik.old.log", false);
    // Unlocking alone changes nothing: the rotation is tried again only with the next append.
    EXPECT_EQ(Old(), "held");
    EXPECT_TRUE(AppendToRecord(folder, "three\r\n"));
    // The two lines written in the meantime move along with the full record, so none is missing
    // between the old record and the new one.
    EXPECT_EQ(Old(), RecordOf(kRotateAt) + "one\r\ntwo\r\n");
    EXPECT_EQ(Current(), RecordHeader() + "three\r\n");
}

// Lines that could not be written are not held back for later. Once the folder can be written to,
// the record starts with its header and "three"; "one" and "two" are gone.
TEST_F(RecordFile, AFailingWriteFailsEachTimeAndTheRecordBeginsWithItsHeaderOnceItCanBeWritten) {
    desktop.MakeFolder(folder);
    desktop.MakeReadOnly(folder, true);
    EXPECT_FALSE(AppendToRecord(folder, "one\r\n"));
    EXPECT_FALSE(AppendToRecord(folder, "two\r\n"));
    EXPECT_EQ(Current(), "(none)");
    desktop.MakeReadOnly(folder, false);
    EXPECT_TRUE(AppendToRecord(folder, "three\r\n"));
    EXPECT_EQ(Current(), RecordHeader() + "three\r\n");
}

// A record that can't be opened must not be taken for one that isn't there. Otherwise a new header
// would overwrite the lines already kept, or the held record would be moved away as the old one.
TEST_F(RecordFile, ARecordHeldByAnotherProgramTakesNoLineAndIsNotMadeAnew) {
    desktop.WriteFile(folder + "\\Vennik.log", RecordHeader() + "kept\r\n");
    desktop.LockFile(folder + "\\Vennik.log", true);
    EXPECT_FALSE(AppendToRecord(folder, "one\r\n"));
    EXPECT_FALSE(AppendToRecord(folder, "two\r\n"));
    EXPECT_EQ(Current(), RecordHeader() + "kept\r\n");
    EXPECT_EQ(Old(), "(none)");
}

TEST_F(RecordFile, NoFolderNoRecord) {
    // An empty folder means there is no place for a record. Both calls must fail on it and not
    // build a path such as \Vennik.log, which would lead to the root of a drive.
    EXPECT_FALSE(AppendToRecord("", "one\r\n"));
    EXPECT_FALSE(MakeRecord(""));
    desktop.SetLocalAppDataFolder("");
    // The subfolder is added only to a folder that is known; with none, the result stays empty so
    // that the calls above can recognise it.
    EXPECT_EQ(RecordFolder(false), "");
    desktop.SetLocalAppDataFolder("C:\\Users\\u\\AppData\\Local");
    EXPECT_EQ(RecordFolder(false), "C:\\Users\\u\\AppData\\Local\\Vennik");
}

TEST_F(RecordFile, MakingARecordThatIsThereLeavesItAsItIs) {
    desktop.WriteFile(folder + "\\Vennik.log", "someone's bytes");
    // It succeeds because a file is there, whatever it holds: the content is neither checked nor
    // given a header.
    EXPECT_TRUE(MakeRecord(folder));
    EXPECT_EQ(Current(), "someone's bytes");
    // Folders missing on the way are made too, and the new record holds its header and nothing
    // else.
    EXPECT_TRUE(MakeRecord(folder + "\\deeper\\still"));
    EXPECT_EQ(desktop.FileBytes(folder + "\\deeper\\still\\Vennik.log"), RecordHeader());
}

// ---------------------------------------------------------------- in the program

class AnswerRecordTest : public AppTest {
protected:
    std::string LocalFolder() const { return desktop.LocalAppDataFolder() + "\\Vennik"; }
    std::string Record() const { return desktop.FileBytes(LocalFolder() + "\\Vennik.log").value_or("(none)"); }
    // The lines after the header.
    std::vector<std::string> Lines(const std::string& bytes) const {
        std::vector<std::string> lines;
        std::size_t at = kRecordHeader.size();
        // A missing record arrives here as "(none)" and fails this comparison as well, so it gives
        // "(no header)" instead of being cut into lines.
        if (bytes.compare(0, at, kRecordHeader) != 0) return {"(no header)"};
        while (at < bytes.size()) {
            const std::size_t end = bytes.find("\r\n", at);
            // A last line without its line end is reported, not returned as if it were complete.
            if (end == std::string::npos) return {"(unended line)"};
            lines.push_back(bytes.substr(at, end - at));
            // Steps over the two characters of the line end.
            at = end + 2;
        }
        return lines;
    }
    // The columns after the time.
    static std::string Columns(const std::string& line) {
        // The time depends on when the press fell, so the tests compare only what follows the
        // first tab. Text without a tab, such as "(no header)", comes back whole and shows up in
        // the failed comparison.
        const std::size_t tab = line.find('\t');
        return tab == std::string::npos ? line : line.substr(tab + 1);
    }
    sim::MessageBoxDialog BoxAt(std::uint32_t tick, std::string title = "確認") {
        // The box is shown only when the clock reaches the tick, long after this call has
        // returned, so the scheduled step shares ownership of the place it writes the dialog to.
        // For the same reason the returned dialog is empty and its handles can't be used.
        auto box = std::make_shared<sim::MessageBoxDialog>();
        desktop.At(tick, [this, box, title] { *box = desktop.ShowMessageBox(other, title, "x", plat::kMbOkCancel); });
        boxes.push_back(box);
        return {};
    }
    std::vector<std::shared_ptr<sim::MessageBoxDialog>> boxes;
};

TEST_F(AnswerRecordTest, APressIsOneLineInANewRecordWithItsHeader) {
    BoxAt(kStart + 500);
    QuitAt(kStart + 4000);
    EXPECT_EQ(Run(), 0);
    const std::string bytes = Record();
    // This stops the test at once, since the checks below index into lines that are only there
    // when the header is.
    ASSERT_TRUE(bytes.starts_with(kRecordHeader)) << bytes;
    const auto lines = Lines(bytes);
    ASSERT_EQ(lines.size(), 1u) << bytes;
    // The desktop's clock: 2026-01-01 00:00 UTC at its start, +09:00 here.
    EXPECT_TRUE(lines[0].starts_with("2026-01-01T09:00:0")) << lines[0];
    // The time with its offset is 25 characters long: ten for the date, one for the T, eight for
    // the clock and six for the offset.
    EXPECT_TRUE(lines[0].substr(0, 25).ends_with("+09:00")) << lines[0];
    EXPECT_EQ(Columns(lines[0]), "other.exe\t確認\tOK\tButton\tpressed");
}

TEST_F(AnswerRecordTest, AButtonGoneBeforeThePressIsRecordedAsGone) {
    sim::MessageBoxDialog box;
    desktop.At(kStart + 500, [&] { box = desktop.ShowMessageBox(other, "確認", "x", plat::kMbOkCancel); });
    // Gone after the find (at most 100 ms after the box) and before the
    // press (just over 800 ms after the find).
    desktop.At(kStart + 1300, [&] { desktop.Destroy(box.dialog); });
    QuitAt(kStart + 4000);
    EXPECT_EQ(Run(), 0);
    const auto lines = Lines(Record());
    ASSERT_EQ(lines.size(), 1u);
    // The title, caption and class are still recorded although the window no longer exists at the
    // time of the press, so they have to be read at the find.
    EXPECT_EQ(Columns(lines[0]), "other.exe\t確認\tOK\tButton\tgone");
}

TEST_F(AnswerRecordTest, ADialogStillShownAfterTheLingerIsRecordedAsStayed) {
    // An OK that only opens something else: the dialog stays where it was.
    const sim::Proc ignoresClicks = [](plat::Hwnd h, plat::Msg m, plat::WParam w, plat::LParam l) {
        // Both messages are swallowed so that no click reaches the dialog and closes it. All
        // others go to the built-in behaviour, which keeps the button one that can be found.
        if (m == plat::kWmLButtonUp || m == plat::kWmCommand) return plat::LResult{0};
        return sim::Desktop::BuiltinProc(h, m, w, l);
    };
    sim::Dialog dialog;
    desktop.At(kStart + 500, [&] {
        dialog = desktop.ShowDialog(other, {.buttons = {{"OK", "Button", ignoresClicks}, {"キャンセル"}}});
    });
    QuitAt(kStart + 4000);
    EXPECT_EQ(Run(), 0);
    // The dialog is filled in while Run is going; without this check the next line could index an
    // empty list.
    ASSERT_FALSE(dialog.buttons.empty());
    // Sets "stayed" apart from an answer that was never tried: the messages went out and the
    // dialog simply did not close.
    EXPECT_FALSE(PressMessagesTo(dialog.buttons[0]).empty()) << "the press was sent";
    const auto lines = Lines(Record());
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(Columns(lines[0]), "other.exe\t確認\tOK\tButton\tstayed");
}

// What came of a find, as the record says it, through the user's path: a box
// of another program in front, pressed or not.
struct OutcomeCase {
    const char* name;
    // Runs at kStart + 1300, between the find and the press. It may be empty.
    std::function<void(sim::Desktop&, sim::ProgramId, const sim::MessageBoxDialog&)> meanwhile;  // after the find
    // Runs before the program starts, so what it sets already holds at the find. It may be empty
    // too.
    std::function<void(sim::Desktop&, sim::ProgramId)> before;                                    // before the box
    const char* outcome;
    // Whether the dialog ended with a result. A destroyed dialog has none, so "gone" counts as not
    // answered.
    bool answered;
};

void PrintTo(const OutcomeCase& c, std::ostream* out) { *out << c.name; }

class RecordedOutcomes : public AnswerRecordTest, public ::testing::WithParamInterface<OutcomeCase> {};

TEST_P(RecordedOutcomes, TheLineSaysWhatCameOfIt) {
    const OutcomeCase& c = GetParam();
    // Calling an empty std::function throws, so cases that leave out a step are skipped here and
    // below.
    if (c.before) c.before(desktop, other);
    sim::MessageBoxDialog box;
    desktop.At(kStart + 500, [&] { box = desktop.ShowMessageBox(other, "確認", "x", plat::kMbOkCancel); });
    // Found at most 100 ms after the box; pressed 800 ms after the find.
    if (c.meanwhile) desktop.At(kStart + 1300, [&] { c.meanwhile(desktop, other, box); });
    // The check on the mascot below looks through these samples; without them it would never find
    // one.
    SampleEveryMs(kStart + 500, kStart + 3500);
    QuitAt(kStart + 4000);
    EXPECT_EQ(Run(), 0);
    const auto lines = Lines(Record());
    ASSERT_EQ(lines.size(), 1u) << Record();
    EXPECT_EQ(Columns(lines[0]), std::string("other.exe\t確認\tOK\tButton\t") + c.outcome);
    EXPECT_EQ(desktop.DialogResult(box.dialog).has_value(), c.answered);
    const bool mascotCame = FirstTime(kStart + 500, [](const Sample& s) { return s.mascot; }).has_value();
    // Only an elevated window is recognised at the find, and for it no assent is shown. A refusal
    // comes to light at the press itself, when the mascot is already there.
    EXPECT_EQ(mascotCame, std::string(c.outcome) != "elevated");
}

INSTANTIATE_TEST_SUITE_P(
    Outcomes, RecordedOutcomes,
    ::testing::Values(
        OutcomeCase{"Pressed", {}, {}, "pressed", true},
        OutcomeCase{"Gone", [](sim::Desktop& d, sim::ProgramId, const sim::MessageBoxDialog& b) { d.Destroy(b.dialog); },
                    {}, "gone", false},
        // Its level could not be read at the find; the system refuses the press.
        OutcomeCase{"Refused", {},
                    [](sim::Desktop& d, sim::ProgramId p) {
                        // The program runs at the same high level as in the case "Elevated". Only
                        // the failing query for the level makes the difference: the find can't
                        // tell, so the press is tried and the system turns it down.
                        d.SetProgramIntegrity(p, plat::kIntegrityHigh);
                        d.RefuseTokenQuery(p, true);
                    },
                    "refused", false},
        OutcomeCase{"Elevated", {},
                    [](sim::Desktop& d, sim::ProgramId p) { d.SetProgramIntegrity(p, plat::kIntegrityHigh); },
                    "elevated", false},
        // Its program hangs before the press: the first send times out, and
        // the dialog is still there after the linger. Nothing refused it.
        OutcomeCase{"HungAtThePress",
                    [](sim::Desktop& d, sim::ProgramId p, const sim::MessageBoxDialog&) { d.SetHung(p, true); }, {},
                    "stayed", false},
        // Ours runs elevated too: nothing stands between us.
        OutcomeCase{"BothElevated", {},
                    [](sim::Desktop& d, sim::ProgramId p) {
                        d.SetProgramIntegrity(p, plat::kIntegrityHigh);
                        // What counts is the difference between the two levels, not the height of
                        // the other program's. With both high, the box is pressed as usual.
                        d.SetProgramIntegrity(sim::kOurProgram, plat::kIntegrityHigh);
                    },
                    "pressed", true}),
    [](const ::testing::TestParamInfo<OutcomeCase>& info) { return std::string(info.param.name); });

// Under Wine a send to the button that the first click closed fails with
// access denied: only a refusal of the first messages is the system's.
TEST_F(AnswerRecordTest, ARefusalAfterTheClickWentThroughIsNoRefusal) {
    const sim::Proc closesThenRefuses = [this](plat::Hwnd h, plat::Msg m, plat::WParam w, plat::LParam l) {
        // The built-in behaviour comes first so that the click takes effect and closes the dialog.
        // Only then is the level raised, which makes the system refuse whatever is sent next.
        const plat::LResult r = sim::Desktop::BuiltinProc(h, m, w, l);
        if (m == plat::kWmLButtonUp) desktop.SetProgramIntegrity(other, plat::kIntegrityHigh);
        return r;
    };
    sim::Dialog dialog;
    desktop.At(kStart + 500, [&] { dialog = desktop.ShowDialog(other, {.buttons = {{"OK", "Button", closesThenRefuses}}}); });
    QuitAt(kStart + 4000);
    EXPECT_EQ(Run(), 0);
    const auto lines = Lines(Record());
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(Columns(lines[0]), "other.exe\t確認\tOK\tButton\tpressed");
    const auto refused = std::count_if(desktop.OutgoingMessages().begin(), desktop.OutgoingMessages().end(),
                                       [](const auto& m) { return m.refused; });
    // The press is more than one click. The first goes through and answers the dialog; the first
    // message of the second is refused and has to end the sending without turning "pressed" into
    // "refused".
    EXPECT_EQ(refused, 1) << "the second click's down was refused, and nothing was sent after it";
}

TEST_F(AnswerRecordTest, AnElevatedWindowIsRecordedOnceWhileItStaysInFront) {
    // Set before the run, so the level is known when the box is first found and no press is
    // planned.
    desktop.SetProgramIntegrity(other, plat::kIntegrityHigh);
    sim::MessageBoxDialog box;
    desktop.At(kStart + 500, [&] { box = desktop.ShowMessageBox(other, "インストール", "x", plat::kMbOkCancel); });
    // A change of the settings searches the window in front again: no second line.
    desktop.At(kStart + 1500, [&] {
        // Writing the settings makes the program search the front window again, which without a
        // memory of the window already recorded would add a line.
        desktop.WriteFile(desktop.AppDataFolder() + "\\Vennik\\Vennik.ini", "[Watch]\r\nWords = OK\r\n");
    });
    std::size_t linesWhileInFront = 0;
    // Counted during the run, because by its end the second time in front has added another line.
    desktop.At(kStart + 5000, [&] { linesWhileInFront = Lines(Record()).size(); });
    // Another window in front and back again: a second time in front, a second line.
    const sim::ProgramId third = desktop.AddProgram("third");
    sim::MessageBoxDialog other2;
    desktop.At(kStart + 5100, [&] { other2 = desktop.ShowMessageBox(third, "別", "x", plat::kMbOkCancel); });
    // The third program's box has been answered by now. Coming back after another window was in
    // front counts as a new find, hence the third line below.
    desktop.At(kStart + 8000, [&] { desktop.BringToFront(box.dialog); });
    QuitAt(kStart + 9000);
    EXPECT_EQ(Run(), 0);
    EXPECT_EQ(linesWhileInFront, 1u);
    const auto lines = Lines(Record());
    ASSERT_EQ(lines.size(), 3u) << Record();
    EXPECT_EQ(Columns(lines[0]), "other.exe\tインストール\tOK\tButton\televated");
    EXPECT_EQ(Columns(lines[1]), "third.exe\t別\tOK\tButton\tpressed");
    EXPECT_EQ(Columns(lines[2]), "other.exe\tインストール\tOK\tButton\televated");
    EXPECT_FALSE(desktop.DialogResult(box.dialog).has_value());
    EXPECT_TRUE(PressMessagesTo(box.buttons[0]).empty()) << "nothing was sent to it";
}

TEST_F(AnswerRecordTest, TabsNewLinesAndBackslashesInATitleAreEscaped) {
    BoxAt(kStart + 500, "C:\\新しい\tフォルダー\r\n削除");
    // The quit leaves time for the whole course: the find, the press some 800 ms later and the
    // wait before the outcome is known.
    QuitAt(kStart + 4000);
    EXPECT_EQ(Run(), 0);
    const auto lines = Lines(Record());
    // One line also proves that the line end in the title was escaped: written as it is, it would
    // have split the entry in two, and the tab would have added a column.
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(Columns(lines[0]), "other.exe\tC:\\\\新しい\\tフォルダー\\r\\n削除\tOK\tButton\tpressed");
}

TEST_F(AnswerRecordTest, AClassNameOfTheLongestWindowsAllowsIsRecordedWhole) {
    // Windows allows class names of 256 characters; the settings reach such a
    // button by a prefix.
    const std::string prefix(200, 'W');
    // 200 and 56 characters make 256. A buffer that has no room for the closing zero as well would
    // cut the last one off, and the comparison below would show it.
    const std::string longest = prefix + std::string(56, 'b');
    desktop.WriteFile(desktop.AppDataFolder() + "\\Vennik\\Vennik.ini",
                      "[Watch]\r\nButtonClasses = " + prefix + "*\r\n");
    // Only caption and class are given; the title in the expected line is the one the simulated
    // dialog has by default.
    desktop.At(kStart + 500, [&] { desktop.ShowDialog(other, {.buttons = {{"OK", longest}}}); });
    QuitAt(kStart + 4000);
    EXPECT_EQ(Run(), 0);
    const auto lines = Lines(Record());
    ASSERT_EQ(lines.size(), 1u);
    // A class the desktop has no behaviour for: its click closes nothing.
    EXPECT_EQ(Columns(lines[0]), "other.exe\t確認\tOK\t" + longest + "\tstayed");
}

class RecordRotation : public AnswerRecordTest, public ::testing::WithParamInterface<RecordSize> {};

TEST_P(RecordRotation, AtOneMebibyteTheRecordBecomesTheOldOneAndANewOneBegins) {
    const RecordSize& c = GetParam();
    // Sized as in RecordOf, so the header counts towards the mebibyte.
    const std::string full = kRecordHeader + std::string(c.bytes - kRecordHeader.size(), 'x');
    desktop.WriteFile(LocalFolder() + "\\Vennik.log", full);
    desktop.WriteFile(LocalFolder() + "\\Vennik.old.log", "the one before");
    BoxAt(kStart + 500);
    QuitAt(kStart + 4000);
    EXPECT_EQ(Run(), 0);
    if (c.rotated) {
        EXPECT_EQ(desktop.FileBytes(LocalFolder() + "\\Vennik.old.log"), full);
        // The new record holds this press alone, after its header.
        EXPECT_EQ(Lines(Record()).size(), 1u);
    } else {
        EXPECT_EQ(desktop.FileBytes(LocalFolder() + "\\Vennik.old.log"), "the one before");
        const std::string record = desktop.FileBytes(LocalFolder() + "\\Vennik.log").value_or("");
        // The filler has no line end, so the new entry follows it directly and cutting the record
        // into lines would not separate the two. Start and length are compared instead.
        EXPECT_TRUE(record.starts_with(full)) << "the record was not kept";
        EXPECT_GT(record.size(), full.size()) << "the press was not added";
    }
}

INSTANTIATE_TEST_SUITE_P(Sizes, RecordRotation,
                         ::testing::Values(RecordSize{"OneMebibyte", std::size_t{1} << 20, true},
                                           RecordSize{"OneByteShort", (std::size_t{1} << 20) - 1, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(AnswerRecordTest, AFailedWriteIsShownOnceAndThePressesGoOn) {
    // Neither the program's own folder nor a record can be made below this one, so each write
    // fails.
    desktop.MakeReadOnly(desktop.LocalAppDataFolder(), true);
    // Holds the error box open long enough for the second dialog to fall within it. The first is
    // pressed about 1300 to 1400 ms after kStart, and the error box follows at the earliest a
    // second later, so it is still open when the second dialog comes at 2700.
    desktop.KeepMessageBoxesOpen(1500);
    sim::MessageBoxDialog first, second;
    desktop.At(kStart + 500, [&] { first = desktop.ShowMessageBox(other, "一つ目", "x", plat::kMbOkCancel); });
    // Shown while our error box waits for the user.
    desktop.At(kStart + 2700, [&] { second = desktop.ShowMessageBox(other, "二つ目", "x", plat::kMbOkCancel); });
    QuitAt(kStart + 8000);
    EXPECT_EQ(Run(), 0);
    EXPECT_EQ(desktop.DialogResult(first.dialog), plat::kIdOk);
    // The error box waiting for the user must not hold up the search or the press.
    EXPECT_EQ(desktop.DialogResult(second.dialog), plat::kIdOk);
    // The second answer can't be written either, but the user has been told already and gets no
    // second box.
    ASSERT_EQ(desktop.MessageBoxes().size(), 1u) << "once per run";
    const sim::MessageBoxCall& box = desktop.MessageBoxes()[0];
    EXPECT_NE(box.textUtf8.find("応答の記録"), std::string::npos);
    EXPECT_EQ(box.captionUtf8, "Vennik");
    // The first message sent to the button marks the press. at() throws if none was sent, where []
    // would read past the end.
    const std::uint32_t pressed = PressMessagesTo(first.buttons[0]).at(0).time;
    EXPECT_GE(box.time, WaitEnd(pressed, 1000)) << "after the assent has ended";
}

// What the record's switches leave of a press.
struct RecordSwitch {
    const char* name;
    // The whole text of the settings file for this case.
    const char* record;
    const char* columns;  // nullptr: no record at all
    friend void PrintTo(const RecordSwitch& c, std::ostream* os) { *os << c.name; }
};

class RecordSwitches : public AnswerRecordTest, public ::testing::WithParamInterface<RecordSwitch> {};

TEST_P(RecordSwitches, AnswersNoWritesNothingAndTitlesNoLeavesTheTitleOut) {
    const RecordSwitch& c = GetParam();
    // Written before the run, so the switch already holds when the first dialog is found.
    desktop.WriteFile(desktop.AppDataFolder() + "\\Vennik\\Vennik.ini", c.record);
    BoxAt(kStart + 500);
    QuitAt(kStart + 4000);
    EXPECT_EQ(Run(), 0);
    if (c.columns == nullptr) {
        // With the answers switched off not even a file with a header is made.
        EXPECT_EQ(Record(), "(none)");
    } else {
        const auto lines = Lines(Record());
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_EQ(Columns(lines[0]), c.columns);
    }
}

INSTANTIATE_TEST_SUITE_P(Settings, RecordSwitches,
                         ::testing::Values(RecordSwitch{"AnswersNo", "[Record]\nAnswers = no\n", nullptr},
                                           RecordSwitch{"TitlesNo", "[Record]\nTitles = no\n",
                                                        "other.exe\t\tOK\tButton\tpressed"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(AnswerRecordTest, APortableCopyKeepsItsRecordBesideTheExe) {
    // The settings file beside the exe is what makes the copy portable. It sets nothing; that it
    // is there is enough.
    desktop.WriteFile(desktop.ProgramFolder() + "\\Vennik.ini", "[Watch]\n");
    BoxAt(kStart + 500);
    QuitAt(kStart + 4000);
    EXPECT_EQ(Run(), 0);
    EXPECT_EQ(Lines(desktop.FileBytes(desktop.ProgramFolder() + "\\Vennik.log").value_or("")).size(), 1u);
    // The record is kept in one place only: the user's own folder must stay untouched by a
    // portable copy.
    EXPECT_EQ(Record(), "(none)");
}

}  // namespace
