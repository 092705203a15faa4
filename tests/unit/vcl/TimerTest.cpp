// TTimer: when it fires, what a change of Interval does, and failures in OnTimer.
#include "VclFixture.h"

#include <memory>

namespace {

class TimerTest : public VclTest {
protected:
    void SetUp() override {
        VclTest::SetUp();
        timer = std::make_unique<vcl::TTimer>(nullptr);
        timer->SetInterval(0);
        timer->OnTimer = [this](vcl::TObject* sender) {
            EXPECT_EQ(sender, timer.get());
            ticks.push_back(desktop.Now());
        };
    }
    void TearDown() override {
        timer.reset();
        VclTest::TearDown();
    }

    std::unique_ptr<vcl::TTimer> timer;
    std::vector<std::uint32_t> ticks;
};

TEST_F(TimerTest, FiresEveryIntervalWhileArmed) {
    timer->SetInterval(100);
    desktop.RunFor(350);
    EXPECT_EQ(ticks, (std::vector<std::uint32_t>{1100, 1200, 1300}));
}

TEST_F(TimerTest, IntervalZeroStops) {
    timer->SetInterval(100);
    desktop.RunFor(150);
    timer->SetInterval(0);
    desktop.RunFor(500);
    EXPECT_EQ(ticks, (std::vector<std::uint32_t>{1100}));
    EXPECT_EQ(desktop.Live().timers, 0);
}

TEST_F(TimerTest, SettingTheSameIntervalKeepsTheCount) {
    timer->SetInterval(100);
    desktop.RunFor(60);
    timer->SetInterval(100);
    desktop.RunFor(60);
    EXPECT_EQ(ticks, (std::vector<std::uint32_t>{1100}));
}

TEST_F(TimerTest, SettingADifferentIntervalRestartsTheCount) {
    timer->SetInterval(100);
    desktop.RunFor(60);
    timer->SetInterval(200);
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
    EXPECT_EQ(ErrorTexts(), (std::vector<std::string>{"no timer.", "no timer."}));
    EXPECT_EQ(desktop.MessageBoxes()[0].captionUtf8, "Vennik");
    EXPECT_EQ(timer->Interval(), 100u);
}

TEST_F(TimerTest, ItsWindowIsAHiddenToolWindowAndGoesWithIt) {
    timer->SetInterval(100);
    ASSERT_EQ(desktop.OurWindows().size(), 1u);
    const plat::Hwnd window = desktop.OurWindows()[0];
    EXPECT_FALSE(plat::IsWindowVisible(window));
    EXPECT_NE(desktop.ExStyle(window) & plat::kWsExToolWindow, 0u);
    timer.reset();
    EXPECT_FALSE(plat::IsWindow(window));
    EXPECT_EQ(desktop.Live(), sim::HandleCounts{});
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
        desktop.RunFor(2500);
    }
    EXPECT_EQ(ticks, 2);
    vcl::ResetApplication();
}

}  // namespace
