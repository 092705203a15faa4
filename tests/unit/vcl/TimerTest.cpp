// TTimer: when it fires, what a change of Interval does, and failures in OnTimer.
#include "VclFixture.h"

#include <algorithm>
#include <functional>
#include <memory>
#include <string>

namespace {

// Runs a vcl::TTimer on the simulated desktop and compares the clock readings its handler records
// with the ticks expected. The fixture hands each test a timer stopped at interval 0 with a
// recording handler already in place, so a count begins when the test sets an interval. The clock
// reads 1000 at that point, which makes 1100 the first tick of a 100 ms interval. Further tests
// count the system timers held after each change of settings, and check a new timer's defaults on
// a desktop of their own.
class TimerTest : public VclTest {
protected:
    void SetUp() override {
        VclTest::SetUp();
        timer = std::make_unique<vcl::TTimer>(nullptr);
        // A new timer is enabled at 1000 ms, so without this the handler assigned next would arm
        // it before the test begins.
        timer->SetInterval(0);
        timer->OnTimer = [this](vcl::TObject* sender) {
            EXPECT_EQ(sender, timer.get());
            ticks.push_back(desktop.Now());
        };
    }
    void TearDown() override {
        // The timer goes first, while the desktop that holds its window and system timer is still
        // up.
        timer.reset();
        VclTest::TearDown();
    }

