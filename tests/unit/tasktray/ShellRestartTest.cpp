// The shell restarts: every icon is forgotten and "TaskbarCreated" is broadcast.
// A registered icon comes back as it was; a shell that refuses it is asked again
// every second, and only a shell that never takes it is reported, once.
#include "TrayFixture.h"

#include <string>
#include <vector>

namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// A refused re-add is asked for again every second, 31 tries in all.
constexpr std::uint32_t kInterval = 1000;
constexpr int kAttempts = 31;

class ShellRestartTest : public TrayTest {
protected:
    // The ticks at which the shell was asked to add an icon since the mark.
    std::vector<std::uint32_t> AddTimesSince(std::size_t mark) const {
        std::vector<std::uint32_t> out;
        const auto& calls = desktop.TrayCalls();
        for (std::size_t i = mark; i < calls.size(); ++i) {
            if (calls[i].operation == plat::kNimAdd) out.push_back(calls[i].time - restartedAt);
        }
        return out;
    }
    void Restart() {
        restartedAt = desktop.Now();
        desktop.RestartShell();
    }
    std::uint32_t restartedAt = 0;
};

TEST_F(ShellRestartTest, ARegisteredIconComesBackAsItWasAndAnswersThePointer) {
    TTaskTray* tray = ShownTray();
    tray->SetIconID(7);
    tray->SetTipString("Vennik");
    const plat::NotifyIconRecord before = desktop.TrayIcons().at(0).lastRecord;
    int downs = 0;
    tray->OnMouseDown = [&](vcl::TObject*, vcl::TMouseButton, vcl::TShiftState, int, int) { ++downs; };

    const std::size_t mark = Mark();
    Restart();
    EXPECT_THAT(desktop.TrayIcons(), IsEmpty());
    desktop.Pump();
    ASSERT_EQ(desktop.TrayIcons().size(), 1u);
    const sim::TrayIcon icon = desktop.TrayIcons()[0];
    EXPECT_EQ(icon.hwnd, TaskTray::NotifyWindow()->Handle());
    EXPECT_EQ(icon.uid, 7u);
    EXPECT_EQ(icon.callbackMessage, 0x0466u);  // WM_USER + 102
    EXPECT_EQ(icon.icon, before.hIcon);
    EXPECT_EQ(icon.tipAnsi, "Vennik");
    EXPECT_EQ(icon.lastRecord.uFlags, before.uFlags);
    // The delete is for a shell that still holds the icon; this one did not.
    EXPECT_THAT(CallsSince(mark), ElementsAre(Delete(7), Add(7)));
    EXPECT_FALSE(desktop.TrayCalls()[mark].result);

    ASSERT_TRUE(desktop.PressTrayIcon(7, plat::kWmLButtonDown));
    desktop.Pump();
    EXPECT_EQ(downs, 1);
    EXPECT_TRUE(desktop.MessageBoxes().empty());
}

TEST_F(ShellRestartTest, AnIconNotRegisteredStaysAway) {
    TTaskTray* shown = ShownTray();
    TTaskTray* hidden = ShownTray();
    hidden->SetRegistered(false);
    const std::size_t mark = Mark();
    Restart();
    desktop.RunFor(3 * kInterval);
    EXPECT_THAT(CallsSince(mark), ElementsAre(Delete(static_cast<std::uint32_t>(shown->IconID())),
                                              Add(static_cast<std::uint32_t>(shown->IconID()))));
    EXPECT_THAT(ShellIds(), ElementsAre(static_cast<std::uint32_t>(shown->IconID())));
}

TEST_F(ShellRestartTest, AShellThatAnnouncesItselfButStillHoldsTheIconKeepsOne) {
    ShownTray();
    const std::size_t mark = Mark();
    // The broadcast alone, as some shells send it again without forgetting.
    const plat::Msg created = plat::RegisterWindowMessageA("TaskbarCreated");
    for (plat::Hwnd h : desktop.TopLevelWindows()) plat::PostMessageA(h, created, 0, 0);
    desktop.Pump();
    EXPECT_THAT(CallsSince(mark), ElementsAre(Delete(1), Add(1)));
    EXPECT_THAT(ShellIds(), ElementsAre(1u));
    EXPECT_TRUE(desktop.MessageBoxes().empty());
}

struct Refusal {
    const char* name;
    int refusals;                     // adds the new shell refuses
    std::vector<std::uint32_t> adds;  // when each add was tried, from the restart
    bool back;
};

class RefusedReAdd : public ShellRestartTest, public ::testing::WithParamInterface<Refusal> {};

