// TTimer stopped and re-armed by its own OnTimer, the poll's one-shot: the count
// runs from the re-arm, nothing of the stopped count is delivered, and the timer
// may go in its own tick.
#include "VclFixture.h"

#include <memory>
#include <vector>

namespace {

class TimerTickTest : public VclTest {
protected:
    void SetUp() override {
        VclTest::SetUp();
        timer = std::make_unique<vcl::TTimer>(nullptr);
        timer->SetInterval(0);
    }
    void TearDown() override {
        timer.reset();
        VclTest::TearDown();
    }

    std::unique_ptr<vcl::TTimer> timer;
    std::vector<std::uint32_t> ticks;
};

// A tick that outlasts the interval owes the next tick already when it re-arms; the
// re-arm drops it, so the pause after a slow tick is a whole interval too.
TEST_F(TimerTickTest, ASlowTickReArmedAtItsEndWaitsAWholeIntervalFromThere) {
    struct Case {
        std::uint32_t busy, rearm;
        std::vector<std::uint32_t> want;
    };
    const Case cases[] = {
        {250, 100, {1100, 1450, 1800}},
        {40, 100, {1100, 1240, 1380}},
        {250, 200, {1100, 1550, 2000}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "busy " << c.busy << " ms, re-armed with " << c.rearm << " ms");
        desktop.SetTime(1000);
        ticks.clear();
        timer->OnTimer = [&](vcl::TObject*) {
            timer->SetInterval(0);
            ticks.push_back(desktop.Now());
            desktop.AdvanceTime(c.busy);
            if (ticks.size() < 3) timer->SetInterval(c.rearm);
        };
        timer->SetInterval(100);
        desktop.RunFor(1500);
        EXPECT_EQ(ticks, c.want);
        EXPECT_EQ(desktop.Live().timers, 0);
        timer->SetInterval(0);
    }
}

// A re-arm at the end of a tick keeps the system timer running when it has the
// same interval; its next tick is due an interval after the one being handled,
// so a tick that took some time would come early for the new count. Up to 10 ms
// early it is delivered; more, and it is held back to the end of the count, and
// the system timer is then set to the interval again (two calls for that tick).
// Timers below 100 ms are set again at each re-arm. Each case: the interval,
// the time the tick is busy (not taking messages) between its stop and its
// re-arm, the ticks, and the SetTimer calls for all of them.
TEST_F(TimerTickTest, AReArmAtTheEndOfATickSetsTheSystemTimerOnlyWhenItsTickWouldComeEarly) {
    struct Case {
        std::uint32_t interval, busy;
        std::vector<std::uint32_t> want;
        int timerSets;
    };
    const Case cases[] = {
        {100, 0, {1100, 1200, 1300}, 1},
        {100, 10, {1100, 1200, 1300}, 1},
        {100, 11, {1100, 1211, 1322}, 5},
        {100, 40, {1100, 1240, 1380}, 5},
        {1000, 2, {2000, 3000, 4000}, 1},
        {1000, 50, {2000, 3050, 4100}, 5},
        {50, 0, {1050, 1100, 1150}, 3},
        {50, 5, {1050, 1105, 1160}, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "interval " << c.interval << " ms, busy " << c.busy << " ms");
        desktop.SetTime(1000);
        ticks.clear();
        const int setsBefore = desktop.TimerSets();
        timer->OnTimer = [&](vcl::TObject*) {
            timer->SetInterval(0);
            ticks.push_back(desktop.Now());
            desktop.AdvanceTime(c.busy);
            if (ticks.size() < 3) timer->SetInterval(c.interval);
        };
        timer->SetInterval(c.interval);
        desktop.RunFor(5000);
        EXPECT_EQ(ticks, c.want);
        EXPECT_EQ(desktop.TimerSets() - setsBefore, c.timerSets);
        EXPECT_EQ(desktop.Live().timers, 0);
    }
}

// The poll's one-shot, idle for a minute: every tick 100 ms after the last, and
// the system timer set once.
TEST_F(TimerTickTest, AnIdlePollKeepsItsSystemTimerForAMinute) {
    timer->OnTimer = [&](vcl::TObject*) {
        timer->SetInterval(0);
        ticks.push_back(desktop.Now());
        timer->SetInterval(100);
    };
    const int setsBefore = desktop.TimerSets();
    timer->SetInterval(100);
    desktop.RunFor(60050);
    ASSERT_EQ(ticks.size(), 600u);
    for (std::size_t i = 1; i < ticks.size(); ++i) ASSERT_EQ(ticks[i] - ticks[i - 1], 100u) << "tick " << i;
    EXPECT_EQ(desktop.TimerSets() - setsBefore, 1);
}

// A tick that stops its timer and waits in a message loop (as a dialog does):
// the system timer's tick meanwhile is dropped, the next one held back, so the
// next tick still comes a whole interval after the end of the waiting one.
TEST_F(TimerTickTest, ATickThatWaitsInAMessageLoopIsFollowedAWholeIntervalAfterItsEnd) {
    timer->OnTimer = [&](vcl::TObject*) {
        timer->SetInterval(0);
        ticks.push_back(desktop.Now());
        if (ticks.size() == 1) desktop.RunFor(150);
        if (ticks.size() < 3) timer->SetInterval(100);
    };
    timer->SetInterval(100);
    desktop.RunFor(1000);
    EXPECT_EQ(ticks, (std::vector<std::uint32_t>{1100, 1350, 1450}));
}

// The tick stops its timer and then runs the message loop itself (as an error box
// or a modal dialog does) long after the old count ran out: nothing comes.
TEST_F(TimerTickTest, AStoppedTimerDeliversNothingWhileItsOwnTickRunsOn) {
    timer->OnTimer = [&](vcl::TObject*) {
        timer->SetInterval(0);
        ticks.push_back(desktop.Now());
        desktop.AdvanceTime(350);
        vcl::Application->ProcessMessages();
        desktop.RunFor(300);
    };
    timer->SetInterval(100);
    desktop.RunFor(1000);
    EXPECT_EQ(ticks, (std::vector<std::uint32_t>{1100}));
    EXPECT_EQ(desktop.Live().timers, 0) << "the stopped timer holds no system timer once its tick is over";
}

// Re-armed in its tick before a nested loop: the new count goes on inside it.
TEST_F(TimerTickTest, ATimerReArmedInItsTickTicksInANestedLoop) {
    timer->OnTimer = [&](vcl::TObject*) {
        timer->SetInterval(0);
        ticks.push_back(desktop.Now());
        timer->SetInterval(100);
        if (ticks.size() == 1) desktop.RunFor(250);
    };
    timer->SetInterval(100);
    desktop.RunFor(480);
    EXPECT_EQ(ticks, (std::vector<std::uint32_t>{1100, 1200, 1300, 1400}));
}

TEST_F(TimerTickTest, ATimerFreedByItsOwnTickLeavesNoSystemTimer) {
    timer->OnTimer = [&](vcl::TObject*) {
        timer->SetInterval(0);
        ticks.push_back(desktop.Now());
        timer.reset();
    };
    timer->SetInterval(100);
    desktop.RunFor(500);
    EXPECT_EQ(ticks, (std::vector<std::uint32_t>{1100}));
    EXPECT_EQ(timer, nullptr);
    EXPECT_EQ(desktop.Live().timers, 0);
}

// The outer tick learns that the inner one freed the timer, and touches it no more.
TEST_F(TimerTickTest, ATimerFreedByATickInsideAnotherLeavesNoSystemTimer) {
    timer->OnTimer = [&](vcl::TObject*) {
        ticks.push_back(desktop.Now());
        if (ticks.size() == 1)
            desktop.RunFor(150);
        else
            timer.reset();
    };
    timer->SetInterval(100);
    desktop.RunFor(500);
    EXPECT_EQ(ticks, (std::vector<std::uint32_t>{1100, 1200}));
    EXPECT_EQ(timer, nullptr);
    EXPECT_EQ(desktop.Live().timers, 0);
}

TEST_F(TimerTickTest, ATickThatStopsItsTimerAndFailsIsShownOnceAndLeavesNoSystemTimer) {
    vcl::Application->SetTitle("Vennik");
    timer->OnTimer = [&](vcl::TObject*) {
        timer->SetInterval(0);
        ticks.push_back(desktop.Now());
        throw vcl::Exception("the window went");
    };
    timer->SetInterval(100);
    desktop.RunFor(500);
    EXPECT_EQ(ticks, (std::vector<std::uint32_t>{1100}));
    EXPECT_EQ(ErrorTexts(), (std::vector<std::string>{"the window went."}));
    EXPECT_EQ(desktop.Live().timers, 0);
}

// HandleMessage handles one message, waiting for it when the queue is empty.
TEST_F(TimerTickTest, HandleMessageWaitsForTheTickAndHandlesIt) {
    timer->OnTimer = [&](vcl::TObject*) { ticks.push_back(desktop.Now()); };
    timer->SetInterval(100);
    vcl::Application->HandleMessage();
    EXPECT_EQ(ticks, (std::vector<std::uint32_t>{1100}));
    vcl::Application->HandleMessage();
    EXPECT_EQ(ticks, (std::vector<std::uint32_t>{1100, 1200}));
}

}  // namespace
