// Icons.cpp: icons read from the bytes of .ico files.
#include "platform/IcoFile.h"
#include "platform/Platform.h"
#include "platform/sim/State.h"

namespace sim {
namespace {

std::uint32_t Le32(const std::uint8_t* p) {
    return static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
           static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[3]) << 24;
}

}  // namespace
}  // namespace sim

namespace plat {

using sim::S;

// Reads the first image of a .ico file: its directory entry must point at a
// bitmap header or a PNG inside the data.
Hicon CreateIconFromIco(const std::uint8_t* data, std::size_t size) {
    if (!data || size < 6 + 16) return kNoIcon;
    if (data[0] != 0 || data[1] != 0 || data[2] != 1 || data[3] != 0 || (data[4] | data[5]) == 0) return kNoIcon;
    const std::uint8_t* entry = data + 6;
    std::uint32_t bytes = sim::Le32(entry + 8);
    std::uint32_t offset = sim::Le32(entry + 12);
    if (bytes < 8 || offset > size || bytes > size - offset) return kNoIcon;
    const std::uint8_t* image = data + offset;
    bool dib = sim::Le32(image) == 40;
    bool png = image[0] == 0x89 && image[1] == 'P' && image[2] == 'N' && image[3] == 'G';
    if (!dib && !png) return kNoIcon;
    Hicon h{sim::NewHandle()};
    S().icons[Raw(h)] = sim::IconObj{entry[0] ? entry[0] : 256, entry[1] ? entry[1] : 256};
    return h;
}

Hicon CreateIconFromIcoSized(const std::uint8_t* data, std::size_t size, int pixels) {
    const std::optional<ico::Entry> entry = ico::FindExactSize(ico::ReadDirectory(data, size), pixels);
    if (!entry) return kNoIcon;
    const std::uint8_t* image = data + entry->offset;
    const bool dib = sim::Le32(image) == 40;
    const bool png = image[0] == 0x89 && image[1] == 'P' && image[2] == 'N' && image[3] == 'G';
    if (!dib && !png) return kNoIcon;
    Hicon h{sim::NewHandle()};
    S().icons[Raw(h)] = sim::IconObj{pixels, pixels};
    return h;
}

bool DestroyIcon(Hicon h) { return S().icons.erase(Raw(h)) == 1; }

}  // namespace plat
