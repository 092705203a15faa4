// Graphics.cpp
#include "platform/vcl/Graphics.h"

namespace vcl {

plat::Color ColorToRGB(TColor color) {
    if (color >= 0) return static_cast<plat::Color>(color) & 0x00FFFFFFu;
    switch (static_cast<std::uint32_t>(color) & 0xFFu) {
        case 0x08: return plat::Rgb(0, 0, 0);        // window text
        case 0x0F: return plat::Rgb(240, 240, 240);  // button face
        default: return plat::Rgb(255, 255, 255);
    }
}

}  // namespace vcl
