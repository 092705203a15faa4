// A restarted shell: the registration died with the old one and the taskbar is
// a new window. "TaskbarCreated" makes the component register again, find the
// new taskbar, read it and tell its owner.
#include "TaskBarInfoFixture.h"

#include <vector>

namespace {

using ShellRestartTest = TaskBarInfoTest;

TEST_F(ShellRestartTest, TheComponentRegistersAgainAndReadsTheNewTaskbar) {
    TkqsTaskBarInfo& info = Make();
    int changes = 0;
    info.OnBarChange = [&](vcl::TObject* sender) {
        EXPECT_EQ(sender, &info);
        ++changes;
    };
    const plat::Hwnd oldTaskbar = info.TrayWnd();
    desktop.SetTaskbar({974, 0, 1024, 768}, plat::kAbsAutoHide | plat::kAbsAlwaysOnTop);
    desktop.RestartShell();
    EXPECT_TRUE(desktop.AppBars().empty());
    EXPECT_EQ(changes, 0);
    desktop.Pump();

    EXPECT_EQ(desktop.AppBars(), (std::vector<sim::AppBar>{{info.BarWnd(), 1136}}));
    EXPECT_NE(info.TrayWnd(), oldTaskbar);
    EXPECT_EQ(info.TrayWnd(), desktop.Taskbar());
    EXPECT_EQ(changes, 1);
    EXPECT_TRUE(info.BarFound());
    EXPECT_EQ(info.BarPosition(), abeRight);
    EXPECT_EQ(info.BarWidth(), 50);
    EXPECT_TRUE(info.AutoHide());
    // The new registration hears the new shell's notices.
    desktop.NotifyAppBars(plat::kAbnPosChanged);
    EXPECT_EQ(changes, 2);
}

}  // namespace
