// Icons.cpp: icons made from the bytes of .ico files.
#include <vector>

#include "platform/IcoFile.h"
#include "platform/win32/Win32Convert.h"

namespace plat {

using win32::FromNative;

Hicon CreateIconFromIco(const std::uint8_t* data, std::size_t size) {
    // An .ico file: a 6-byte header (0, type 1, count) and 16-byte entries whose
    // last two fields are the image's size and offset.
    constexpr std::size_t kHeader = 6;
    constexpr std::size_t kEntry = 16;
    if (!data || size < kHeader + kEntry) return kNoIcon;
    auto u16 = [data](std::size_t at) { return static_cast<unsigned>(data[at] | (data[at + 1] << 8)); };
    auto u32 = [data](std::size_t at) {
        return static_cast<std::size_t>(data[at]) | (static_cast<std::size_t>(data[at + 1]) << 8) |
               (static_cast<std::size_t>(data[at + 2]) << 16) |
               (static_cast<std::size_t>(data[at + 3]) << 24);
    };
    if (u16(0) != 0 || u16(2) != 1 || u16(4) == 0) return kNoIcon;
    const std::size_t bytes = u32(kHeader + 8);
    const std::size_t offset = u32(kHeader + 12);
    if (bytes == 0 || offset > size || bytes > size - offset) return kNoIcon;
    // The call takes a non-const buffer: hand it a copy.
    std::vector<BYTE> image(data + offset, data + offset + bytes);
    HICON icon = CreateIconFromResourceEx(image.data(), static_cast<DWORD>(image.size()), TRUE,
                                          0x00030000, 0, 0, LR_DEFAULTCOLOR);
    return FromNative<Hicon>(icon);
}

Hicon CreateIconFromIcoSized(const std::uint8_t* data, std::size_t size, int pixels) {
    const std::optional<ico::Entry> entry = ico::FindExactSize(ico::ReadDirectory(data, size), pixels);
    if (!entry) return kNoIcon;
    std::vector<BYTE> image(data + entry->offset, data + entry->offset + entry->bytes);
    // Asked at its own size, the system takes the image as it is.
    HICON icon = CreateIconFromResourceEx(image.data(), static_cast<DWORD>(image.size()), TRUE, 0x00030000,
                                          pixels, pixels, LR_DEFAULTCOLOR);
    return FromNative<Hicon>(icon);
}

bool DestroyIcon(Hicon icon) { return ::DestroyIcon(win32::ToHicon(icon)) != FALSE; }

}  // namespace plat
