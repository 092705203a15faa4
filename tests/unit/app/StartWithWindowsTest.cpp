// "Windows の起動時に開始": the Run value's cases as Task Manager and a moved
// folder leave them, the item's check mark, choosing it on and off, the
// repair of a stale value at start, and failures that leave nothing
// half-written.
#include "AppFixture.h"
#include "app/controls/StartWithWindows.h"

namespace {

constexpr const char* kStartup = "Windows の起動時に開始";
// Where Windows looks at sign-in, and where Task Manager's startup tab marks
// an entry enabled or disabled, both under HKEY_CURRENT_USER.
const std::string kRun = "Software\\Microsoft\\Windows\\CurrentVersion\\Run";
const std::string kApproved = "Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\StartupApproved\\Run";

plat::RegValue Text(std::string text) { return {plat::kRegSz, std::move(text)}; }
// Twelve bytes of which only the first varies. In the cases below 0x02 goes with a checked item
// and 0x03 with an unchecked one.
plat::RegValue Mark(unsigned char first) {
    std::string bytes(12, '\0');
    bytes[0] = static_cast<char>(first);
    return {plat::kRegBinary, bytes};
}

class StartWithWindowsTest : public AppTest {
protected:
    std::string Exe() const { return desktop.ProgramFolder() + "\\Vennik.exe"; }
    // Quoted as RunCommandFor quotes it, since the tests compare the stored value as a whole.
    std::string Ours() const { return "\"" + Exe() + "\""; }
    // The check mark of the item in the n-th menu shown.
    bool CheckedIn(std::size_t menu) const {
        for (const auto& item : desktop.MenusShown().at(menu).items) {
            if (item.captionUtf8 == kStartup) return item.checked;
        }
        // A missing item fails the test by itself; the false alone would pass wherever an
        // unchecked item is expected.
        ADD_FAILURE() << "no item " << kStartup;
        return false;
    }
};

TEST(RunCommandProgram, TakesTheQuotedPathOrTheCommandUpToItsExe) {
    EXPECT_EQ(RunCommandProgram("\"C:\\Program Files\\Vennik\\Vennik.exe\""), "C:\\Program Files\\Vennik\\Vennik.exe");
    EXPECT_EQ(RunCommandProgram("\"C:\\a b\\x.exe\" /min"), "C:\\a b\\x.exe");
    // The upper-case extension shows that the search for the end of an unquoted path ignores case
    // and that the path keeps its spelling.
    EXPECT_EQ(RunCommandProgram("C:\\Tools\\Vennik.EXE /min"), "C:\\Tools\\Vennik.EXE");
    EXPECT_EQ(RunCommandFor("C:\\a b\\Vennik.exe"), "\"C:\\a b\\Vennik.exe\"");
}

TEST(RunCommandProgram, SpacesAroundAQuoteWithoutItsEndAndACommandWithoutExe) {
    const struct {
        const char* command;
        const char* program;
    } cases[] = {
        {"   \"C:\\a b\\x.exe\"", "C:\\a b\\x.exe"},      // spaces before the quote
        {"\"C:\\a b\\x.exe", "C:\\a b\\x.exe"},           // a quote never closed: the rest
        {"\"\"", ""},                                       // an empty quoted path
        {"C:\\Tools\\run.bat  ", "C:\\Tools\\run.bat"},     // no .exe: trailing spaces go
        {"C:\\a.exe.d\\b.exe /min", "C:\\a.exe.d\\b.exe"},  // an .exe inside a folder's name is no end
        {"C:\\b.exe", "C:\\b.exe"},
        {"", ""},
        {"   ", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.command);
        EXPECT_EQ(RunCommandProgram(c.command), c.program);
    }
}

// The Run value's cases, what the item shows, and what choosing it leaves.
struct RunCase {
    const char* name;
    std::optional<plat::RegValue> run;  // "<ours>" stands for this exe, quoted
    // Without a value here or in `run`, nothing is written before the start.
    std::optional<plat::RegValue> approved;
    // The mark in the first menu; the second must show the opposite.
    bool checked;
    std::optional<plat::RegValue> runAfterChoice;  // "<ours>" as above
    // nullopt in either of the two means that the value must be gone, not that it goes unchecked.
    std::optional<plat::RegValue> approvedAfterChoice;
};

class RunValueCases : public StartWithWindowsTest, public ::testing::WithParamInterface<RunCase> {
protected:
    std::optional<plat::RegValue> Resolve(std::optional<plat::RegValue> v) const {
        if (!v) return v;
        if (v->data == "<ours>") v->data = Ours();
        if (v->data.starts_with("<exe>")) v->data = Exe() + v->data.substr(5);
        if (v->data == "<EXE>") {
            v->data = Exe();
            for (char& c : v->data) c = (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
        }
        return v;
    }
};

TEST_P(RunValueCases, TheItemShowsTheValueAndChoosingItSwitchesIt) {
    const RunCase& c = GetParam();
    // Only AnotherFile names this file. It has to exist there, or that value would point at
    // nothing, as a stale one does.
    desktop.WriteFile("C:\\Tools\\Other.exe", "MZ");
    if (c.run) desktop.SetRegistryValue(kRun, "Vennik", *Resolve(c.run));
    if (c.approved) desktop.SetRegistryValue(kApproved, "Vennik", *c.approved);
    ChooseFromTrayAt(kStart + 500, kStartup);
    // This second menu is there for its check mark: the registry checks below expect the result of
    // a single switch.
    ChooseFromTrayAt(kStart + 800, "");
    QuitAt(kStart + 1200);
    EXPECT_EQ(Run(), 0);
    EXPECT_EQ(CheckedIn(0), c.checked);
    EXPECT_EQ(CheckedIn(1), !c.checked) << "switched";
    EXPECT_EQ(desktop.RegistryValue(kRun, "Vennik"), Resolve(c.runAfterChoice));
    EXPECT_EQ(desktop.RegistryValue(kApproved, "Vennik"), c.approvedAfterChoice);
    EXPECT_TRUE(desktop.MessageBoxes().empty());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RunValueCases,
    ::testing::Values(
        RunCase{"Absent", std::nullopt, std::nullopt, false, Text("<ours>"), std::nullopt},
        RunCase{"Ours", Text("<ours>"), std::nullopt, true, std::nullopt, std::nullopt},
        RunCase{"OursEnabledByTaskManager", Text("<ours>"), Mark(0x02), true, std::nullopt, std::nullopt},
        RunCase{"OursDisabledByTaskManager", Text("<ours>"), Mark(0x03), false, Text("<ours>"), Mark(0x02)},
        // Rewritten at start: the folder was moved.
        RunCase{"StalePath", Text("\"C:\\Old\\Vennik.exe\""), std::nullopt, true, std::nullopt, std::nullopt},
        RunCase{"AnotherFile", Text("\"C:\\Tools\\Other.exe\""), std::nullopt, false, Text("<ours>"), std::nullopt},
        // Task Manager's marks: an odd first byte is off, an even one on,
        // whatever else it holds; what is not a mark of its kind is no mark.
        RunCase{"OursOffByAnotherOddMark", Text("<ours>"), Mark(0x07), false, Text("<ours>"), Mark(0x02)},
        RunCase{"OursOnByAnotherEvenMark", Text("<ours>"), Mark(0x06), true, std::nullopt, std::nullopt},
        RunCase{"OursWithAnEmptyMark", Text("<ours>"), plat::RegValue{plat::kRegBinary, ""}, true, std::nullopt,
                std::nullopt},
        RunCase{"OursWithAMarkOfTextKind", Text("<ours>"), Text("\x03"), true, std::nullopt, std::nullopt},
        RunCase{"OursUnquotedWithAnArgument", Text("<exe> /min"), std::nullopt, true, std::nullopt, std::nullopt},
        RunCase{"OursInOtherLetterCase", Text("<EXE>"), std::nullopt, true, std::nullopt, std::nullopt}),
    [](const auto& info) { return std::string(info.param.name); });

// A Run value found at start: ours from a folder since moved, or another file's.
struct RunAtStart {
    const char* name;
    std::string run;
    std::string after;  // "<ours>" stands for this exe, quoted
    friend void PrintTo(const RunAtStart& c, std::ostream* os) { *os << c.name; }
};

class RunValueAtStart : public StartWithWindowsTest, public ::testing::WithParamInterface<RunAtStart> {};

TEST_P(RunValueAtStart, AStaleValueIsRewrittenAtStartAndAnotherFilesIsLeftAlone) {
    const RunAtStart& c = GetParam();
    desktop.WriteFile("C:\\Tools\\Other.exe", "MZ");
    desktop.SetRegistryValue(kRun, "Vennik", Text(c.run));
    QuitAt(kStart + 500);
    EXPECT_EQ(Run(), 0);
    EXPECT_EQ(desktop.RegistryValue(kRun, "Vennik"), Text(c.after == "<ours>" ? Ours() : c.after));
}

INSTANTIATE_TEST_SUITE_P(Values, RunValueAtStart,
                         ::testing::Values(RunAtStart{"Stale", "\"D:\\Moved\\Vennik.exe\"", "<ours>"},
                                           RunAtStart{"AnotherFile", "\"C:\\Tools\\Other.exe\" /min",
                                                      "\"C:\\Tools\\Other.exe\" /min"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(StartWithWindowsTest, ADeniedWriteIsShownAndNothingIsWritten) {
    // Denied before the program runs, so the write that the choice makes is the one that fails.
    desktop.DenyRegistryWrites(kRun, true);
    ChooseFromTrayAt(kStart + 500, kStartup);
    QuitAt(kStart + 1000);
    EXPECT_EQ(Run(), 0);
    // An assertion, because the next line reads the first box.
    ASSERT_EQ(desktop.MessageBoxes().size(), 1u);
    EXPECT_NE(desktop.MessageBoxes()[0].textUtf8.find("Windows の起動時に開始"), std::string::npos);
    EXPECT_FALSE(desktop.RegistryValue(kRun, "Vennik"));
}

TEST_F(StartWithWindowsTest, WhenTaskManagersMarkCannotBeWrittenTheRunValueIsPutBack) {
    desktop.SetRegistryValue(kRun, "Vennik", Text("\"C:\\Tools\\Other.exe\""));
    // Without this file the value could count as stale and be rewritten at start, before the
    // choice is made.
    desktop.WriteFile("C:\\Tools\\Other.exe", "MZ");
    // With 0x03 here and another file's command in the Run value, switching on has to change both,
    // and only the mark's key refuses.
    desktop.SetRegistryValue(kApproved, "Vennik", Mark(0x03));
    desktop.DenyRegistryWrites(kApproved, true);
    ChooseFromTrayAt(kStart + 500, kStartup);
    QuitAt(kStart + 1000);
    EXPECT_EQ(Run(), 0);
    EXPECT_EQ(desktop.MessageBoxes().size(), 1u);
    EXPECT_EQ(desktop.RegistryValue(kRun, "Vennik"), Text("\"C:\\Tools\\Other.exe\"")) << "as it was";
    EXPECT_EQ(desktop.RegistryValue(kApproved, "Vennik"), Mark(0x03));
}

TEST_F(StartWithWindowsTest, WhenTheRunValueCannotBeRemovedTaskManagersMarkIsPutBack) {
    desktop.SetRegistryValue(kRun, "Vennik", Text(Ours()));
    // Value and mark together make the item checked, so the choice switches it off, which would
    // remove both. With the Run key refusing, both must end as they began.
    desktop.SetRegistryValue(kApproved, "Vennik", Mark(0x02));
    desktop.DenyRegistryWrites(kRun, true);
    ChooseFromTrayAt(kStart + 500, kStartup);
    QuitAt(kStart + 1000);
    EXPECT_EQ(Run(), 0);
    EXPECT_EQ(desktop.MessageBoxes().size(), 1u);
    EXPECT_EQ(desktop.RegistryValue(kRun, "Vennik"), Text(Ours()));
    EXPECT_EQ(desktop.RegistryValue(kApproved, "Vennik"), Mark(0x02));
}

// The quoted command may be 260 characters long: a path of 258 is taken, one of 259 refused.
struct PathLength {
    const char* name;
    std::size_t length;   // of the program's path, C:\xx...x\Vennik.exe
    bool written;         // choosing the item writes the Run value
    bool errorBox;        // choosing the item shows that it could not
    bool staleRewritten;  // a stale value found at start is replaced by ours
    friend void PrintTo(const PathLength& c, std::ostream* os) { *os << c.name; }
};

class LongProgramPath : public StartWithWindowsTest, public ::testing::WithParamInterface<PathLength> {
protected:
    void SetUp() override {
        StartWithWindowsTest::SetUp();
        // C:\xx...x\Vennik.exe: 3 + n + 11 characters.
        desktop.SetProgramFolder("C:\\" + std::string(GetParam().length - 14, 'x'));
    }
};

TEST_P(LongProgramPath, TheLongestPathTheRunKeyTakesAndOneCharacterMore) {
    const PathLength& c = GetParam();
    ASSERT_EQ(Exe().size(), c.length);
    ChooseFromTrayAt(kStart + 500, kStartup);
    QuitAt(kStart + 1000);
    EXPECT_EQ(Run(), 0);
    EXPECT_EQ(desktop.MessageBoxes().size(), c.errorBox ? 1u : 0u);
    const std::optional<plat::RegValue> run = c.written ? std::optional(Text(Ours())) : std::nullopt;
    EXPECT_EQ(desktop.RegistryValue(kRun, "Vennik"), run);
}

TEST_P(LongProgramPath, AStaleValueIsNotRewrittenWithAPathTooLongForTheRunKey) {
    const PathLength& c = GetParam();
    desktop.SetRegistryValue(kRun, "Vennik", Text("\"D:\\Moved\\Vennik.exe\""));
    QuitAt(kStart + 500);
    EXPECT_EQ(Run(), 0);
    EXPECT_EQ(desktop.RegistryValue(kRun, "Vennik"), Text(c.staleRewritten ? Ours() : "\"D:\\Moved\\Vennik.exe\""));
}

INSTANTIATE_TEST_SUITE_P(Characters, LongProgramPath,
                         ::testing::Values(PathLength{"Of258CharactersTaken", 258, true, false, true},
                                           PathLength{"Of259CharactersRefused", 259, false, true, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(StartWithWindowsTest, ASecondDeniedChoiceIsShownAgainAndStillWritesNothing) {
    desktop.DenyRegistryWrites(kRun, true);
    ChooseFromTrayAt(kStart + 500, kStartup);
    ChooseFromTrayAt(kStart + 900, kStartup);
    ChooseFromTrayAt(kStart + 1300, "");
    QuitAt(kStart + 1600);
    EXPECT_EQ(Run(), 0);
    EXPECT_EQ(desktop.MessageBoxes().size(), 2u) << "each choice says it failed";
    EXPECT_FALSE(desktop.RegistryValue(kRun, "Vennik"));
    EXPECT_FALSE(CheckedIn(2));
}

TEST_F(StartWithWindowsTest, WhenTheMarkIsWrittenButFailsTheRunValueGoesAndOnTheNextChoiceBothAreWritten) {
    desktop.SetRegistryValue(kApproved, "Vennik", Mark(0x03));
    desktop.FailRegistryWriteAt(2);  // the Run value is written, the mark is not
    ChooseFromTrayAt(kStart + 500, kStartup);
    ChooseFromTrayAt(kStart + 900, kStartup);
    QuitAt(kStart + 1300);
    EXPECT_EQ(Run(), 0);
    EXPECT_EQ(desktop.MessageBoxes().size(), 1u);
    EXPECT_EQ(desktop.RegistryValue(kRun, "Vennik"), Text(Ours()));
    EXPECT_EQ(desktop.RegistryValue(kApproved, "Vennik"), Mark(0x02));
}

TEST_F(StartWithWindowsTest, APathTooLongForTheRunKeyIsRefused) {
    // The folder has 3 + 260 = 263 characters; with \Vennik.exe the path has 274, and with its
    // quotes the command has 276.
    desktop.SetProgramFolder("C:\\" + std::string(260, 'x'));
    ChooseFromTrayAt(kStart + 500, kStartup);
    QuitAt(kStart + 1000);
    EXPECT_EQ(Run(), 0);
    ASSERT_EQ(desktop.MessageBoxes().size(), 1u);
    // The text has to give the length as the reason, which tells this refusal from a failed write.
    EXPECT_NE(desktop.MessageBoxes()[0].textUtf8.find("長すぎます"), std::string::npos);
    EXPECT_FALSE(desktop.RegistryValue(kRun, "Vennik"));
}

}  // namespace
