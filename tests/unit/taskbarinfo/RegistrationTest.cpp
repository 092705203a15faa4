// The component as the shell sees it: one app-bar registration from
// construction to destruction, the records of every request, and the hidden
// window behind it.
#include <vector>

#include "TaskBarInfoFixture.h"

namespace {

// Watches the component from the shell's side, through the desktop's log of app-bar requests, its
// list of registered bars and its count of live handles. Each test builds the component, in most
// cases sends a notice or destroys it, and then compares the logged message sequence and the
// records that came with it. The order is part of the contract: register first, then ask for
// position and state, and unregister at the end.
std::vector<std::uint32_t> Requests(const std::vector<sim::AppBarCall>& calls) {
    std::vector<std::uint32_t> out;
    for (const auto& call : calls) out.push_back(call.message);
    return out;
}

// Everything but cbSize, hWnd and uCallbackMessage is zero.
void ExpectCleared(const plat::AppBarRecord& r) {
    EXPECT_EQ(r.uEdge, 0u);
    EXPECT_EQ(r.rc, plat::Rect{});
    EXPECT_EQ(r.lParam, 0);
}

TEST_F(TaskBarInfoTest, RegistersOnceAtConstructionAndAsksOnlyForPositionAndState) {
    TkqsTaskBarInfo& info = Make();
    const plat::Hwnd barWnd = info.BarWnd();
    ASSERT_NE(barWnd, plat::kNoWindow);
    ASSERT_EQ(desktop.AppBars().size(), 1u);
    EXPECT_EQ(desktop.AppBars()[0], (sim::AppBar{barWnd, 1136}));

    // The log is held by reference, so the requests caused by the notice further down show up in
    // it without fetching it again.
    const auto& calls = desktop.AppBarCalls();
    ASSERT_EQ(Requests(calls),
              (std::vector<std::uint32_t>{plat::kAbmNew, plat::kAbmGetTaskbarPos, plat::kAbmGetState}));

    const plat::AppBarRecord& reg = calls[0].record;
    EXPECT_EQ(reg.cbSize, sizeof(plat::AppBarRecord));
    EXPECT_EQ(reg.hWnd, barWnd);
    EXPECT_EQ(reg.uCallbackMessage, 1136u);
    ExpectCleared(reg);

    // Position and state are asked about the taskbar's own window, on one record.
    const plat::AppBarRecord& pos = calls[1].record;
    EXPECT_EQ(pos.cbSize, sizeof(plat::AppBarRecord));
    EXPECT_EQ(pos.hWnd, desktop.Taskbar());
    EXPECT_EQ(pos.uCallbackMessage, 0u);
    ExpectCleared(pos);
    const plat::AppBarRecord& state = calls[2].record;
    EXPECT_EQ(state.hWnd, desktop.Taskbar());
    // The log shows each record as it was sent. The position request went out with an empty
    // rectangle, and its answer, the 30 pixel strip at the bottom, is still in the record when the
    // state is asked for.
    EXPECT_EQ(state.rc, (plat::Rect{0, 738, 1024, 768})) << "not the record the position came back in";

    desktop.NotifyAppBars(plat::kAbnStateChange);
    // A notice repeats the two questions but does not register again.
    EXPECT_EQ(Requests(calls), (std::vector<std::uint32_t>{plat::kAbmNew, plat::kAbmGetTaskbarPos, plat::kAbmGetState,
                                                           plat::kAbmGetTaskbarPos, plat::kAbmGetState}));
    EXPECT_EQ(desktop.AppBars().size(), 1u);
}

TEST_F(TaskBarInfoTest, WithoutATaskbarOnlyRegisters) {
    desktop.RemoveTaskbar();
    Make();
    EXPECT_EQ(Requests(desktop.AppBarCalls()), (std::vector<std::uint32_t>{plat::kAbmNew}));
    // A notice does not make the component ask for a position either while there is no taskbar.
    desktop.NotifyAppBars(plat::kAbnPosChanged);
    EXPECT_EQ(Requests(desktop.AppBarCalls()), (std::vector<std::uint32_t>{plat::kAbmNew}));
}

TEST_F(TaskBarInfoTest, DestructionUnregistersThenDestroysTheWindowAndLeavesNothing) {
    const sim::HandleCounts before = desktop.Live();
    TkqsTaskBarInfo& info = Make();
    const plat::Hwnd barWnd = info.BarWnd();
    EXPECT_EQ(desktop.Live().windows, before.windows + 1);

    // This frees the component and leaves info dangling, which is why the window handle was copied
    // beforehand.
    bar.reset();

    EXPECT_TRUE(desktop.AppBars().empty());
    const sim::AppBarCall& last = desktop.AppBarCalls().back();
    EXPECT_EQ(last.message, plat::kAbmRemove);
    EXPECT_EQ(last.record.cbSize, sizeof(plat::AppBarRecord));
    EXPECT_EQ(last.record.hWnd, barWnd);
    EXPECT_EQ(last.record.uCallbackMessage, 0u);
    ExpectCleared(last.record);
    EXPECT_FALSE(plat::IsWindow(barWnd));
    // Comparing all the handle counts also catches leaks other than the window.
    EXPECT_EQ(desktop.Live(), before);
}

TEST_F(TaskBarInfoTest, OwnerTakesTheRegistrationWithIt) {
    auto* owner = new vcl::TComponent(nullptr);
    // The owner frees this component, so it must not go into the fixture's bar pointer, which
    // would free it a second time.
    auto* info = new TkqsTaskBarInfo(owner);
    const plat::Hwnd barWnd = info->BarWnd();
    ASSERT_EQ(desktop.AppBars().size(), 1u);

    owner->Free();
    EXPECT_TRUE(desktop.AppBars().empty());
    EXPECT_FALSE(plat::IsWindow(barWnd));
}

TEST_F(TaskBarInfoTest, BarWindowIsAHiddenToolWindowWithoutFrameButtons) {
    TkqsTaskBarInfo& info = Make();
    const plat::Hwnd barWnd = info.BarWnd();
    EXPECT_FALSE(plat::IsWindowVisible(barWnd));
    EXPECT_EQ(desktop.Style(barWnd) & (plat::kWsSysMenu | plat::kWsMinimizeBox | plat::kWsMaximizeBox), 0u);
    // Both style bits are masked, so the check demands the tool window bit and rules out the
    // application window bit.
    EXPECT_EQ(desktop.ExStyle(barWnd) & (plat::kWsExToolWindow | plat::kWsExAppWindow), plat::kWsExToolWindow);
    EXPECT_EQ(desktop.Owner(barWnd), plat::kNoWindow);
    EXPECT_TRUE(desktop.TaskbarButtons().empty());
}

}  // namespace
