// The simulated desktop's foreground events: told in virtual time a few
// milliseconds after each change, withheld as Wine 8 does, refused on demand.
#include "tests/unit/sim/SimFixture.h"

#include <functional>
#include <string>
#include <vector>

using namespace plat;
using simtest::SimTest;

namespace {

// Checks how our window hears of foreground changes on the simulated desktop.
// SetForegroundEventHook names a window and a message; a change made while the hook is set posts
// kEvent to that window after a delay in virtual time, and Events picks those out of g_received. A
// test therefore sets the hook, changes the front, and runs the clock with RunFor past the delay
// before it looks. The fixture starts with first in front and second behind it.
constexpr Msg kEvent = kWmUser + 7;

class WinEvents : public SimTest {
protected:
    WinEvents() {
        desk.SetTime(5000);
        notify = Make();
        other = desk.AddProgram("other");
        first = Dialog("first");
        second = Dialog("second");
        // Done before any hook exists, so setting up the windows causes no events.
        desk.BringToFront(first);
    }
    ~WinEvents() override {
        // A test that removes its hook itself must reset this field, or the hook would be removed
        // a second time here. The hook goes before the window it reports to.
        if (hook != kNoWinEventHook) UnhookWinEvent(hook);
        DestroyWindow(notify);
    }

    // The dialogs belong to another program, so the changes of front involve windows that are not
    // ours.
    Hwnd Dialog(const char* caption) {
        sim::WindowSpec spec;
        spec.className = "#32770";
        spec.captionUtf8 = caption;
        spec.style = kWsPopup | kWsVisible;
        return desk.CreateWindowFor(other, spec);
    }

    // The events our window received: the window told, the tick of the change
    // and the tick it arrived.
    struct Told {
        Hwnd window{};
        std::uint32_t changedAt = 0;
        std::uint32_t arrivedAt = 0;
        friend bool operator==(const Told&, const Told&) = default;
    };
    // The message carries the window in wParam and the tick of the change in lParam; the time of
    // arrival comes from the fixture's own record.
    std::vector<Told> Events() const {
        std::vector<Told> out;
        for (const auto& r : simtest::g_received)
            if (r.hwnd == notify && r.message == kEvent)
                out.push_back({Hwnd{r.wParam}, static_cast<std::uint32_t>(r.lParam), r.time});
        return out;
    }

