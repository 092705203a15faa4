// Start-up: the windows as defined, shaped and placed; the loop's first show
// undone by the first tick; no taskbar button; the close command refused; what
// a failure while starting does.
#include "AppFixture.h"

#include <algorithm>
#include <span>
#include <string>
#include <vector>

#include "components/FormRgn.h"
#include "components/TaskBarInfo.h"
#include "resources/Resources.h"
#include "tests/unit/resources/BmpView.h"

namespace {

using StartupTest = AppTest;

bool Contains(const std::vector<plat::Rect>& rects, int x, int y) {
    for (const auto& r : rects) {
        if (x >= r.left && x < r.right && y >= r.top && y < r.bottom) return true;
    }
    return false;
}

// The pixels of a width x height window whose region disagrees with the shape
// the picture file gives: everything but the colour of its pixel (0, 0), the
// area beyond the picture included, and never the first row or column.
int PixelsOffTheShape(const std::optional<std::vector<plat::Rect>>& region, std::span<const std::uint8_t> file,
                      int width, int height) {
    const auto picture = restest::Bmp::Parse(file);
    if (!region.has_value() || !picture.has_value()) return -1;
    const std::uint32_t background = picture->Pixel(0, 0);
    int wrong = 0;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const bool figure =
                x >= 1 && y >= 1 && (x >= picture->Width() || y >= picture->Height() || picture->Pixel(x, y) != background);
            wrong += Contains(*region, x, y) != figure;
        }
    }
    return wrong;
}

TEST_F(StartupTest, TheMascotIsShapedPlacedShownOnceThenHiddenAndWatched) {
    SampleEveryMs(kStart, kStart + 250);
    bool probed = false;
    desktop.At(kStart + 50, [&] {
        probed = true;
        const plat::Hwnd mascot = Form1->Handle();
        EXPECT_EQ(vcl::Application->Title(), "Vennik");
        EXPECT_EQ(vcl::Application->MainForm(), Form1);
        EXPECT_EQ(desktop.CaptionUtf8(mascot), "Vennik");
        EXPECT_EQ(desktop.Style(mascot) & (plat::kWsPopup | plat::kWsCaption), plat::kWsPopup);
        EXPECT_TRUE(desktop.IsTopMost(mascot));
        // Bottom-right of 1024x768 above the 30-pixel taskbar, by the picture's 99.
        EXPECT_EQ(desktop.WindowRect(mascot), (plat::Rect{925, 610, 1045, 738}))
            << Form1->kqsTaskBarInfo1->BarFound() << " " << int(Form1->kqsTaskBarInfo1->BarPosition()) << " "
            << Form1->kqsTaskBarInfo1->BarWidth() << "x" << Form1->kqsTaskBarInfo1->BarHeight();
        // Cut to the figure: the background goes, the strip right of the picture stays.
        const auto region = desktop.WindowRegion(mascot);
        ASSERT_TRUE(region.has_value());
        EXPECT_FALSE(Contains(*region, 2, 2));
        EXPECT_TRUE(Contains(*region, 110, 64));
        EXPECT_EQ(PixelsOffTheShape(region, res::MascotBmp(), 120, 128), 0);
        EXPECT_EQ(Form1->FormRgn1->TransparentColor(), static_cast<vcl::TColor>(plat::Rgb(51, 255, 128)));
        EXPECT_EQ(Form1->Font()->Name, "ＭＳ Ｐゴシック");
        EXPECT_EQ(Form1->Font()->Charset, vcl::SHIFTJIS_CHARSET);
        EXPECT_NE(desktop.WindowIcon(mascot, plat::kIconBig), plat::kNoIcon);

        const plat::Hwnd balloon = Form2->Handle();
        EXPECT_EQ(desktop.CaptionUtf8(balloon), "Zovovuru");
        const plat::Rect b = desktop.WindowRect(balloon);
        EXPECT_EQ(b.right - b.left, 277);
        EXPECT_EQ(b.bottom - b.top, 71);
        EXPECT_TRUE(desktop.IsTopMost(balloon));
        EXPECT_EQ(PixelsOffTheShape(desktop.WindowRegion(balloon), res::BalloonBmp(), 277, 71), 0);
        EXPECT_FALSE(plat::IsWindowVisible(balloon));
        for (auto [image, left, top, width, height] :
             {std::tuple{Form2->Image1, 24, 8, 180, 51}, std::tuple{Form2->Image2, 168, 24, 101, 31}}) {
            EXPECT_FALSE(image->Visible());
            EXPECT_EQ((plat::Rect{image->Left(), image->Top(), image->Width(), image->Height()}),
                      (plat::Rect{left, top, width, height}));
        }

        const auto icons = desktop.TrayIcons();
        ASSERT_EQ(icons.size(), 1u);
        EXPECT_EQ(icons[0].uid, 1u);
        EXPECT_EQ(desktop.AppBars().size(), 1u);
    });
    QuitAt(kStart + 300);

    EXPECT_EQ(Run(), 0);
    EXPECT_TRUE(probed);
    EXPECT_TRUE(ErrorTexts().empty());
    // Shown by the loop as it starts, hidden by the first tick 100 ms on.
    EXPECT_TRUE(At(kStart)->mascot);
    EXPECT_EQ(FirstTime(kStart, [](const Sample& s) { return !s.mascot; }), kStart + 100);
    for (const Sample& s : samples) {
        SCOPED_TRACE(s.asOf);
        EXPECT_EQ(s.taskbarButtons, 0u);
        EXPECT_EQ(s.timer1, 100u);
        EXPECT_EQ(s.timer2, 0u);
        if (s.asOf >= kStart + 100) {
            EXPECT_FALSE(s.mascot);
        }
    }
    // The end takes the icon and the app-bar registration with it.
    EXPECT_TRUE(desktop.TrayIcons().empty());
    EXPECT_TRUE(desktop.AppBars().empty());
}

