// The watcher where the system tells each change of the foreground window:
// it searches at the event, and at rest no timer of ours runs. Where the
// events never come (withheld as Wine 8 does, or the hook refused) it polls
// every 100 ms; it tells which world it is in by the first event that names
// the window its own look finds in front.
#include "AppFixture.h"
#include "app/settings/SettingsFile.h"

#include <algorithm>
#include <set>

namespace {

constexpr std::uint32_t kEventDelay = 2;  // the simulated desktop's, as Wine 10's 1 to 5 ms
constexpr std::uint32_t kAfterEvent = 20;  // from the event to the tick that searches
constexpr std::uint32_t kToldAndLooked = kEventDelay + kAfterEvent;

class WatcherEventsTest : public AppTest {
protected:
    void SetUp() override {
        AppTest::SetUp();
        desktop.WithholdWinEvents(false);
        desktop.BeforeCaptionRead([this](plat::Hwnd w) { read.push_back(w); });
    }

    // Another program's window with one push button; `caption` "OK" is pressed.
    sim::Dialog Window(const std::string& caption, bool inFront = false, const std::string& title = "確認") {
        sim::DialogSpec spec;
        spec.className = "TMessageForm";  // a press does not close it
        spec.captionUtf8 = title;
        spec.buttons = {{caption}};
        spec.inFront = inFront;
        return desktop.ShowDialog(other, spec);
    }
    // Brings a window to the front at `tick`, the user's click.
    void FrontAt(std::uint32_t tick, plat::Hwnd window) {
        desktop.At(tick, [this, window] { desktop.BringToFront(window); });
    }
    // Whether the search read the window's button (its caption).
    bool Searched(const sim::Dialog& d) const { return std::count(read.begin(), read.end(), d.buttons[0]) > 0; }
    // The milliseconds of [from, to] at whose end Timer1 ran.
    std::vector<std::uint32_t> Timer1Running(std::uint32_t from, std::uint32_t to) const {
        std::vector<std::uint32_t> out;
        for (const Sample& s : samples)
            if (s.asOf >= from && s.asOf <= to && s.timer1 != 0) out.push_back(s.asOf);
        return out;
    }

    // Whether the watcher takes the events to come, asked at `tick` (the
    // program has ended by the time Run returns).
    void AskWorldAt(std::uint32_t tick) {
        desktop.At(tick, [this] { eventsCome = Form1 != nullptr && Form1->ForegroundEventsCome(); });
    }

