// UtilityWindow.cpp: hidden windows whose messages go to one routine each.
// The routine is entered once the window exists: messages of its creation get
// the default handling, because the routine's owner does not know the window's
// handle before AllocateHWnd returns.
#include "platform/vcl/UtilityWindow.h"

#include <memory>

#include "platform/vcl/WindowObjects.h"

namespace vcl {

namespace {

class UtilityObject : public TWindowObject {
public:
    explicit UtilityObject(TUtilityWndProc routine) : routine_(std::move(routine)) {}
    void Enter() { entered_ = true; }

private:
    void WindowMessage(plat::Hwnd hwnd, TMessage& Message) override {
        Message.Result = entered_ ? routine_(Message.Msg, Message.WParam, Message.LParam)
                                  : plat::DefWindowProcA(hwnd, Message.Msg, Message.WParam, Message.LParam);
    }

    TUtilityWndProc routine_;
    bool entered_ = false;
};

// A hidden pop-up tool window of the utility class; parent kHwndMessage makes
// it message-only.
plat::Hwnd CreateUtilityWindow(std::shared_ptr<TWindowObject> object, plat::Hwnd parent) {
    TWindowSpec spec;
    spec.ExStyle = plat::kWsExToolWindow;
    spec.ClassName = "TPUtilWindow";
    spec.Style = plat::kWsPopup;
    spec.WndParent = parent;
    return CreateObjectWindow(spec, std::move(object));
}

}  // namespace

plat::Hwnd AllocateHWnd(std::shared_ptr<TWindowObject> object) {
    return CreateUtilityWindow(std::move(object), plat::kNoWindow);
}

plat::Hwnd AllocateMessageWindow(std::shared_ptr<TWindowObject> object) {
    return CreateUtilityWindow(std::move(object), plat::kHwndMessage);
}

plat::Hwnd AllocateHWnd(TUtilityWndProc routine) {
    auto object = std::make_shared<UtilityObject>(std::move(routine));
    const plat::Hwnd hwnd = AllocateHWnd(std::shared_ptr<TWindowObject>(object));
    object->Enter();
    return hwnd;
}

void DeallocateHWnd(plat::Hwnd window) { DestroyObjectWindow(window); }

}  // namespace vcl
