// Where the mascot stands: the rule for the taskbar the component reports, and
// the running program following the taskbar when the shell says it moved.
#include "AppFixture.h"
#include "app/Placement.h"

namespace {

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

TEST(MascotPlacement, CornerClearOfABottomOrRightTaskbar) {
    for (const PlacementCase& c : kPlacements) {
        SCOPED_TRACE(c.name);
        const plat::Point p = MascotPlacement(c.found, c.position, c.barWidth, c.barHeight, 1024, 768);
        EXPECT_EQ(p.x, c.left);
        EXPECT_EQ(p.y, c.top);
    }
}

struct Move {
    const char* name;
    plat::Rect taskbar;
    plat::WParam notification;
    plat::Point mascot;  // where Form1 stands afterwards
    friend void PrintTo(const Move& m, std::ostream* os) { *os << m.name; }
};

// From the bottom (where the mascot stands at (925, 610)) to elsewhere.
const Move kMoves[] = {
    {"ToTheRight", {960, -2, 1024, 770}, plat::kAbnPosChanged, {861, 640}},
    {"ToTheTop", {-2, -2, 1026, 28}, plat::kAbnPosChanged, {925, 640}},
    {"TallerAtTheBottom", {-2, 708, 1026, 770}, plat::kAbnPosChanged, {925, 578}},
    {"StateChangeCounts", {960, -2, 1024, 770}, plat::kAbnStateChange, {861, 640}},
    {"FullScreenNoticeMovesNothing", {960, -2, 1024, 770}, plat::kAbnFullScreenApp, {925, 610}},
};

class MascotFollowsTaskbarTest : public AppTest, public ::testing::WithParamInterface<Move> {};

TEST_P(MascotFollowsTaskbarTest, WhenTheShellSaysTheTaskbarMoved) {
    const Move& move = GetParam();
    plat::Point before{};
    plat::Point after{};
    std::vector<sim::WindowChange> moves;
    desktop.At(kStart + 450, [&] {
        before = {Form1->Left(), Form1->Top()};
        desktop.ClearWindowChanges();
        desktop.SetTaskbar(move.taskbar, plat::kAbsAlwaysOnTop);
        desktop.NotifyAppBars(move.notification);
        after = {Form1->Left(), Form1->Top()};
        moves = desktop.WindowChangesOf(Form1->Handle());
    });
    SampleEveryMs(kStart + 440, kStart + 460);
    QuitAt(kStart + 500);

    EXPECT_EQ(Run(), 0);
    EXPECT_EQ(before.x, 925);
    EXPECT_EQ(before.y, 610);
    EXPECT_EQ(after.x, move.mascot.x);
    EXPECT_EQ(after.y, move.mascot.y);
    // Across first, then down: a move that changes both is two moves.
    if (after.x != before.x && after.y != before.y) {
        ASSERT_EQ(moves.size(), 2u);
        EXPECT_EQ(moves[0].newRect.left - moves[0].oldRect.left, after.x - before.x);
        EXPECT_EQ(moves[0].newRect.top, moves[0].oldRect.top);
        EXPECT_EQ(moves[1].newRect.top - moves[1].oldRect.top, after.y - before.y);
    }
    // The hidden mascot stays hidden where it now stands.
    for (const Sample& s : samples) EXPECT_FALSE(s.mascot) << s.asOf;
}

INSTANTIATE_TEST_SUITE_P(Taskbar, MascotFollowsTaskbarTest, ::testing::ValuesIn(kMoves),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
