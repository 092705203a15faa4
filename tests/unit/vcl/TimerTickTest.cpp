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
