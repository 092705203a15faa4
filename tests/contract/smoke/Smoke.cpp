// Smoke.cpp: a window of our own, a timer and a message loop that ends, linked
// with the program's resources. Proves that a Windows build of the seam starts
// and runs to its end; exits 0 on success.
#include <cstdio>

#include "platform/Platform.h"

namespace {

constexpr std::uintptr_t kQuitTimer = 1;

plat::LResult SmokeProc(plat::Hwnd hwnd, plat::Msg msg, plat::WParam wParam, plat::LParam lParam) {
    if (msg == plat::kWmTimer && wParam == kQuitTimer) {
        plat::KillTimer(hwnd, kQuitTimer);
        plat::DestroyWindow(hwnd);
        return 0;
    }
    if (msg == plat::kWmDestroy) {
        plat::PostQuitMessage(0);
        return 0;
    }
    return plat::DefWindowProcA(hwnd, msg, wParam, lParam);
}

}  // namespace

int main() {
    if (!plat::RegisterWindowClass("VennikSmoke", SmokeProc)) return 1;
    const plat::Hwnd w = plat::CreateWindowUtf8(plat::kWsExToolWindow, "VennikSmoke", "Vennik スモーク",
                                                plat::kWsPopup | plat::kWsVisible, 10, 10, 64, 64,
                                                plat::kNoWindow, nullptr);
    if (w == plat::kNoWindow) return 2;
    if (plat::SetTimer(w, kQuitTimer, 50) == 0) return 3;
    plat::Message m;
    while (plat::GetMessageA(&m)) {
        plat::TranslateMessage(m);
        plat::DispatchMessageA(m);
    }
    std::puts("smoke: message loop ended");
    return plat::IsWindow(w) ? 4 : static_cast<int>(m.wParam);
}
