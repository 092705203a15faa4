// The display's scale: at each DPI Windows offers, the two windows' sizes,
// regions and places and the tray icon's size, as a user sees them during an
// assent; a scale change while Vennik runs, shown or hidden; a change to the
// same DPI, which redraws nothing.
#include "AppFixture.h"

#include <span>
#include <stdexcept>

#include "resources/Resources.h"
#include "tests/unit/resources/BmpView.h"

namespace {

struct Size {
    int width;
    int height;
};

// The 96-DPI measures scaled by hand (MulDiv rounds halves away from zero):
// the mascot window 120x128, the balloon 277x71, the mascot's corner offsets
// (99, 128), the balloon's offset from the mascot (-300, -20); the small-icon
// sizes Windows documents for each scale.
struct ScaleCase {
    int dpi;
    Size mascot;
    Size balloon;
    plat::Point corner;
    plat::Point balloonOffset;
    int iconSize;
    friend void PrintTo(const ScaleCase& c, std::ostream* os) { *os << c.dpi << " DPI"; }
};

const ScaleCase kScaleCases[] = {
    {96, {120, 128}, {277, 71}, {99, 128}, {-300, -20}, 16},
    {120, {150, 160}, {346, 89}, {124, 160}, {-375, -25}, 20},
    {144, {180, 192}, {416, 107}, {149, 192}, {-450, -30}, 24},
    {168, {210, 224}, {485, 124}, {173, 224}, {-525, -35}, 28},
    {192, {240, 256}, {554, 142}, {198, 256}, {-600, -40}, 32},
    {240, {300, 320}, {693, 178}, {248, 320}, {-750, -50}, 40},
    {288, {360, 384}, {831, 213}, {297, 384}, {-900, -60}, 48},
};

// The default taskbar: 30 pixels at the bottom of the 1024x768 screen.
constexpr int kScreenWidth = 1024;
constexpr int kTaskbarTop = 738;

bool Contains(const std::vector<plat::Rect>& rects, int x, int y) {
    for (const auto& r : rects) {
        if (x >= r.left && x < r.right && y >= r.top && y < r.bottom) return true;
    }
    return false;
}

// The pixels of the window whose region disagrees with the picture's figure:
// everything but the colour of its pixel (0, 0), the area beyond the picture
// included, never the first row or column (the shaped control's rule).
int PixelsOffTheFigure(const std::optional<std::vector<plat::Rect>>& region, std::span<const std::uint8_t> file,
                       Size window) {
    const auto picture = restest::Bmp::Parse(file);
    if (!region.has_value() || !picture.has_value()) return -1;
    const std::uint32_t background = picture->Pixel(0, 0);
    int wrong = 0;
    for (int y = 0; y < window.height; ++y) {
        for (int x = 0; x < window.width; ++x) {
            const bool figure = x >= 1 && y >= 1 &&
                                (x >= picture->Width() || y >= picture->Height() || picture->Pixel(x, y) != background);
            wrong += Contains(*region, x, y) != figure;
        }
    }
    return wrong;
}

Size SizeOf(const plat::Rect& r) { return {r.right - r.left, r.bottom - r.top}; }

class DisplayScaleTest : public AppTest {
protected:
    // What the user sees while the mascot answers a dialog, checked against
    // the row of the table for the DPI the windows now have.
    void ExpectShownAt(const ScaleCase& c) {
        SCOPED_TRACE(c.dpi);
        const int scale = res::ScaleForDpi(c.dpi);
        const plat::Hwnd mascot = Form1->Handle();
        const plat::Hwnd balloon = Form2->Handle();
        ASSERT_TRUE(plat::IsWindowVisible(mascot));
        ASSERT_TRUE(plat::IsWindowVisible(balloon));
        const plat::Rect m = desktop.WindowRect(mascot);
        const plat::Rect b = desktop.WindowRect(balloon);
        EXPECT_EQ(m, (plat::Rect{kScreenWidth - c.corner.x, kTaskbarTop - c.corner.y,
                                 kScreenWidth - c.corner.x + c.mascot.width, kTaskbarTop - c.corner.y + c.mascot.height}));
        EXPECT_EQ(b.left - m.left, c.balloonOffset.x);
        EXPECT_EQ(b.top - m.top, c.balloonOffset.y);
        EXPECT_EQ(SizeOf(b).width, c.balloon.width);
        EXPECT_EQ(SizeOf(b).height, c.balloon.height);
        EXPECT_EQ(PixelsOffTheFigure(desktop.WindowRegion(mascot), res::PictureBmp(res::Picture::Mascot, scale),
                                     c.mascot),
                  0);
        EXPECT_EQ(PixelsOffTheFigure(desktop.WindowRegion(balloon), res::PictureBmp(res::Picture::Balloon, scale),
                                     c.balloon),
                  0);
        ExpectIconOf(c);
    }

