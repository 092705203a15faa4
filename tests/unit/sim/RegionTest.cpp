// Region algebra, handle counts and the hand-over of a region to a window.
#include "tests/unit/sim/SimFixture.h"

using namespace plat;
using simtest::SimTest;

namespace {

using Rects = std::vector<Rect>;

// Checks region arithmetic, the count of live region handles and who owns a region once a window
// has it. Rows of kCombine feed Combine, which combines two rectangles into a separate target and
// then into the first source, expecting the same answer both times. The later tests follow a
// handle through SetWindowRgn: success gives it to the window, failure leaves it with the caller,
// who still has to delete it. Expected rectangles are in banded form, top to bottom and then left
// to right, with neighbours joined where they fit.
struct CombineCase {
    const char* name;
    int mode;
    Rect a;
    Rect b;
    int kind;
    Rects expected;
};

// a = {0,0,20,20}, b = {10,10,30,30} unless the row says otherwise.
const CombineCase kCombine[] = {
    {"And", kRgnAnd, {0, 0, 20, 20}, {10, 10, 30, 30}, kSimpleRegion, {{10, 10, 20, 20}}},
    {"Or", kRgnOr, {0, 0, 20, 20}, {10, 10, 30, 30}, kComplexRegion,
     {{0, 0, 20, 10}, {0, 10, 30, 20}, {10, 20, 30, 30}}},
    {"Xor", kRgnXor, {0, 0, 20, 20}, {10, 10, 30, 30}, kComplexRegion,
     {{0, 0, 20, 10}, {0, 10, 10, 20}, {20, 10, 30, 20}, {10, 20, 30, 30}}},
    {"Diff", kRgnDiff, {0, 0, 20, 20}, {10, 10, 30, 30}, kComplexRegion, {{0, 0, 20, 10}, {0, 10, 10, 20}}},
    {"Copy", kRgnCopy, {0, 0, 20, 20}, {10, 10, 30, 30}, kSimpleRegion, {{0, 0, 20, 20}}},
    {"AndDisjointIsNull", kRgnAnd, {0, 0, 5, 5}, {5, 0, 10, 5}, kNullRegion, {}},
    {"OrSideBySideJoins", kRgnOr, {0, 0, 5, 5}, {5, 0, 10, 5}, kSimpleRegion, {{0, 0, 10, 5}}},
    {"OrStackedJoins", kRgnOr, {0, 0, 5, 5}, {0, 5, 5, 9}, kSimpleRegion, {{0, 0, 5, 9}}},
    {"OrApartStaysTwo", kRgnOr, {0, 0, 5, 5}, {7, 0, 9, 5}, kComplexRegion, {{0, 0, 5, 5}, {7, 0, 9, 5}}},
    {"DiffSelfIsNull", kRgnDiff, {0, 0, 5, 5}, {0, 0, 5, 5}, kNullRegion, {}},
    {"EmptyRectOrRect", kRgnOr, {3, 3, 3, 9}, {1, 1, 2, 2}, kSimpleRegion, {{1, 1, 2, 2}}},
    {"ReversedEdgesAreSwapped", kRgnCopy, {10, 10, 0, 0}, {}, kSimpleRegion, {{0, 0, 10, 10}}},
};

class Combine : public SimTest, public ::testing::WithParamInterface<CombineCase> {};

// For the Or row, the result is split wherever the horizontal extent changes: rows 0 to 10 hold
// only a, rows 10 to 20 hold both and join into 0 to 30, and rows 20 to 30 hold only b. Three
// rectangles make it a complex region.
TEST_P(Combine, GivesTheBandedResultAndItsKind) {
    const auto& c = GetParam();
    Hrgn a = CreateRectRgn(c.a.left, c.a.top, c.a.right, c.a.bottom);
    Hrgn b = CreateRectRgn(c.b.left, c.b.top, c.b.right, c.b.bottom);
    // The target has to exist before the call; its own empty shape is replaced.
    Hrgn dst = CreateRectRgn(0, 0, 0, 0);
    EXPECT_EQ(CombineRgn(dst, a, b, c.mode), c.kind);
    EXPECT_EQ(sim::RegionRects(dst), c.expected);
    // Combining into one of the sources works too.
    EXPECT_EQ(CombineRgn(a, a, b, c.mode), c.kind);
    EXPECT_EQ(sim::RegionRects(a), c.expected);
    for (Hrgn r : {a, b, dst}) EXPECT_TRUE(DeleteObject(r));
    EXPECT_EQ(desk.Live().regions, 0);
}

INSTANTIATE_TEST_SUITE_P(Modes, Combine, ::testing::ValuesIn(kCombine),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(RegionBands, AShapeBuiltRowByRowComesOutInCanonicalForm) {
    // Not built on the fixture, because this test needs no window, just a desktop for the handles
    // to live in.
    sim::Desktop desk;
    // A plus sign from three row rectangles, ORed one by one as a shaping routine would.
    Hrgn shape = CreateRectRgn(0, 0, 0, 0);
    const Rect rows[] = {{2, 0, 4, 2}, {0, 2, 6, 4}, {2, 4, 4, 6}};
    for (const Rect& r : rows) {
        Hrgn row = CreateRectRgn(r.left, r.top, r.right, r.bottom);
        // The first pass ORs into an empty region and so yields the row itself. The geometry is
        // copied, so the row can be deleted straight away.
        CombineRgn(shape, shape, row, kRgnOr);
        DeleteObject(row);
    }
    // The bands touch but stay separate, because their left and right edges differ.
    EXPECT_EQ(sim::RegionRects(shape), (Rects{{2, 0, 4, 2}, {0, 2, 6, 4}, {2, 4, 4, 6}}));
    // Left and top edges belong to the region: (0, 2) is the corner of the middle bar.
    EXPECT_TRUE(PtInRegion(shape, 0, 2));
    EXPECT_FALSE(PtInRegion(shape, 0, 0));
    EXPECT_FALSE(PtInRegion(shape, 6, 2));  // right edges are outside
    EXPECT_FALSE(PtInRegion(shape, 2, 6));
    EXPECT_EQ(desk.Live().regions, 1);
}

class WindowRegion : public SimTest {};

TEST_F(WindowRegion, TheWindowOwnsItsRegionAndDropsThePreviousOne) {
    Hwnd h = Make(kWsPopup | kWsVisible);
    Hrgn first = CreateRectRgn(0, 0, 10, 10);
    ASSERT_NE(SetWindowRgn(h, first, true), 0);
    // The handle has moved from the program's count to the windows' count.
    EXPECT_EQ(desk.Live().regions, 0);
    EXPECT_EQ(desk.Live().windowRegions, 1);
    EXPECT_FALSE(DeleteObject(first));  // no longer the program's to delete
    EXPECT_EQ(desk.WindowRegion(h), (Rects{{0, 0, 10, 10}}));

    // GetWindowRgn copies into a region the caller supplies, so this one stays the program's to
    // delete.
    Hrgn copy = CreateRectRgn(0, 0, 0, 0);
    EXPECT_EQ(GetWindowRgn(h, copy), kSimpleRegion);
    EXPECT_EQ(sim::RegionRects(copy), (Rects{{0, 0, 10, 10}}));

    Hrgn second = CreateRectRgn(0, 0, 5, 5);
    ASSERT_NE(SetWindowRgn(h, second, true), 0);
    // Replacing the region frees the old one; otherwise the window count would reach 2.
    EXPECT_FALSE(desk.IsLiveRegion(first));
    EXPECT_EQ(desk.Live().windowRegions, 1);
    // Passing no region removes the current one and frees it, after which there is nothing to
    // copy.
    ASSERT_NE(SetWindowRgn(h, kNoRegion, true), 0);
    EXPECT_FALSE(desk.IsLiveRegion(second));
    EXPECT_EQ(GetWindowRgn(h, copy), kRegionError);

    // No handle is kept: the window takes the region, and destroying the window frees it.
    ASSERT_NE(SetWindowRgn(h, CreateRectRgn(0, 0, 1, 1), false), 0);
    DestroyWindow(h);
    EXPECT_EQ(desk.Live().windowRegions, 0);
    DeleteObject(copy);
    EXPECT_EQ(desk.Live().regions, 0);
}

TEST_F(WindowRegion, OnFailureNothingIsTaken) {
    Hwnd h = Make();
    Hrgn r = CreateRectRgn(0, 0, 10, 10);
    // Refusal is tied to one window and lasts until switched off, while the injected failure below
    // counts calls.
    desk.RefuseRegion(h, true);
    EXPECT_EQ(SetWindowRgn(h, r, true), 0);
    desk.RefuseRegion(h, false);
    desk.FailSetWindowRgnAt(2);
    EXPECT_NE(SetWindowRgn(h, kNoRegion, true), 0);  // the first call from now succeeds
    EXPECT_EQ(SetWindowRgn(h, r, true), 0);          // the second fails
    EXPECT_TRUE(desk.IsLiveRegion(r));
    EXPECT_EQ(desk.Live().regions, 1);
    EXPECT_EQ(SetWindowRgn(Hwnd{9}, r, true), 0);
    // Three failed calls have left the region with the caller, so it can be deleted exactly once.
    EXPECT_TRUE(DeleteObject(r));
    EXPECT_FALSE(DeleteObject(r));
}

TEST_F(WindowRegion, InjectedCreateAndCombineFailuresHitTheNthCall) {
    desk.FailCreateRectRgnAt(3);
    Hrgn a = CreateRectRgn(0, 0, 1, 1);
    Hrgn b = CreateRectRgn(0, 0, 1, 1);
    EXPECT_EQ(CreateRectRgn(0, 0, 1, 1), kNoRegion);
    // The injected failure strikes once; the fourth call works again.
    Hrgn c = CreateRectRgn(0, 0, 1, 1);
    EXPECT_NE(c, kNoRegion);
    desk.FailCombineRgnAt(1);
    EXPECT_EQ(CombineRgn(a, a, b, kRgnOr), kRegionError);
    // Same arguments as the failed call. Both sources are the same unit square, so the union is
    // simple.
    EXPECT_EQ(CombineRgn(a, a, b, kRgnOr), kSimpleRegion);
    // An unknown handle and, below, an unknown mode are reported as errors without any injection.
    EXPECT_EQ(CombineRgn(a, a, Hrgn{1}, kRgnOr), kRegionError);
    EXPECT_EQ(CombineRgn(a, a, b, 9), kRegionError);
    EXPECT_EQ(desk.Live().regions, 3);
}

TEST_F(WindowRegion, CallsOfTheProgramAreCountedFailedOnesToo) {
    Hwnd h = Make();
    desk.FailCreateRectRgnAt(2);
    Hrgn a = CreateRectRgn(0, 0, 4, 4);
    EXPECT_EQ(CreateRectRgn(0, 0, 1, 1), kNoRegion);
    Hrgn b = CreateRectRgn(2, 2, 6, 6);
    EXPECT_EQ(CombineRgn(a, a, b, kRgnOr), kComplexRegion);
    EXPECT_EQ(CombineRgn(a, a, Hrgn{1}, kRgnOr), kRegionError);
    EXPECT_NE(SetWindowRgn(h, a, false), 0);
    // Three creations with the refused one, two combines with the one given a bad handle, and one
    // hand-over.
    EXPECT_EQ(desk.RegionCalls(), (sim::RegionCallCounts{3, 2, 1}));
    desk.ResetRegionCalls();
    EXPECT_EQ(desk.RegionCalls(), sim::RegionCallCounts{});
    EXPECT_EQ(SetWindowRgn(Hwnd{9}, b, false), 0);
    EXPECT_EQ(desk.RegionCalls(), (sim::RegionCallCounts{0, 0, 1}));
    EXPECT_TRUE(DeleteObject(b));
}

TEST_F(WindowRegion, DeletingARegionAWindowOwnsIsRefusedAndCounted) {
    Hwnd h = Make();
    Hrgn handedOver = CreateRectRgn(0, 0, 4, 4);
    ASSERT_NE(SetWindowRgn(h, handedOver, false), 0);
    Hrgn held = CreateRectRgn(0, 0, 1, 1);
    EXPECT_TRUE(DeleteObject(held));
    EXPECT_FALSE(DeleteObject(held));  // gone already: a fault, but not this one
    EXPECT_EQ(desk.RefusedRegionDeletes(), 0);
    EXPECT_FALSE(DeleteObject(handedOver));
    EXPECT_TRUE(desk.IsLiveRegion(handedOver));
    // Resets the call counts but not the count of refused deletes, which is still 1 afterwards.
    desk.ResetRegionCalls();
    EXPECT_EQ(desk.RefusedRegionDeletes(), 1);
}

}  // namespace
