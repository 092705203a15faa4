// Screen.cpp
#include "platform/vcl/Screen.h"

#include "platform/Platform.h"

namespace vcl {

int TScreen::Width() const { return plat::GetSystemMetrics(plat::kSmCxScreen); }
int TScreen::Height() const { return plat::GetSystemMetrics(plat::kSmCyScreen); }

namespace {
TScreen theScreen;
}
// Constant-initialized with an address, so the pointer is set before dynamic initializers in other
// files run.
TScreen* const Screen = &theScreen;

}  // namespace vcl
