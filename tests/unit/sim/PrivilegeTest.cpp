// PrivilegeTest.cpp: programs' integrity levels, and the messages the system
// refuses between them (User Interface Privilege Isolation), with the last
// error the calls leave.
#include "tests/unit/sim/SimFixture.h"

#include <string>

namespace simtest {
namespace {

using namespace plat;

using Privilege = SimTest;

// Checks the integrity levels of simulated programs: the level a process reports, which messages
// are refused between levels, and the last error each call leaves. The tests add programs to desk,
// set their levels with SetProgramIntegrity and give them windows, both as message targets and to
// learn their process ids. Messages go out as our own program or, inside desk.ActAs, as another
// one. Results are read from return values, GetLastError, desk's logs and g_received, after
// desk.Pump where a posted message has to arrive first.
Hwnd Window(sim::ProgramId program, const char* className) {
    sim::WindowSpec spec;
    spec.className = className;
    return sim::Desktop::Current().CreateWindowFor(program, spec);
}

// The process queries take a process id, while AddProgram returns a sim::ProgramId, so the id is
// read from a window the program owns. If the call wrote nothing the result would be 0, an id that
// AProcessThatIsNotThereHasNoLevel expects to have no level.
std::uint32_t ProcessOf(Hwnd h) {
    std::uint32_t process = 0;
    GetWindowThreadProcessId(h, &process);
    return process;
}

TEST_F(Privilege, EveryProgramRunsAtMediumUntilATestSaysOtherwise) {
    const sim::ProgramId editor = desk.AddProgram("Editor");
    const Hwnd window = Window(editor, "EditorWindow");
    std::uint32_t ours = 0, theirs = 0;
    ASSERT_TRUE(GetProcessIntegrityLevel(GetCurrentProcessId(), &ours));
    ASSERT_TRUE(GetProcessIntegrityLevel(ProcessOf(window), &theirs));
    EXPECT_EQ(ours, 0x2000u);
    EXPECT_EQ(theirs, 0x2000u);

    // Both processes exist already, so the second reading shows that a level set later applies to
    // a running program. One goes up and the other down, so a mix-up between the two programs
    // would show.
    desk.SetProgramIntegrity(editor, 0x3000);
    desk.SetProgramIntegrity(sim::kOurProgram, 0x1000);
    ASSERT_TRUE(GetProcessIntegrityLevel(ProcessOf(window), &theirs));
    ASSERT_TRUE(GetProcessIntegrityLevel(GetCurrentProcessId(), &ours));
    EXPECT_EQ(theirs, 0x3000u);
    EXPECT_EQ(ours, 0x1000u);
}

TEST_F(Privilege, ARefusedProcessTellsNeitherItsFileNorItsLevelARefusedTokenOnlyNotItsLevel) {
    const sim::ProgramId other = desk.AddProgram("Other");
    const std::uint32_t process = ProcessOf(Window(other, "OtherWindow"));
    desk.SetProgramIntegrity(other, 0x3000);
    struct Case {
        bool processRefused, tokenRefused, pathKnown, levelKnown;
    };
    // The four combinations of the two refusals. Refusing the process hides both path and level;
    // refusing the token alone hides the level, so {false, true} still expects the path.
    for (const Case c : {Case{false, false, true, true}, Case{true, false, false, false},
                         Case{false, true, true, false}, Case{true, true, false, false}}) {
        SCOPED_TRACE("process refused " + std::to_string(c.processRefused) + ", token refused " +
                     std::to_string(c.tokenRefused));
        // Both switches are set on every round because the rounds share one program, and a refusal
        // left on from the round before would spoil the next.
        desk.RefuseProcessQuery(other, c.processRefused);
        desk.RefuseTokenQuery(other, c.tokenRefused);
        // Both start values differ from the real answers, so a failing query that wrote to its
        // output would be caught.
        std::string path = "kept";
        std::uint32_t rid = 0x1234;
        EXPECT_EQ(GetProcessImagePath(process, &path), c.pathKnown);
        EXPECT_EQ(GetProcessIntegrityLevel(process, &rid), c.levelKnown);
        EXPECT_EQ(rid, c.levelKnown ? 0x3000u : 0x1234u) << "untouched when it cannot be asked";
        EXPECT_EQ(path == "kept", !c.pathKnown);
    }
}

TEST_F(Privilege, AProcessThatIsNotThereHasNoLevel) {
    const sim::ProgramId gone = desk.AddProgram("Gone");
    const Hwnd window = Window(gone, "GoneWindow");
    const std::uint32_t process = ProcessOf(window);
    // A thread id must not pass for a process id: if the process were 100, then 104 would be its
    // thread and 108 no process at all. Each round starts again from 0x1234 to show that a failed
    // query writes nothing.
    for (const std::uint32_t id : {0u, process + 8u, process + 4u /* its thread's id */, 0x7FFFFFF0u}) {
        std::uint32_t rid = 0x1234;
        EXPECT_FALSE(GetProcessIntegrityLevel(id, &rid)) << id;
        EXPECT_EQ(rid, 0x1234u);
    }
}

// Sender and receiver levels, and whether the system lets our program's
// message through: only a receiver above the sender refuses it.
struct LevelCase {
    std::uint32_t ours;
    std::uint32_t theirs;
    bool refused;
};

// TEST_P needs a fixture with a parameter; SimTest adds the fresh desk that each pair of levels
// starts from.
class Refusal : public SimTest, public ::testing::WithParamInterface<LevelCase> {};

TEST_P(Refusal, PostsAndSendsToAProgramAboveOursAreRefusedWithAccessDenied) {
    const LevelCase c = GetParam();
    const sim::ProgramId other = desk.AddProgram("Other");
    const Hwnd target = Window(other, "OtherWindow");
    desk.SetProgramIntegrity(sim::kOurProgram, c.ours);
    desk.SetProgramIntegrity(other, c.theirs);
    // A marker that differs from 0 and from 5. Finding it after an allowed call proves that
    // success leaves the last error alone instead of clearing it.
    constexpr std::uint32_t kUntouched = 0xE0000001u;

    SetLastError(kUntouched);
    // The three calls use kWmUser + 1, + 2 and + 3, so that the log can be matched to them further
    // down.
    EXPECT_EQ(PostMessageA(target, kWmUser + 1, 11, 0), !c.refused);
    EXPECT_EQ(GetLastError(), c.refused ? 5u : kUntouched);

    SetLastError(kUntouched);
    // The return value is not checked here; the last error is what tells a refused plain send from
    // a delivered one.
    SendMessageA(target, kWmUser + 2, 22, 0);
    EXPECT_EQ(GetLastError(), c.refused ? 5u : kUntouched);

    SetLastError(kUntouched);
    // 99 is a marker: a refused send must overwrite it too, so callers cannot count on their old
    // value surviving a failure.
    LResult result = 99;
    EXPECT_EQ(SendMessageTimeoutA(target, kWmUser + 3, 33, 0, kSmtoAbortIfHung, 100, &result), !c.refused);
    EXPECT_EQ(GetLastError(), c.refused ? 5u : kUntouched);
    EXPECT_NE(result, 99) << "the result is written either way";
    // The posted message waits in the target's queue until the pump, so this has to come before
    // the arrivals are counted.
    desk.Pump();

    const auto& out = desk.OutgoingMessages();
    // Refused calls are logged as well, so there are three entries at any pair of levels; the
    // refused and delivered fields tell them apart.
    ASSERT_EQ(out.size(), 3u);
    const sim::OutgoingMessage::Call calls[] = {sim::OutgoingMessage::Call::Post, sim::OutgoingMessage::Call::Send,
                                                sim::OutgoingMessage::Call::SendTimeout};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(out[i].call, calls[i]);
        EXPECT_EQ(out[i].message, kWmUser + 1 + static_cast<Msg>(i));
        EXPECT_EQ(out[i].refused, c.refused);
        EXPECT_EQ(out[i].delivered, !c.refused);
    }
    int arrived = 0;
    // System messages in the window's log have numbers below kWmUser and are left out, so the
    // count covers just the three sent above.
    for (const sim::LoggedMessage& m : desk.MessagesTo(target)) arrived += m.message >= kWmUser ? 1 : 0;
    EXPECT_EQ(arrived, c.refused ? 0 : 3) << "a refused message never arrives";
}

// The rows lie on both sides of the rule theirs > ours. From 0x2000, a target at 0x2000 accepts
// and one at 0x2100 refuses, so levels compare as plain numbers and a small step up is enough.
INSTANTIATE_TEST_SUITE_P(Levels, Refusal,
                         ::testing::Values(LevelCase{0x2000, 0x2000, false},  // the user's programs among themselves
                                           LevelCase{0x2000, 0x2100, true},   // one step above is above
                                           LevelCase{0x2000, 0x3000, true},   // an elevated program
                                           LevelCase{0x2000, 0x4000, true},
                                           LevelCase{0x2000, 0x1000, false},  // down is always open
                                           LevelCase{0x3000, 0x3000, false},  // an elevated Vennik
                                           LevelCase{0x3000, 0x2000, false},
                                           LevelCase{0x1000, 0x2000, true},   // a low one below the user's
                                           LevelCase{0x1000, 0x1000, false}));

TEST_F(Privilege, AProgramAboveOursStillReachesOurWindows) {
    const sim::ProgramId elevated = desk.AddProgram("Elevated");
    desk.SetProgramIntegrity(elevated, 0x3000);
    const Hwnd ours = Make();
    // Making the window may already have put messages in g_received; the size check below needs it
    // empty.
    g_received.clear();
    // Calls inside ActAs count as the other program's, and so does the last error, which is why it
    // is reset and read inside the lambda.
    desk.ActAs(elevated, [&] {
        SetLastError(0);
        EXPECT_TRUE(PostMessageA(ours, kWmUser + 5, 1, 2));
        EXPECT_EQ(GetLastError(), 0u);
    });
    desk.Pump();
    ASSERT_EQ(g_received.size(), 1u);
    EXPECT_EQ(g_received[0].message, kWmUser + 5);
    // The same relation one step lower, 0x2000 above 0x1000, shows that the two levels are
    // compared with each other and not with a fixed elevated level.
    desk.SetProgramIntegrity(sim::kOurProgram, 0x1000);
    desk.SetProgramIntegrity(elevated, 0x2000);
    desk.ActAs(elevated, [&] { EXPECT_TRUE(PostMessageA(ours, kWmUser + 6, 1, 2)); });
    // and our program, below, is refused by it
    const Hwnd theirs = Window(elevated, "ElevatedWindow");
    EXPECT_FALSE(PostMessageA(theirs, kWmUser + 7, 0, 0));
    EXPECT_EQ(GetLastError(), 5u);
}

TEST_F(Privilege, AProgramBelowOursIsRefusedByOurWindows) {
    const sim::ProgramId sandboxed = desk.AddProgram("Sandboxed");
    desk.SetProgramIntegrity(sandboxed, 0x1000);
    const Hwnd ours = Make();
    g_received.clear();
    desk.ActAs(sandboxed, [&] {
        SetLastError(0);
        EXPECT_FALSE(PostMessageA(ours, kWmUser + 8, 0, 0));
        EXPECT_EQ(GetLastError(), 5u);
        SetLastError(0);
        // A refused plain send returns 0, which a window may also answer, so the caller needs the
        // last error to tell them apart.
        EXPECT_EQ(SendMessageA(ours, kWmUser + 9, 0, 0), 0);
        EXPECT_EQ(GetLastError(), 5u);
    });
    desk.Pump();
    EXPECT_TRUE(g_received.empty());
    EXPECT_TRUE(desk.OutgoingMessages().empty()) << "not our program's messages";
    EXPECT_EQ(GetLastError(), 0u) << "the sender's error, not ours";
}

TEST_F(Privilege, EachProgramHasALastErrorOfItsOwn) {
    const sim::ProgramId other = desk.AddProgram("Other");
    SetLastError(7);
    desk.ActAs(other, [] {
        // A program that has set no error yet reads 0, not the 7 our program has just set.
        EXPECT_EQ(GetLastError(), 0u);
        SetLastError(9);
    });
    EXPECT_EQ(GetLastError(), 7u);
    // The 9 outlives the first ActAs: the error belongs to the program, not to the block of calls.
    desk.ActAs(other, [] { EXPECT_EQ(GetLastError(), 9u); });
}

TEST_F(Privilege, AnInvalidWindowAndAHungOneLeaveTheirOwnErrors) {
    const sim::ProgramId other = desk.AddProgram("Slow");
    const Hwnd slow = Window(other, "SlowWindow");
    const Hwnd gone = Window(other, "GoneWindow");
    ASSERT_TRUE(desk.Destroy(gone));
    LResult result = 0;

    // The error is cleared before every call; otherwise the 1400 of one call would satisfy the
    // check on the next.
    SetLastError(0);
    EXPECT_FALSE(PostMessageA(gone, kWmUser, 0, 0));
    EXPECT_EQ(GetLastError(), 1400u);
    SetLastError(0);
    EXPECT_EQ(SendMessageA(gone, kWmUser, 0, 0), 0);
    EXPECT_EQ(GetLastError(), 1400u);
    SetLastError(0);
    EXPECT_FALSE(SendMessageTimeoutA(gone, kWmUser, 0, 0, kSmtoNormal, 50, &result));
    EXPECT_EQ(GetLastError(), 1400u);

    desk.SetHung(other, true);
    // A hung receiver ends in a timeout, 1460, with either flag.
    for (const std::uint32_t flags : {kSmtoNormal, kSmtoAbortIfHung}) {
        SCOPED_TRACE(flags);
        SetLastError(0);
        EXPECT_FALSE(SendMessageTimeoutA(slow, kWmUser, 0, 0, flags, 50, &result));
        EXPECT_EQ(GetLastError(), 1460u);
    }
    // A hung program that is also above ours refuses first: nothing waits.
    desk.SetProgramIntegrity(other, 0x3000);
    // The clock is virtual, so an unchanged Now shows that the refused call did not use up its 50
    // ms timeout.
    const std::uint32_t before = desk.Now();
    SetLastError(0);
    EXPECT_FALSE(SendMessageTimeoutA(slow, kWmUser, 0, 0, kSmtoNormal, 50, &result));
    EXPECT_EQ(GetLastError(), 5u);
    EXPECT_EQ(desk.Now(), before);
    // A plain send has no timeout to end it, so the level must be checked before the call
    // considers whether the receiver is hung.
    EXPECT_NO_THROW(SendMessageA(slow, kWmUser, 0, 0)) << "refused before it could block on the hung program";
}

}  // namespace
}  // namespace simtest
