// The shape BuildRegion cuts from a picture, and where it lies in the window.
#include "FormRgnFixture.h"

namespace formrgn_test {
namespace {

struct ShapeCase {
    const char* name;
    Map map;
    int width;   // of the control; 0 = the picture's
    int height;  // of the control; 0 = the picture's
    Rects expected;
    int runs;
    friend void PrintTo(const ShapeCase& c, std::ostream* os) { *os << c.name; }
};

const ShapeCase kShapes[] = {
    {"RowZeroAndColumnZeroNeverBelong",
     {"####",
      "####",
      "####"},
     0, 0, {{1, 1, 4, 3}}, 2},
    {"RunReachingTheLastColumnEndsThere",
     {"....",
      ".###",
      "..##"},
     0, 0, {{1, 1, 4, 2}, {2, 2, 4, 3}}, 2},
    {"RunEndsAtTheLastColumnWhenThePixelBeyondIsClear",
     {"......",
      ".###.."},
     4, 0, {{1, 1, 4, 2}}, 1},
    {"RunEndsAtTheLastColumnWhenThePixelBeyondIsFigure",
     {"......",
      ".#####"},
     4, 0, {{1, 1, 4, 2}}, 1},
    {"ColumnZeroFigureNextToColumnOneFigureStartsTheRunAtOne",
     {"....",
      "##.."},
     0, 0, {{1, 1, 2, 2}}, 1},
    {"ColumnZeroFigureNextToClearColumnOneMakesNoRun",
     {"....",
      "#...",
      "#.#."},
     0, 0, {{2, 2, 3, 3}}, 1},
    {"TransparentPixelsInsideTheFigureAreCutAway",
     {"......",
      ".####.",
      ".#..#.",
      ".#o.#.",
      ".####.",
      "......"},
     0, 0, {{1, 1, 5, 2}, {1, 2, 2, 3}, {4, 2, 5, 3}, {1, 3, 3, 4}, {4, 3, 5, 4}, {1, 4, 5, 5}}, 6},
    {"EveryFigureColourCounts",
     {"......",
      ".#o#o."},
     0, 0, {{1, 1, 5, 2}}, 1},
    {"AreaRightOfAndBelowThePictureCountsAsFigure",
     {"...",
      ".#.",
      "..."},
     5, 5, {{1, 1, 2, 2}, {3, 1, 5, 2}, {3, 2, 5, 3}, {1, 3, 5, 5}}, 5},
    {"HeightOfOneGivesAnEmptyRegion",
     {"####",
      "####"},
     4, 1, {}, 0},
    {"WidthOfOneGivesAnEmptyRegion",
     {"##",
      "##",
      "##"},
     1, 3, {}, 0},
    {"WholeBackgroundGivesAnEmptyRegion",
     {"...",
      "...",
      "..."},
     0, 0, {}, 0},
};

class Shapes : public FormRgnTest, public ::testing::WithParamInterface<ShapeCase> {};

TEST_P(Shapes, BuildRegionCutsThePictureIntoRunsAndApplyRegionShapesTheWindow) {
    const ShapeCase& c = GetParam();
    Shape(c.map, c.width, c.height);

    rgn->BuildRegion();
    ASSERT_NE(rgn->Region(), plat::kNoRegion);
    EXPECT_EQ(Built(), c.expected);
    EXPECT_EQ(desktop.Live().regions, 1) << "only the control's own region stays";

    rgn->ApplyRegion();
    EXPECT_EQ(OnWindow(), c.expected);
    EXPECT_EQ(desktop.Live().regions, 1);
    EXPECT_EQ(desktop.Live().windowRegions, 1);

    EXPECT_EQ(RunsAdded(), c.runs);
}

INSTANTIATE_TEST_SUITE_P(Pictures, Shapes, ::testing::ValuesIn(kShapes),
                         [](const auto& info) { return std::string(info.param.name); });

// A picture for the tests below: one run in row 1, two in row 2.
const Map kSmall = {
    ".....",
    ".##..",
    ".#.#.",
};

TEST_F(FormRgnTest, TransparentColorIsComparedAsItIsWithoutTurningSystemColoursIntoPixels) {
    // A picture wholly in the button-face colour's pixel value: the system colour
    // itself is not that value, so nothing is cut away.
    const plat::Color face = vcl::ColorToRGB(vcl::clBtnFace);
    const std::vector<plat::Color> pixels(3 * 3, face);
    rgn->Picture()->Bitmap()->LoadFromPixels(3, 3, pixels.data());
    rgn->SetBounds(0, 0, 3, 3);
    rgn->SetTransparentColor(vcl::clBtnFace);
    rgn->BuildRegion();
    EXPECT_EQ(Built(), (Rects{{1, 1, 3, 3}}));

    rgn->SetTransparentColor(static_cast<vcl::TColor>(face));
    rgn->BuildRegion();
    EXPECT_EQ(Built(), Rects{});
}

TEST_F(FormRgnTest, AnEmptyPictureReadsAsFigureEverywhere) {
    rgn->SetBounds(0, 0, 4, 3);
    rgn->BuildRegion();
    EXPECT_EQ(Built(), (Rects{{1, 1, 4, 3}}));
}

TEST_F(FormRgnTest, TheScanFollowsTheControlsSizeNotThePictures) {
    // Aligned to the client area, the control takes the form's size.
    form->SetBounds(100, 50, 7, 4);
    LoadMap(*rgn, kSmall);
    rgn->SetTransparentColor(static_cast<vcl::TColor>(kBackground));
    rgn->SetAlign(vcl::alClient);
    ASSERT_EQ(rgn->Width(), 7);
    rgn->BuildRegion();
    EXPECT_EQ(Built(), (Rects{{1, 1, 3, 2}, {5, 1, 7, 2}, {1, 2, 2, 3}, {3, 2, 4, 3}, {5, 2, 7, 3}, {1, 3, 7, 4}}));
}

TEST_F(FormRgnTest, RunsAreShiftedByTheControlsPositionInABorderlessForm) {
    Shape(kSmall, 0, 0, 3, 2);
    rgn->BuildRegion();
    EXPECT_EQ(Built(), (Rects{{4, 3, 6, 4}, {4, 4, 5, 5}, {6, 4, 7, 5}}));
}

TEST_F(FormRgnTest, ASizeableFormAsTheSimulatedDesktopReportsItAddsNoFrameOffset) {
    // The simulated desktop gives windows no frame: the client area is the
    // whole window, so only the control's position counts.
    form->SetBorderStyle(vcl::bsSizeable);
    form->HandleNeeded();
    ASSERT_EQ(form->ClientWidth(), form->Width());
    ASSERT_EQ(form->ClientHeight(), form->Height());
    Shape(kSmall, 0, 0, 3, 2);
    rgn->BuildRegion();
    EXPECT_EQ(Built(), (Rects{{4, 3, 6, 4}, {4, 4, 5, 5}, {6, 4, 7, 5}}));
}

// A form that reports a frame as Windows does: its client area is smaller than
// the window by the given amounts.
class TFramedForm : public TShapedForm {
public:
    using TShapedForm::TShapedForm;
    int frameWidth = 0;
    int frameHeight = 0;
    int ClientWidth() const override { return Width() - frameWidth; }
    int ClientHeight() const override { return Height() - frameHeight; }
};

struct FrameCase {
    const char* name;
    int frameWidth;   // window width - client width
    int frameHeight;  // window height - client height
    int dx;           // expected shift of the runs
    int dy;
    friend void PrintTo(const FrameCase& c, std::ostream* os) { *os << c.name; }
};

// side = frameWidth / 2 rounded toward zero; dx = side, dy = frameHeight - side.
const FrameCase kFrames[] = {
    {"SizeableBorderWithCaption", 8, 27, 4, 23},
    {"OddWidthDifferenceRoundsDown", 7, 30, 3, 27},
    {"NegativeOddDifferenceRoundsTowardZero", -3, 0, -1, 1},
    {"NoFrame", 0, 0, 0, 0},
};

class Frames : public ::testing::TestWithParam<FrameCase> {
protected:
    void SetUp() override { vcl::ResetApplication(); }
    void TearDown() override {
        vcl::ResetApplication();
        EXPECT_EQ(desktop.Live(), sim::HandleCounts{});
    }
    sim::Desktop desktop;
};

TEST_P(Frames, RunsAreShiftedFromClientToWindowCoordinates) {
    const FrameCase& c = GetParam();
    TFramedForm* framed = nullptr;
    vcl::Application->CreateForm(framed);
    framed->frameWidth = c.frameWidth;
    framed->frameHeight = c.frameHeight;
    TFormRgn* control = framed->FormRgn1;
    LoadMap(*control, kSmall);
    control->SetBounds(3, 2, 5, 3);
    control->SetTransparentColor(static_cast<vcl::TColor>(kBackground));

    control->BuildRegion();
    const int x = 3 + c.dx;
    const int y = 2 + c.dy;
    EXPECT_EQ(sim::RegionRects(control->Region()),
              (Rects{{x + 1, y + 1, x + 3, y + 2}, {x + 1, y + 2, x + 2, y + 3}, {x + 3, y + 2, x + 4, y + 3}}));
}

INSTANTIATE_TEST_SUITE_P(Frames, Frames, ::testing::ValuesIn(kFrames),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace formrgn_test
