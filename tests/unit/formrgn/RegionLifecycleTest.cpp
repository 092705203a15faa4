// Who owns which region, when the region changes, and what a failed region
// call leaves behind.
#include "FormRgnFixture.h"

#include <ostream>
#include <typeinfo>
#include <utility>

namespace formrgn_test {
namespace {

// One run in row 1, two in row 2: three rectangles and three runs.
const Map kFirst = {
    ".....",
    ".##..",
    ".#.#.",
};
// Right and bottom are exclusive: columns 1 and 2 of row 1 give {1, 1, 3, 2}. Whole vectors are
// compared, so the order counts too: by row from the top, then from left to right.
const Rects kFirstRects = {{1, 1, 3, 2}, {1, 2, 2, 3}, {3, 2, 4, 3}};

// A different shape: two runs in row 1, one in row 2.
const Map kSecond = {
    ".....",
    ".#.#.",
    ".###.",
};
// Same 5 by 3 size as kFirst, so LoadMap alone can swap the pictures while the bounds and
// transparent colour set by Shape still fit.
const Rects kSecondRects = {{1, 1, 2, 2}, {3, 1, 4, 2}, {1, 2, 4, 3}};

TEST_F(FormRgnTest, AfterConstructionTransparentColorIsZeroAndThereIsNoRegion) {
    EXPECT_EQ(rgn->TransparentColor(), 0);
    EXPECT_EQ(rgn->Region(), plat::kNoRegion);
    EXPECT_EQ(desktop.Live().regions, 0);
}

TEST_F(FormRgnTest, ApplyRegionBeforeBuildRegionDoesNothing) {
    Shape(kFirst);
    // Whether the form already has a window is left open; ApplyRegion with nothing built must not
    // be what creates one.
    const bool hadWindow = form->HandleAllocated();
    EXPECT_NO_THROW(rgn->ApplyRegion());
    EXPECT_EQ(form->HandleAllocated(), hadWindow);
    EXPECT_EQ(OnWindow(), std::nullopt);
    EXPECT_EQ(desktop.Live().regions, 0);
}

TEST_F(FormRgnTest, ApplyRegionMakesTheParentsWindowWhenItDoesNotExistYet) {
    Shape(kFirst);
    rgn->BuildRegion();
    // BuildRegion gets by without a window. If one existed here, the check after ApplyRegion would
    // prove nothing.
    ASSERT_FALSE(form->HandleAllocated());
    rgn->ApplyRegion();
    ASSERT_TRUE(form->HandleAllocated());
    EXPECT_EQ(OnWindow(), kFirstRects);
}

TEST_F(FormRgnTest, SettingTransparentColorAloneChangesNeitherTheRegionNorTheWindow) {
    Shape(kFirst);
    rgn->BuildRegion();
    rgn->ApplyRegion();
    const plat::Hrgn built = rgn->Region();

    // Ink is the figure's colour in kFirst, so a rebuild with it would cut a different shape.
    // Unchanged rectangles show that the setter does not build.
    rgn->SetTransparentColor(static_cast<vcl::TColor>(kInk));
    EXPECT_EQ(rgn->TransparentColor(), static_cast<vcl::TColor>(kInk));
    EXPECT_EQ(rgn->Region(), built);
    EXPECT_EQ(Built(), kFirstRects);
    EXPECT_EQ(OnWindow(), kFirstRects);
}

TEST_F(FormRgnTest, ANewPictureCountsOnlyFromTheNextBuildWhichDeletesThePreviousRegion) {
    Shape(kFirst);
    rgn->BuildRegion();
    rgn->ApplyRegion();
    const plat::Hrgn first = rgn->Region();

    LoadMap(*rgn, kSecond);
    EXPECT_EQ(rgn->Region(), first);
    EXPECT_EQ(Built(), kFirstRects);

    rgn->BuildRegion();
    EXPECT_NE(rgn->Region(), first);
    // The control owns what it built, so replacing the handle must also delete the old region;
    // otherwise the live count below would be 2.
    EXPECT_FALSE(desktop.IsLiveRegion(first));
    EXPECT_EQ(Built(), kSecondRects);
    EXPECT_EQ(OnWindow(), kFirstRects) << "the window keeps its copy until the next ApplyRegion";
    EXPECT_EQ(desktop.Live().regions, 1);

    rgn->ApplyRegion();
    EXPECT_EQ(OnWindow(), kSecondRects);
}

TEST_F(FormRgnTest, EachApplyHandsTheWindowAFreshCopyAndTheWindowShowsOnlyTheShape) {
    Shape(kFirst, 0, 0, 0, 0);
    rgn->BuildRegion();
    rgn->ApplyRegion();
    rgn->ApplyRegion();

    // The control still holds its own region; the window holds one copy, the
    // first having gone when the second came.
    EXPECT_TRUE(desktop.IsLiveRegion(rgn->Region()));
    // Two applies make two copies. A copy left with the program would raise this count above 1,
    // and one the window failed to drop would raise the next.
    EXPECT_EQ(desktop.Live().regions, 1);
    EXPECT_EQ(desktop.Live().windowRegions, 1);
    EXPECT_EQ(Built(), kFirstRects);
    EXPECT_EQ(OnWindow(), kFirstRects);
    // The control's region is still its own to combine.
    EXPECT_NE(plat::CombineRgn(rgn->Region(), rgn->Region(), rgn->Region(), plat::kRgnOr), plat::kRegionError);

    // The window has to be shown and its messages handled before the screen holds anything to
    // read.
    form->Show();
    desktop.Pump();
    // Region coordinates count from the window's top left corner and the control sits at (0, 0),
    // so picture pixel (1, 1) is one right of and one below that corner.
    const plat::Rect at = desktop.WindowRect(form->Handle());
    EXPECT_EQ(desktop.ScreenPixel(at.left + 1, at.top + 1), kInk);         // figure, in the region
    EXPECT_EQ(desktop.ScreenPixel(at.left + 3, at.top + 2), kInk);
    // Row 2 has runs at columns 1 and 3; column 2 is the gap between them, where the desktop shows
    // through.
    EXPECT_EQ(desktop.ScreenPixel(at.left + 2, at.top + 2), sim::kDesktopColor);  // background, cut away
    EXPECT_EQ(desktop.ScreenPixel(at.left, at.top + 1), sim::kDesktopColor);      // column 0
    // Inside the 40 by 40 form but beyond the 5 by 3 picture: the region clips the whole form, not
    // just the area under the control.
    EXPECT_EQ(desktop.ScreenPixel(at.left + 10, at.top + 10), sim::kDesktopColor);
}

TEST_F(FormRgnTest, AnEmptyRegionAppliedLeavesNothingOfTheWindowVisible) {
    // All four pixels are figure, but the scan starts at row 1 and a control of height 1 has only
    // row 0, so no run is added.
    Shape({"##", "##"}, 2, 1);
    rgn->BuildRegion();
    rgn->ApplyRegion();
    // An empty list is a region that covers nothing; std::nullopt would mean that no region is
    // set, which leaves the whole window visible.
    EXPECT_EQ(OnWindow(), Rects{});
    form->Show();
    desktop.Pump();
    const plat::Rect at = desktop.WindowRect(form->Handle());
    EXPECT_EQ(desktop.ScreenPixel(at.left + 1, at.top + 1), sim::kDesktopColor);
}

TEST_F(FormRgnTest, DestroyingTheControlDeletesItsRegionButNotTheWindows) {
    Shape(kFirst);
    rgn->BuildRegion();
    rgn->ApplyRegion();
    const plat::Hrgn built = rgn->Region();
    rgn->Free();
    // The form's pointer would otherwise dangle. The fixture's rgn does dangle from here on, so
    // the rest of the test must not use it.
    form->FormRgn1 = nullptr;
    EXPECT_FALSE(desktop.IsLiveRegion(built));
    EXPECT_EQ(desktop.Live().regions, 0);
    EXPECT_EQ(desktop.Live().windowRegions, 1);
    EXPECT_EQ(OnWindow(), kFirstRects);
}

TEST_F(FormRgnTest, WithoutAParentBuildingAndApplyingRaiseAndLeaveNothingBehind) {
    Shape(kFirst);
    rgn->BuildRegion();
    const plat::Hrgn built = rgn->Region();
    rgn->SetParent(nullptr);
    EXPECT_THROW(rgn->BuildRegion(), vcl::EInvalidOperation);
    EXPECT_THROW(rgn->ApplyRegion(), vcl::EInvalidOperation);
    // The region built while the parent was there outlasts both exceptions: same handle, still one
    // live region.
    EXPECT_EQ(rgn->Region(), built);
    EXPECT_EQ(desktop.Live().regions, 1);
}

// ---------------------------------------------------------------- failures

enum class Call { CreateRectRgn, CombineRgn, SetWindowRgn, RefusedByWindow };

// One row of the failure table. GoogleTest finds PrintTo by argument lookup and so reports the
// name instead of the raw bytes.
struct FailureCase {
    const char* name;
    bool build;  // BuildRegion, else ApplyRegion
    Call call;
    int n;       // which call of its kind fails, counted within the operation
    const char* message;
    friend void PrintTo(const FailureCase& c, std::ostream* os) { *os << c.name; }
};

// kSecond gives three runs: BuildRegion makes four CreateRectRgn calls (the
// empty region first) and three CombineRgn calls.
const FailureCase kFailures[] = {
    {"BuildEmptyRegion", true, Call::CreateRectRgn, 1, "CreateRectRgnに失敗しました"},
    {"BuildFirstRun", true, Call::CreateRectRgn, 2, "CreateRectRgnに失敗しました"},
    {"BuildLastRun", true, Call::CreateRectRgn, 4, "CreateRectRgnに失敗しました"},
    {"BuildFirstMerge", true, Call::CombineRgn, 1, "CombineRgnに失敗しました"},
    {"BuildLastMerge", true, Call::CombineRgn, 3, "CombineRgnに失敗しました"},
    {"ApplyCopy", false, Call::CreateRectRgn, 1, "CreateRectRgnに失敗しました"},
    {"ApplyCopyMerge", false, Call::CombineRgn, 1, "CombineRgnに失敗しました"},
    {"ApplySetWindowRgn", false, Call::SetWindowRgn, 1, "SetWindowRGNに失敗しました"},
    {"ApplyRefusedByTheWindow", false, Call::RefusedByWindow, 1, "SetWindowRGNに失敗しました"},
};

// Runs the table on the existing fixture. FormRgnTest already has a test base class, so
// WithParamInterface adds just the parameter.
class Failures : public FormRgnTest, public ::testing::WithParamInterface<FailureCase> {
protected:
    // Region handles the program holds and those its windows hold. (The
    // picture's canvas makes its DC on the first pixel read; that is no leak.)
    using RegionCounts = std::pair<int, int>;
    RegionCounts LiveRegions() const { return {desktop.Live().regions, desktop.Live().windowRegions}; }
    // Call this right before the operation: n counts from here, and setup calls in between would
    // use it up. RefusedByWindow is a setting on the window and ignores n.
    void Inject(const FailureCase& c) {
        switch (c.call) {
            case Call::CreateRectRgn: desktop.FailCreateRectRgnAt(c.n); break;
            case Call::CombineRgn: desktop.FailCombineRgnAt(c.n); break;
            case Call::SetWindowRgn: desktop.FailSetWindowRgnAt(c.n); break;
            case Call::RefusedByWindow: desktop.RefuseRegion(form->Handle(), true); break;
        }
    }
    // Disarms every kind, whichever was set. A fault whose n-th call was not reached would
    // otherwise strike the retry.
    void ClearInjection() {
        desktop.FailCreateRectRgnAt(0);
        desktop.FailCombineRgnAt(0);
        desktop.FailSetWindowRgnAt(0);
        desktop.RefuseRegion(form->Handle(), false);
    }
    // Runs the operation with the failure injected; the message it raised.
    std::string FailingRun(const FailureCase& c) {
        Inject(c);
        // Stays in place when the operation succeeds, so the comparison with the expected message
        // fails with readable text.
        std::string message = "(nothing raised)";
        try {
            c.build ? rgn->BuildRegion() : rgn->ApplyRegion();
        } catch (const vcl::EInvalidOperation& e) {
            // This handler stands before the general one because the first match wins. The prefix
            // keeps the text from equalling the expected message, even if the wording is right.
            message = std::string("(wrong class) ") + e.what();
        } catch (const vcl::Exception& e) {
            message = e.Message();
        }
        ClearInjection();
        return message;
    }
};

TEST_P(Failures, RaiseTheCallsMessageAndLeaveEverythingAsBefore) {
    const FailureCase& c = GetParam();
    // A region built and applied before, from another picture.
    Shape(kFirst);
    rgn->BuildRegion();
    rgn->ApplyRegion();
    const plat::Hrgn before = rgn->Region();
    // The picture now differs from the built region, so a half-finished build could not pass for
    // the old state.
    LoadMap(*rgn, kSecond);
    const RegionCounts live = LiveRegions();

    EXPECT_EQ(FailingRun(c), c.message);
    EXPECT_EQ(rgn->Region(), before);
    EXPECT_EQ(Built(), kFirstRects);
    EXPECT_EQ(OnWindow(), kFirstRects);
    // Windows takes over a region only when SetWindowRgn succeeds. After a failure the copy is
    // still the caller's to delete, and a leaked one would raise the first count from 1 to 2.
    EXPECT_EQ(LiveRegions(), live);

    // Nothing is spoilt: the same operation works once the fault is gone.
    c.build ? rgn->BuildRegion() : rgn->ApplyRegion();
    // ApplyRegion does not build, so in its cases the control still holds the shape of kFirst.
    EXPECT_EQ(Built(), c.build ? kSecondRects : kFirstRects);
}

TEST_P(Failures, FromTheFirstCallLeaveNoRegionAndAnUnshapedWindow) {
    const FailureCase& c = GetParam();
    Shape(kSecond);
    // With no region built, ApplyRegion returns quietly and would not reach the call that is meant
    // to fail.
    if (!c.build) rgn->BuildRegion();
    const plat::Hrgn before = rgn->Region();
    // Makes the window in the build cases too, so that OnWindow has a real window to ask.
    form->HandleNeeded();
    const RegionCounts live = LiveRegions();

    EXPECT_EQ(FailingRun(c), c.message);
    EXPECT_EQ(rgn->Region(), before);
    EXPECT_EQ(OnWindow(), std::nullopt);
    EXPECT_EQ(LiveRegions(), live);
}

// The names become part of the test names, so they must be unique and hold only letters, digits or
// underscores.
INSTANTIATE_TEST_SUITE_P(RegionCalls, Failures, ::testing::ValuesIn(kFailures),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(FormRgnTest, FailuresAreRaisedAsPlainExceptions) {
    Shape(kFirst);
    desktop.FailCreateRectRgnAt(1);
    try {
        rgn->BuildRegion();
        ADD_FAILURE() << "nothing raised";
    } catch (const vcl::Exception& e) {
        // Through a reference, typeid gives the class of the object actually thrown. A derived
        // exception would also land in this handler, but fails here.
        EXPECT_EQ(typeid(e), typeid(vcl::Exception));
    }
}

}  // namespace
}  // namespace formrgn_test
