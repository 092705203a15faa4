// Graphics.cpp
#include "platform/vcl/Graphics.h"

namespace vcl {

plat::Color ColorToRGB(TColor color) {
    if (color >= 0) return static_cast<plat::Color>(color) & 0x00FFFFFFu;
    // A system colour: the low byte is the display element; the system knows its colour.
    return plat::GetSysColor(static_cast<int>(static_cast<std::uint32_t>(color) & 0xFFu));
}

}  // namespace vcl
