// Monitors of the simulated desktop: which one holds a window, their DPI, and
// what a change of scale sends.
#include "SimFixture.h"

namespace simtest {
namespace {

using MonitorsTest = SimTest;

// The primary is 1024 wide and the second monitor begins at x 1024, so both windows straddle the
// border and the larger share decides. The first has 76 columns on the right, the second only 24
// on the left.
TEST_F(MonitorsTest, AWindowBelongsToTheMonitorHoldingMostOfIt) {
    const int right = desk.AddMonitor({1024, 0, 2944, 1080}, 144);
    // Indexes follow the order of adding, with the primary at 0.
    ASSERT_EQ(right, 1);
    const plat::Hwnd onPrimary = Make(plat::kWsPopup, plat::kNoWindow, {900, 10, 1100, 60});   // 124 of 200 left
    const plat::Hwnd onRight = Make(plat::kWsPopup, plat::kNoWindow, {1000, 10, 1200, 60});    // 176 of 200 right
    const plat::Hmonitor primary = plat::MonitorFromWindow(plat::kNoWindow, plat::kMonitorDefaultToPrimary);
    EXPECT_EQ(plat::MonitorFromWindow(onPrimary, plat::kMonitorDefaultToNull), primary);
    const plat::Hmonitor second = plat::MonitorFromWindow(onRight, plat::kMonitorDefaultToNull);
    EXPECT_NE(second, primary);
    EXPECT_EQ(plat::GetDpiForMonitor(primary), 96);
    EXPECT_EQ(plat::GetDpiForMonitor(second), 144);
    // A child is on its top-level window's monitor.
    const plat::Hwnd child = Make(plat::kWsChild, onRight, {0, 0, 10, 10});
    // The child's own rectangle starts at 0, 0. Read as screen coordinates it would lie on the
    // primary, so this passes only if its top-level window is what counts.
    EXPECT_EQ(plat::MonitorFromWindow(child, plat::kMonitorDefaultToNull), second);
    // Off every monitor: the nearest is the right one.
    const plat::Hwnd beyond = Make(plat::kWsPopup, plat::kNoWindow, {3000, 10, 3100, 60});
    // The window starts at 3000, past the right monitor's edge at 2944, and so overlaps nothing.
    EXPECT_EQ(plat::MonitorFromWindow(beyond, plat::kMonitorDefaultToNearest), second);
}

// Sizes grow with DPI over 96: at 192 the small icon goes from 16 to 32, and the large one is 64.
TEST_F(MonitorsTest, TheSystemsIconSizesAreThoseOfThePrimarysDpi) {
    EXPECT_EQ(plat::GetSystemMetrics(plat::kSmCxSmIcon), 16);
    desk.SetMonitorDpi(0, 192);
    EXPECT_EQ(plat::GetSystemMetrics(plat::kSmCxSmIcon), 32);
    EXPECT_EQ(plat::GetSystemMetrics(plat::kSmCyIcon), 64);
}

// Two messages with different reach. kWmDpiChanged is sent at once, only to visible windows on the
// changed monitor; kWmSettingChange is posted to all three and arrives when the queue is pumped.
TEST_F(MonitorsTest, AChangeOfScaleIsSentToTheShownWindowsOnThatMonitorThenPostedToAll) {
    desk.AddMonitor({1024, 0, 2048, 768}, 96);
    const plat::Hwnd shown = Make(plat::kWsPopup | plat::kWsVisible, plat::kNoWindow, {100, 100, 200, 150});
    const plat::Hwnd hidden = Make(plat::kWsPopup, plat::kNoWindow, {100, 100, 200, 150});
    const plat::Hwnd elsewhere = Make(plat::kWsPopup | plat::kWsVisible, plat::kNoWindow, {1100, 100, 1200, 150});
    plat::Rect suggested{};
    g_react = [&](plat::Hwnd, plat::Msg m, plat::WParam, plat::LParam l, bool*) -> plat::LResult {
        // lParam points to the sender's rectangle, so its contents are copied while the message is
        // being handled and the pointer is not kept.
        if (m == plat::kWmDpiChanged) suggested = *reinterpret_cast<const plat::Rect*>(l);
        return 0;
    };
    desk.ChangeMonitorDpi(0, 144);
    EXPECT_EQ(desk.MonitorDpi(0), 144);
    ASSERT_EQ(Count(shown, plat::kWmDpiChanged), 1);
    for (const Received& r : g_received) {
        if (r.message == plat::kWmDpiChanged) {
            // Both halves of wParam carry the new DPI, one for each axis.
            EXPECT_EQ(r.wParam, (144u << 16) | 144u);
        }
    }
    // The suggestion keeps the top left corner and scales the size by 144/96: 100 by 50 becomes
    // 150 by 75, hence 250 and 175.
    EXPECT_EQ(suggested, (plat::Rect{100, 100, 250, 175}));
    EXPECT_EQ(Count(hidden, plat::kWmDpiChanged), 0);
    EXPECT_EQ(Count(elsewhere, plat::kWmDpiChanged), 0);
    // The setting change waits in the queue.
    EXPECT_EQ(Count(hidden, plat::kWmSettingChange), 0);
    // Nothing pumps the queue before this point, so the DPI messages counted above can only have
    // been sent directly.
    desk.Pump();
    for (plat::Hwnd h : {shown, hidden, elsewhere}) EXPECT_EQ(Count(h, plat::kWmSettingChange), 1);
}

// A window is on the monitor that holds its centre: the first column of the
// monitor's pixels is on it, the last column before it is not.
TEST_F(MonitorsTest, AChangeOfScaleReachesAWindowWhoseCentreIsOnTheMonitorsFirstColumnAndNotTheOneBefore) {
    // Here the centre decides, not the larger share: "first" has 10 columns on either side and
    // still counts as being on the right monitor.
    const int right = desk.AddMonitor({1024, 0, 2048, 768}, 96);
    const plat::Hwnd first = Make(plat::kWsPopup | plat::kWsVisible, plat::kNoWindow, {1014, 100, 1034, 150});  // centre 1024
    const plat::Hwnd before = Make(plat::kWsPopup | plat::kWsVisible, plat::kNoWindow, {1013, 100, 1033, 150});  // centre 1023
    // The monitor's rows are 0 to 767, so a centre at y 768 is already off it, though half the
    // window is still on it.
    const plat::Hwnd lastRow = Make(plat::kWsPopup | plat::kWsVisible, plat::kNoWindow, {1100, 758, 1120, 778});  // centre y 768
    desk.ChangeMonitorDpi(right, 120);
    EXPECT_EQ(Count(first, plat::kWmDpiChanged), 1);
    EXPECT_EQ(Count(before, plat::kWmDpiChanged), 0);
    EXPECT_EQ(Count(lastRow, plat::kWmDpiChanged), 0) << "the row below the monitor's last";
    // The window one pixel further left belongs to the primary and hears of that monitor's change
    // instead, so each of the two gets exactly one message.
    desk.ChangeMonitorDpi(0, 120);
    EXPECT_EQ(Count(before, plat::kWmDpiChanged), 1);
    EXPECT_EQ(Count(first, plat::kWmDpiChanged), 1) << "not again";
}

// Right and bottom edges are exclusive: a window ending at x 1024 covers columns up to 1023 and
// shares none with the monitor that begins there.
TEST_F(MonitorsTest, AWindowThatOnlyTouchesAMonitorIsNotOnIt) {
    desk.AddMonitor({1024, 0, 2048, 768}, 144);
    const plat::Hmonitor primary = plat::MonitorFromWindow(plat::kNoWindow, plat::kMonitorDefaultToPrimary);
    const plat::Hwnd touching = Make(plat::kWsPopup, plat::kNoWindow, {924, 10, 1024, 60});
    EXPECT_EQ(plat::MonitorFromWindow(touching, plat::kMonitorDefaultToNull), primary);
    const plat::Hwnd oneIn = Make(plat::kWsPopup, plat::kNoWindow, {1023, 10, 1123, 60});
    EXPECT_NE(plat::MonitorFromWindow(oneIn, plat::kMonitorDefaultToNull), primary) << "99 of 100 columns right";
    const plat::Hwnd below = Make(plat::kWsPopup, plat::kNoWindow, {100, 768, 200, 800});
    // Its top edge is at 768, just below both monitors. The flag then decides the result: none,
    // the primary, or the nearest, which is also the primary as the window lies right under it.
    EXPECT_EQ(plat::MonitorFromWindow(below, plat::kMonitorDefaultToNull), plat::kNoMonitor);
    EXPECT_EQ(plat::MonitorFromWindow(below, plat::kMonitorDefaultToPrimary), primary);
    EXPECT_EQ(plat::MonitorFromWindow(below, plat::kMonitorDefaultToNearest), primary);
    // DPI 0 stands for no monitor, so a caller must check for it before dividing or scaling by it.
    EXPECT_EQ(plat::GetDpiForMonitor(plat::kNoMonitor), 0);
}

// From 2000 to 2096 there are 48 columns on each side of x 2048, and the tie goes to the earlier
// monitor. One column more makes it 48 to 49, and the later one wins. The differing DPI values,
// 144 and 192, tell which was chosen.
TEST_F(MonitorsTest, AWindowHalfOnEachOfTwoMonitorsIsOnTheOneAddedFirst) {
    const int second = desk.AddMonitor({1024, 0, 2048, 768}, 144);
    const int third = desk.AddMonitor({2048, 0, 3072, 768}, 192);
    const plat::Hwnd halves = Make(plat::kWsPopup, plat::kNoWindow, {2000, 10, 2096, 60});
    EXPECT_EQ(plat::GetDpiForMonitor(plat::MonitorFromWindow(halves, plat::kMonitorDefaultToNull)),
              desk.MonitorDpi(second));
    const plat::Hwnd moreOnThird = Make(plat::kWsPopup, plat::kNoWindow, {2000, 10, 2097, 60});
    EXPECT_EQ(plat::GetDpiForMonitor(plat::MonitorFromWindow(moreOnThird, plat::kMonitorDefaultToNull)),
              desk.MonitorDpi(third));
}

// A hidden window gets the message too, unlike a change of DPI. It is posted, so the queue has to
// be pumped before counting.
TEST_F(MonitorsTest, ADisplayChangeIsPostedToEveryTopLevelWindow) {
    desk.SetScreenSize(1280, 1024);
    const plat::Hwnd hidden = Make(plat::kWsPopup, plat::kNoWindow);
    desk.BroadcastDisplayChange();
    desk.Pump();
    ASSERT_EQ(Count(hidden, plat::kWmDisplayChange), 1);
    for (const Received& r : g_received) {
        if (r.message == plat::kWmDisplayChange) {
            // The new width and height travel packed in lParam, so a handler need not ask for the
            // screen size.
            EXPECT_EQ(r.lParam, plat::MakeLParam(1280, 1024));
        }
    }
}

TEST_F(MonitorsTest, TheVirtualScreenIsTheRectangleAroundEveryMonitor) {
    desk.SetScreenSize(1920, 1080);
    // The metrics give an origin and a size, so right and bottom are computed as origin plus size
    // to compare with plain rectangles.
    const auto around = [] {
        return plat::Rect{plat::GetSystemMetrics(plat::kSmXVirtualScreen), plat::GetSystemMetrics(plat::kSmYVirtualScreen),
                          plat::GetSystemMetrics(plat::kSmXVirtualScreen) + plat::GetSystemMetrics(plat::kSmCxVirtualScreen),
                          plat::GetSystemMetrics(plat::kSmYVirtualScreen) + plat::GetSystemMetrics(plat::kSmCyVirtualScreen)};
    };
    EXPECT_EQ(around(), (plat::Rect{0, 0, 1920, 1080})) << "the primary alone";
    desk.AddMonitor({-1280, 100, 0, 1124}, 96);  // to its left, lower
    desk.AddMonitor({1920, -400, 3360, 500}, 144);  // to its right, higher
    // Each edge comes from whichever monitor reaches furthest: left -1280 and bottom 1124 from the
    // one on the left, top -400 and right 3360 from the one on the right. The origin can therefore
    // be negative.
    EXPECT_EQ(around(), (plat::Rect{-1280, -400, 3360, 1124}));
}

}  // namespace
}  // namespace simtest
