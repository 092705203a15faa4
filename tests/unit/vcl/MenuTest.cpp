// Popup menus: what is shown, where, and what a choice runs: the chosen item's
// OnClick runs from the message loop once Popup has returned.
#include "VclFixture.h"

#include <vector>

namespace {

// Opens popup menus on the simulated desktop, where the handler set by Choose picks an item in
// place of a user. Popup posts the chosen command to the menu's owner window, and OnClick runs
// when Pump or a direct dispatch delivers it. Tests therefore set the choice, call Popup, then
// pump, and read clicked to see what ran. The menu and its three items belong to one component,
// and resetting that destroys them.
class MenuTest : public VclTest {
protected:
    void SetUp() override {
        VclTest::SetUp();
        owner = std::make_unique<vcl::TComponent>(nullptr);
        menu = new vcl::TPopupMenu(owner.get());
        for (const char* caption : {"サインアウト", "About Vennik", "Vennik の終了"}) {
            auto* item = new vcl::TMenuItem(owner.get());
            item->SetCaption(caption);
            item->OnClick = [this, item](vcl::TObject* sender) {
                EXPECT_EQ(sender, item);
                clicked.push_back(item->Caption());
            };
            menu->Items()->Add(item);
        }
    }
    void TearDown() override {
        // The menus have to go before the base TearDown; as a member, owner would otherwise
        // outlive it.
        owner.reset();
        VclTest::TearDown();
    }
    // An id of 0 stands for nothing chosen; openMs is how long the menu stays open first. The
    // choice applies to later popups until it is set again, so the lambda keeps copies of both
    // values.
    void Choose(std::uint32_t id, std::uint32_t openMs = 0) {
        desktop.SetMenuHandler([id, openMs](const std::vector<sim::MenuItem>&, plat::Point, plat::Hwnd) {
            return sim::MenuChoice{id, openMs};
        });
    }

