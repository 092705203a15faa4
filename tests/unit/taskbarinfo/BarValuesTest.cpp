// What the component reads from the shell: rectangle, sizes, edge, state bits,
// and which window it asks about.
#include <cstdint>
#include <string>

#include "TaskBarInfoFixture.h"

namespace {

// Gives the simulated shell a taskbar with a chosen rectangle and state, builds the component with
// Make and compares its getters with the expected values. The component reads the shell when it is
// constructed and when a notification arrives, so a test sets the taskbar before Make, or notifies
// after changing it. Assigning the window name only repeats the window lookup; the rectangle,
// sizes, edge and flags stay as last read. The remaining tests cover the defaults without a
// taskbar, the setters that have no effect, and the plain rectangle class.
struct EdgeCase {
    const char* name;
    plat::Rect rect;  // left, top, right, bottom
    TkqsBarPosition expected;
};

// Screen width 1024; the first test that holds wins, and every test is strict.
const EdgeCase kEdgeCases[] = {
    {"BelowTheTopIsBottom", {-2, 738, 1026, 770}, abeBottom},
    {"RightOfTheLeftIsRight", {964, -2, 1026, 770}, abeRight},
    {"PastTheRightEdgeIsTop", {-2, -2, 1026, 30}, abeTop},
    {"NarrowAtTheLeftIsLeft", {-2, -2, 62, 770}, abeLeft},
    {"EndingAtTheScreenWidthIsLeft", {0, 0, 1024, 30}, abeLeft},
    {"OnePastTheScreenWidthIsTop", {0, 0, 1025, 30}, abeTop},
    {"TopWinsOverLeft", {5, 5, 1100, 30}, abeBottom},
};

// The rows fit this order of tests: top above 0 means bottom, else left above 0 means right, else
// right beyond the screen width means top, else left. For {0, 0, 1024, 30} the first two fail and
// 1024 is not beyond 1024, so a bar along the top edge counts as left; at 1025 it counts as top.
TEST_F(TaskBarInfoTest, EdgeAndRectangleFollowWhatTheShellReports) {
    for (const EdgeCase& c : kEdgeCases) {
        SCOPED_TRACE(c.name);
        desktop.SetTaskbar(c.rect, 0);
        TkqsTaskBarInfo& info = Make();
        EXPECT_TRUE(info.BarFound());
        EXPECT_EQ(info.BarPosition(), c.expected);
        EXPECT_EQ(info.BarRect()->Left(), c.rect.left);
        EXPECT_EQ(info.BarRect()->Top(), c.rect.top);
        EXPECT_EQ(info.BarRect()->Right(), c.rect.right);
        EXPECT_EQ(info.BarRect()->Bottom(), c.rect.bottom);
        // Sizes are plain differences, including the part hanging off the screen: 1026 - (-2)
        // gives 1028 on a screen 1024 wide.
        EXPECT_EQ(info.BarWidth(), c.rect.right - c.rect.left);
        EXPECT_EQ(info.BarHeight(), c.rect.bottom - c.rect.top);
    }
}

TEST_F(TaskBarInfoTest, ScreenWidthIsReadAtEachUpdate) {
    desktop.SetTaskbar({0, 0, 1025, 30}, 0);
    TkqsTaskBarInfo& info = Make();
    ASSERT_EQ(info.BarPosition(), abeTop);

    // The taskbar stays where it is and only the screen grows. Its right edge of 1025 no longer
    // exceeds the width, now 1280, so the next notification turns top into left.
    desktop.SetScreenSize(1280, 1024);
    desktop.NotifyAppBars(plat::kAbnStateChange);
    EXPECT_EQ(info.BarPosition(), abeLeft);
}

TEST_F(TaskBarInfoTest, BarHiddenOnlyForExactlyFourPixels) {
    struct Case {
        const char* name;
        plat::Rect rect;
        bool hidden;
    };
    // Either dimension may be the one of 4 pixels: 768-764 in height or 1024-1020 in width. The
    // last row spans -2 to 2, so it counts as hidden by its full width although only 2 of those
    // pixels are on the screen.
    const Case cases[] = {
        {"ThreeHigh", {0, 765, 1024, 768}, false},
        {"FourHigh", {0, 764, 1024, 768}, true},
        {"FiveHigh", {0, 763, 1024, 768}, false},
        {"ThreeWide", {1021, 0, 1024, 768}, false},
        {"FourWide", {1020, 0, 1024, 768}, true},
        {"FiveWide", {1019, 0, 1024, 768}, false},
        {"FourWideAtTheLeft", {-2, -2, 2, 770}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        desktop.SetTaskbar(c.rect, 0);
        EXPECT_EQ(Make().BarHidden(), c.hidden);
    }
}

TEST_F(TaskBarInfoTest, StateBitsGiveAutoHideAndAlwaysOnTop) {
    struct Case {
        std::uint32_t state;
        bool autoHide;
        bool alwaysOnTop;
    };
    // Bit 1 is auto-hide and bit 2 is always-on-top. They are independent, so 3 gives both.
    const Case cases[] = {{0, false, false}, {1, true, false}, {2, false, true}, {3, true, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE("state " + std::to_string(c.state));
        desktop.SetTaskbar({0, 738, 1024, 768}, c.state);
        TkqsTaskBarInfo& info = Make();
        EXPECT_EQ(info.AutoHide(), c.autoHide);
        EXPECT_EQ(info.AlwaysOnTop(), c.alwaysOnTop);
    }
}

TEST_F(TaskBarInfoTest, NoTaskbarAtStartLeavesTheDefaults) {
    desktop.RemoveTaskbar();
    TkqsTaskBarInfo& info = Make();
    EXPECT_EQ(info.TrayWnd(), plat::kNoWindow);
    EXPECT_FALSE(info.BarFound());
    // The position reads as bottom even though no taskbar was found, so a caller has to check
    // BarFound before relying on it.
    EXPECT_EQ(info.BarPosition(), abeBottom);
    EXPECT_FALSE(info.BarHidden());
    EXPECT_FALSE(info.AutoHide());
    EXPECT_FALSE(info.AlwaysOnTop());
    EXPECT_EQ(info.BarHeight(), 0);
    EXPECT_EQ(info.BarWidth(), 0);
}

// A right-hand, auto-hidden taskbar, so that every kept value differs from its default.
TEST_F(TaskBarInfoTest, UnfoundWindowKeepsValuesUntilTheNextNotificationThenZerosOnlyTheSizes) {
    desktop.SetTaskbar({1020, 0, 1024, 768}, plat::kAbsAutoHide | plat::kAbsAlwaysOnTop);
    TkqsTaskBarInfo& info = Make();
    ASSERT_TRUE(info.BarFound());
    ASSERT_EQ(info.BarPosition(), abeRight);
    ASSERT_TRUE(info.BarHidden());

    // The lookup fails at once and clears the handle, but nothing is read again: BarFound stays
    // true and the old rectangle remains until a notification comes.
    info.SetWindowName("NoSuchBarClass");
    EXPECT_EQ(info.TrayWnd(), plat::kNoWindow);
    EXPECT_TRUE(info.BarFound());
    EXPECT_EQ(info.BarRect()->Left(), 1020);
    EXPECT_EQ(info.BarWidth(), 4);
    EXPECT_EQ(info.BarHeight(), 768);

    desktop.NotifyAppBars(plat::kAbnPosChanged);
    EXPECT_FALSE(info.BarFound());
    EXPECT_EQ(info.BarRect()->Left(), 0);
    EXPECT_EQ(info.BarRect()->Top(), 0);
    EXPECT_EQ(info.BarRect()->Right(), 0);
    EXPECT_EQ(info.BarRect()->Bottom(), 0);
    EXPECT_EQ(info.BarWidth(), 0);
    EXPECT_EQ(info.BarHeight(), 0);
    // Position and the three flags outlive the loss of the window. After this a maintainer may see
    // a bar that is not found, has zero size and is still reported as hidden at the right.
    EXPECT_EQ(info.BarPosition(), abeRight);
    EXPECT_TRUE(info.BarHidden());
    EXPECT_TRUE(info.AutoHide());
    EXPECT_TRUE(info.AlwaysOnTop());
}

TEST_F(TaskBarInfoTest, EmptyWindowNameMeansTheShellTaskbar) {
    TkqsTaskBarInfo& info = Make();
    EXPECT_EQ(info.WindowName(), "Shell_TrayWnd");
    info.SetWindowName("NoSuchBarClass");
    // The handle is dropped first, so the match at the end can only come from a fresh lookup.
    ASSERT_EQ(info.TrayWnd(), plat::kNoWindow);

    info.SetWindowName("");
    EXPECT_EQ(info.WindowName(), "Shell_TrayWnd");
    EXPECT_EQ(info.TrayWnd(), desktop.Taskbar());
}

TEST_F(TaskBarInfoTest, EveryWindowNameAssignmentLooksTheWindowUpAgainAndDoesNothingElse) {
    TkqsTaskBarInfo& info = Make();
    int events = 0;
    info.OnBarChange = [&](vcl::TObject*) { ++events; };
    const auto callsBefore = desktop.AppBarCalls().size();

    desktop.RemoveTaskbar();
    // The name is the one already set, yet the lookup runs again and notices that the window is
    // gone. Skipping equal names would leave a dead handle here.
    info.SetWindowName("Shell_TrayWnd");
    EXPECT_EQ(info.TrayWnd(), plat::kNoWindow);

    desktop.SetTaskbar({0, 0, 1024, 30}, 0);  // the shell comes back with a new window
    info.SetWindowName("Shell_TrayWnd");
    EXPECT_EQ(info.TrayWnd(), desktop.Taskbar());

    sim::WindowSpec dock;
    dock.className = "OtherDock";
    // The lookup is by class name alone, so a window of an unrelated program can be picked.
    const plat::Hwnd other = desktop.CreateWindowFor(desktop.AddProgram("dock"), dock);
    info.SetWindowName("OtherDock");
    EXPECT_EQ(info.WindowName(), "OtherDock");
    EXPECT_EQ(info.TrayWnd(), other);

    EXPECT_EQ(desktop.AppBarCalls().size(), callsBefore) << "an assignment asked the shell";
    EXPECT_EQ(info.BarPosition(), abeBottom) << "an assignment updated the values";
    // This is still the top edge read at construction, although the taskbar has since been
    // recreated at the top of the screen.
    EXPECT_EQ(info.BarRect()->Top(), 738);
    EXPECT_EQ(events, 0);
}

TEST_F(TaskBarInfoTest, ComputedValuesIgnoreAssignments) {
    desktop.SetTaskbar({964, 0, 1024, 768}, plat::kAbsAlwaysOnTop);
    TkqsTaskBarInfo& info = Make();

    // Each value assigned here differs from the one computed from the taskbar, so a setter that
    // stored its argument would show below. The width, for instance, is 1024-964, or 60, and not
    // 2.
    info.SetBarHeight(1);
    info.SetBarWidth(2);
    info.SetBarFound(false);
    info.SetBarHidden(true);
    info.SetAutoHide(true);
    info.SetAlwaysOnTop(false);
    info.SetBarPosition(abeTop);

    EXPECT_EQ(info.BarHeight(), 768);
    EXPECT_EQ(info.BarWidth(), 60);
    EXPECT_TRUE(info.BarFound());
    EXPECT_FALSE(info.BarHidden());
    EXPECT_FALSE(info.AutoHide());
    EXPECT_TRUE(info.AlwaysOnTop());
    EXPECT_EQ(info.BarPosition(), abeRight);
}

TEST(TkqsBarRect, StartsAtZeroAndKeepsWhatIsWritten) {
    TkqsBarRect rect;
    EXPECT_EQ(rect.Left(), 0);
    EXPECT_EQ(rect.Top(), 0);
    EXPECT_EQ(rect.Right(), 0);
    EXPECT_EQ(rect.Bottom(), 0);
    // The four edges are stored independently and unchecked: left -1 with right -3 is kept as it
    // is, though the rectangle is inverted.
    rect.SetLeft(-1);
    rect.SetTop(2);
    rect.SetRight(-3);
    rect.SetBottom(4);
    EXPECT_EQ(rect.Left(), -1);
    EXPECT_EQ(rect.Top(), 2);
    EXPECT_EQ(rect.Right(), -3);
    EXPECT_EQ(rect.Bottom(), 4);
}

}  // namespace
