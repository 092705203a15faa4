// The shell's notifications: which ones update the values and fire OnBarChange,
// and what the registered window answers.
#include <vector>

#include "TaskBarInfoFixture.h"

namespace {

// Delivers app-bar notifications to the component's hidden window, either directly with
// SendMessageA or by way of the simulated shell, and checks the answer, the updated values and the
// event. An entry of this type is recorded inside the event handler, so it shows what a handler
// could read at that moment and not what the component holds after the call. Changing the
// simulated taskbar does not notify by itself, which lets a test separate the change from the
// message that announces it.
struct Seen {
    vcl::TObject* sender = nullptr;
    TkqsBarPosition position = abeBottom;
    int height = 0;
};

class BarNotificationTest : public TaskBarInfoTest {
protected:
    TkqsTaskBarInfo& MakeListening() {
        TkqsTaskBarInfo& info = Make();
        // The handler is attached after construction, so the component's first read of the shell
        // leaves no entry. It captures info by reference, and the component must still exist
        // whenever the event fires.
        info.OnBarChange = [this, &info](vcl::TObject* sender) {
            seen.push_back({sender, info.BarPosition(), info.BarHeight()});
        };
        return info;
    }

    std::vector<Seen> seen;
};

TEST_F(BarNotificationTest, StateChangeAndPosChangedUpdateThenFireWithTheComponentAsSender) {
    for (plat::WParam notification : {plat::kAbnStateChange, plat::kAbnPosChanged}) {
        SCOPED_TRACE(notification);
        // Each round starts again with a bottom bar and a fresh component, so the change to a
        // right-hand bar is visible for both notifications.
        desktop.SetTaskbar({0, 738, 1024, 768}, 0);
        TkqsTaskBarInfo& info = MakeListening();
        seen.clear();

        desktop.SetTaskbar({964, 0, 1024, 768}, plat::kAbsAutoHide);
        // Sending to the window directly, instead of going through the shell, makes the window's
        // answer available as the return value.
        const plat::LResult result = plat::SendMessageA(info.BarWnd(), BarCallbackMessage, notification, 0);

        EXPECT_EQ(result, 1);
        ASSERT_EQ(seen.size(), 1u);
        EXPECT_EQ(seen[0].sender, &info);
        // The handler already sees this notification's values.
        EXPECT_EQ(seen[0].position, abeRight);
        EXPECT_EQ(seen[0].height, 768);
        EXPECT_TRUE(info.AutoHide());
    }
}

TEST_F(BarNotificationTest, OtherNotificationsAnswerOneAndChangeNothing) {
    for (plat::WParam notification : {plat::kAbnFullScreenApp, plat::kAbnWindowArrange, plat::WParam{7}}) {
        SCOPED_TRACE(notification);
        desktop.SetTaskbar({0, 738, 1024, 768}, 0);
        TkqsTaskBarInfo& info = MakeListening();
        seen.clear();
        const auto callsBefore = desktop.AppBarCalls().size();

        desktop.SetTaskbar({964, 0, 1024, 768}, plat::kAbsAutoHide);
        const plat::LResult result = plat::SendMessageA(info.BarWnd(), BarCallbackMessage, notification, 0);

        EXPECT_EQ(result, 1);
        EXPECT_TRUE(seen.empty());
        // An unchanged call count shows that the shell was not even asked, which the unchanged
        // values alone would not prove.
        EXPECT_EQ(desktop.AppBarCalls().size(), callsBefore);
        EXPECT_EQ(info.BarPosition(), abeBottom);
        // This is 768-738 from the first bar; the one set afterwards would have given 768.
        EXPECT_EQ(info.BarHeight(), 30);
        EXPECT_FALSE(info.AutoHide());
    }
}

TEST_F(BarNotificationTest, ShellNotificationReachesTheComponent) {
    TkqsTaskBarInfo& info = MakeListening();
    // This time the shell finds the window through its registration. A right edge of 1025 on a
    // screen 1024 wide makes the bar a top one.
    MoveTaskbar({0, 0, 1025, 30}, 0, plat::kAbnPosChanged);
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].position, abeTop);
    EXPECT_EQ(info.BarPosition(), abeTop);
}

TEST_F(BarNotificationTest, UnassignedEventStillUpdates) {
    TkqsTaskBarInfo& info = Make();
    // No handler is attached here, so the update must neither depend on one nor fail for lack of
    // one.
    MoveTaskbar({964, 0, 1024, 768}, plat::kAbsAlwaysOnTop | plat::kAbsAutoHide, plat::kAbnStateChange);
    EXPECT_EQ(info.BarPosition(), abeRight);
    EXPECT_EQ(info.BarWidth(), 60);
    EXPECT_TRUE(info.AutoHide());
}

// The event fires for notifications only: not for a direct update.
TEST_F(BarNotificationTest, UpdateBarInfoAloneFiresNothing) {
    TkqsTaskBarInfo& info = MakeListening();
    desktop.SetTaskbar({964, 0, 1024, 768}, 0);
    // A direct update reads the shell and stores the values just as a notification does, but
    // leaves out the event.
    info.UpdateBarInfo();
    EXPECT_EQ(info.BarPosition(), abeRight);
    EXPECT_TRUE(seen.empty());
}

TEST_F(BarNotificationTest, OtherMessagesGetTheDefaultHandlingOfTheBarWindow) {
    TkqsTaskBarInfo& info = MakeListening();
    // Two different icons are needed: setting the first returns 0 because none was held, and
    // setting the second must return the first. An answer fixed by the component could not pass
    // both.
    const plat::Hicon first{0x1234};
    const plat::Hicon second{0x5678};

    EXPECT_EQ(plat::SendMessageA(info.BarWnd(), plat::kWmSetIcon, plat::kIconBig, static_cast<plat::LParam>(0x1234)),
              0);
    // The default handling's own result comes back: the icon it held before.
    EXPECT_EQ(plat::SendMessageA(info.BarWnd(), plat::kWmSetIcon, plat::kIconBig, static_cast<plat::LParam>(0x5678)),
              static_cast<plat::LResult>(plat::Raw(first)));
    EXPECT_EQ(desktop.WindowIcon(info.BarWnd(), plat::kIconBig), second);

    // A neighbour of the callback number is not the callback.
    desktop.SetTaskbar({964, 0, 1024, 768}, 0);
    // The notification value is one that would normally cause an update, so only the message
    // number keeps it out. The answer is 0, not the 1 given to callback messages.
    EXPECT_EQ(plat::SendMessageA(info.BarWnd(), BarCallbackMessage + 1, plat::kAbnPosChanged, 0), 0);
    EXPECT_TRUE(seen.empty());
    EXPECT_EQ(info.BarPosition(), abeBottom);
}

}  // namespace
