// Pause: by the tray menu's item and by a double-click with the left button on
// the icon, as the shell delivers it (down, up, double-click, up). Paused, the
// watcher searches nothing and its timer is stopped; a press not yet sent is
// never sent; the tip says so and survives a restarted shell; resuming
// searches the window in front as a new one.
#include "AppFixture.h"

namespace {

constexpr const char* kPause = "一時停止";
constexpr const char* kAbout = "About Vennik";

class PauseTest : public AppTest {
protected:
    // A double-click on the icon as the shell reports it; the switch comes
    // 150 ms after `tick`.
    void DoubleClickIconAt(std::uint32_t tick) {
        desktop.At(tick, [this] { desktop.PressTrayIcon(1, plat::kWmLButtonDown); });
        desktop.At(tick + 60, [this] { desktop.PressTrayIcon(1, plat::kWmLButtonUp); });
        desktop.At(tick + 150, [this] { desktop.PressTrayIcon(1, plat::kWmLButtonDblClk); });
        desktop.At(tick + 210, [this] { desktop.PressTrayIcon(1, plat::kWmLButtonUp); });
    }
    std::string PausedTipAnsi() const {
        std::string tip;
        plat::Utf8ToAnsi("Vennik (一時停止中)", &tip);
        return tip;
    }
    std::string TipNow() const {
        const auto icons = desktop.TrayIcons();
        return icons.empty() ? "(no icon)" : icons.front().tipAnsi;
    }
    bool Pressed(const sim::MessageBoxDialog& box) const {
        return desktop.DialogResult(box.dialog).has_value();
    }
};

// How the user pauses and resumes: the item, or a double-click on the icon.
enum class Way { kItem, kDoubleClick };

class PauseWays : public PauseTest, public ::testing::WithParamInterface<Way> {
protected:
    void SwitchAt(std::uint32_t tick) {
        if (GetParam() == Way::kItem) {
            ChooseFromTrayAt(tick, kPause);
        } else {
            DoubleClickIconAt(tick);
        }
    }
};

TEST_P(PauseWays, ADialogWaitsWhilePausedAndIsAnsweredOnceResumed) {
    const std::uint32_t p = kStart + 500;
    SwitchAt(p);
    sim::MessageBoxDialog box;
    desktop.At(p + 200, [&] { box = desktop.ShowMessageBox(other, "確認", "x", plat::kMbOkCancel); });
    std::optional<bool> pausedThen, answeredThen;
    std::uint32_t timer1 = 99, timer2 = 99;
    std::string tipThen;
    desktop.At(p + 3200, [&] {
        pausedThen = Form1->Paused();
        answeredThen = Pressed(box);
        timer1 = Form1->Timer1->Interval();
        timer2 = Form1->Timer2->Interval();
        tipThen = TipNow();
    });
    // A click on the notification area activates the taskbar first, as on Windows.
    desktop.At(p + 3290, [this] { desktop.BringToFront(desktop.Taskbar()); });
    SwitchAt(p + 3300);
    std::string tipAfter = "(not read)";
    desktop.At(p + 3600, [&] { tipAfter = TipNow(); });
    QuitAt(p + 6000);

    EXPECT_EQ(Run(), 0);
    EXPECT_EQ(pausedThen, true);
    EXPECT_EQ(answeredThen, false) << "three seconds in front, unanswered";
    EXPECT_EQ(timer1, 0u) << "no tick while paused";
    EXPECT_EQ(timer2, 0u);
    EXPECT_EQ(tipThen, PausedTipAnsi());
    EXPECT_EQ(tipAfter, "");
    EXPECT_EQ(desktop.DialogResult(box.dialog), plat::kIdOk) << "resumed: the window in front is searched anew";
}

INSTANTIATE_TEST_SUITE_P(ByTheUser, PauseWays, ::testing::Values(Way::kItem, Way::kDoubleClick),
                         [](const auto& info) { return info.param == Way::kItem ? "Item" : "DoubleClick"; });

TEST_F(PauseTest, OneDoubleClickSwitchesExactlyOnceAndTheItemShowsTheState) {
    std::vector<bool> states;
    DoubleClickIconAt(kStart + 500);
    desktop.At(kStart + 800, [&] { states.push_back(Form1->Paused()); });
    ChooseFromTrayAt(kStart + 900, "");  // the menu looked at, closed
    DoubleClickIconAt(kStart + 1100);
    desktop.At(kStart + 1400, [&] { states.push_back(Form1->Paused()); });
    ChooseFromTrayAt(kStart + 1500, "");
    QuitAt(kStart + 1800);

    EXPECT_EQ(Run(), 0);
    EXPECT_EQ(states, (std::vector<bool>{true, false}));
    ASSERT_EQ(desktop.MenusShown().size(), 3u);
    EXPECT_TRUE(desktop.MenusShown()[0].items[2].checked) << "paused: 一時停止 is checked";
    EXPECT_FALSE(desktop.MenusShown()[1].items[2].checked);
}

TEST_F(PauseTest, TheRightButtonsDoubleClickDoesNotPause) {
    desktop.At(kStart + 500, [this] {
        desktop.PressTrayIcon(1, plat::kWmRButtonDblClk);
    });
    bool paused = true;
    desktop.At(kStart + 700, [&] { paused = Form1->Paused(); });
    QuitAt(kStart + 1000);
    EXPECT_EQ(Run(), 0);
    EXPECT_FALSE(paused);
}

// A pause after the find and before the press: within the 700 ms before the
// assent picture, and within the 100 ms the picture shows before the press.
class PauseBeforeThePress : public PauseTest, public ::testing::WithParamInterface<std::uint32_t> {};

TEST_P(PauseBeforeThePress, SendsNothingAndTheMascotGoesAtOnce) {
    const std::uint32_t shown = kStart + 500;
    sim::MessageBoxDialog box;
    desktop.At(shown, [&] { box = desktop.ShowMessageBox(other, "確認", "x", plat::kMbOkCancel); });
    // The find is seen as Timer2 is armed; the pause comes GetParam() ms later.
    std::uint32_t found = 0;
    for (std::uint32_t t = shown; t < shown + 200; ++t) {
        desktop.At(t, [&, t] {
            if (found != 0 || Form1 == nullptr || Form1->Timer2->Interval() == 0) return;
            found = t;
            DoubleClickIconAt(t + GetParam() - 150);
        });
    }
    SampleEveryMs(shown, shown + 4000);
    QuitAt(shown + 4500);

    EXPECT_EQ(Run(), 0);
    ASSERT_NE(found, 0u);
    const std::uint32_t pausedAt = found + GetParam();
    EXPECT_TRUE(At(pausedAt - 1)->mascot) << "the assent was under way";
    EXPECT_TRUE(PressMessagesTo(box.buttons[0]).empty()) << "no press was sent";
    EXPECT_FALSE(desktop.DialogResult(box.dialog).has_value());
    EXPECT_EQ(FirstTime(pausedAt, [](const Sample& s) { return s.mascot || s.balloon || s.timer1 || s.timer2; }),
              std::nullopt)
        << "from the pause on, nothing shows and nothing ticks";
}

INSTANTIATE_TEST_SUITE_P(Delays, PauseBeforeThePress, ::testing::Values(300u, 740u),
                         [](const auto& info) { return info.param == 300u ? "BeforeThePicture" : "WhileThePictureShows"; });

TEST_F(PauseTest, PausedAndResumedWhileThePictureShowsTheWindowIsAnsweredAfresh) {
    const std::uint32_t shown = kStart + 500;
    sim::MessageBoxDialog box;
    desktop.At(shown, [&] { box = desktop.ShowMessageBox(other, "確認", "x", plat::kMbOkCancel); });
    // Seen the millisecond after the find: a test's events of a millisecond
    // run before the program's messages.
    std::uint32_t found = 0;
    for (std::uint32_t t = shown; t < shown + 200; ++t) {
        desktop.At(t, [&, t] {
            if (found != 0 || Form1 == nullptr || Form1->Timer2->Interval() == 0) return;
            found = t;
            // Both inside the 100 ms the assent picture shows before the press.
            ChooseFromTrayAt(t + 720, kPause);
            ChooseFromTrayAt(t + 760, kPause);
        });
    }
    QuitAt(shown + 4000);
    EXPECT_EQ(Run(), 0);
    ASSERT_NE(found, 0u);
    const auto presses = PressMessagesTo(box.buttons[0]);
    ASSERT_FALSE(presses.empty()) << "the watcher went on after the resume";
    EXPECT_GT(presses.front().time, AssentFrom(found - 1).press) << "not the press the pause cancelled";
    EXPECT_EQ(desktop.DialogResult(box.dialog), plat::kIdOk);
}

TEST_F(PauseTest, TheTipSurvivesARestartedShell) {
    DoubleClickIconAt(kStart + 500);
    desktop.At(kStart + 800, [this] { desktop.RestartShell(); });
    std::string tip = "(not read)";
    desktop.At(kStart + 900, [&] { tip = TipNow(); });
    QuitAt(kStart + 1200);
    EXPECT_EQ(Run(), 0);
    EXPECT_EQ(tip, PausedTipAnsi());
}

TEST_F(PauseTest, AboutWorksWhilePausedAndLeavesTheWatcherStopped) {
    DoubleClickIconAt(kStart + 500);
    ChooseFromTrayAt(kStart + 700, kAbout);
    SampleEveryMs(kStart + 700, kStart + 3200);
    QuitAt(kStart + 3500);
    EXPECT_EQ(Run(), 0);
    EXPECT_TRUE(At(kStart + 1500)->about);
    EXPECT_FALSE(At(kStart + 3100)->about);
    EXPECT_EQ(At(kStart + 3100)->timer1, 0u) << "still paused";
}

TEST_F(PauseTest, ResumedDuringAboutTheWatcherWaitsForItsEnd) {
    DoubleClickIconAt(kStart + 500);
    ChooseFromTrayAt(kStart + 700, kAbout);
    DoubleClickIconAt(kStart + 1200);  // resumed inside about's two seconds, at 1350
    SampleEveryMs(kStart + 1200, kStart + 2900);
    QuitAt(kStart + 3500);
    EXPECT_EQ(Run(), 0);
    EXPECT_EQ(At(kStart + 1400)->timer1, 0u) << "no tick hides the mascot during about";
    EXPECT_TRUE(At(kStart + 2600)->about);
    EXPECT_EQ(At(kStart + 2800)->timer1, 100u) << "armed as about ends";
}

}  // namespace