TEST_F(StartupTest, TheWindowMenuCloseIsRefusedAndTheProgramRunsOn) {
    plat::LResult result = -1;
    desktop.At(kStart + 150, [&] {
        result = plat::SendMessageA(Form1->Handle(), plat::kWmSysCommand, plat::kScClose, 0);
    });
    SampleEveryMs(kStart + 140, kStart + 400);
    QuitAt(kStart + 500);

    EXPECT_EQ(Run(), 0);
    EXPECT_EQ(result, 0);
    EXPECT_GE(desktop.Now(), kStart + 500);  // ended by the quit command, not by the close
    EXPECT_EQ(FirstTime(kStart + 140, [](const Sample& s) { return s.timer1 != 100; }), std::nullopt);
}

TEST_F(StartupTest, OnlyTheExactCloseCommandIsRefusedTheRestGetsDefaultHandling) {
    // The low four bits belong to the system; with them set it is not exactly
    // SC_CLOSE, so the default handling closes the main window.
    desktop.At(kStart + 150, [&] { plat::SendMessageA(Form1->Handle(), plat::kWmSysCommand, plat::kScClose | 2, 0); });
    QuitAt(kStart + 500);

    EXPECT_EQ(Run(), 0);
    EXPECT_LT(desktop.Now(), kStart + 500);
}

TEST_F(StartupTest, AFailedShapingIsShownAndStartUpGoesOnWithoutPlacementOrWatcher) {
    desktop.FailSetWindowRgnAt(1);  // the mascot's ApplyRegion
    SampleEveryMs(kStart, kStart + 300);
    plat::Rect mascot{};
    bool balloonShaped = false;
    desktop.At(kStart + 200, [&] {
        mascot = desktop.WindowRect(Form1->Handle());
        balloonShaped = desktop.WindowRegion(Form2->Handle()).has_value();
    });
    QuitAt(kStart + 400);

    EXPECT_EQ(Run(), 0);
    ASSERT_EQ(desktop.MessageBoxes().size(), 1u);
    const auto& box = desktop.MessageBoxes()[0];
    EXPECT_EQ(box.textUtf8, "SetWindowRGNに失敗しました.");
    EXPECT_EQ(box.captionUtf8, "Vennik");
    EXPECT_EQ(box.flags & plat::kMbIconStop, plat::kMbIconStop);
    // Placement, hiding and the watcher came after the failing step.
    EXPECT_EQ(mascot.left, 192);
    EXPECT_EQ(mascot.top, 99);
    EXPECT_TRUE(balloonShaped);
    EXPECT_TRUE(At(kStart + 300)->mascot);
    EXPECT_EQ(At(kStart + 300)->timer1, 0u);
}

TEST_F(StartupTest, AnIconTheShellRefusesEndsStartUpWithTheRunTimeErrorReport) {
    desktop.RefuseTrayIcons(1);
    EXPECT_NE(Run(), 0);
    ASSERT_EQ(desktop.MessageBoxes().size(), 1u);
    EXPECT_EQ(desktop.MessageBoxes()[0].captionUtf8, "Application Error");
    EXPECT_TRUE(desktop.TrayIcons().empty());
}

TEST_F(StartupTest, TheIconIsAddedBeforeTheTaskbarIsAskedAnything) {
    // The taskbar's registration and questions are round trips the icon does
    // not wait for: where the shell refuses the icon, none has been made.
    desktop.RefuseTrayIcons(1);
    EXPECT_NE(Run(), 0);
    EXPECT_TRUE(desktop.TrayIcons().empty());
    EXPECT_TRUE(desktop.AppBarCalls().empty()) << desktop.AppBarCalls().size() << " app-bar calls";
}

TEST_F(StartupTest, OnlyTheWindowsTheShellMustReachAreTopLevel) {
    // Under Wine 10 each hidden top-level window made after the icon's add put
    // off the icon's drawing: the timers' windows and the ear, which only take
    // what is posted to them, are message-only. The tray icon hears a
    // restarted shell through the application window, with no window of its
    // own.
    std::vector<std::string> topLevel;
    std::vector<std::string> messageOnly;
    desktop.At(kStart + 50, [&] {
        for (const plat::Hwnd h : desktop.TopLevelWindows()) {
            if (desktop.ProgramOf(h) == sim::kOurProgram) topLevel.push_back(desktop.ClassName(h));
        }
        for (plat::Hwnd h = plat::FindWindowExA(plat::kHwndMessage, plat::kNoWindow, nullptr, nullptr);
             h != plat::kNoWindow; h = plat::GetWindow(h, plat::kGwHwndNext)) {
            messageOnly.push_back(desktop.ClassName(h));
        }
    });
    QuitAt(kStart + 200);
    Run();
    std::sort(topLevel.begin(), topLevel.end());
    EXPECT_EQ(topLevel, (std::vector<std::string>{"TApplication", "TForm", "TForm", "TPUtilWindow"}))
        << "the application's window, the mascot, the balloon, the taskbar component's window";
    std::sort(messageOnly.begin(), messageOnly.end());
    EXPECT_EQ(messageOnly, (std::vector<std::string>{"TPUtilWindow", "TPUtilWindow", "TVennikInstance"}))
        << "the two timers and the ear of a second start";
}

}  // namespace
