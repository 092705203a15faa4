// UtilityWindow.cpp: one window class whose procedure finds the routine of
// each window in a table. The routine is entered once the window exists:
// messages of its creation get the default handling, because the routine's
// owner does not know the window's handle before CreateWindow returns.
#include "platform/vcl/UtilityWindow.h"

#include <exception>
#include <map>
#include <memory>

#include "platform/vcl/Application.h"
#include "platform/vcl/Exception.h"

namespace vcl {

namespace {

constexpr const char* kClassName = "TPUtilWindow";

std::map<plat::Hwnd, std::shared_ptr<TUtilityWndProc>>& Routines() {
    static std::map<plat::Hwnd, std::shared_ptr<TUtilityWndProc>> routines;
    return routines;
}

plat::LResult UtilityProc(plat::Hwnd hwnd, plat::Msg msg, plat::WParam wParam, plat::LParam lParam) {
    auto& routines = Routines();
    auto found = routines.find(hwnd);
    if (found == routines.end()) return plat::DefWindowProcA(hwnd, msg, wParam, lParam);
    // Held here so that a routine that deallocates its own window survives the call.
    std::shared_ptr<TUtilityWndProc> routine = found->second;
    plat::LResult result = 0;
    try {
        result = (*routine)(msg, wParam, lParam);
    } catch (const std::exception&) {
        Application->HandleException(nullptr);
    }
    if (msg == plat::kWmNcDestroy) routines.erase(hwnd);
    return result;
}

}  // namespace

plat::Hwnd AllocateHWnd(TUtilityWndProc routine) {
    plat::RegisterWindowClass(kClassName, &UtilityProc);
    auto holder = std::make_shared<TUtilityWndProc>(std::move(routine));
    plat::Hwnd hwnd = plat::CreateWindowUtf8(plat::kWsExToolWindow, kClassName, "", plat::kWsPopup, 0, 0, 0, 0,
                                             plat::kNoWindow, nullptr);
    if (hwnd == plat::kNoWindow) throw EOutOfResources("Error creating window");
    Routines()[hwnd] = std::move(holder);
    return hwnd;
}

void DeallocateHWnd(plat::Hwnd window) {
    if (window == plat::kNoWindow) return;
    plat::DestroyWindow(window);
    Routines().erase(window);
}

}  // namespace vcl
