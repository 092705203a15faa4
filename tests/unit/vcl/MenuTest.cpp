// Popup menus: what is shown, where, and what a choice runs.
#include "VclFixture.h"

#include <vector>

namespace {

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
        owner.reset();
        VclTest::TearDown();
    }
    void Choose(std::uint32_t id, std::uint32_t openMs = 0) {
        desktop.SetMenuHandler([id, openMs](const std::vector<sim::MenuItem>&, plat::Point, plat::Hwnd) {
            return sim::MenuChoice{id, openMs};
        });
    }

    std::unique_ptr<vcl::TComponent> owner;
    vcl::TPopupMenu* menu = nullptr;
    std::vector<std::string> clicked;
};

TEST_F(MenuTest, PopupShowsTheItemsAtThePointAndRunsTheChosenOne) {
    Choose(2);
    menu->Popup(900, 700);
    ASSERT_EQ(desktop.MenusShown().size(), 1u);
    const auto& shown = desktop.MenusShown()[0];
    ASSERT_EQ(shown.items.size(), 3u);
    EXPECT_EQ(shown.items[0].captionUtf8, "サインアウト");
    EXPECT_EQ(shown.items[2].captionUtf8, "Vennik の終了");
    EXPECT_EQ(shown.at.x, 900);
    EXPECT_EQ(shown.at.y, 700);
    EXPECT_EQ(clicked, std::vector<std::string>{"About Vennik"});
    // The menu and its owner window are gone once Popup returns.
    EXPECT_FALSE(plat::IsWindow(shown.owner));
    EXPECT_EQ(desktop.Live(), sim::HandleCounts{});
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
        EXPECT_TRUE(clicked.empty());
    };
    timer.SetInterval(100);
    Choose(1, 250);
    menu->Popup(10, 10);
    EXPECT_EQ(ticks, 2);
    EXPECT_EQ(clicked, std::vector<std::string>{"サインアウト"});
}

TEST_F(MenuTest, AFailureInOnClickIsShown) {
    menu->Items()->Items(0)->OnClick = [](vcl::TObject*) { throw vcl::Exception("log-off refused"); };
    Choose(1);
    menu->Popup(10, 10);
    EXPECT_EQ(ErrorTexts(), std::vector<std::string>{"log-off refused."});
}

TEST_F(MenuTest, AnItemDestroyedLeavesItsMenu) {
    vcl::TMenuItem* about = menu->Items()->Items(1);
    about->Free();
    ASSERT_EQ(menu->Items()->Count(), 2);
    EXPECT_EQ(menu->Items()->Items(1)->Caption(), "Vennik の終了");
}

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
    vcl::TMenuItem* owned = menu->Items()->Items(0);
    menu->Free();
    EXPECT_TRUE(destroyed);
    EXPECT_EQ(owned->Parent(), nullptr);
    EXPECT_EQ(owned->Owner(), owner.get());
}

}  // namespace
