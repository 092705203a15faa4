// Where the mascot stands for the taskbar the component reports.
#include "TaskBarInfoFixture.h"
#include "app/Placement.h"
#include "platform/vcl/Screen.h"
#include "platform/vcl/UtilityWindow.h"

namespace {

// Checks the placement arithmetic from a table of plain arguments, then the whole path from a
// taskbar change to a moved window. In that path the shell notifies the component, the component
// updates itself and fires OnBarChange, and the handler computes the corner and moves the mascot
// window.
struct PlacementCase {
    const char* name;
    bool found;
    TkqsBarPosition position;
    int barWidth;
    int barHeight;
    int left;
    int top;
};

// A 1024x768 screen.
const PlacementCase kPlacements[] = {
    {"NotFound", false, abeBottom, 0, 0, 925, 640},
    {"BottomCountsItsHeightOnly", true, abeBottom, 1028, 30, 925, 610},
    {"RightCountsItsWidthOnly", true, abeRight, 64, 772, 861, 640},
    {"TopCountsNothing", true, abeTop, 1028, 30, 925, 640},
    {"LeftCountsNothing", true, abeLeft, 64, 772, 925, 640},
    {"NotFoundIgnoresALeftOverBottom", false, abeBottom, 1028, 30, 925, 640},
    {"NotFoundIgnoresALeftOverRight", false, abeRight, 64, 772, 925, 640},
    {"NothingIsClamped", true, abeRight, 2000, 30, -1075, 640},
};

// Without a bar the corner is 1024-99 and 768-128, or 925,640. A bottom bar 30 high lifts it to
// 610 and a right bar 64 wide shifts it to 861. Nothing limits the result: a width of 2000 gives
// 925-2000, or -1075.
TEST(MascotPlacement, CornerClearOfABottomOrRightTaskbar) {
    for (const PlacementCase& c : kPlacements) {
        SCOPED_TRACE(c.name);
        const plat::Point p = MascotPlacement(c.found, c.position, c.barWidth, c.barHeight, 1024, 768);
        EXPECT_EQ(p.x, c.left);
        EXPECT_EQ(p.y, c.top);
    }
}

// Stands in for Form1: a hidden window that the change handler moves, Left
// first and Top second.
class MascotFollowsTaskbarTest : public TaskBarInfoTest {
protected:
    void TearDown() override {
        // The mascot window is released before the base fixture is torn down.
        vcl::DeallocateHWnd(mascot);
        TaskBarInfoTest::TearDown();
    }

    void Place(TkqsTaskBarInfo& info) {
        const plat::Point p = MascotPlacement(info.BarFound(), info.BarPosition(), info.BarWidth(), info.BarHeight(),
                                              vcl::Screen->Width(), vcl::Screen->Height());
        constexpr std::uint32_t flags = plat::kSwpNoSize | plat::kSwpNoZOrder | plat::kSwpNoActivate;
        // The first move changes the left edge and passes the current top back in, so the window
        // briefly stands at the new left with the old top. The flags make the zero sizes ignored
        // and keep z-order and activation as they were.
        plat::SetWindowPos(mascot, plat::kNoWindow, p.x, Where().top, 0, 0, flags);
        plat::SetWindowPos(mascot, plat::kNoWindow, p.x, p.y, 0, 0, flags);
    }

    plat::Rect Where() const { return desktop.WindowRect(mascot); }

    // Created as a member initializer, which runs after the base class is constructed but before
    // SetUp.
    plat::Hwnd mascot = vcl::AllocateHWnd([](plat::Msg, plat::WParam, plat::LParam) { return 0; });
};

TEST_F(MascotFollowsTaskbarTest, TaskbarMovedFromBottomToRightWhileHidden) {
    desktop.SetTaskbar({0, 738, 1024, 768}, plat::kAbsAlwaysOnTop);
    TkqsTaskBarInfo& info = Make();
    info.OnBarChange = [this, &info](vcl::TObject*) { Place(info); };
    // The handler is attached after the component has done its first read, so the first placement
    // has to be made by hand.
    Place(info);  // as at start-up, where nothing fires
    ASSERT_EQ(Where().left, 925);
    ASSERT_EQ(Where().top, 610);

    MoveTaskbar({960, 0, 1024, 768}, plat::kAbsAlwaysOnTop);

    // The bar is 1024-960, or 64 wide, so left is 925-64. Top returns to 640 because a right-hand
    // bar no longer takes height away.
    EXPECT_EQ(Where().left, 861);
    EXPECT_EQ(Where().top, 640);
    EXPECT_FALSE(plat::IsWindowVisible(mascot));
}

}  // namespace
