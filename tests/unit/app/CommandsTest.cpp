// The tray menu's commands and how they nest: about (alone, within the assent
// delay, twice), quit while a handler waits, sign-out.
#include "AppFixture.h"

namespace {

using CommandsTest = AppTest;

constexpr const char* kAbout = "About Vennik";
constexpr const char* kSignOut = "サインアウト";
constexpr const char* kQuit = "Vennik の終了";

TEST_F(CommandsTest, TheMenuHoldsTheCommandsInOrderWithTheControlsBetweenLines) {
    // QuitAt goes through the tray menu too, so the one menu recorded is the one that quits.
    QuitAt(kStart + 300);
    EXPECT_EQ(Run(), 0);
    ASSERT_EQ(desktop.MenusShown().size(), 1u);
    const auto& items = desktop.MenusShown()[0].items;
    // An empty caption stands for a separator: indexes 1 and 6 here, with seven commands around
    // them. The sizes are compared with ASSERT because the loop then indexes both lists.
    const std::vector<std::string> expected{kSignOut, "", "一時停止", "応答の記録を開く", "設定ファイルを開く",
                                            "Windows の起動時に開始", "", kAbout, kQuit};
    ASSERT_EQ(items.size(), expected.size());
    for (std::size_t i = 0; i < items.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(items[i].captionUtf8, expected[i]);
        EXPECT_EQ(items[i].separator, expected[i].empty());
        EXPECT_FALSE(items[i].checked) << "not paused, not started with Windows";
    }
}

TEST_F(CommandsTest, AboutShowsItsPictureForTwoSecondsThenWatchingResumes) {
    // The watcher ticks at whole hundreds after kStart, so this moment falls midway between two
    // ticks and the choice never coincides with one.
    const std::uint32_t a = kStart + 350;
    ChooseFromTrayAt(a, kAbout);
    SampleEveryMs(a - 10, a + 2200);
    plat::Point picture{};
    plat::Rect balloon{};
    // The positions are read while the picture is up and compared once Run has returned.
    desktop.At(a + 100, [&] {
        picture = {Form2->Image1->Left(), Form2->Image1->Top()};
        balloon = desktop.WindowRect(Form2->Handle());
    });
    QuitAt(a + 2300);

    EXPECT_EQ(Run(), 0);
    EXPECT_EQ(picture.x, 10);
    EXPECT_EQ(picture.y, 10);
    // 925 is 1024 - 99 and 610 is 738 - 128, the mascot's corner on the default screen above the
    // taskbar. The balloon lies 300 to the left and 20 above, at (625, 590).
    EXPECT_EQ(balloon.left, 925 - 300);
    EXPECT_EQ(balloon.top, 610 - 20);
    EXPECT_EQ(FirstTime(a - 10, [](const Sample& s) { return s.about; }), a);
    const Sample* shown = At(a);
    EXPECT_TRUE(shown->mascot && shown->balloon && !shown->assent);
    // An interval of 0 means the watcher's timer is stopped; 100 means it is armed again.
    EXPECT_EQ(shown->timer1, 0u);
    EXPECT_EQ(FirstTime(a, [](const Sample& s) { return !s.about; }), a + 2001);
    const Sample* after = At(a + 2001);
    EXPECT_FALSE(after->mascot || after->balloon);
    EXPECT_EQ(after->timer1, 100u);
}

TEST_F(CommandsTest, AboutWithinTheAssentDelayLetsTheSequenceRunInsideItsWait) {
    sim::MessageBoxDialog box;
    // The box comes up between two ticks, so the one at kStart + 600 finds it, and t counts from
    // that find. The assent picture is due at t + 700, which leaves room to choose about at t +
    // 300.
    desktop.At(kStart + 550, [&] { box = desktop.ShowMessageBox(other, "確認", "x", plat::kMbOkCancel); });
    const std::uint32_t t = kStart + 600;
    ChooseFromTrayAt(t + 300, kAbout);
    SampleEveryMs(t, t + 2500);
    QuitAt(t + 2600);

    EXPECT_EQ(Run(), 0);
    EXPECT_EQ(FirstTime(t, [](const Sample& s) { return s.about; }), t + 300);
    // Both pictures at once, the assent picture above.
    EXPECT_EQ(FirstTime(t, [](const Sample& s) { return s.assent; }), t + 700);
    EXPECT_TRUE(At(t + 700)->about);
    EXPECT_EQ(desktop.DialogResult(box.dialog), plat::kIdOk);
    // The sequence's end hides the windows and arms the watcher; the about
    // picture stays in the hidden balloon until the command ends.
    const Sample* sequenceEnd = At(t + 1802);
    EXPECT_FALSE(sequenceEnd->mascot || sequenceEnd->balloon || sequenceEnd->assent);
    EXPECT_TRUE(sequenceEnd->about);
    EXPECT_EQ(sequenceEnd->timer1, 100u);
    EXPECT_EQ(FirstTime(t + 1802, [](const Sample& s) { return !s.about; }), t + 300 + 2001);
    EXPECT_EQ(At(t + 2301)->timer1, 100u);
}

TEST_F(CommandsTest, WhileAboutWaitsTheTrayMenuOpensAndNothingChosenChangesNothing) {
    const std::uint32_t a = kStart + 350;
    ChooseFromTrayAt(a, kAbout);
    ChooseFromTrayAt(a + 1000, "", 300);  // opened, looked at, closed
    SampleEveryMs(a, a + 2100);
    QuitAt(a + 2300);

    EXPECT_EQ(Run(), 0);
    ASSERT_GE(desktop.MenusShown().size(), 2u);
    EXPECT_EQ(desktop.MenusShown()[1].time, a + 1000);
    EXPECT_EQ(desktop.MenusShown()[1].items.size(), 9u);
    // The menu closes at a + 1300 without a choice. About is still up and ends at a + 2001 as
    // usual, so an open menu does not prolong its wait.
    EXPECT_TRUE(At(a + 1300)->about);
    EXPECT_EQ(FirstTime(a, [](const Sample& s) { return !s.about; }), a + 2001);
}

TEST_F(CommandsTest, AboutChosenAgainKeepsThePictureUntilTwoSecondsAfterTheLastChoice) {
    const std::uint32_t a = kStart + 350;
    ChooseFromTrayAt(a, kAbout);
    ChooseFromTrayAt(a + 1000, kAbout);  // runs inside the first one's wait
    SampleEveryMs(a, a + 3200);
    QuitAt(a + 3300);

    EXPECT_EQ(Run(), 0);
    ASSERT_EQ(desktop.MenusShown().size(), 3u);
    EXPECT_EQ(desktop.MenusShown()[1].time, a + 1000);
    // The first wait is over at a + 2001, but its handler cannot go on until the nested one
    // returns at a + 3001. Testing about and mascot together catches either being hidden early.
    EXPECT_EQ(FirstTime(a, [](const Sample& s) { return !s.about || !s.mascot; }), a + 1000 + 2001);
    const Sample* after = At(a + 3001);
    EXPECT_FALSE(after->mascot || after->balloon || after->about);
    EXPECT_EQ(after->timer1, 100u);
}

TEST_F(CommandsTest, ADialogThatComesUpDuringAboutIsAnsweredOnceWatchingResumes) {
    const std::uint32_t a = kStart + 350;
    ChooseFromTrayAt(a, kAbout);
    sim::MessageBoxDialog box;
    desktop.At(a + 500, [&] { box = desktop.ShowMessageBox(other, "確認", "x", plat::kMbOkCancel); });
    SampleEveryMs(a, a + 3500);
    QuitAt(a + 3600);

    EXPECT_EQ(Run(), 0);
    // The about command stopped the watcher; its end arms it, and the next tick
    // finds the dialog.
    const std::uint32_t found = a + 2001 + 100;
    EXPECT_EQ(FirstTime(a + 2001, [](const Sample& s) { return s.mascot; }), found);
    EXPECT_EQ(FirstTime(found, [](const Sample& s) { return s.assent; }), found + 700);
    EXPECT_EQ(desktop.DialogResult(box.dialog), plat::kIdOk);
    // A complete press is five messages to the button, so exactly five means it was pressed once.
    EXPECT_EQ(PressMessagesTo(box.buttons[0]).size(), 5u);
}

struct QuitCase {
    const char* name;
    std::uint32_t quitAfterFind;
};

// AppTest is already a gtest fixture, so only the parameter interface is added; TestWithParam
// would bring in a second Test base.
class QuitDuringTheSequence : public AppTest, public ::testing::WithParamInterface<QuitCase> {};

TEST_P(QuitDuringTheSequence, TheSequenceCompletesThenTheProgramEnds) {
    sim::MessageBoxDialog box;
    desktop.At(kStart + 550, [&] { box = desktop.ShowMessageBox(other, "確認", "x", plat::kMbOkCancel); });
    const std::uint32_t t = kStart + 600;
    QuitAt(t + GetParam().quitAfterFind);
    SampleEveryMs(t, t + 1801);

    EXPECT_EQ(Run(), 0);
    EXPECT_EQ(desktop.DialogResult(box.dialog), plat::kIdOk);
    EXPECT_EQ(PressMessagesTo(box.buttons[0]).size(), 5u);
    // The loop ended once the sequence had returned, right at its end.
    EXPECT_EQ(desktop.Now(), t + 1802);
    EXPECT_TRUE(At(t + 1801)->mascot);
}

// 750 falls between the assent picture at 700 and the press, 1200 in the linger after it; the
// sequence ends at 1802 in both cases.
INSTANTIATE_TEST_SUITE_P(Waits, QuitDuringTheSequence,
                         ::testing::Values(QuitCase{"BeforeThePress", 750}, QuitCase{"DuringTheLinger", 1200}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(CommandsTest, QuitWhileAboutWaitsEndsTheProgramAfterAboutHasEnded) {
    const std::uint32_t a = kStart + 350;
    ChooseFromTrayAt(a, kAbout);
    ChooseFromTrayAt(a + 500, kQuit);
    SampleEveryMs(a, a + 2001);

    EXPECT_EQ(Run(), 0);
    // Quit is chosen straight from the menu here, without QuitAt, so the two menus are about's and
    // quit's.
    ASSERT_EQ(desktop.MenusShown().size(), 2u);
    EXPECT_EQ(desktop.MenusShown()[1].time, a + 500);
    EXPECT_TRUE(At(a + 2000)->about);
    // The loop ended once about had waited its time and returned.
    EXPECT_EQ(desktop.Now(), a + 2001);
}

TEST_F(CommandsTest, SignOutAsksForTheLogOffAndLeavesTheWatcherStopped) {
    const std::uint32_t s = kStart + 350;
    ChooseFromTrayAt(s, kSignOut);
    sim::MessageBoxDialog box;
    desktop.At(s + 500, [&] { box = desktop.ShowMessageBox(other, "確認", "x", plat::kMbOkCancel); });
    SampleEveryMs(s, s + 3000);
    // The simulated desktop only records the log-off request, so the program runs on and still has
    // to be quit.
    QuitAt(s + 3100);

    EXPECT_EQ(Run(), 0);
    ASSERT_EQ(desktop.ExitRequests().size(), 1u);
    EXPECT_EQ(desktop.ExitRequests()[0].flags, plat::kEwxLogoff);
    EXPECT_EQ(desktop.ExitRequests()[0].reason, 0u);
    EXPECT_EQ(desktop.ExitRequests()[0].time, s);
    // Nothing is restored and nothing is watched any more.
    for (const Sample& sample : samples) {
        SCOPED_TRACE(sample.asOf);
        EXPECT_TRUE(sample.mascot && sample.balloon && sample.assent);
        EXPECT_EQ(sample.timer1, 0u);
    }
    EXPECT_TRUE(PressMessagesTo(box.buttons[0]).empty());
    EXPECT_FALSE(desktop.DialogResult(box.dialog).has_value());
}

}  // namespace
