// Queues and virtual time: timers, their wrap, the order of generated messages,
// blocking, hung programs and deadlock detection.
#include "tests/unit/sim/SimFixture.h"

#include <algorithm>

using namespace plat;
using simtest::SimTest;

namespace {

// Runs a simulated desktop's clock and message queue and checks which messages arrive, in what
// order and at which tick. A typical test makes a recording window, arms timers or scripts events
// on desk, then lets time pass through RunFor, a message loop, a menu or a message box. Because
// time is virtual, the ticks are compared exactly, with no tolerance. TimerTicks filters the
// shared g_received log, which is cleared when a test starts, so it reports the ticks since then.
class Queue : public SimTest {
protected:
    // Times (ticks) at which `h` received WM_TIMER.
    std::vector<std::uint32_t> TimerTicks(Hwnd h) const {
        std::vector<std::uint32_t> out;
        for (const auto& r : simtest::g_received) {
            if (r.hwnd == h && r.message == kWmTimer) out.push_back(r.time);
        }
        return out;
    }
};

// The clock value a run starts from; the name becomes the test's suffix.
struct WrapCase {
    const char* name;
    std::uint32_t start;
};

class TimerWrap : public Queue, public ::testing::WithParamInterface<WrapCase> {};

TEST_P(TimerWrap, TimersFireEveryIntervalAcrossTheClockWrap) {
    // Must come before SetTimer, because the first tick is due one interval after the timer is
    // armed.
    desk.SetTime(GetParam().start);
    Hwnd h = Make();
    ASSERT_EQ(SetTimer(h, 7, 100), 7u);
    // Stops halfway between the third and fourth tick, so the result does not hang on what happens
    // exactly at a due time.
    EXPECT_TRUE(desk.RunFor(350));
    std::uint32_t s = GetParam().start;
    // The sums are unsigned and wrap just as the clock does: from 0xFFFFFF00 (256 before the wrap)
    // the ticks are 0xFFFFFF64, 0xFFFFFFC8 and 44; from 0xFFFFFFFF they are 99, 199 and 299.
    std::vector<std::uint32_t> expected{s + 100, s + 200, s + 300};
    EXPECT_EQ(TimerTicks(h), expected);
    EXPECT_EQ(GetTickCount(), s + 350);
    EXPECT_EQ(GetTickCount() - s, 350u);  // the difference survives the wrap
}

INSTANTIATE_TEST_SUITE_P(Clock, TimerWrap,
                         ::testing::Values(WrapCase{"zero", 0}, WrapCase{"beforeWrap", 0xFFFFFF00u},
                                           WrapCase{"atWrap", 0xFFFFFFFFu}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Queue, ResettingOrKillingATimerChangesWhenItFires) {
    Hwnd h = Make();
    SetTimer(h, 1, 100);
    desk.After(50, [&] { SetTimer(h, 1, 100); });  // re-arming restarts the count
    // Armed at 0 and again at 50, the timer fires at 150, 250 and 350; the kill at 400 comes
    // before the next tick, 450. Running on to 1000 would show a stray one.
    desk.After(400, [&] { KillTimer(h, 1); });
    desk.RunFor(1000);
    std::vector<std::uint32_t> expected{150, 250, 350};
    EXPECT_EQ(TimerTicks(h), expected);
    // The timer was already killed at tick 400, and re-arming id 1 replaced it rather than adding
    // a second, so nothing is left to kill.
    EXPECT_FALSE(KillTimer(h, 1));
    EXPECT_EQ(desk.Live().timers, 0);
}

TEST_F(Queue, PostedBeforePaintBeforeTimer) {
    Hwnd h = Make(kWsPopup | kWsVisible);  // shown: it needs painting
    SetTimer(h, 1, 10);
    desk.AdvanceTime(20);  // our program was busy: the timer is due, the paint pending
    PostMessageA(h, kWmUser, 1, 2);
    Message m;
    ASSERT_TRUE(PeekMessageA(&m, true));
    EXPECT_EQ(m.message, kWmUser);
    // Looks without removing. A paint message is offered for as long as the window needs painting,
    // so it is the dispatch below that uses it up and lets the timer come through.
    ASSERT_TRUE(PeekMessageA(&m, false));
    EXPECT_EQ(m.message, kWmPaint);
    DispatchMessageA(m);  // DefWindowProcA validates
    ASSERT_TRUE(PeekMessageA(&m, true));
    EXPECT_EQ(m.message, kWmTimer);
    EXPECT_EQ(m.wParam, 1u);
    // One WM_TIMER however late the program is; PeekMessageA never moves time.
    EXPECT_FALSE(PeekMessageA(&m, true));
    EXPECT_EQ(GetTickCount(), 20u);
}

TEST_F(Queue, QuitComesAfterPostedMessagesAndEndsGetMessage) {
    Hwnd h = Make();
    // Posted first on purpose: the quit still waits until the ordinary queue is empty.
    PostQuitMessage(3);
    PostMessageA(h, kWmUser, 0, 0);
    Message m;
    EXPECT_TRUE(GetMessageA(&m));
    EXPECT_EQ(m.message, kWmUser);
    // A false return still fills in the message, so the exit code can be read from wParam.
    EXPECT_FALSE(GetMessageA(&m));
    EXPECT_EQ(m.message, kWmQuit);
    EXPECT_EQ(m.wParam, 3u);
}

TEST_F(Queue, WaitForMessageJumpsToTheFirstDueEventOrTheTimeout) {
    Hwnd h = Make();
    // Nothing is queued or scheduled, so the clock goes straight to the timeout.
    EXPECT_FALSE(WaitForMessage(250));
    EXPECT_EQ(GetTickCount(), 250u);
    desk.After(40, [&] { PostMessageA(h, kWmUser, 0, 0); });
    // The event is due at 250 + 40 = 290, and the wait ends there instead of at 1250.
    EXPECT_TRUE(WaitForMessage(1000));
    EXPECT_EQ(GetTickCount(), 290u);
    EXPECT_TRUE(WaitForMessage(1000));  // still there: nothing took it
    EXPECT_EQ(GetTickCount(), 290u);
}

TEST_F(Queue, BlockingWithNothingEverDueIsADeadlock) {
    Make();
    Message m;
    // With no timer, scripted event or queued message, no amount of virtual time could end the
    // wait, so the simulator throws instead of hanging the test run.
    EXPECT_THROW(GetMessageA(&m), sim::Deadlock);
    // The largest timeout counts as no limit: it throws too, rather than moving the clock that
    // far.
    EXPECT_THROW(WaitForMessage(0xFFFFFFFFu), sim::Deadlock);
}

TEST_F(Queue, ScriptedEventsRunInTimeOrderAndStopALoop) {
    std::vector<int> order;
    desk.SetTime(1000);
    // Added out of order. At takes an absolute tick and After a delay from now, so they are due at
    // 1300, 1100 and 1200.
    desk.At(1300, [&] { order.push_back(3); });
    desk.After(100, [&] { order.push_back(1); });
    desk.At(1200, [&] { order.push_back(2); });
    desk.QuitAt(1500, 9);
    Message m;
    while (GetMessageA(&m)) DispatchMessageA(m);
    EXPECT_EQ(order, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(GetTickCount(), 1500u);
    EXPECT_EQ(m.wParam, 9u);

    // Gives a blocked loop something to return when no window has a message: a null message at the
    // given tick.
    desk.WakeAt(1600);
    EXPECT_TRUE(GetMessageA(&m));
    EXPECT_EQ(m.message, kWmNull);
    EXPECT_EQ(GetTickCount(), 1600u);

    Hwnd h = Make();
    SetTimer(h, 1, 100);
    // The timer would feed this loop for ever, and no quit is scheduled. The exception leaves
    // through GetMessageA and is the only way out.
    desk.StopAt(2000);
    EXPECT_THROW(
        {
            while (GetMessageA(&m)) DispatchMessageA(m);
        },
        sim::Stopped);
    EXPECT_EQ(GetTickCount(), 2000u);
}

TEST_F(Queue, ALoopThatNeverBlocksIsReportedNotHung) {
    EXPECT_THROW(
        {
            std::uint32_t start = GetTickCount();
            while (GetTickCount() - start < 100) {
            }
        },
        sim::Error);
}

TEST_F(Queue, OtherProgramsHandleTheirPostsWhenWePump) {
    sim::ProgramId other = desk.AddProgram("other");
    sim::WindowSpec spec;
    spec.className = "Other";
    spec.style = kWsPopup;
    Hwnd theirs = desk.CreateWindowFor(other, spec);
    // Drops what creating the window logged, so the comparison below sees just these two messages.
    desk.ClearMessageLog();
    ASSERT_TRUE(PostMessageA(theirs, kWmCommand, 0, 0));
    // A send runs the other program's procedure at once, while the earlier post waits for Pump.
    // That is why the button message comes first in the expected log.
    EXPECT_EQ(SendMessageA(theirs, kWmLButtonDown, 0, 0), 0);
    desk.Pump();
    std::vector<sim::LoggedMessage> expected{{0, theirs, kWmLButtonDown, 0, 0, false},
                                             {0, theirs, kWmCommand, 0, 0, true}};
    EXPECT_EQ(desk.MessagesTo(theirs), expected);
}

TEST_F(Queue, SendsToAHungProgramTimeOutOrThrow) {
    sim::ProgramId other = desk.AddProgram("hung");
    sim::WindowSpec spec;
    spec.className = "Other";
    spec.proc = [](Hwnd, Msg, WParam, LParam) -> LResult { return 42; };
    Hwnd theirs = desk.CreateWindowFor(other, spec);
    LResult r = -1;
    ASSERT_TRUE(SendMessageTimeoutA(theirs, kWmNull, 0, 0, kSmtoNormal, 500, &r));
    EXPECT_EQ(r, 42);

    desk.SetHung(other, true);
    desk.ClearMessageLog();
    // A normal send waits out its full timeout, taking the clock from 0 to 500. With the abort
    // flag below, it gives up at once and the clock stays at 500.
    EXPECT_FALSE(SendMessageTimeoutA(theirs, kWmNull, 0, 0, kSmtoNormal, 500, &r));
    EXPECT_EQ(GetTickCount(), 500u);
    EXPECT_FALSE(SendMessageTimeoutA(theirs, kWmNull, 0, 0, kSmtoAbortIfHung, 500, &r));
    EXPECT_EQ(GetTickCount(), 500u);
    // A plain send has no timeout and would wait for ever on a hung program, so it throws.
    EXPECT_THROW(SendMessageA(theirs, kWmNull, 0, 0), sim::Error);
    // Posts wait in its queue until it recovers.
    PostMessageA(theirs, kWmUser, 0, 0);
    desk.Pump();
    EXPECT_TRUE(desk.MessageLog().empty());
    desk.SetHung(other, false);
    desk.Pump();
    // Just the post: the sends that timed out were dropped, not delivered late.
    ASSERT_EQ(desk.MessageLog().size(), 1u);
    EXPECT_EQ(desk.MessageLog()[0].message, kWmUser);
    EXPECT_FALSE(SendMessageTimeoutA(Hwnd{5}, kWmNull, 0, 0, kSmtoNormal, 500, &r));
}

TEST_F(Queue, OpenMenuKeepsDispatchingUntilTheUserChooses) {
    Hwnd h = Make();
    SetTimer(h, 1, 100);
    Hmenu menu = CreatePopupMenu();
    AppendMenuUtf8(menu, 10, "サインアウト");
    AppendMenuUtf8(menu, 11, "About");
    std::vector<sim::MenuItem> seen;
    desk.SetMenuHandler([&](const std::vector<sim::MenuItem>& items, Point, Hwnd) {
        seen = items;
        // The chosen item's id and how many ticks the menu stays open.
        return sim::MenuChoice{11, 350};
    });
    EXPECT_EQ(TrackPopupMenu(menu, kTpmReturnCmd, 5, 6, h), 11u);
    EXPECT_EQ(seen, (std::vector<sim::MenuItem>{{10, "サインアウト"}, {11, "About"}}));
    EXPECT_EQ(GetTickCount(), 350u);
    // These ticks fell while TrackPopupMenu had not yet returned, so its own loop must have
    // dispatched them.
    EXPECT_EQ(TimerTicks(h), (std::vector<std::uint32_t>{100, 200, 300}));
    // An owner that is not a window makes the call fail with 0, with or without the return flag.
    EXPECT_EQ(TrackPopupMenu(menu, kTpmReturnCmd, 0, 0, Hwnd{3}), 0u);
    EXPECT_EQ(TrackPopupMenu(menu, 0, 0, 0, Hwnd{3}), 0u);
    EXPECT_TRUE(DestroyMenu(menu));
    EXPECT_EQ(desk.Live().menus, 0);
}

TEST_F(Queue, WithoutReturnCmdTheChoiceIsPostedToTheOwnerWhenTheMenuCloses) {
    Hwnd h = Make();
    Hmenu menu = CreatePopupMenu();
    AppendMenuUtf8(menu, 10, "サインアウト");
    AppendMenuUtf8(menu, 11, "About");
    // Captured by reference, so the same handler can close the second menu without a choice.
    std::uint32_t pick = 11;
    desk.SetMenuHandler([&](const std::vector<sim::MenuItem>&, Point, Hwnd) { return sim::MenuChoice{pick, 50}; });
    // Without the return flag, the result says only that the menu was shown, not which item was
    // picked.
    EXPECT_NE(TrackPopupMenu(menu, kTpmRightButton, 5, 6, h), 0u);
    EXPECT_EQ(Count(h, kWmCommand), 0) << "the choice ran inside the menu call";
    desk.Pump();
    ASSERT_EQ(Count(h, kWmCommand), 1);
    const auto command = std::find_if(simtest::g_received.begin(), simtest::g_received.end(),
                                      [](const simtest::Received& r) { return r.message == kWmCommand; });
    EXPECT_EQ(command->wParam, 11u);
    EXPECT_EQ(command->lParam, 0);
    EXPECT_EQ(command->time, 50u);

    pick = 0;  // closed without a choice: nothing follows
    EXPECT_NE(TrackPopupMenu(menu, kTpmRightButton, 5, 6, h), 0u);
    desk.Pump();
    EXPECT_EQ(Count(h, kWmCommand), 1);
    EXPECT_TRUE(DestroyMenu(menu));
}

TEST_F(Queue, AMessageBoxTheUserReadsIsOurDialogAndKeepsDispatching) {
    Hwnd h = Make();
    SetTimer(h, 1, 100);
    desk.KeepMessageBoxesOpen(250);
    Hwnd box{};
    std::string boxClass;
    sim::ProgramId boxProgram = -1;
    std::vector<std::string> captions;
    simtest::g_react = [&](Hwnd, Msg m, WParam, LParam, bool*) -> LResult {
        // The box exists only while MessageBoxUtf8 is running, so it is inspected from the first
        // timer tick inside that call. Testing box keeps the second tick from capturing it again.
        if (m == kWmTimer && box == kNoWindow) {
            box = desk.Foreground();
            boxClass = desk.ClassName(box);
            boxProgram = desk.ProgramOf(box);
            for (Hwnd child : desk.Children(box)) captions.push_back(desk.CaptionUtf8(child));
        }
        return 0;
    };
    // Nobody answers, so the box closes by itself after 250 ticks with OK.
    EXPECT_EQ(MessageBoxUtf8(kNoWindow, "本文", "Vennik", kMbOkCancel), kIdOk);
    EXPECT_EQ(GetTickCount(), 250u);
    EXPECT_EQ(TimerTicks(h), (std::vector<std::uint32_t>{100, 200}));
    ASSERT_EQ(desk.MessageBoxes().size(), 1u);
    EXPECT_EQ(desk.MessageBoxes()[0].dialog, box);
    EXPECT_EQ(desk.MessageBoxes()[0].closedAt, 250u);
    EXPECT_EQ(boxClass, "#32770");
    EXPECT_EQ(boxProgram, sim::kOurProgram);
    EXPECT_EQ(captions, (std::vector<std::string>{"OK", "キャンセル", "本文"}));
    EXPECT_FALSE(IsWindow(box)) << "the box outlived its call";

    // A click on one of its buttons answers it sooner, with that button.
    simtest::g_react = [&](Hwnd, Msg m, WParam, LParam, bool*) -> LResult {
        if (m == kWmTimer) {
            // Children come in the order checked above, OK, cancel, text, so index 1 is the cancel
            // button.
            const Hwnd cancel = desk.Children(desk.Foreground()).at(1);
            SendMessageA(cancel, kWmLButtonDown, 0, 0);
            SendMessageA(cancel, kWmLButtonUp, 0, 0);
        }
        return 0;
    };
    EXPECT_EQ(MessageBoxUtf8(kNoWindow, "本文", "Vennik", kMbOkCancel), kIdCancel);
    // The box opened at 250 and would have stayed until 500; the timer tick at 300 clicked it
    // away.
    EXPECT_EQ(GetTickCount(), 300u);
    EXPECT_EQ(desk.Live().windows, 1);
}

}  // namespace
