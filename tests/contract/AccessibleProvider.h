// AccessibleProvider.h: another program's window that draws its buttons itself
// and serves them through accessibility, for the contract tests of the
// accessibility section. Under Windows it is the probe program accprobe
// (tests/e2e/probes), on the simulated desktop the desktop's provider serving
// the same trees (tests/e2e/probes/AccShapes.h); each backend has its own file
// in tests/contract/provider.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/Platform.h"

namespace contract {

struct ProviderSetup {
    std::string shape;            // a name of AccShapes.h
    std::string hang;             // "", "ask", "walk" (at the first button's name) or "press"
    std::uint32_t hangMs = 4000;  // how long it then answers nothing
    bool refusePress = false;     // presses answer access denied
    bool endByItself = false;     // left running at the end, to end after its hang
};

class Provider {
public:
    virtual ~Provider() = default;
    virtual plat::Hwnd Window() const = 0;
    // The names of the buttons whose default action ran so far, in order.
    virtual std::vector<std::string> Pressed() = 0;
    // Its buttons leave the tree; returns once they have.
    virtual void RemoveButtons() = 0;
    // Its window closes and its program ends; returns once it has.
    virtual void Close() = 0;
};

// Null when there is no provider to start here (the test is then skipped).
std::unique_ptr<Provider> StartProvider(const ProviderSetup& setup);

}  // namespace contract
