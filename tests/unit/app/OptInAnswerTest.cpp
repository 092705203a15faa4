// Task dialogs and buttons of a class prefix, answered through the whole path:
// the settings file read at the watcher's tick, the dialog of another program
// in front, the press just over 800 ms after the find, the dialog's own answer. Changing
// the file back leaves the next such dialog alone.
#include "AppFixture.h"
#include "tests/support/TaskDialogTree.h"

namespace {

class OptInAnswerTest : public AppTest {
protected:
    std::string AppDataFile() const { return desktop.AppDataFolder() + "\\Vennik\\Vennik.ini"; }

    // The press as every dialog gets it: one posted command, two sent clicks,
    // all with wParam 0 and lParam 0, at the assent's press.
    void ExpectPressedAt(plat::Hwnd button, std::uint32_t find) const {
        const auto got = PressMessagesTo(button);
        const plat::Msg press[] = {plat::kWmLButtonDown, plat::kWmLButtonUp, plat::kWmLButtonDown, plat::kWmLButtonUp,
                                   plat::kWmCommand};
        ASSERT_EQ(got.size(), 5u);
        for (std::size_t i = 0; i < got.size(); ++i) {
            SCOPED_TRACE(i);
            // The receiver handles the post after the sends of the same moment.
            EXPECT_EQ(got[i].message, press[i]);
            EXPECT_EQ(got[i].posted, got[i].message == plat::kWmCommand);
            EXPECT_EQ(got[i].wParam, 0u);
            EXPECT_EQ(got[i].lParam, 0);
            EXPECT_EQ(got[i].time, AssentFrom(find).press);
        }
    }
    std::optional<std::uint32_t> MascotFrom(std::uint32_t from) const {
        return FirstTime(from, [](const Sample& s) { return s.mascot; });
    }
};

constexpr std::uint32_t kBackTo = 4000;  // when the file is written without the switch

TEST_F(OptInAnswerTest, TaskDialogsAreAnsweredWhileTheFileSaysSo) {
    desktop.WriteFile(AppDataFile(), "[Watch]\r\nTaskDialogs = yes\r\n");
    const std::vector<TaskDialogButton> buttons = {
        {"いいえ(&N)", plat::kIdNo}, {"はい(&Y)", plat::kIdYes}, {"OK", 1001, plat::kBsCommandLink}};
    TaskDialogTree first, second;
    desktop.At(kStart + 550, [&] { first = ShowTaskDialog(desktop, other, buttons); });
    desktop.At(kStart + kBackTo, [&] { desktop.WriteFile(AppDataFile(), "[Watch]\r\n"); });
    desktop.At(kStart + 7050, [&] { second = ShowTaskDialog(desktop, other, buttons); });
    SampleEveryMs(kStart + 101, kStart + 11000);
    QuitAt(kStart + 11000);

    EXPECT_EQ(Run(), 0);
    // The tick at +600 finds はい: the command link captioned OK is no push button.
    const std::uint32_t find = kStart + 600;
    EXPECT_EQ(MascotFrom(kStart + 101), find);
    ExpectPressedAt(first.buttons[1], find);
    EXPECT_TRUE(PressMessagesTo(first.buttons[0]).empty());
    EXPECT_TRUE(PressMessagesTo(first.buttons[2]).empty());
    EXPECT_EQ(*first.answer, plat::kIdYes) << "the sink passed the click up to the dialog";
    EXPECT_TRUE(desktop.MessageBoxes().empty());

    // Without the switch, the same dialog is left alone.
    EXPECT_EQ(MascotFrom(kStart + kBackTo), std::nullopt);
    for (plat::Hwnd button : second.buttons) EXPECT_TRUE(PressMessagesTo(button).empty());
    EXPECT_EQ(*second.answer, std::nullopt);
}

TEST_F(OptInAnswerTest, WinFormsButtonsAreAnsweredWhileThePrefixIsListed) {
    desktop.WriteFile(AppDataFile(), "[Watch]\r\nButtonClasses = TButton, Button, WindowsForms10.BUTTON.*\r\n");
    struct Form {
        plat::Hwnd window{};
        plat::Hwnd cancel{};
        plat::Hwnd ok{};
    };
    auto show = [this] {
        sim::WindowSpec spec;
        spec.className = "WindowsForms10.Window.8.app.0.2bf8098_r6_ad1";
        spec.captionUtf8 = "保存";
        spec.style = plat::kWsPopup | plat::kWsVisible | plat::kWsCaption;
        spec.rect = {200, 200, 500, 340};
        Form f;
        f.window = desktop.CreateWindowFor(other, spec);
        sim::WindowSpec b;
        b.className = "WindowsForms10.BUTTON.app.0.2bf8098_r6_ad1";
        b.style = plat::kWsChild | plat::kWsVisible | plat::kBsOwnerDraw;
        b.parentOrOwner = f.window;
        b.captionUtf8 = "キャンセル";
        f.cancel = desktop.CreateWindowFor(other, b);
        b.captionUtf8 = "OK";
        f.ok = desktop.CreateWindowFor(other, b);
        desktop.BringToFront(f.window);
        return f;
    };
    Form first, second;
    desktop.At(kStart + 550, [&] { first = show(); });
    desktop.At(kStart + kBackTo, [&] { desktop.WriteFile(AppDataFile(), "[Watch]\r\nButtonClasses = TButton, Button\r\n"); });
    desktop.At(kStart + 7050, [&] { second = show(); });
    SampleEveryMs(kStart + 101, kStart + 11000);
    QuitAt(kStart + 11000);

    EXPECT_EQ(Run(), 0);
    const std::uint32_t find = kStart + 600;
    EXPECT_EQ(MascotFrom(kStart + 101), find);
    ExpectPressedAt(first.ok, find);
    EXPECT_TRUE(PressMessagesTo(first.cancel).empty());
    EXPECT_TRUE(desktop.MessageBoxes().empty());

    EXPECT_EQ(MascotFrom(kStart + kBackTo), std::nullopt);
    EXPECT_TRUE(PressMessagesTo(second.ok).empty());
}

}  // namespace