    sim::ProgramId other = 0;
    Hwnd notify{}, first{}, second{};
    Hwinevent hook = kNoWinEventHook;
};

TEST_F(WinEvents, AChangeIsToldAfterTheDelayWithTheTickItHappened) {
    hook = SetForegroundEventHook(notify, kEvent);
    ASSERT_NE(hook, kNoWinEventHook);
    EXPECT_EQ(desk.Live().winEventHooks, 1);
    for (const std::uint32_t delay : {2u, 5u}) {
        SCOPED_TRACE(delay);
        simtest::g_received.clear();
        desk.SetForegroundEventDelay(delay);
        // Takes whichever dialog is not in front, because activating the front one again causes no
        // event.
        const Hwnd to = desk.Foreground() == first ? second : first;
        const std::uint32_t at = desk.Now();
        desk.BringToFront(to);
        // Stops one tick early. With a delay of 5 and a change at tick T, nothing may arrive by T
        // + 4 and the event must carry T + 5.
        desk.RunFor(delay - 1);
        EXPECT_TRUE(Events().empty()) << "told before its time";
        // Runs well past the due time; the arrival tick must still be at + delay, not the end of
        // the run.
        desk.RunFor(10);
        EXPECT_EQ(Events(), (std::vector<Told>{{to, at, at + delay}}));
    }
    EXPECT_EQ(desk.ForegroundEventsDelivered(), 2);
}

TEST_F(WinEvents, EveryWayTheFrontChangesIsToldOnce) {
    const struct {
        const char* name;
        std::function<Hwnd()> change;  // returns the window it brings to the front
    } cases[] = {
        {"the user clicks it", [&] { desk.BringToFront(second); return second; }},
        {"our SetForegroundWindow", [&] { SetForegroundWindow(second); return second; }},
        {"its program shows it anew",
         [&] {
             // Hiding the window behind leaves the front alone; showing it again is what brings it
             // forward, so one event is expected, not two.
             desk.Show(second, kSwHide);
             desk.Show(second, kSwShow);
             return second;
         }},
        {"the window in front goes",
         [&] {
             // The desktop chooses the next front window itself, so the expected window is read
             // after the change.
             desk.Destroy(first);
             return desk.Foreground();
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        desk.BringToFront(first);
        // Lets anything still pending run out before the hook is set, so that the count of one
        // covers just the change under test.
        desk.RunFor(10);
        hook = SetForegroundEventHook(notify, kEvent);
        simtest::g_received.clear();
        const Hwnd to = c.change();
        ASSERT_NE(to, kNoWindow);
        desk.RunFor(20);
        ASSERT_EQ(Events().size(), 1u);
        EXPECT_EQ(Events()[0].window, to);
        UnhookWinEvent(hook);
        hook = kNoWinEventHook;
        // The case that destroys first would leave later rounds without it, so it is made anew.
        if (!IsWindow(first)) first = Dialog("first again");
    }
}

TEST_F(WinEvents, NothingIsToldWhenTheWindowInFrontIsActivatedAgain) {
    hook = SetForegroundEventHook(notify, kEvent);
    desk.BringToFront(first);
    SetForegroundWindow(first);
    desk.RunFor(50);
    EXPECT_TRUE(Events().empty());
}

TEST_F(WinEvents, AWindowGoneBeforeItsEventIsStillNamedByIt) {
    hook = SetForegroundEventHook(notify, kEvent);
    desk.BringToFront(second);
    // Destroying the front window changes the front again and may cause another event, which is
    // why the test looks at the first event and not at the count.
    desk.Destroy(second);
    desk.RunFor(20);
    ASSERT_FALSE(Events().empty());
    EXPECT_EQ(Events()[0].window, second);
    EXPECT_FALSE(IsWindow(Events()[0].window));
}

TEST_F(WinEvents, WithheldEventsAreNeverTold) {
    desk.WithholdWinEvents(true);
    hook = SetForegroundEventHook(notify, kEvent);
    EXPECT_NE(hook, kNoWinEventHook) << "withheld as Wine 8 does: the hook is accepted";
    desk.BringToFront(second);
    desk.RunFor(20);
    // Events withheld meanwhile are dropped, not queued: allowing them again delivers nothing from
    // before.
    desk.WithholdWinEvents(false);
    desk.RunFor(20);
    EXPECT_TRUE(Events().empty());
    EXPECT_EQ(desk.ForegroundEventsDelivered(), 0);
    desk.BringToFront(first);
    desk.RunFor(20);
    EXPECT_EQ(Events().size(), 1u) << "told again once no longer withheld";
}

TEST_F(WinEvents, ARefusedHookIsNoHandle) {
    desk.RefuseWinEventHooks(true);
    EXPECT_EQ(SetForegroundEventHook(notify, kEvent), kNoWinEventHook);
    // A refused hook leaves nothing behind that would have to be removed.
    EXPECT_EQ(desk.Live().winEventHooks, 0);
    desk.RefuseWinEventHooks(false);
    hook = SetForegroundEventHook(notify, kEvent);
    EXPECT_NE(hook, kNoWinEventHook);
}

TEST_F(WinEvents, AHookRemovedBeforeItsEventHearsNothing) {
    hook = SetForegroundEventHook(notify, kEvent);
    // The change is already made but its event is still waiting, so removing the hook must also
    // cancel what is pending.
    desk.BringToFront(second);
    EXPECT_TRUE(UnhookWinEvent(hook));
    EXPECT_FALSE(UnhookWinEvent(hook));
    // The hook is gone, so the field is reset to keep the destructor from removing it again.
    hook = kNoWinEventHook;
    desk.RunFor(20);
    EXPECT_TRUE(Events().empty());
    EXPECT_EQ(desk.Live().winEventHooks, 0);
}

}  // namespace