    std::vector<plat::Hwnd> read;
    std::optional<bool> eventsCome;
};

// ---------------------------------------------------------------- which world

struct World {
    const char* name;
    bool withhold;
    bool refuse;
    bool eventsCome;
};
class WatcherWorlds : public WatcherEventsTest, public ::testing::WithParamInterface<World> {};

TEST_P(WatcherWorlds, AFindAtTheEventOrAtTheTickAndTimersAtRestOnlyWhilePolling) {
    const World& world = GetParam();
    desktop.WithholdWinEvents(world.withhold);
    desktop.RefuseWinEventHooks(world.refuse);
    const plat::Hwnd notepad = Window("閉じる").dialog;
    FrontAt(kStart + 150, notepad);
    // Shown later, and in front as it is shown.
    sim::Dialog dialog;
    desktop.At(kStart + 3050, [&] { dialog = Window("OK"); });
    SampleEveryMs(kStart + 101, kStart + 6000);
    AskWorldAt(kStart + 5990);
    QuitAt(kStart + 6000);

    EXPECT_EQ(Run(), 0);
    // Told 2 ms after the change and looked at 20 ms on, or seen at the first
    // tick after it (3100).
    const std::uint32_t found = world.eventsCome ? kStart + 3050 + kToldAndLooked : kStart + 3100;
    EXPECT_EQ(FirstTime(kStart + 101, [](const Sample& s) { return s.mascot; }), found);
    EXPECT_EQ(PressMessagesTo(dialog.buttons[0]).size(), 5u);
    EXPECT_EQ(PressMessagesTo(dialog.buttons[0])[0].time, found + kFindToPress);
    // At rest, after the first event and after the assent's last look.
    // (The notepad's early look at 172 finds no button: once more at 272.)
    const std::vector<std::uint32_t> running = Timer1Running(kStart + 300, kStart + 3049);
    if (world.eventsCome) {
        EXPECT_TRUE(running.empty()) << "Timer1 ran at rest, first at " << running.front();
        EXPECT_TRUE(Timer1Running(AssentFrom(found).nextTick + 1, kStart + 5999).empty());
    } else {
        EXPECT_GE(running.size(), 2650u) << "polling: Timer1 armed all the time but for the odd millisecond";
    }
    EXPECT_EQ(eventsCome, world.eventsCome);
}

INSTANTIATE_TEST_SUITE_P(Worlds, WatcherWorlds,
                         ::testing::Values(World{"EventsTold", false, false, true},
                                           World{"WithheldAsUnderWine8", true, false, false},
                                           World{"HookRefused", false, true, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(WatcherEventsTest, EventsNamingWindowsNoLongerInFrontDoNotEndThePoll) {
    // Events that come late: by the time each is handled, the window it names
    // has left the front, and nothing took the front after it. The mascot's
    // first show is told after the first tick hid it; the window shown at 300
    // is gone 1 ms later.
    desktop.SetForegroundEventDelay(150);
    sim::Dialog gone;
    desktop.At(kStart + 300, [&] {
        gone = Window("閉じる");
        desktop.Destroy(gone.dialog);
    });
    SampleEveryMs(kStart + 101, kStart + 1000);
    AskWorldAt(kStart + 990);
    QuitAt(kStart + 1000);

    EXPECT_EQ(Run(), 0);
    EXPECT_EQ(desktop.Foreground(), plat::kNoWindow);
    EXPECT_EQ(eventsCome, false);
    EXPECT_EQ(Timer1Running(kStart + 200, kStart + 999).size(), 800u) << "still polling";
}

// ---------------------------------------------------------------- what a tick did, at the event

TEST_F(WatcherEventsTest, TheWindowInFrontAtTheStartIsSearchedAtOnce) {
    const sim::Dialog dialog = Window("OK", true);
    SampleEveryMs(kStart + 1, kStart + 3000);
    QuitAt(kStart + 3000);

    EXPECT_EQ(Run(), 0);
    // The mascot's first show takes the front, and its event is the first
    // look; the tick that hides the mascot gives the front back to the
    // dialog and searches it, 78 ms before the first poll would have.
    EXPECT_EQ(FirstTime(kStart + 1, [](const Sample& s) { return s.mascot && s.timer2 != 0; }), kStart + kToldAndLooked);
    EXPECT_EQ(PressMessagesTo(dialog.buttons[0]).size(), 5u);
}

TEST_F(WatcherEventsTest, WithoutEventsTheWindowInFrontAtTheStartIsSearchedAtTheFirstTick) {
    desktop.WithholdWinEvents(true);
    const sim::Dialog dialog = Window("OK", true);
    SampleEveryMs(kStart + 1, kStart + 3000);
    QuitAt(kStart + 3000);

    EXPECT_EQ(Run(), 0);
    EXPECT_EQ(FirstTime(kStart + 1, [](const Sample& s) { return s.mascot && s.timer2 != 0; }), kStart + 100);
    EXPECT_EQ(PressMessagesTo(dialog.buttons[0]).size(), 5u);
}

TEST_F(WatcherEventsTest, ABurstOfChangesSearchesOnlyTheWindowInFrontWhenTheEventIsHandled) {
    const plat::Hwnd notepad = Window("閉じる").dialog;
    FrontAt(kStart + 150, notepad);
    std::vector<sim::Dialog> passed;
    // The user alt-tabs past twenty windows in 200 ms while our program is busy.
    desktop.At(kStart + 1000, [&] {
        for (int i = 0; i < 20; ++i) passed.push_back(Window("OK", false, "窓 " + std::to_string(i)));
        for (const sim::Dialog& d : passed) {
            desktop.BringToFront(d.dialog);
            desktop.AdvanceTime(10);
        }
    });
    SampleEveryMs(kStart + 101, kStart + 4000);
    AskWorldAt(kStart + 3990);
    QuitAt(kStart + 4000);

    EXPECT_EQ(Run(), 0);
    ASSERT_EQ(eventsCome, true);
    for (std::size_t i = 0; i + 1 < passed.size(); ++i) {
        EXPECT_FALSE(Searched(passed[i])) << "window " << i << " passed and was searched";
        EXPECT_TRUE(PressMessagesTo(passed[i].buttons[0]).empty());
    }
    EXPECT_TRUE(Searched(passed.back()));
    EXPECT_EQ(PressMessagesTo(passed.back().buttons[0]).size(), 5u);
}

TEST_F(WatcherEventsTest, AWindowGoneBeforeItsEventCostsNothing) {
    const plat::Hwnd notepad = Window("閉じる").dialog;
    FrontAt(kStart + 150, notepad);
    sim::Dialog gone;
    desktop.At(kStart + 1000, [&] {
        gone = Window("OK");
        desktop.BringToFront(gone.dialog);
        desktop.Destroy(gone.dialog);  // the front goes back to the notepad
    });
    SampleEveryMs(kStart + 101, kStart + 2000);
    QuitAt(kStart + 2000);

    EXPECT_EQ(Run(), 0);
    EXPECT_FALSE(Searched(gone));
    EXPECT_EQ(FirstTime(kStart + 101, [](const Sample& s) { return s.mascot; }), std::nullopt);
    // The notepad's return to the front is a change told: one look, and
    // nothing after it.
    EXPECT_LE(Timer1Running(kStart + 1000, kStart + 1999).size(), kAfterEvent);
}

TEST_F(WatcherEventsTest, ASettingsChangeAtRestSearchesTheWindowInFrontAgain) {
    const sim::Dialog dialog = Window("続行");
    FrontAt(kStart + 150, dialog.dialog);  // not a word of the built-in settings
    const std::string file = desktop.AppDataFolder() + "\\Vennik\\Vennik.ini";
    desktop.At(kStart + 2000, [&] { desktop.WriteFile(file, "[Watch]\r\nWords = 続行\r\n"); });
    SampleEveryMs(kStart + 101, kStart + 5000);
    QuitAt(kStart + 5000);

    EXPECT_EQ(Run(), 0);
    EXPECT_TRUE(Timer1Running(kStart + 200, kStart + 1999).empty()) << "at rest before the change";
    // The folder watch wakes the loop; the file is looked at once it has
    // settled (100 ms), and the window in front is searched under it.
    const std::uint32_t found = kStart + 2000 + SettingsFile::kSettleTime;
    EXPECT_EQ(FirstTime(kStart + 101, [](const Sample& s) { return s.mascot; }), found);
    ASSERT_EQ(PressMessagesTo(dialog.buttons[0]).size(), 5u);
    EXPECT_EQ(PressMessagesTo(dialog.buttons[0])[0].time, found + kFindToPress);
}

TEST_F(WatcherEventsTest, PausedAnEventIsNotSearchedAndTheResumeSearchesTheWindowInFront) {
    const plat::Hwnd notepad = Window("閉じる").dialog;
    FrontAt(kStart + 150, notepad);
    ChooseFromTrayAt(kStart + 500, "一時停止");
    sim::Dialog dialog;
    desktop.At(kStart + 1000, [&] {
        dialog = Window("OK");
        desktop.BringToFront(dialog.dialog);
    });
    ChooseFromTrayAt(kStart + 2000, "一時停止");
    SampleEveryMs(kStart + 101, kStart + 5000);
    QuitAt(kStart + 5000);

    EXPECT_EQ(Run(), 0);
    EXPECT_TRUE(Timer1Running(kStart + 501, kStart + 1999).empty()) << "paused";
    EXPECT_EQ(FirstTime(kStart + 1000, [](const Sample& s) { return s.mascot; }).value_or(0) >= kStart + 2000, true)
        << "found while paused";
    // The resume gives the window the front back and searches it anew.
    const auto found = FirstTime(kStart + 2000, [](const Sample& s) { return s.mascot; });
    ASSERT_TRUE(found.has_value());
    EXPECT_LE(*found, kStart + 2000 + 100);
    EXPECT_EQ(PressMessagesTo(dialog.buttons[0]).size(), 5u);
}

}  // namespace
