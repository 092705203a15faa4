// The message queue: posting and sending, timers, waiting, the quit message.
#include <vector>

#include "tests/contract/ContractFixture.h"
#include "tests/contract/WhichWine.h"

namespace contract {
namespace {

using namespace plat;

using MessageContract = SeamTest;

// A handle value that is meant to name no window, for the calls that must fail.
constexpr Hwnd kBogusWindow{0x7FF0};

// The press of a found button: one posted command, then sent down-up pairs. The
// sends are handled before they return; the post waits for the loop.
TEST_F(MessageContract, SentMessagesAreHandledAtOncePostedOnesWhenTheLoopTakesThem) {
    const Hwnd button = MakeWindow();
    EXPECT_TRUE(PostMessageA(button, kWmCommand, 0, 0));
    EXPECT_EQ(LoggedMessages(button), std::vector<Msg>{}) << "a post returns before anything is handled";
    SendMessageA(button, kWmLButtonDown, 0, 0);
    SendMessageA(button, kWmLButtonUp, 0, 0);
    EXPECT_EQ(LoggedMessages(button), (std::vector<Msg>{kWmLButtonDown, kWmLButtonUp}));
    Pump();
    // The command was posted first yet is logged last, because it had to wait for Pump while the
    // two sends went straight to the procedure.
    EXPECT_EQ(LoggedMessages(button), (std::vector<Msg>{kWmLButtonDown, kWmLButtonUp, kWmCommand}));
    for (const Received& r : Log()) {
        EXPECT_EQ(r.wParam, 0u);
        EXPECT_EQ(r.lParam, 0);
    }
}

TEST_F(MessageContract, PostedMessagesArriveInOrderWithTheirParameters) {
    const Hwnd w = MakeWindow();
    // Each message carries a different pair: wParam 0, 1, 2 with lParam -1, -2, -3. The negative
    // values also check that the sign survives.
    for (WParam i = 0; i < 3; ++i) EXPECT_TRUE(PostMessageA(w, kWmUser + 1, i, static_cast<LParam>(-1 - static_cast<LParam>(i))));
    Message m;
    ASSERT_TRUE(PeekMessageA(&m, false));
    EXPECT_EQ(m.hwnd, w);
    EXPECT_EQ(m.message, kWmUser + 1);
    EXPECT_EQ(m.wParam, 0u) << "looking does not take";
    // The second argument says whether to take the message. Having been taken here and not
    // dispatched, message 0 never reaches the log, which is why Pump leaves two entries and not
    // three.
    ASSERT_TRUE(PeekMessageA(&m, true));
    EXPECT_EQ(m.wParam, 0u);
    Pump();
    ASSERT_EQ(Log().size(), 2u);
    EXPECT_EQ(Log()[0].wParam, 1u);
    EXPECT_EQ(Log()[0].lParam, -2);
    EXPECT_EQ(Log()[1].wParam, 2u);
    EXPECT_FALSE(PeekMessageA(&m, true));
}

TEST_F(MessageContract, SendReturnsWhatTheProcedureAnswered) {
    const Hwnd w = MakeWindow();
    EXPECT_EQ(SendMessageA(w, kWmUser + 2, 41, 0), UserAnswer(41));
    // A send to a window that does not exist answers 0, which looks the same as a procedure that
    // answered 0. A post reports the failure by its return value.
    EXPECT_EQ(SendMessageA(kBogusWindow, kWmUser + 2, 41, 0), 0);
    EXPECT_FALSE(PostMessageA(kBogusWindow, kWmUser, 0, 0));
}

// How Vennik tells a refused press from one that went nowhere: the last error.
// A refusal (access denied, a window of a program above ours) cannot be made
// here: Wine has no User Interface Privilege Isolation.
TEST_F(MessageContract, AFailedCallToAnInvalidWindowSaysSoInTheLastError) {
    LResult result = 7;
    SetLastError(kErrorSuccess);
    EXPECT_FALSE(PostMessageA(kBogusWindow, kWmUser, 0, 0));
    EXPECT_EQ(GetLastError(), kErrorInvalidWindowHandle);
    SetLastError(kErrorSuccess);
    EXPECT_EQ(SendMessageA(kBogusWindow, kWmUser, 0, 0), 0);
    EXPECT_EQ(GetLastError(), kErrorInvalidWindowHandle);
    SetLastError(kErrorSuccess);
    EXPECT_FALSE(SendMessageTimeoutA(kBogusWindow, kWmUser, 0, 0, kSmtoAbortIfHung, 100, &result));
    EXPECT_EQ(GetLastError(), kErrorInvalidWindowHandle);
}

TEST_F(MessageContract, ACallThatSucceedsLeavesTheLastErrorAsItWas) {
    const Hwnd w = MakeWindow();
    constexpr std::uint32_t kMark = 0x20000077u;  // an application's own code, not the system's
    LResult result = 0;
    SetLastError(kMark);
    EXPECT_TRUE(PostMessageA(w, kWmUser + 1, 0, 0));
    EXPECT_EQ(GetLastError(), kMark);
    EXPECT_EQ(SendMessageA(w, kWmUser + 2, 5, 0), UserAnswer(5));
    EXPECT_EQ(GetLastError(), kMark);
    EXPECT_TRUE(SendMessageTimeoutA(w, kWmUser + 3, 6, 0, kSmtoAbortIfHung, 100, &result));
    EXPECT_EQ(GetLastError(), kMark);
    Pump();
}

TEST_F(MessageContract, MessagesToTheShellsWindowOfTheSameLevelAreNotRefused) {
    const Hwnd taskbar = FindWindowA("Shell_TrayWnd", nullptr);
    if (taskbar == kNoWindow) GTEST_SKIP() << "no taskbar window (\"Shell_TrayWnd\") on this desktop";
    LResult result = 0;
    SetLastError(kErrorSuccess);
    EXPECT_TRUE(PostMessageA(taskbar, kWmNull, 0, 0));
    EXPECT_TRUE(SendMessageTimeoutA(taskbar, kWmNull, 0, 0, kSmtoAbortIfHung, 2000, &result));
    EXPECT_NE(GetLastError(), kErrorAccessDenied);
}

TEST_F(MessageContract, SendWithTimeoutToAWindowOfThisThreadIsHandledDirectly) {
    const Hwnd w = MakeWindow();
    LResult result = -1;
    EXPECT_TRUE(SendMessageTimeoutA(w, kWmUser + 3, 7, 0, kSmtoAbortIfHung, 100, &result));
    EXPECT_EQ(result, UserAnswer(7));
    // No Pump comes before this check, so the entry proves that the call itself ran the procedure.
    EXPECT_EQ(LoggedMessages(w), std::vector<Msg>{kWmUser + 3});
}

TEST_F(MessageContract, SendWithTimeoutToAnInvalidWindowFails) {
    LResult result = 0;
    EXPECT_FALSE(SendMessageTimeoutA(kBogusWindow, kWmUser, 0, 0, kSmtoAbortIfHung, 100, &result));
}

TEST_F(MessageContract, QuitEndsTheLoopAfterThePostedMessagesWithItsExitCode) {
    const Hwnd w = MakeWindow();
    PostMessageA(w, kWmUser + 4, 0, 0);
    // The quit message waits behind what is already posted. GetMessageA first returns true with
    // the user message, then false with the quit message, whose wParam is the exit code.
    PostQuitMessage(3);
    Message m;
    ASSERT_TRUE(GetMessageA(&m));
    EXPECT_EQ(m.message, kWmUser + 4);
    EXPECT_FALSE(GetMessageA(&m));
    EXPECT_EQ(m.message, kWmQuit);
    EXPECT_EQ(m.wParam, 3u);
}

TEST_F(MessageContract, TickCountMovesWithTime) {
    const std::uint32_t before = GetTickCount();
    EXPECT_FALSE(WaitForMessage(120));
    // Unsigned subtraction gives the right span even if the 32-bit count wraps between the two
    // readings.
    const std::uint32_t elapsed = GetTickCount() - before;
    EXPECT_GE(elapsed, 100u);  // the tick count may lag the wait by one tick
    EXPECT_LT(elapsed, 2000u);
}

TEST_F(MessageContract, WaitForMessageReturnsAtOnceForQueuedInput) {
    const Hwnd w = MakeWindow();
    if (WineMajorVersion() == 10) {
        // Windows queues nothing for a new hidden pop-up. Wine 10 departs from it: making
        // the window posts a message of Wine's own, which wakes a wait for input, and
        // which a peek handles inside and does not return. Once it is handled, the
        // queue holds nothing, as on Windows.
        EXPECT_TRUE(WaitForMessage(0)) << "Wine 10 woke no wait for its own message";
        Message m;
        EXPECT_FALSE(PeekMessageA(&m, true)) << "Wine 10 handed out a message: " << m.message;
    }
    EXPECT_FALSE(WaitForMessage(0)) << "nothing queued";
    PostMessageA(w, kWmUser, 0, 0);
    std::uint32_t before = GetTickCount();
    EXPECT_TRUE(WaitForMessage(5000));
    EXPECT_LT(GetTickCount() - before, 1000u);

    // A message seen by a peek but left in the queue still counts.
    Message m;
    ASSERT_TRUE(PeekMessageA(&m, false));
    before = GetTickCount();
    EXPECT_TRUE(WaitForMessage(5000));
    EXPECT_LT(GetTickCount() - before, 1000u);
    Pump();
    EXPECT_FALSE(WaitForMessage(0));
}

TEST_F(MessageContract, TheWaitOnChangesAlsoEndsForInputAndTime) {
    const Hwnd w = MakeWindow();
    Pump();
    // An empty list of watches is allowed and leaves input and time as the ways to end the wait.
    EXPECT_EQ(WaitForMessageOrChange({}, 100), kWaitTimedOut) << "no watch, no input";
    // Watches for folders being created, renamed or removed. The test changes none, so the watch
    // itself is not expected to end a wait.
    const Hchange watch = FindFirstChangeNotificationUtf8(GetProgramFolder(), kFileNotifyChangeDirName);
    ASSERT_NE(watch, kNoChangeWatch);
    const Hchange watches[] = {watch};
    EXPECT_EQ(WaitForMessageOrChange(watches, 100), kWaitTimedOut);
    PostMessageA(w, kWmUser, 0, 0);
    const std::uint32_t before = GetTickCount();
    EXPECT_EQ(WaitForMessageOrChange(watches, 5000), kWokeForInput);
    EXPECT_LT(GetTickCount() - before, 1000u);
    Message m;
    ASSERT_TRUE(PeekMessageA(&m, false));
    EXPECT_EQ(WaitForMessageOrChange(watches, 5000), kWokeForInput) << "input seen by a peek still counts";
    Pump();

    EXPECT_TRUE(FindCloseChangeNotification(watch));
    // The array still holds the closed handle, and the wait reports failure instead of running to
    // its timeout.
    EXPECT_EQ(WaitForMessageOrChange(watches, 100), kWaitFailed) << "a closed watch";
}

TEST_F(MessageContract, ATimerWakesAWaitAndPostsWmTimerWithItsId) {
    const Hwnd w = MakeWindow();
    // Clears input left from creating the window, which could otherwise end the first wait before
    // the timer does.
    Pump();
    const std::uint32_t start = GetTickCount();
    EXPECT_NE(SetTimer(w, 7, 50), 0u);
    // Loops because a wait can end for input that logs nothing for this window. The 3000 ms limit
    // keeps a timer that never fires from hanging the test.
    while (LoggedMessages(w).empty() && GetTickCount() - start < 3000) {
        EXPECT_TRUE(WaitForMessage(3000)) << "the timer wakes the wait";
        Pump();
    }
    const std::uint32_t elapsed = GetTickCount() - start;
    ASSERT_EQ(LoggedMessages(w), std::vector<Msg>{kWmTimer});
    EXPECT_EQ(Log()[0].wParam, 7u);
    EXPECT_GE(elapsed, 40u);  // timers may fire up to one tick early on a coarse clock
    EXPECT_LT(elapsed, 1000u);

    EXPECT_TRUE(KillTimer(w, 7));
    Log().clear();
    EXPECT_FALSE(WaitForMessage(150)) << "a killed timer posts nothing";
    Pump();
    EXPECT_TRUE(Log().empty());
    // The timer is already gone, so killing it again reports failure.
    EXPECT_FALSE(KillTimer(w, 7));
}

TEST_F(MessageContract, SettingATimerAgainRestartsItsCount) {
    const Hwnd w = MakeWindow();
    SetTimer(w, 1, 100);
    WaitForMessage(60);
    // Read before the second SetTimer, so the measured span covers the whole new interval. Had the
    // first count gone on, its tick would come about 40 ms from here and miss the 90 ms bound.
    const std::uint32_t restart = GetTickCount();
    SetTimer(w, 1, 100);
    while (LoggedMessages(w).empty() && GetTickCount() - restart < 3000) {
        WaitForMessage(3000);
        Pump();
    }
    EXPECT_GE(GetTickCount() - restart, 90u);
    KillTimer(w, 1);
}

// A one-shot re-armed at the end of a tick that outlasted its interval: setting the
// timer again drops the tick it already owed, so the next one comes a whole
// interval after the re-arm.
TEST_F(MessageContract, SettingADueTimerAgainDropsTheTickItOwed) {
    const Hwnd w = MakeWindow();
    Pump();
    SetTimer(w, 1, 20);
    // The loop below peeks without taking, so the due tick stays in the queue for SetTimer to
    // drop.
    const std::uint32_t start = GetTickCount();
    Message m;
    while (!(PeekMessageA(&m, false) && m.message == kWmTimer) && GetTickCount() - start < 3000) WaitForMessage(3000);
    ASSERT_EQ(m.message, kWmTimer) << "the tick is due and waits in the queue";
    // An interval this long cannot run out during the remaining checks, so a tick seen now could
    // only be the old one.
    SetTimer(w, 1, 5000);
    EXPECT_FALSE(WaitForMessage(0)) << "nothing waits once the timer is set again";
    Pump();
    EXPECT_EQ(LoggedMessages(w), std::vector<Msg>{});
    KillTimer(w, 1);
}

// What a restarted shell broadcasts, and what one start of Vennik tells another.
TEST_F(MessageContract, ARegisteredMessageHasOneNumberForItsNameAndArrivesLikeAnyOther) {
    // Registered messages get numbers from 0xC000 to 0xFFFF, clear of the fixed and private
    // ranges. The number is not known beforehand, so the test checks the range and that asking
    // again gives the same one.
    const Msg created = RegisterWindowMessageA("TaskbarCreated");
    EXPECT_GE(created, 0xC000u);
    EXPECT_LE(created, 0xFFFFu);
    EXPECT_EQ(RegisterWindowMessageA("TaskbarCreated"), created);
    EXPECT_EQ(RegisterWindowMessageA("TASKBARCREATED"), created) << "names are compared without letter case";
    const Msg other = RegisterWindowMessageA("VennikContractMessage");
    EXPECT_GE(other, 0xC000u);
    EXPECT_NE(other, created);
    EXPECT_EQ(RegisterWindowMessageA(""), 0u);

    const Hwnd w = MakeWindow();
    EXPECT_TRUE(PostMessageA(w, other, 7, 8));
    Pump();
    ASSERT_EQ(LoggedMessages(w), std::vector<Msg>{other});
    EXPECT_EQ(Log().back().wParam, 7u);
    EXPECT_EQ(Log().back().lParam, 8);
}

}  // namespace
}  // namespace contract
