// Popup menus: where the user's choice goes, with and without kTpmReturnCmd.
#include "tests/contract/ContractFixture.h"

namespace contract {
namespace {

using namespace plat;

// Each test starts with a three-item menu, a visible owner window in the foreground and an empty
// log.
class MenuContract : public SeamTest {
protected:
    void SetUp() override {
        SeamTest::SetUp();
        menu = CreatePopupMenu();
        ASSERT_NE(menu, kNoMenu);
        ASSERT_TRUE(AppendMenuUtf8(menu, 41, "サインアウト"));
        ASSERT_TRUE(AppendMenuUtf8(menu, 42, "About Vennik"));
        ASSERT_TRUE(AppendMenuUtf8(menu, 43, "Vennik の終了"));
        owner = MakeWindow(kWsPopup | kWsVisible, {}, {100, 100, 200, 150});
        // Windows expects the owner of a popup menu to be in the foreground, or the menu may not
        // close when the user clicks elsewhere.
        SetForegroundWindow(owner);
        // Messages from creating and activating the owner are handled first and then dropped, so
        // the log holds just what the test causes.
        Pump();
        Log().clear();
    }
    void TearDown() override {
        EXPECT_TRUE(DestroyMenu(menu));
        SeamTest::TearDown();
    }
    // Opening a menu sends its owner other messages too, so the tests look at commands alone, in
    // the order they were logged.
    std::vector<Received> CommandsTo(Hwnd hwnd) const {
        std::vector<Received> out;
        for (const Received& r : Log()) {
            if (r.hwnd == hwnd && r.message == kWmCommand) out.push_back(r);
        }
        return out;
    }

    Hmenu menu{};
    Hwnd owner{};
};

TEST_F(MenuContract, WithoutReturnCmdTheChoiceIsPostedToTheOwnerAsACommand) {
    // The pick must be arranged first, because TrackPopupMenu does not return until the menu
    // closes. Positions count from 0, so 1 is the item with id 42.
    PickMenuItemOnceOpen(owner, 1);
    EXPECT_NE(TrackPopupMenu(menu, kTpmRightButton, 120, 120, owner), 0u);
    EXPECT_TRUE(CommandsTo(owner).empty()) << "the choice was handled inside the menu call";
    Pump();
    const auto commands = CommandsTo(owner);
    ASSERT_EQ(commands.size(), 1u);
    EXPECT_EQ(commands[0].wParam, 42u) << "the item's id, notification code 0";
    EXPECT_EQ(commands[0].lParam, 0);
}

TEST_F(MenuContract, WithReturnCmdTheChoiceIsReturnedAndNothingIsPosted) {
    PickMenuItemOnceOpen(owner, 2);
    EXPECT_EQ(TrackPopupMenu(menu, kTpmReturnCmd | kTpmRightButton, 120, 120, owner), 43u);
    Pump();
    EXPECT_TRUE(CommandsTo(owner).empty());
}

TEST_F(MenuContract, ALineIsPassedOverAndACheckedItemCanBeChosen) {
    const Hmenu lined = CreatePopupMenu();
    ASSERT_TRUE(AppendMenuUtf8(lined, 51, "サインアウト"));
    ASSERT_TRUE(AppendMenuSeparator(lined));
    ASSERT_TRUE(AppendMenuUtf8(lined, 52, "一時停止", kMfChecked));
    ASSERT_TRUE(AppendMenuUtf8(lined, 53, "応答の記録を開く"));
    // The line sits between 51 and 52 but takes no position: 1 gives 52 and 2 gives 53.
    PickMenuItemOnceOpen(owner, 1);
    EXPECT_EQ(TrackPopupMenu(lined, kTpmReturnCmd | kTpmRightButton, 120, 120, owner), 52u);
    PickMenuItemOnceOpen(owner, 2);
    EXPECT_EQ(TrackPopupMenu(lined, kTpmReturnCmd | kTpmRightButton, 120, 120, owner), 53u);
    EXPECT_TRUE(DestroyMenu(lined));
    EXPECT_FALSE(AppendMenuSeparator(lined)) << "a destroyed menu takes no line";
}

}  // namespace
}  // namespace contract
