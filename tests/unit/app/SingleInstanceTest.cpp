// One Vennik per session: a second start finds the first through the session's
// named mutex, asks it to show its about picture and ends at once, without a
// window or an icon; starts that race each other still leave exactly one, and a
// first that never shows its window still leaves only itself.
#include "AppFixture.h"

#include "app/SingleInstance.h"

namespace {

class SingleInstanceTest : public AppTest {
protected:
    // Another Vennik as the session sees it: the mutex held, and (when asked
    // for) the window it listens with, recording what it receives.
    void FirstHoldsTheMutex() {
        first = desktop.AddProgram("Vennik.exe (first)");
        desktop.ActAs(first, [&] { firstMutex = plat::CreateMutexA(single_instance::kMutexName, nullptr); });
    }
    // A first of an earlier build listens with a hidden top-level window.
    void FirstOpensItsWindow(bool earlierBuild = false) {
        sim::WindowSpec spec;
        spec.className = single_instance::kWindowClass;
        spec.style = plat::kWsPopup;
        spec.parentOrOwner = earlierBuild ? plat::kNoWindow : plat::kHwndMessage;
        firstWindow = desktop.CreateWindowFor(first, spec);
    }
    void FirstEnds() {
        desktop.ActAs(first, [&] { EXPECT_TRUE(plat::CloseHandle(firstMutex)); });
        if (firstWindow != plat::kNoWindow) desktop.Destroy(firstWindow);
    }
    // What the first received, once it has handled its queue.
    int AsksToShow() {
        desktop.Pump();
        const plat::Msg show = plat::RegisterWindowMessageA(single_instance::kShowYourselfMessage);
        int n = 0;
        for (const auto& m : desktop.MessagesTo(firstWindow)) n += m.message == show && m.posted;
        return n;
    }
    sim::ProgramId first = 0;
    plat::Hmutex firstMutex{};
    plat::Hwnd firstWindow{};
};

TEST_F(SingleInstanceTest, ASecondStartAsksTheFirstToShowItselfAndEndsAtOnceWithoutWindowOrIcon) {
    FirstHoldsTheMutex();
    FirstOpensItsWindow();
    EXPECT_EQ(Run(), 0);
    EXPECT_EQ(desktop.Now(), kStart) << "the second start lingered";
    EXPECT_EQ(AsksToShow(), 1);
    EXPECT_TRUE(desktop.OurWindows().empty());
    EXPECT_TRUE(desktop.TrayCalls().empty()) << "the second start touched the notification area";
    EXPECT_TRUE(desktop.AppBarCalls().empty());
    EXPECT_EQ(Form1, nullptr);
}

TEST_F(SingleInstanceTest, AFirstOfAnEarlierBuildWithATopLevelEarIsAskedAsWell) {
    FirstHoldsTheMutex();
    FirstOpensItsWindow(true);
    EXPECT_EQ(Run(), 0);
    EXPECT_EQ(desktop.Now(), kStart) << "the second start lingered";
    EXPECT_EQ(AsksToShow(), 1);
    EXPECT_EQ(Form1, nullptr);
}

TEST_F(SingleInstanceTest, ASecondStartWhileTheFirstIsStillStartingWaitsForItsWindow) {
    FirstHoldsTheMutex();
    desktop.At(kStart + 250, [&] { FirstOpensItsWindow(); });
    EXPECT_EQ(Run(), 0);
    EXPECT_EQ(AsksToShow(), 1);
    EXPECT_EQ(desktop.Now(), kStart + 300) << "it asks at its first look after the window came";
    EXPECT_TRUE(desktop.OurWindows().empty());
    EXPECT_TRUE(desktop.TrayCalls().empty());
}

TEST_F(SingleInstanceTest, ASecondStartWhoseFirstNeverShowsItsWindowGivesUpAfterTwoSecondsAndEnds) {
    // The first holds the mutex and never opens its window (it hangs in its
    // start): the second start looks for it twenty times, 100 ms apart, and
    // then ends as if it had found it. Two Venniks would answer every dialog twice.
    FirstHoldsTheMutex();
    bool startedAnyway = false;
    desktop.At(kStart + 2500, [&] { startedAnyway = Form1 != nullptr; });
    QuitAt(kStart + 3000);  // ends a second Vennik that started anyway, so that the checks below say so
    EXPECT_EQ(Run(), 0);
    EXPECT_EQ(desktop.Now(), kStart + 2000) << "it gives up at its twentieth look";
    EXPECT_FALSE(startedAnyway);
    EXPECT_EQ(Form1, nullptr);
    EXPECT_TRUE(desktop.OurWindows().empty());
    EXPECT_TRUE(desktop.TrayCalls().empty()) << "the second start touched the notification area";
    EXPECT_TRUE(desktop.AppBarCalls().empty());
}

TEST_F(SingleInstanceTest, AStartWhoseFirstIsEndingBecomesTheVennik) {
    FirstHoldsTheMutex();
    desktop.At(kStart + 150, [&] { FirstEnds(); });
    bool running = false;
    desktop.At(kStart + 800, [&] { running = Form1 != nullptr && !desktop.TrayIcons().empty(); });
    QuitAt(kStart + 900);
    EXPECT_EQ(Run(), 0);
    EXPECT_TRUE(running);
}

TEST_F(SingleInstanceTest, TheRunningVennikShowsItsAboutPictureWhenAnotherStartAsks) {
    const sim::ProgramId second = desktop.AddProgram("Vennik.exe (second)");
    constexpr std::uint32_t kSecondStart = kStart + 500;
    bool secondRuns = true;
    desktop.At(kSecondStart, [&] {
        desktop.ActAs(second, [&] {
            single_instance::TInstanceLock lock;
            secondRuns = lock.Acquire();
        });
    });
    SampleEveryMs(kSecondStart - 5, kSecondStart + 2100);
    QuitAt(kSecondStart + 2300);

    EXPECT_EQ(Run(), 0);
    EXPECT_FALSE(secondRuns);
    EXPECT_EQ(FirstTime(kSecondStart - 5, [](const Sample& s) { return s.about && s.mascot && s.balloon; }),
              kSecondStart);
    EXPECT_EQ(FirstTime(kSecondStart, [](const Sample& s) { return !s.about; }), WaitEnd(kSecondStart, 2000));
    EXPECT_EQ(desktop.TrayIcons().size(), 0u);  // gone with the program, as always
}

}  // namespace