    void ExpectIconOf(const ScaleCase& c) {
        const auto icons = desktop.TrayIcons();
        ASSERT_EQ(icons.size(), 1u);
        const plat::Point size = desktop.IconSize(icons[0].icon);
        EXPECT_EQ(size.x, c.iconSize);
        EXPECT_EQ(size.y, c.iconSize);
    }

    // A message box of another program at `tick`; the watcher's tick 50 ms
    // later shows the mascot and the balloon, and the assent follows.
    sim::MessageBoxDialog& BoxAt(std::uint32_t tick) {
        boxes.emplace_back();
        sim::MessageBoxDialog& box = boxes.back();
        desktop.At(tick, [this, &box] { box = desktop.ShowMessageBox(other, "確認", "続けますか", plat::kMbOkCancel); });
        return box;
    }

    bool Answered(const sim::MessageBoxDialog& box) const { return desktop.DialogResult(box.dialog) == plat::kIdOk; }

    std::deque<sim::MessageBoxDialog> boxes;
};

class EachScale : public DisplayScaleTest, public ::testing::WithParamInterface<ScaleCase> {};

TEST_P(EachScale, TheWindowsTheirShapesPlacesAndTheIconFollowTheTaskbarsDpi) {
    const ScaleCase& c = GetParam();
    desktop.SetMonitorDpi(0, c.dpi);
    const sim::MessageBoxDialog& box = BoxAt(kStart + 550);
    bool probed = false;
    desktop.At(kStart + 900, [&] {
        probed = true;
        ExpectShownAt(c);
    });
    QuitAt(kStart + 3000);

    EXPECT_EQ(Run(), 0);
    EXPECT_TRUE(probed);
    EXPECT_TRUE(Answered(box));
    EXPECT_TRUE(ErrorTexts().empty());
}

INSTANTIATE_TEST_SUITE_P(Dpi, EachScale, ::testing::ValuesIn(kScaleCases),
                         [](const auto& info) { return std::to_string(info.param.dpi); });

const ScaleCase& CaseOf(int dpi) {
    for (const ScaleCase& c : kScaleCases) {
        if (c.dpi == dpi) return c;
    }
    throw std::invalid_argument("no row for this DPI");
}

TEST_F(DisplayScaleTest, AScaleChangeBetweenTwoAssentsIsTakenByTheHiddenWindows) {
    const sim::MessageBoxDialog& first = BoxAt(kStart + 550);
    desktop.At(kStart + 900, [&] { ExpectShownAt(CaseOf(96)); });
    // Both windows are hidden again by then.
    desktop.At(kStart + 2500, [&] {
        ASSERT_FALSE(plat::IsWindowVisible(Form1->Handle()));
        desktop.ChangeMonitorDpi(0, 144);
    });
    desktop.At(kStart + 2600, [&] { ExpectIconOf(CaseOf(144)); });
    const sim::MessageBoxDialog& second = BoxAt(kStart + 3050);
    desktop.At(kStart + 3400, [&] { ExpectShownAt(CaseOf(144)); });
    QuitAt(kStart + 6000);

    EXPECT_EQ(Run(), 0);
    EXPECT_TRUE(Answered(first));
    EXPECT_TRUE(Answered(second));
    EXPECT_TRUE(ErrorTexts().empty());
}

TEST_F(DisplayScaleTest, AScaleChangeWhileShownReshapesAndPlacesTheShownWindows) {
    const sim::MessageBoxDialog& box = BoxAt(kStart + 550);
    const AssentMarks m = AssentFrom(kStart + 600);
    desktop.At(m.found + 100, [&] { desktop.ChangeMonitorDpi(0, 192); });
    desktop.At(m.found + 300, [&] { ExpectShownAt(CaseOf(192)); });
    // The assent picture is shown and stays while the press lingers.
    desktop.At(m.picture + 50, [&] { desktop.ChangeMonitorDpi(0, 120); });
    desktop.At(m.picture + 60, [&] {
        ExpectShownAt(CaseOf(120));
        EXPECT_TRUE(Form2->Image2->Visible());
        // Its place in the balloon, (10, 10) at 96 DPI, scaled.
        EXPECT_EQ(Form2->Image2->Left(), 13);
        EXPECT_EQ(Form2->Image2->Top(), 13);
    });
    QuitAt(kStart + 3000);

    EXPECT_EQ(Run(), 0);
    EXPECT_TRUE(Answered(box));
    EXPECT_TRUE(ErrorTexts().empty());
}

TEST_F(DisplayScaleTest, AChangeOfTheDisplayIsReadFromTheTaskbarsMonitor) {
    desktop.At(kStart + 500, [&] {
        desktop.SetMonitorDpi(0, 168);
        desktop.BroadcastDisplayChange();
    });
    const sim::MessageBoxDialog& box = BoxAt(kStart + 550);
    desktop.At(kStart + 900, [&] { ExpectShownAt(CaseOf(168)); });
    QuitAt(kStart + 3000);

    EXPECT_EQ(Run(), 0);
    EXPECT_TRUE(Answered(box));
}

TEST_F(DisplayScaleTest, AChangeToTheSameDpiRedrawsNothing) {
    desktop.SetMonitorDpi(0, 144);
    std::size_t trayCalls = 0;
    desktop.At(kStart + 500, [&] {
        desktop.ResetRegionCalls();
        desktop.ClearWindowChanges();
        trayCalls = desktop.TrayCalls().size();
        desktop.ChangeMonitorDpi(0, 144);
        desktop.BroadcastDisplayChange();
    });
    desktop.At(kStart + 560, [&] {
        EXPECT_EQ(desktop.RegionCalls(), sim::RegionCallCounts{});
        EXPECT_TRUE(desktop.WindowChanges().empty());
        EXPECT_EQ(desktop.TrayCalls().size(), trayCalls);
    });
    const sim::MessageBoxDialog& box = BoxAt(kStart + 650);
    desktop.At(kStart + 1000, [&] { ExpectShownAt(CaseOf(144)); });
    QuitAt(kStart + 3000);

    EXPECT_EQ(Run(), 0);
    EXPECT_TRUE(Answered(box));
}

// A change of DPI that keeps the drawn scale keeps the windows as they are: no
// new shape, no move, no resize; one that reaches another drawing reshapes
// them, at its exact first DPI too. Made while shown, so that the shown
// windows hear WM_DPICHANGED as well as the posted WM_SETTINGCHANGE.
struct DpiChange {
    int from, to;
    int drawnDpi;  // the DPI of the row whose sizes the windows then have
    bool reshapes;
    friend void PrintTo(const DpiChange& c, std::ostream* os) { *os << c.from << " to " << c.to << " DPI"; }
};

class ChangeWhileShown : public DisplayScaleTest, public ::testing::WithParamInterface<DpiChange> {};

TEST_P(ChangeWhileShown, OnlyAChangeThatReachesAnotherDrawingReshapesTheWindows) {
    const DpiChange& c = GetParam();
    desktop.SetMonitorDpi(0, c.from);
    const sim::MessageBoxDialog& box = BoxAt(kStart + 550);
    bool probed = false;
    desktop.At(kStart + 700, [&] {
        ASSERT_TRUE(plat::IsWindowVisible(Form1->Handle()));
        desktop.ResetRegionCalls();
        desktop.ClearWindowChanges();
        desktop.ChangeMonitorDpi(0, c.to);
    });
    desktop.At(kStart + 760, [&] {
        probed = true;
        EXPECT_EQ(desktop.RegionCalls().setWindowRgn > 0, c.reshapes);
        EXPECT_EQ(desktop.WindowChanges().empty(), !c.reshapes);
        const ScaleCase& row = CaseOf(c.drawnDpi);
        EXPECT_EQ(SizeOf(desktop.WindowRect(Form1->Handle())).width, row.mascot.width);
        EXPECT_EQ(SizeOf(desktop.WindowRect(Form2->Handle())).width, row.balloon.width);
        EXPECT_EQ(PixelsOffTheFigure(desktop.WindowRegion(Form1->Handle()),
                                     res::PictureBmp(res::Picture::Mascot, res::ScaleForDpi(c.drawnDpi)), row.mascot),
                  0);
    });
    QuitAt(kStart + 3000);
    EXPECT_EQ(Run(), 0);
    EXPECT_TRUE(probed);
    EXPECT_TRUE(Answered(box));
}

INSTANTIATE_TEST_SUITE_P(Dpi, ChangeWhileShown,
                         ::testing::Values(DpiChange{144, 150, 144, false}, DpiChange{144, 167, 144, false},
                                           DpiChange{144, 168, 168, true}, DpiChange{144, 143, 120, true},
                                           DpiChange{120, 143, 120, false}, DpiChange{96, 119, 96, false},
                                           DpiChange{96, 120, 120, true}),
                         [](const auto& info) {
                             return std::to_string(info.param.from) + "To" + std::to_string(info.param.to);
                         });

// A DPI between two drawn scales takes the drawing below, and the windows its
// size; the icon takes the size the system asks for where the file has it.
TEST_F(DisplayScaleTest, ADpiBetweenScalesTakesTheDrawingBelow) {
    desktop.SetMonitorDpi(0, 130);
    const sim::MessageBoxDialog& box = BoxAt(kStart + 550);
    desktop.At(kStart + 900, [&] {
        ScaleCase c = CaseOf(120);
        c.dpi = 130;
        const plat::Rect m = desktop.WindowRect(Form1->Handle());
        EXPECT_EQ(SizeOf(m).width, c.mascot.width);
        EXPECT_EQ(SizeOf(m).height, c.mascot.height);
        const plat::Rect b = desktop.WindowRect(Form2->Handle());
        EXPECT_EQ(SizeOf(b).width, c.balloon.width);
        EXPECT_EQ(SizeOf(b).height, c.balloon.height);
    });
    QuitAt(kStart + 3000);

    EXPECT_EQ(Run(), 0);
    EXPECT_TRUE(Answered(box));
}

}  // namespace