    std::unique_ptr<vcl::TComponent> owner;
    vcl::TPopupMenu* menu = nullptr;
    std::vector<std::string> clicked;
};

TEST_F(MenuTest, PopupShowsTheItemsAtThePointAndRunsTheChosenOneAfterItReturned) {
    // Index 1 is the second caption of SetUp, "About Vennik".
    Choose(menu->Items()->Items(1)->Command());
    menu->Popup(900, 700);
    EXPECT_TRUE(clicked.empty()) << "the choice ran inside Popup";
    ASSERT_EQ(desktop.MenusShown().size(), 1u);
    const auto& shown = desktop.MenusShown()[0];
    ASSERT_EQ(shown.items.size(), 3u);
    EXPECT_EQ(shown.items[0].captionUtf8, "サインアウト");
    EXPECT_EQ(shown.items[2].captionUtf8, "Vennik の終了");
    EXPECT_EQ(shown.at.x, 900);
    EXPECT_EQ(shown.at.y, 700);
    EXPECT_TRUE(desktop.Pump());
    EXPECT_EQ(clicked, std::vector<std::string>{"About Vennik"});
    // The menu handle is gone once Popup returns; its owner window stays while
    // the popup menu lives, so that what was posted to it after the menu finds it.
    EXPECT_EQ(desktop.Live().menus, 0);
    EXPECT_TRUE(plat::IsWindow(shown.owner));
    owner.reset();
    EXPECT_FALSE(plat::IsWindow(shown.owner));
}

TEST_F(MenuTest, AfterTheMenuTheOwnerGetsTheChoiceThenANullMessage) {
    Choose(menu->Items()->Items(2)->Command());
    menu->Popup(10, 10);
    const plat::Hwnd window = desktop.MenusShown().at(0).owner;
    plat::Message first;
    plat::Message second;
    // Takes the messages off the queue by hand, because Pump would deliver them without showing
    // their order.
    ASSERT_TRUE(plat::PeekMessageA(&first, true));
    ASSERT_TRUE(plat::PeekMessageA(&second, true));
    EXPECT_EQ(first.hwnd, window);
    EXPECT_EQ(first.message, plat::kWmCommand);
    EXPECT_EQ(first.wParam, menu->Items()->Items(2)->Command());
    // What lets a menu from a notification icon close properly next time: it
    // must reach a window that is still there.
    EXPECT_EQ(second.hwnd, window);
    EXPECT_EQ(second.message, plat::kWmNull);
    EXPECT_TRUE(plat::IsWindow(window));
    plat::DispatchMessageA(first);
    EXPECT_EQ(clicked, std::vector<std::string>{"Vennik の終了"});
}

TEST_F(MenuTest, EveryItemHasACommandOfItsOwnAndAChoiceWhoseItemWentRunsNothing) {
    // Sixteen bits, as a command message carries the id in the low word of wParam.
    std::vector<std::uint16_t> commands;
    for (int i = 0; i < 3; ++i) commands.push_back(menu->Items()->Items(i)->Command());
    // 0 is what a menu reports when nothing was chosen, so no item may have it.
    EXPECT_NE(commands[0], 0);
    EXPECT_NE(commands[0], commands[1]);
    EXPECT_NE(commands[1], commands[2]);
    EXPECT_NE(commands[0], commands[2]);
    auto* other = new vcl::TPopupMenu(owner.get());
    // Must differ between menus too: they share one owner window, where the id is all that tells
    // the items apart.
    EXPECT_NE(other->Items()->Command(), commands[0]);
    // A choice of an item that went away while its command waited runs nothing.
    Choose(commands[1]);
    menu->Popup(10, 10);
    // Freed between the posting of the command and its delivery. The item has to be looked up by
    // id on delivery; a pointer kept from the choice would dangle.
    menu->Items()->Items(1)->Free();
    desktop.Pump();
    EXPECT_TRUE(clicked.empty());
}

TEST_F(MenuTest, TwoMenusShareOneOwnerAndEachChoiceFindsItsItem) {
    auto* second = new vcl::TPopupMenu(owner.get());
    auto* item = new vcl::TMenuItem(owner.get());
    item->SetCaption("second");
    item->OnClick = [this](vcl::TObject*) { clicked.push_back("second"); };
    second->Items()->Add(item);
    Choose(item->Command());
    second->Popup(10, 10);
    Choose(menu->Items()->Items(0)->Command());
    // The first choice is still waiting in the queue while this menu opens, so the pump below
    // delivers two commands, in the order chosen.
    menu->Popup(10, 10);
    desktop.Pump();
    EXPECT_EQ(clicked, (std::vector<std::string>{"second", "サインアウト"}));
    EXPECT_EQ(desktop.MenusShown().at(0).owner, desktop.MenusShown().at(1).owner);
}

TEST_F(MenuTest, NothingChosenRunsNothing) {
    Choose(0);
    menu->Popup(10, 10);
    EXPECT_TRUE(clicked.empty());
}

TEST_F(MenuTest, MessagesAreHandledWhileTheMenuIsOpen) {
    vcl::TTimer timer(nullptr);
    int ticks = 0;
    timer.OnTimer = [&](vcl::TObject*) {
        ++ticks;
        // The menu is still open during a tick, so no choice can have run yet.
        EXPECT_TRUE(clicked.empty());
    };
    timer.SetInterval(100);
    Choose(menu->Items()->Items(0)->Command(), 250);
    menu->Popup(10, 10);
    // Open for 250 ms with a tick every 100 ms: ticks at 100 and 200, the next one would be due at
    // 300.
    EXPECT_EQ(ticks, 2);
    desktop.Pump();
    EXPECT_EQ(clicked, std::vector<std::string>{"サインアウト"});
}

TEST_F(MenuTest, AFailureInOnClickIsShown) {
    menu->Items()->Items(0)->OnClick = [](vcl::TObject*) { throw vcl::Exception("log-off refused"); };
    Choose(menu->Items()->Items(0)->Command());
    menu->Popup(10, 10);
    // The handler throws inside the message loop, and the failure becomes a box instead of leaving
    // Pump.
    desktop.Pump();
    EXPECT_EQ(ErrorTexts(), std::vector<std::string>{"log-off refused."});
}

TEST_F(MenuTest, AnItemDestroyedLeavesItsMenu) {
    vcl::TMenuItem* about = menu->Items()->Items(1);
    about->Free();
    ASSERT_EQ(menu->Items()->Count(), 2);
    // The item that was third has moved up to index 1.
    EXPECT_EQ(menu->Items()->Items(1)->Caption(), "Vennik の終了");
}

// An item without an owner that reports its own destruction. The flag lives outside because the
// item is gone by the time it is read, and it must outlive the item.
class LooseItem : public vcl::TMenuItem {
public:
    explicit LooseItem(bool* destroyed) : TMenuItem(nullptr), destroyed_(destroyed) {}
    ~LooseItem() override { *destroyed_ = true; }

private:
    bool* destroyed_;
};

TEST_F(MenuTest, ItemsWithoutOwnerGoWithTheirMenuAndOwnedOnesStay) {
    bool destroyed = false;
    menu->Items()->Add(new LooseItem(&destroyed));
    // Fetched now, since menu is a dangling pointer after Free.
    vcl::TMenuItem* owned = menu->Items()->Items(0);
    menu->Free();
    EXPECT_TRUE(destroyed);
    // The link to the freed menu is cleared, so the surviving item does not point to something
    // destroyed.
    EXPECT_EQ(owned->Parent(), nullptr);
    EXPECT_EQ(owned->Owner(), owner.get());
}

}  // namespace