TEST_P(RefusedReAdd, IsTriedAgainEverySecondAndOnlyTheLastRefusalIsShown) {
    const Refusal& c = GetParam();
    ShownTray();
    const std::size_t mark = Mark();
    Restart();
    desktop.RefuseTrayIcons(c.refusals);
    desktop.RunFor(40 * kInterval);

    EXPECT_EQ(AddTimesSince(mark), c.adds);
    EXPECT_EQ(desktop.TrayIcons().size(), c.back ? 1u : 0u);
    if (c.back) {
        EXPECT_TRUE(desktop.MessageBoxes().empty());
    } else {
        ASSERT_EQ(desktop.MessageBoxes().size(), 1u) << "the error boxes stacked up";
        EXPECT_EQ(desktop.MessageBoxes()[0].textUtf8, "タスクトレイに登録できません.");
    }
    EXPECT_EQ(desktop.Live().timers, 0) << "the retry timer outlived the retries";
}

std::vector<std::uint32_t> EverySecond(int n) {
    std::vector<std::uint32_t> out;
    for (int i = 0; i < n; ++i) out.push_back(static_cast<std::uint32_t>(i) * kInterval);
    return out;
}

INSTANTIATE_TEST_SUITE_P(
    Shells, RefusedReAdd,
    ::testing::Values(Refusal{"TakesItAtOnce", 0, {0}, true}, Refusal{"RefusesTheFirst", 1, {0, kInterval}, true},
                      Refusal{"RefusesThree", 3, EverySecond(4), true},
                      Refusal{"TakesTheLastTry", kAttempts - 1, EverySecond(kAttempts), true},
                      Refusal{"NeverTakesIt", 1000, EverySecond(kAttempts), false}),
    [](const ::testing::TestParamInfo<Refusal>& info) { return std::string(info.param.name); });

TEST_F(ShellRestartTest, TwoRefusedIconsAreEachTriedAgainOnTheirOwnTimer) {
    TTaskTray* first = ShownTray();
    TTaskTray* second = ShownTray();
    const auto firstId = static_cast<std::uint32_t>(first->IconID());
    const auto secondId = static_cast<std::uint32_t>(second->IconID());
    const std::size_t mark = Mark();
    Restart();
    // Both first adds are refused, and the first icon's next one as well.
    desktop.RefuseTrayIcons(3);
    desktop.RunFor(5 * kInterval);

    std::vector<std::pair<std::uint32_t, std::uint32_t>> adds;  // identifier, time from the restart
    const auto& calls = desktop.TrayCalls();
    for (std::size_t i = mark; i < calls.size(); ++i) {
        if (calls[i].operation == plat::kNimAdd) adds.emplace_back(calls[i].record.uID, calls[i].time - restartedAt);
    }
    EXPECT_THAT(adds, ElementsAre(std::pair{firstId, 0u}, std::pair{secondId, 0u}, std::pair{firstId, kInterval},
                                  std::pair{secondId, kInterval}, std::pair{firstId, 2 * kInterval}));
    EXPECT_THAT(ShellIds(), ::testing::UnorderedElementsAre(firstId, secondId));
    EXPECT_TRUE(desktop.MessageBoxes().empty());
    EXPECT_EQ(desktop.Live().timers, 0);
}

TEST_F(ShellRestartTest, AComponentFreedWhileItsAddIsRetriedLeavesNoTimer) {
    TTaskTray* tray = ShownTray();
    Restart();
    desktop.RefuseTrayIcons(1000);
    desktop.RunFor(kInterval / 2);
    ASSERT_EQ(desktop.Live().timers, 1);
    tray->Free();
    EXPECT_EQ(desktop.Live().timers, 0);
    const std::size_t mark = Mark();
    desktop.RunFor(3 * kInterval);
    EXPECT_THAT(CallsSince(mark), IsEmpty());
}

TEST_F(ShellRestartTest, ASecondRestartDuringTheRetriesStartsThemAnew) {
    ShownTray();
    const std::size_t mark = Mark();
    Restart();
    desktop.RefuseTrayIcons(1000);
    desktop.RunFor(5 * kInterval + kInterval / 2);
    desktop.RefuseTrayIcons(0);
    desktop.RestartShell();
    desktop.RunFor(5 * kInterval);
    EXPECT_THAT(ShellIds(), ElementsAre(1u));
    const auto adds = AddTimesSince(mark);
    EXPECT_EQ(adds.size(), 7u);  // six refused, then the one after the second restart
    EXPECT_EQ(adds.back(), 5 * kInterval + kInterval / 2);
    EXPECT_TRUE(desktop.MessageBoxes().empty());
}

}  // namespace
