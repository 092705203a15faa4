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
    const std::uint32_t a = kStart + 350;
    ChooseFromTrayAt(a, kAbout);
    SampleEveryMs(a - 10, a + 2200);
    plat::Point picture{};
    plat::Rect balloon{};
    desktop.At(a + 100, [&] {
        picture = {Form2->Image1->Left(), Form2->Image1->Top()};
        balloon = desktop.WindowRect(Form2->Handle());
    });
    QuitAt(a + 2300);

    EXPECT_EQ(Run(), 0);
    EXPECT_EQ(picture.x, 10);
    EXPECT_EQ(picture.y, 10);
    EXPECT_EQ(balloon.left, 925 - 300);
    EXPECT_EQ(balloon.top, 610 - 20);
    EXPECT_EQ(FirstTime(a - 10, [](const Sample& s) { return s.about; }), a);
    const Sample* shown = At(a);
    EXPECT_TRUE(shown->mascot && shown->balloon && !shown->assent);
    EXPECT_EQ(shown->timer1, 0u);
    EXPECT_EQ(FirstTime(a, [](const Sample& s) { return !s.about; }), WaitEnd(a, 2000));
    const Sample* after = At(WaitEnd(a, 2000));
    EXPECT_FALSE(after->mascot || after->balloon);
    EXPECT_EQ(after->timer1, 100u);
}

TEST_F(CommandsTest, AboutWithinTheAssentDelayLetsTheSequenceRunInsideItsWait) {
    sim::MessageBoxDialog box;
    desktop.At(kStart + 550, [&] { box = desktop.ShowMessageBox(other, "確認", "x", plat::kMbOkCancel); });
    const AssentMarks m = AssentFrom(kStart + 600);
    const std::uint32_t a = m.found + 300;
    ChooseFromTrayAt(a, kAbout);
    SampleEveryMs(m.found, m.found + 2500);
    QuitAt(m.found + 2600);

    EXPECT_EQ(Run(), 0);
    EXPECT_EQ(FirstTime(m.found, [](const Sample& s) { return s.about; }), a);
    // Both pictures at once, the assent picture above.
    EXPECT_EQ(FirstTime(m.found, [](const Sample& s) { return s.assent; }), m.picture);
    EXPECT_TRUE(At(m.picture)->about);
    EXPECT_EQ(desktop.DialogResult(box.dialog), plat::kIdOk);
    // The sequence's end hides the windows and arms the watcher; the about
    // picture stays in the hidden balloon until the command ends.
    const Sample* sequenceEnd = At(m.hidden);
    EXPECT_FALSE(sequenceEnd->mascot || sequenceEnd->balloon || sequenceEnd->assent);
    EXPECT_TRUE(sequenceEnd->about);
    EXPECT_EQ(sequenceEnd->timer1, 100u);
    EXPECT_EQ(FirstTime(m.hidden, [](const Sample& s) { return !s.about; }), WaitEnd(a, 2000));
    EXPECT_EQ(At(WaitEnd(a, 2000))->timer1, 100u);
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
    EXPECT_TRUE(At(a + 1300)->about);
    EXPECT_EQ(FirstTime(a, [](const Sample& s) { return !s.about; }), WaitEnd(a, 2000));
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
    EXPECT_EQ(FirstTime(a, [](const Sample& s) { return !s.about || !s.mascot; }), WaitEnd(a + 1000, 2000));
    const Sample* after = At(WaitEnd(a + 1000, 2000));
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
    const AssentMarks m = AssentFrom(WaitEnd(a, 2000) + 100);
    EXPECT_EQ(FirstTime(WaitEnd(a, 2000), [](const Sample& s) { return s.mascot; }), m.found);
    EXPECT_EQ(FirstTime(m.found, [](const Sample& s) { return s.assent; }), m.picture);
    EXPECT_EQ(desktop.DialogResult(box.dialog), plat::kIdOk);
    EXPECT_EQ(PressMessagesTo(box.buttons[0]).size(), 5u);
}

struct QuitCase {
    const char* name;
    std::uint32_t quitAfterFind;
    friend void PrintTo(const QuitCase& c, std::ostream* os) { *os << c.name; }
};

// AppTest is already a gtest fixture, so only the parameter interface is added; TestWithParam
// would bring in a second Test base.
class QuitDuringTheSequence : public AppTest, public ::testing::WithParamInterface<QuitCase> {};

TEST_P(QuitDuringTheSequence, TheSequenceCompletesThenTheProgramEnds) {
    sim::MessageBoxDialog box;
    desktop.At(kStart + 550, [&] { box = desktop.ShowMessageBox(other, "確認", "x", plat::kMbOkCancel); });
    const AssentMarks m = AssentFrom(kStart + 600);
    QuitAt(m.found + GetParam().quitAfterFind);
    SampleEveryMs(m.found, m.hidden - 1);

    EXPECT_EQ(Run(), 0);
    EXPECT_EQ(desktop.DialogResult(box.dialog), plat::kIdOk);
    EXPECT_EQ(PressMessagesTo(box.buttons[0]).size(), 5u);
    // The loop ended once the sequence had returned, right at its end.
    EXPECT_EQ(desktop.Now(), m.hidden);
    EXPECT_TRUE(At(m.hidden - 1)->mascot);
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
    SampleEveryMs(a, WaitEnd(a, 2000));

    EXPECT_EQ(Run(), 0);
    ASSERT_EQ(desktop.MenusShown().size(), 2u);
    EXPECT_EQ(desktop.MenusShown()[1].time, a + 500);
    EXPECT_TRUE(At(WaitEnd(a, 2000) - 1)->about);
    // The loop ended once about had waited its time and returned.
    EXPECT_EQ(desktop.Now(), WaitEnd(a, 2000));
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
