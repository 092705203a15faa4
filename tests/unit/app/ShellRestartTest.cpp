// Vennik when the shell restarts: the icon comes back with its menu, the app bar
// is registered again and the mascot stands where the new taskbar puts it, also
// when the new shell refuses the first re-add.
#include "AppFixture.h"

#include "components/TaskBarInfo.h"
#include "components/TaskTray.h"

namespace {

struct Restart {
    const char* name;
    int refusals;             // re-adds the new shell refuses
    std::uint32_t iconBackIn; // ms after the restart; a refused re-add is tried again a second later
    friend void PrintTo(const Restart& r, std::ostream* os) { *os << r.name; }
};

class ShellRestartTest : public AppTest, public ::testing::WithParamInterface<Restart> {};

TEST_P(ShellRestartTest, TheIconAndTheAppBarComeBackAndTheMascotStandsAnew) {
    const Restart& c = GetParam();
    constexpr std::uint32_t kRestart = kStart + 300;
    desktop.At(kRestart, [&] {
        desktop.SetTaskbar({960, -2, 1024, 770}, plat::kAbsAlwaysOnTop);
        desktop.RestartShell();
        desktop.RefuseTrayIcons(c.refusals);
    });
    std::vector<sim::TrayIcon> iconsBefore;
    desktop.At(kRestart + c.iconBackIn - 1, [&] { iconsBefore = desktop.TrayIcons(); });
    std::vector<sim::TrayIcon> icons;
    std::vector<sim::AppBar> bars;
    plat::Rect mascot{};
    plat::Hwnd callbackWindow{};
    plat::Hwnd barWindow{};
    desktop.At(kRestart + c.iconBackIn, [&] {
        icons = desktop.TrayIcons();
        bars = desktop.AppBars();
        mascot = desktop.WindowRect(Form1->Handle());
        callbackWindow = TaskTray::NotifyWindow()->Handle();
        barWindow = Form1->kqsTaskBarInfo1->BarWnd();
    });
    QuitAt(kRestart + c.iconBackIn + 200);  // through the icon's menu

    EXPECT_EQ(Run(), 0);
    EXPECT_TRUE(iconsBefore.empty());
    ASSERT_EQ(icons.size(), 1u);
    EXPECT_EQ(icons[0].hwnd, callbackWindow);
    EXPECT_EQ(icons[0].uid, 1u);
    EXPECT_EQ(icons[0].callbackMessage, 0x0466u);  // WM_USER + 102
    EXPECT_EQ(icons[0].tipAnsi, "");
    EXPECT_EQ(bars, (std::vector<sim::AppBar>{{barWindow, 1136}}));
    EXPECT_EQ(mascot.left, 861);
    EXPECT_EQ(mascot.top, 640);
    EXPECT_EQ(ErrorTexts(), std::vector<std::string>{});
    EXPECT_EQ(desktop.MenusShown().size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(Shells, ShellRestartTest,
                         ::testing::Values(Restart{"TakesTheIconAtOnce", 0, 1},
                                           Restart{"RefusesTheFirstReAdd", 1, 1000 + 1}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
