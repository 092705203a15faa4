// WindowObjects.cpp: the table from window handles to their objects and the
// window procedure of every class the library registers.
#include "platform/vcl/WindowObjects.h"

#include <exception>
#include <unordered_map>

#include "platform/IdlePath.h"
#include "platform/vcl/Application.h"
#include "platform/vcl/Exception.h"

namespace vcl {

namespace {

struct HwndHash {
    std::size_t operator()(plat::Hwnd h) const noexcept { return std::hash<std::uintptr_t>()(plat::Raw(h)); }
};

using Table = std::unordered_map<plat::Hwnd, std::shared_ptr<TWindowObject>, HwndHash>;

Table& Objects() {
    static Table objects;
    return objects;
}

// A window's first message enters it in the table, its last takes it out.
VENNIK_OFF_IDLE_PATH void EnterObject(plat::Hwnd hwnd, plat::LParam createParams) {
    if (auto* pending = static_cast<std::shared_ptr<TWindowObject>*>(plat::CreateMessageUserData(createParams)))
        Objects()[hwnd] = *pending;
}

VENNIK_OFF_IDLE_PATH void LeaveObject(plat::Hwnd hwnd, const std::shared_ptr<TWindowObject>& object) {
    Objects().erase(hwnd);
    object->WindowDestroyed(hwnd);
}

VENNIK_OFF_IDLE_PATH void ObjectFailed(TWindowObject& object) {
    Application->HandleException(object.FailureSender());
}

VENNIK_IDLE_PATH plat::LResult ObjectWindowProc(plat::Hwnd hwnd, plat::Msg msg, plat::WParam wParam,
                                                plat::LParam lParam) {
    if (msg == plat::kWmNcCreate) EnterObject(hwnd, lParam);
    Table& objects = Objects();
    auto found = objects.find(hwnd);
    if (found == objects.end()) return plat::DefWindowProcA(hwnd, msg, wParam, lParam);
    // Held for the call: an object the window owns may destroy its own window.
    const std::shared_ptr<TWindowObject> object = found->second;
    TMessage message{msg, wParam, lParam, 0};
    try {
        object->WindowMessage(hwnd, message);
    } catch (const std::exception&) {
        ObjectFailed(*object);
    }
    if (msg == plat::kWmNcDestroy) LeaveObject(hwnd, object);
    return message.Result;
}

}  // namespace

plat::Hwnd CreateObjectWindow(const TWindowSpec& spec, std::shared_ptr<TWindowObject> object) {
    plat::RegisterWindowClass(spec.ClassName.c_str(), &ObjectWindowProc);
    const plat::Hwnd hwnd =
        plat::CreateWindowUtf8(spec.ExStyle, spec.ClassName.c_str(), spec.Caption, spec.Style, spec.X, spec.Y,
                               spec.Width, spec.Height, spec.WndParent, &object);
    if (hwnd == plat::kNoWindow) throw EOutOfResources("Error creating window");
    return hwnd;
}

void DestroyObjectWindow(plat::Hwnd window) {
    if (window == plat::kNoWindow) return;
    plat::DestroyWindow(window);
    // WM_NCDESTROY has done this already, unless the window was gone before.
    Objects().erase(window);
}

std::shared_ptr<TWindowObject> Unowned(TWindowObject* object) {
    return std::shared_ptr<TWindowObject>(object, [](TWindowObject*) {});
}

}  // namespace vcl
