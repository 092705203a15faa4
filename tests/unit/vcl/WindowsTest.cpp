// Utility windows and windowed controls.
#include "VclFixture.h"

#include <memory>
#include <vector>

namespace {

class WindowsTest : public VclTest {};

TEST_F(WindowsTest, AUtilityWindowIsAHiddenUnownedToolPopup) {
    plat::Hwnd window{};
    // The routine captures the handle by reference because it is known only once AllocateHWnd
    // returns; a message that came earlier would see the empty value set above.
    window = vcl::AllocateHWnd([&](plat::Msg m, plat::WParam w, plat::LParam l) {
        return plat::DefWindowProcA(window, m, w, l);
    });
    const std::uint32_t style = desktop.Style(window);
    const std::uint32_t exStyle = desktop.ExStyle(window);
    EXPECT_NE(style & plat::kWsPopup, 0u);
    // One mask for four styles: the result is zero only if none of them is set.
    EXPECT_EQ(style & (plat::kWsSysMenu | plat::kWsMinimizeBox | plat::kWsMaximizeBox | plat::kWsVisible), 0u);
    EXPECT_NE(exStyle & plat::kWsExToolWindow, 0u);
    EXPECT_EQ(exStyle & plat::kWsExAppWindow, 0u);
    EXPECT_EQ(desktop.Owner(window), plat::kNoWindow);
    EXPECT_EQ(plat::GetParent(window), plat::kNoWindow);
    vcl::DeallocateHWnd(window);
    EXPECT_FALSE(plat::IsWindow(window));
}

TEST_F(WindowsTest, EveryMessageOfAUtilityWindowReachesItsRoutine) {
    struct Seen {
        plat::Msg msg;
        plat::WParam w;
        plat::LParam l;
    };
    std::vector<Seen> seen;
    plat::Hwnd window{};
    window = vcl::AllocateHWnd([&](plat::Msg m, plat::WParam w, plat::LParam l) -> plat::LResult {
        // Only numbers from kWmUser up are recorded, so the window's ordinary messages cannot
        // upset the count of two.
        if (m >= plat::kWmUser) {
            seen.push_back({m, w, l});
            return 77;
        }
        return plat::DefWindowProcA(window, m, w, l);
    });
    // A sent message runs the routine at once and brings back its result, 77. The posted one waits
    // for ProcessMessages, which is why it is second in the list.
    EXPECT_EQ(plat::SendMessageA(window, 0x0470, 1, 2), 77);
    plat::PostMessageA(window, 0x0466, 3, 0x0204);
    vcl::Application->ProcessMessages();
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0].msg, 0x0470u);
    EXPECT_EQ(seen[1].w, 3u);
    EXPECT_EQ(seen[1].l, 0x0204);
    vcl::DeallocateHWnd(window);
}

TEST_F(WindowsTest, AFailureInAUtilityWindowsRoutineIsShown) {
    plat::Hwnd window = vcl::AllocateHWnd([](plat::Msg m, plat::WParam, plat::LParam) -> plat::LResult {
        // The exception must be caught between the routine and SendMessageA, which returns
        // normally here; the text is then shown with a full stop added.
        if (m == plat::kWmUser) throw vcl::Exception("placement failed");
        return 0;
    });
    plat::SendMessageA(window, plat::kWmUser, 0, 0);
    EXPECT_EQ(ErrorTexts(), std::vector<std::string>{"placement failed."});
    vcl::DeallocateHWnd(window);
}

class TCallbackWindow : public vcl::TWinControl {
public:
    explicit TCallbackWindow(vcl::TComponent* owner) : TWinControl(owner) {
        // Ties one message number to a handler; what it puts in Result is what SendMessageA
        // returns to the sender.
        BindMessage(0x0466, [this](vcl::TMessage& message) {
            received.push_back(message.LParam);
            message.Result = 5;
        });
    }
    std::vector<plat::LParam> received;
};

class TPlainForm : public vcl::TForm {
public:
    using TForm::TForm;

protected:
    // Sets the border in code and reads nothing from the reader, so the form needs no stored
    // definition.
    void ReadDefinition(vcl::TFormReader&) override { SetBorderStyle(vcl::bsNone); }
};

TEST_F(WindowsTest, AWindowedControlsHandleIsMadeOnDemandAfterItsParents) {
    TPlainForm* form = nullptr;
    vcl::Application->CreateForm(form);
    auto* callback = new TCallbackWindow(form);
    callback->SetParent(form);
    EXPECT_FALSE(form->HandleAllocated());
    EXPECT_FALSE(callback->HandleAllocated());
    // Asking for the child's handle makes the form's window too, since a child window can only be
    // created inside an existing parent. Later calls return the same handle.
    const plat::Hwnd h = callback->Handle();
    EXPECT_TRUE(form->HandleAllocated());
    EXPECT_EQ(plat::GetParent(h), form->Handle());
    EXPECT_NE(desktop.Style(h) & plat::kWsChild, 0u);
    EXPECT_EQ(desktop.WindowRect(h), (plat::Rect{0, 0, 0, 0}));
    EXPECT_EQ(callback->Handle(), h);
}

TEST_F(WindowsTest, ABoundHandlerTakesItsNumberAndTheRestGetsDefaultHandling) {
    TPlainForm* form = nullptr;
    vcl::Application->CreateForm(form);
    auto* callback = new TCallbackWindow(form);
    callback->SetParent(form);
    EXPECT_EQ(plat::SendMessageA(callback->Handle(), 0x0466, 1, 0x0205), 5);
    // The neighbouring number has no handler: it gets 0 from the default handling and leaves
    // nothing in the received list.
    EXPECT_EQ(plat::SendMessageA(callback->Handle(), 0x0467, 1, 0x0206), 0);
    EXPECT_EQ(callback->received, std::vector<plat::LParam>{0x0205});
}

TEST_F(WindowsTest, AWindowedControlWithoutParentCannotMakeItsWindow) {
    TCallbackWindow orphan(nullptr);
    // The name is set because the error text quotes it. The missing parent is noticed only when
    // the handle is asked for, not when the control is made.
    orphan.SetName("NotifyWindow");
    try {
        orphan.Handle();
        FAIL() << "no exception";
    } catch (const vcl::EInvalidOperation& e) {
        EXPECT_EQ(e.Message(), "Control 'NotifyWindow' has no parent window");
    }
}

TEST_F(WindowsTest, AChildWindowDestroyedWithItsParentIsForgotten) {
    TPlainForm* form = nullptr;
    vcl::Application->CreateForm(form);
    // The child has no owner and belongs to the test, so the control outlives its window.
    // Destroying the form's window takes the child's window with it, and the control must drop the
    // dead handle or it would go on reporting one.
    auto child = std::make_unique<TCallbackWindow>(nullptr);
    child->SetParent(form);
    const plat::Hwnd h = child->Handle();
    form->DestroyHandle();
    EXPECT_FALSE(plat::IsWindow(h));
    EXPECT_FALSE(child->HandleAllocated());
}

TEST_F(WindowsTest, DestroyingAParentLetsGoOfItsControls) {
    TPlainForm* form = nullptr;
    vcl::Application->CreateForm(form);
    auto child = std::make_unique<TCallbackWindow>(nullptr);
    child->SetParent(form);
    child->Handle();
    // Frees the form itself, not just its window. The child was only parented to it, not owned, so
    // it survives and must lose both its parent pointer and its handle; the form pointer must not
    // be used after this.
    form->Free();
    EXPECT_EQ(child->Parent(), nullptr);
    EXPECT_FALSE(child->HandleAllocated());
}

}  // namespace
