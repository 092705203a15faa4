// BmpReader.cpp: BITMAPFILEHEADER (14 bytes) and a BITMAPINFOHEADER or one of
// its longer successors; for 16 colours the palette follows the info header.
// Pixel rows: BGR triples padded to four bytes; index nibbles (high nibble
// first) padded to four bytes; or RLE4, bottom-up only, as Windows defines it.
#include "platform/vcl/BmpReader.h"

#include <array>

namespace vcl::detail {

namespace {

std::uint32_t U32(const std::uint8_t* p) {
    return static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
           (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}
std::uint16_t U16(const std::uint8_t* p) {
    return static_cast<std::uint16_t>(p[0] | (p[1] << 8));
}

constexpr std::size_t kFileHeader = 14;
constexpr std::size_t kInfoHeader = 40;
constexpr std::uint32_t kBiRgb = 0;
constexpr std::uint32_t kBiRle4 = 2;
// Larger pictures than this are not ours; refusing them keeps a corrupt size
// from asking for gigabytes.
constexpr std::int64_t kMaxSide = 16384;

struct Layout {
    std::int64_t width = 0;
    std::int64_t height = 0;
    bool topDown = false;
    std::uint16_t bitCount = 0;
    std::uint32_t compression = 0;
    std::uint32_t coloursUsed = 0;
    std::size_t paletteAt = 0;
    std::size_t pixelsAt = 0;
};

std::optional<Layout> ReadLayout(const std::uint8_t* data, std::size_t size) {
    if (data == nullptr || size < kFileHeader + kInfoHeader) return std::nullopt;
    if (data[0] != 'B' || data[1] != 'M') return std::nullopt;
    const std::uint8_t* info = data + kFileHeader;
    const std::uint32_t infoSize = U32(info);
    if (infoSize < kInfoHeader || infoSize > size - kFileHeader) return std::nullopt;
    if (U16(info + 12) != 1) return std::nullopt;  // planes
    Layout l;
    l.width = static_cast<std::int32_t>(U32(info + 4));
    const std::int64_t rawHeight = static_cast<std::int32_t>(U32(info + 8));
    l.topDown = rawHeight < 0;
    l.height = l.topDown ? -rawHeight : rawHeight;
    l.bitCount = U16(info + 14);
    l.compression = U32(info + 16);
    l.coloursUsed = U32(info + 32);
    l.paletteAt = kFileHeader + infoSize;
    l.pixelsAt = U32(data + 10);
    if (l.width <= 0 || l.height <= 0 || l.width > kMaxSide || l.height > kMaxSide) return std::nullopt;
    if (l.pixelsAt < l.paletteAt || l.pixelsAt > size) return std::nullopt;
    return l;
}

BmpImage Blank(const Layout& l) {
    BmpImage image;
    image.width = static_cast<int>(l.width);
    image.height = static_cast<int>(l.height);
    image.pixels.resize(static_cast<std::size_t>(l.width * l.height));
    return image;
}

// The file row that holds picture row `row` (top-down).
std::int64_t FileRow(const Layout& l, std::int64_t row) { return l.topDown ? row : l.height - 1 - row; }

std::optional<BmpImage> Read24(const Layout& l, const std::uint8_t* data, std::size_t size) {
    const std::int64_t stride = (l.width * 3 + 3) / 4 * 4;
    if (static_cast<std::int64_t>(l.pixelsAt) + stride * l.height > static_cast<std::int64_t>(size))
        return std::nullopt;
    BmpImage image = Blank(l);
    for (std::int64_t row = 0; row < l.height; ++row) {
        const std::uint8_t* src = data + l.pixelsAt + FileRow(l, row) * stride;
        for (std::int64_t x = 0; x < l.width; ++x) {
            const std::uint8_t* bgr = src + x * 3;
            image.pixels[static_cast<std::size_t>(row * l.width + x)] = plat::Rgb(bgr[2], bgr[1], bgr[0]);
        }
    }
    return image;
}

// At most 16 colours; an index at or past the count is refused where it is read.
struct Palette {
    std::array<plat::Color, 16> colours{};
    unsigned count = 0;
};

std::optional<Palette> ReadPalette(const Layout& l, const std::uint8_t* data) {
    Palette p;
    p.count = l.coloursUsed == 0 ? 16 : l.coloursUsed;
    if (p.count > 16 || p.count * 4 > l.pixelsAt - l.paletteAt) return std::nullopt;
    for (unsigned i = 0; i < p.count; ++i) {
        const std::uint8_t* bgrx = data + l.paletteAt + i * 4;
        p.colours[i] = plat::Rgb(bgrx[2], bgrx[1], bgrx[0]);
    }
    return p;
}

std::optional<BmpImage> Read4(const Layout& l, const Palette& palette, const std::uint8_t* data, std::size_t size) {
    const std::int64_t stride = (l.width + 7) / 8 * 4;
    if (static_cast<std::int64_t>(l.pixelsAt) + stride * l.height > static_cast<std::int64_t>(size))
        return std::nullopt;
    BmpImage image = Blank(l);
    for (std::int64_t row = 0; row < l.height; ++row) {
        const std::uint8_t* src = data + l.pixelsAt + FileRow(l, row) * stride;
        for (std::int64_t x = 0; x < l.width; ++x) {
            const unsigned index = (x % 2 == 0) ? src[x / 2] >> 4 : src[x / 2] & 0x0F;
            if (index >= palette.count) return std::nullopt;
            image.pixels[static_cast<std::size_t>(row * l.width + x)] = palette.colours[index];
        }
    }
    return image;
}

// Pairs of bytes: a count and two indices that alternate for that many pixels;
// or 0 and an escape: 0 ends the line, 1 the picture, 2 moves by the next two
// bytes, 3 or more is that many indices packed two to a byte and padded to a
// word. Pixels the data skips take the palette's first colour.
std::optional<BmpImage> ReadRle4(const Layout& l, const Palette& palette, const std::uint8_t* data, std::size_t size) {
    if (l.topDown) return std::nullopt;  // RLE is always bottom-up
    BmpImage image = Blank(l);
    for (auto& pixel : image.pixels) pixel = palette.colours[0];
    std::int64_t x = 0;
    std::int64_t row = 0;  // counted from the bottom, as stored
    auto put = [&](unsigned index) {
        if (index >= palette.count) return false;
        image.pixels[static_cast<std::size_t>((l.height - 1 - row) * l.width + x)] = palette.colours[index];
        ++x;
        return true;
    };
    std::size_t at = l.pixelsAt;
    while (size - at >= 2) {
        const unsigned count = data[at];
        const unsigned value = data[at + 1];
        at += 2;
        if (count > 0) {
            if (row >= l.height || x + count > l.width) return std::nullopt;
            for (unsigned i = 0; i < count; ++i)
                if (!put(i % 2 == 0 ? value >> 4 : value & 0x0F)) return std::nullopt;
        } else if (value == 0) {
            x = 0;
            ++row;
        } else if (value == 1) {
            return image;
        } else if (value == 2) {
            if (size - at < 2) return std::nullopt;
            x += data[at];
            row += data[at + 1];
            at += 2;
            if (x > l.width || row > l.height) return std::nullopt;
        } else {
            const std::size_t bytes = (value + 3) / 4 * 2;  // nibbles rounded up to a word
            if (size - at < bytes || row >= l.height || x + value > l.width) return std::nullopt;
            for (unsigned i = 0; i < value; ++i) {
                const std::uint8_t pair = data[at + i / 2];
                if (!put(i % 2 == 0 ? pair >> 4 : pair & 0x0F)) return std::nullopt;
            }
            at += bytes;
        }
    }
    return std::nullopt;  // no end of picture
}

}  // namespace

std::optional<BmpImage> ReadBmp(const std::uint8_t* data, std::size_t size) {
    const auto layout = ReadLayout(data, size);
    if (!layout) return std::nullopt;
    if (layout->bitCount == 24 && layout->compression == kBiRgb) return Read24(*layout, data, size);
    if (layout->bitCount != 4) return std::nullopt;
    const auto palette = ReadPalette(*layout, data);
    if (!palette) return std::nullopt;
    if (layout->compression == kBiRgb) return Read4(*layout, *palette, data, size);
    if (layout->compression == kBiRle4) return ReadRle4(*layout, *palette, data, size);
    return std::nullopt;
}

}  // namespace vcl::detail
