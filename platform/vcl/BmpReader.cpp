// BmpReader.cpp: BITMAPFILEHEADER (14 bytes) and a BITMAPINFOHEADER or one of
// its longer successors, then rows of BGR triples padded to four bytes.
#include "platform/vcl/BmpReader.h"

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
// Larger pictures than this are not ours; refusing them keeps a corrupt size
// from asking for gigabytes.
constexpr std::int64_t kMaxSide = 16384;

}  // namespace

std::optional<BmpImage> ReadBmp24(const std::uint8_t* data, std::size_t size) {
    if (data == nullptr || size < kFileHeader + kInfoHeader) return std::nullopt;
    if (data[0] != 'B' || data[1] != 'M') return std::nullopt;
    const std::uint32_t offBits = U32(data + 10);
    const std::uint8_t* info = data + kFileHeader;
    const std::uint32_t infoSize = U32(info);
    if (infoSize < kInfoHeader || infoSize > size - kFileHeader) return std::nullopt;
    const std::int64_t width = static_cast<std::int32_t>(U32(info + 4));
    const std::int64_t rawHeight = static_cast<std::int32_t>(U32(info + 8));
    const std::uint16_t planes = U16(info + 12);
    const std::uint16_t bitCount = U16(info + 14);
    const std::uint32_t compression = U32(info + 16);
    if (planes != 1 || bitCount != 24 || compression != 0) return std::nullopt;
    const bool topDown = rawHeight < 0;
    const std::int64_t height = topDown ? -rawHeight : rawHeight;
    if (width <= 0 || height <= 0 || width > kMaxSide || height > kMaxSide) return std::nullopt;

    const std::int64_t stride = (width * 3 + 3) / 4 * 4;
    if (offBits < kFileHeader + infoSize) return std::nullopt;
    if (static_cast<std::int64_t>(offBits) + stride * height > static_cast<std::int64_t>(size))
        return std::nullopt;

    BmpImage image;
    image.width = static_cast<int>(width);
    image.height = static_cast<int>(height);
    image.pixels.resize(static_cast<std::size_t>(width * height));
    for (std::int64_t row = 0; row < height; ++row) {
        const std::int64_t fileRow = topDown ? row : height - 1 - row;
        const std::uint8_t* src = data + offBits + fileRow * stride;
        for (std::int64_t x = 0; x < width; ++x) {
            const std::uint8_t* bgr = src + x * 3;
            image.pixels[static_cast<std::size_t>(row * width + x)] = plat::Rgb(bgr[2], bgr[1], bgr[0]);
        }
    }
    return image;
}

}  // namespace vcl::detail
