// SimFixture.h: a fresh desktop per test and a window class of our program whose
// procedure records what it receives.
#pragma once

#include "platform/Platform.h"
#include "platform/sim/Desktop.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace simtest {

// Gives a test a new simulated desktop and a window class whose procedure logs what it receives.
// SimTest resets the shared log and reaction and registers RecordingProc; windows from Make then
// append to g_received, which ReceivedBy and Count filter by window.
struct Received {
    plat::Hwnd hwnd{};
    plat::Msg message = 0;
    plat::WParam wParam = 0;
    plat::LParam lParam = 0;
    std::uint32_t time = 0;
};

// What our recording windows received, and an optional reaction to each message.
inline std::vector<Received> g_received;
inline std::function<plat::LResult(plat::Hwnd, plat::Msg, plat::WParam, plat::LParam, bool*)> g_react;

inline plat::LResult RecordingProc(plat::Hwnd h, plat::Msg m, plat::WParam w, plat::LParam l) {
    // Logged before the reaction runs, so messages the reaction sends are listed after the one
    // that caused them.
    g_received.push_back({h, m, w, l, plat::GetTickCount()});
    if (g_react) {
        bool handled = false;
        plat::LResult r = g_react(h, m, w, l, &handled);
        // A result counts only if the reaction sets the flag; otherwise default handling still
        // follows.
        if (handled) return r;
    }
    return plat::DefWindowProcA(h, m, w, l);
}

class SimTest : public ::testing::Test {
protected:
    SimTest() {
        g_received.clear();
        g_react = nullptr;
        plat::RegisterWindowClass("SimTestWindow", &RecordingProc);
    }
    // Runs before desk is destroyed, so no teardown message can reach a lambda whose captured
    // locals are gone.
    ~SimTest() override { g_react = nullptr; }

    plat::Hwnd Make(std::uint32_t style = plat::kWsPopup, plat::Hwnd parent = plat::kNoWindow,
                    plat::Rect r = {0, 0, 100, 50}, std::uint32_t exStyle = 0, void* data = nullptr) {
        return plat::CreateWindowUtf8(exStyle, "SimTestWindow", "w", style, r.left, r.top, r.right - r.left,
                                      r.bottom - r.top, parent, data);
    }
    std::vector<plat::Msg> ReceivedBy(plat::Hwnd h) const {
        std::vector<plat::Msg> out;
        for (const auto& r : g_received) {
            if (r.hwnd == h) out.push_back(r.message);
        }
        return out;
    }
    int Count(plat::Hwnd h, plat::Msg m) const {
        int n = 0;
        for (const auto& r : g_received) n += (r.hwnd == h && r.message == m) ? 1 : 0;
        return n;
    }

    sim::Desktop desk;
};

}  // namespace simtest