    std::unique_ptr<vcl::TTimer> timer;
    std::vector<std::uint32_t> ticks;
};

TEST_F(TimerTest, FiresEveryIntervalWhileArmed) {
    timer->SetInterval(100);
    // Runs to 1350, so the tick due at 1400 stays out.
    desktop.RunFor(350);
    EXPECT_EQ(ticks, (std::vector<std::uint32_t>{1100, 1200, 1300}));
}

TEST_F(TimerTest, IntervalZeroStops) {
    timer->SetInterval(100);
    desktop.RunFor(150);
    // Stopped at 1150, 50 ms before the second tick was due.
    timer->SetInterval(0);
    desktop.RunFor(500);
    EXPECT_EQ(ticks, (std::vector<std::uint32_t>{1100}));
    EXPECT_EQ(desktop.Live().timers, 0);
}

// Windows leaves a WM_TIMER that was already queued in the queue when the timer
// is killed; the stopped timer must not deliver it.
TEST_F(TimerTest, ATickQueuedBeforeTheTimerStoppedIsNotDelivered) {
    timer->SetInterval(100);
    const auto armed = desktop.Timers();
    ASSERT_EQ(armed.size(), 1u);
    // Uses the window and id of the armed timer, so the message looks just like a real tick of it.
    desktop.PostToOurProgram(armed[0].hwnd, plat::kWmTimer, armed[0].id, 0);
    timer->SetInterval(0);
    desktop.RunFor(300);
    EXPECT_TRUE(ticks.empty());
}

TEST_F(TimerTest, SettingTheSameIntervalKeepsTheCount) {
    timer->SetInterval(100);
    desktop.RunFor(60);
    // Set again at 1060: a restarted count would end at 1160, after the run stops at 1120, and
    // leave no tick at all.
    timer->SetInterval(100);
    desktop.RunFor(60);
    EXPECT_EQ(ticks, (std::vector<std::uint32_t>{1100}));
}

TEST_F(TimerTest, SettingADifferentIntervalRestartsTheCount) {
    timer->SetInterval(100);
    desktop.RunFor(60);
    timer->SetInterval(200);
    // The new count runs from 1060 to 1260; the tick the old one owed at 1100 must not appear.
    desktop.RunFor(300);
    EXPECT_EQ(ticks, (std::vector<std::uint32_t>{1260}));
}

TEST_F(TimerTest, EnabledFalseStopsAndTrueRestartsTheCount) {
    timer->SetInterval(100);
    desktop.RunFor(60);
    timer->SetEnabled(false);
    desktop.RunFor(100);
    EXPECT_TRUE(ticks.empty());
    timer->SetEnabled(true);  // at 1160
    desktop.RunFor(120);
    EXPECT_EQ(ticks, (std::vector<std::uint32_t>{1260}));
    EXPECT_EQ(timer->Interval(), 100u);
}

TEST_F(TimerTest, StoppingInsideOnTimerMakesAOneShot) {
    timer->OnTimer = [this](vcl::TObject*) {
        timer->SetInterval(0);
        ticks.push_back(desktop.Now());
    };
    timer->SetInterval(100);
    desktop.RunFor(1000);
    EXPECT_EQ(ticks, (std::vector<std::uint32_t>{1100}));
}

TEST_F(TimerTest, ReArmingInsideOnTimerCountsFromThatMoment) {
    int count = 0;
    timer->OnTimer = [&](vcl::TObject*) {
        timer->SetInterval(0);
        ticks.push_back(desktop.Now());
        // The third tick does not re-arm, so the timer stays stopped for the rest of the run.
        if (++count < 3) timer->SetInterval(100);
    };
    timer->SetInterval(100);
    desktop.RunFor(1000);
    EXPECT_EQ(ticks, (std::vector<std::uint32_t>{1100, 1200, 1300}));
}

TEST_F(TimerTest, AFailureInOnTimerIsShownAndTheTimerGoesOn) {
    vcl::Application->SetTitle("Vennik");
    timer->OnTimer = [this](vcl::TObject*) {
        ticks.push_back(desktop.Now());
        throw vcl::Exception("no timer");
    };
    timer->SetInterval(100);
    desktop.RunFor(250);
    EXPECT_EQ(ticks.size(), 2u);
    // One message for each tick, at 1100 and 1200, with a full stop added to the exception's text.
    EXPECT_EQ(ErrorTexts(), (std::vector<std::string>{"no timer.", "no timer."}));
    EXPECT_EQ(desktop.MessageBoxes()[0].captionUtf8, "Vennik");
    EXPECT_EQ(timer->Interval(), 100u);
}

TEST_F(TimerTest, ItsWindowIsMessageOnlyAndGoesWithIt) {
    timer->SetInterval(100);
    ASSERT_EQ(desktop.OurWindows().size(), 1u);
    const plat::Hwnd window = desktop.OurWindows()[0];
    EXPECT_FALSE(plat::IsWindowVisible(window));
    const std::vector<plat::Hwnd> tops = desktop.TopLevelWindows();
    EXPECT_EQ(std::count(tops.begin(), tops.end(), window), 0)
        << "a top-level window, one more for the display to make and the shell to hear of";
    // A message-only window is missing from the top-level list but can be found under the
    // message-only parent.
    EXPECT_EQ(plat::FindWindowExA(plat::kHwndMessage, plat::kNoWindow, nullptr, nullptr), window);
    timer.reset();
    EXPECT_FALSE(plat::IsWindow(window));
    EXPECT_EQ(desktop.Live(), sim::HandleCounts{});
}

TEST_F(TimerTest, AssigningOnTimerWhileArmedRestartsTheCount) {
    timer->SetInterval(100);
    desktop.RunFor(60);
    // Assigned at 1060, so the next tick is at 1160 and not at 1100.
    timer->OnTimer = [this](vcl::TObject*) { ticks.push_back(desktop.Now()); };
    desktop.RunFor(150);
    EXPECT_EQ(ticks, (std::vector<std::uint32_t>{1160}));
}

TEST_F(TimerTest, AHandlerMayReplaceItselfWhileItRuns) {
    const std::string tag(64, 'x');  // big enough that the handler lives on the heap
    timer->OnTimer = [this, tag](vcl::TObject*) {
        timer->OnTimer = nullptr;
        // Reads the captured tag after OnTimer was cleared, so the running handler must outlive
        // its own replacement. The tag's 64 characters turn the tick at 1100 into 1164.
        ticks.push_back(desktop.Now() + static_cast<std::uint32_t>(tag.size()));
    };
    timer->SetInterval(100);
    desktop.RunFor(500);
    EXPECT_EQ(ticks, (std::vector<std::uint32_t>{1164}));
    EXPECT_EQ(desktop.Live().timers, 0);
}

// Only a timer that is enabled, has an interval and a handler holds a system timer.
class TimerArming : public VclTest {};

// One change to the timer and the number of system timers expected right after it.
struct ArmStep {
    const char* what;
    std::function<void(vcl::TTimer&)> change;
    int systemTimers;
};

TEST_F(TimerArming, ASystemTimerExistsOnlyWithEnabledIntervalAndHandler) {
    const auto handler = [](vcl::TTimer& t) { t.OnTimer = [](vcl::TObject*) {}; };
    const ArmStep steps[] = {
        {"new, no handler", [](vcl::TTimer&) {}, 0},
        {"handler assigned", handler, 1},
        {"handler removed", [](vcl::TTimer& t) { t.OnTimer = nullptr; }, 0},
        {"disabled", [](vcl::TTimer& t) { t.SetEnabled(false); }, 0},
        {"handler while disabled", handler, 0},
        {"enabled", [](vcl::TTimer& t) { t.SetEnabled(true); }, 1},
        {"interval 0", [](vcl::TTimer& t) { t.SetInterval(0); }, 0},
        {"handler again at interval 0", handler, 0},
        {"interval 50", [](vcl::TTimer& t) { t.SetInterval(50); }, 1},
        {"handler emptied", [](vcl::TTimer& t) { t.OnTimer = vcl::TNotifyEvent{}; }, 0},
    };
    vcl::TTimer timer(nullptr);
    // The steps share one timer and build on each other, so their order matters: "enabled" gives 1
    // because the handler was assigned while disabled.
    for (const auto& step : steps) {
        SCOPED_TRACE(step.what);
        step.change(timer);
        EXPECT_EQ(desktop.Live().timers, step.systemTimers);
    }
    // Losing the handler released the system timer but left the interval and the enabled state as
    // they were.
    EXPECT_EQ(timer.Interval(), 50u);
    EXPECT_TRUE(timer.Enabled());
}

TEST(TimerDefaults, ANewTimerRunsEverySecond) {
    sim::Desktop desktop;
    desktop.SetTime(0);
    int ticks = 0;
    {
        vcl::TTimer timer(nullptr);
        EXPECT_EQ(timer.Interval(), 1000u);
        EXPECT_TRUE(timer.Enabled());
        timer.OnTimer = [&](vcl::TObject*) { ++ticks; };
        // From 0 to 2500 at the default 1000 ms: ticks at 1000 and 2000.
        desktop.RunFor(2500);
    }
    EXPECT_EQ(ticks, 2);
    // This test has no fixture, so it resets the Application itself, while its desktop still
    // exists.
    vcl::ResetApplication();
}

}  // namespace
