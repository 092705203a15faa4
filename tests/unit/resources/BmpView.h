// Reads the shipped picture files straight from their bytes, so the checks do
// not depend on the code that will later load them.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace restest {

constexpr std::uint32_t kOutside = 0xFFFFFFFF;  // what a read beyond the picture yields

constexpr std::uint32_t Rgb(int r, int g, int b) {
  return static_cast<std::uint32_t>(r) | static_cast<std::uint32_t>(g) << 8 |
         static_cast<std::uint32_t>(b) << 16;
}

inline std::uint32_t Le(std::span<const std::uint8_t> bytes, std::size_t at, int size) {
  std::uint32_t value = 0;
  for (int i = size - 1; i >= 0; --i) value = value << 8 | bytes[at + static_cast<std::size_t>(i)];
  return value;
}

// A BMP file as the generator writes them: bottom-up rows, either 24-bit
// uncompressed or 16 colours from a palette, uncompressed or RLE4. Decoded here
// from the bytes alone, apart from the class library's reader.
class Bmp {
 public:
  static std::optional<Bmp> Parse(std::span<const std::uint8_t> bytes) {
    if (bytes.size() < 54 || bytes[0] != 'B' || bytes[1] != 'M') return std::nullopt;
    Bmp bmp;
    const std::uint32_t data = Le(bytes, 10, 4);
    const std::uint32_t header = Le(bytes, 14, 4);
    bmp.width_ = static_cast<std::int32_t>(Le(bytes, 18, 4));
    bmp.height_ = static_cast<std::int32_t>(Le(bytes, 22, 4));
    bmp.bits_ = static_cast<int>(Le(bytes, 28, 2));
    bmp.compression_ = Le(bytes, 30, 4);
    if (header != 40 || bmp.width_ <= 0 || bmp.height_ <= 0 || data > bytes.size()) return std::nullopt;
    bmp.pixels_.assign(static_cast<std::size_t>(bmp.width_) * static_cast<std::size_t>(bmp.height_), kOutside);
    if (bmp.bits_ == 24 && bmp.compression_ == 0) {
      const std::size_t stride = (static_cast<std::size_t>(bmp.width_) * 3 + 3) / 4 * 4;
      if (data + stride * static_cast<std::size_t>(bmp.height_) > bytes.size()) return std::nullopt;
      for (int y = 0; y < bmp.height_; ++y)
        for (int x = 0; x < bmp.width_; ++x) {
          const std::size_t at = data + stride * static_cast<std::size_t>(bmp.height_ - 1 - y) +
                                 static_cast<std::size_t>(x) * 3;
          bmp.Set(x, y, Rgb(bytes[at + 2], bytes[at + 1], bytes[at]));
        }
      return bmp;
    }
    if (bmp.bits_ != 4) return std::nullopt;
    const std::uint32_t used = Le(bytes, 46, 4) == 0 ? 16 : Le(bytes, 46, 4);
    if (used > 16 || 54 + used * 4 > data) return std::nullopt;
    for (std::uint32_t i = 0; i < used; ++i)
      bmp.palette_.push_back(Rgb(bytes[54 + i * 4 + 2], bytes[54 + i * 4 + 1], bytes[54 + i * 4]));
    const bool ok = bmp.compression_ == 0 ? bmp.Read4(bytes, data) : bmp.compression_ == 2 && bmp.ReadRle4(bytes, data);
    if (!ok) return std::nullopt;
    return bmp;
  }

  int Width() const { return width_; }
  int Height() const { return height_; }
  int BitsPerPixel() const { return bits_; }
  std::uint32_t Compression() const { return compression_; }
  const std::vector<std::uint32_t>& Palette() const { return palette_; }

  // 0x00BBGGRR, or kOutside beyond the picture.
  std::uint32_t Pixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return kOutside;
    return pixels_[static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) + static_cast<std::size_t>(x)];
  }

 private:
  void Set(int x, int y, std::uint32_t colour) {
    pixels_[static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) + static_cast<std::size_t>(x)] = colour;
  }
  bool SetIndex(int x, int row, unsigned index) {  // row counted from the bottom
    if (index >= palette_.size() || x >= width_ || row >= height_) return false;
    Set(x, height_ - 1 - row, palette_[index]);
    return true;
  }

  bool Read4(std::span<const std::uint8_t> bytes, std::size_t data) {
    const std::size_t stride = (static_cast<std::size_t>(width_) + 7) / 8 * 4;
    if (data + stride * static_cast<std::size_t>(height_) > bytes.size()) return false;
    for (int row = 0; row < height_; ++row)
      for (int x = 0; x < width_; ++x) {
        const std::uint8_t pair = bytes[data + stride * static_cast<std::size_t>(row) + static_cast<std::size_t>(x) / 2];
        if (!SetIndex(x, row, x % 2 ? pair & 15u : pair >> 4u)) return false;
      }
    return true;
  }

  // Runs (count, two alternating indices) and escapes: 0 end of line, 1 end of
  // picture, 2 delta, n >= 3 that many packed indices padded to a word.
  bool ReadRle4(std::span<const std::uint8_t> bytes, std::size_t at) {
    int x = 0, row = 0;
    while (at + 2 <= bytes.size()) {
      const unsigned count = bytes[at], value = bytes[at + 1];
      at += 2;
      if (count > 0) {
        for (unsigned i = 0; i < count; ++i)
          if (!SetIndex(x++, row, i % 2 ? value & 15u : value >> 4u)) return false;
      } else if (value == 0) {
        x = 0;
        ++row;
      } else if (value == 1) {
        return true;
      } else if (value == 2) {
        if (at + 2 > bytes.size()) return false;
        x += bytes[at];
        row += bytes[at + 1];
        at += 2;
      } else {
        const std::size_t size = (value + 3) / 4 * 2;
        if (at + size > bytes.size()) return false;
        for (unsigned i = 0; i < value; ++i)
          if (!SetIndex(x++, row, i % 2 ? bytes[at + i / 2] & 15u : bytes[at + i / 2] >> 4u)) return false;
        at += size;
      }
    }
    return false;
  }

  std::uint32_t compression_ = 0;
  std::int32_t width_ = 0, height_ = 0;
  int bits_ = 0;
  std::vector<std::uint32_t> palette_;
  std::vector<std::uint32_t> pixels_;
};

struct Span {
  int first, end, row;  // columns first .. end-1
};

// The window region a shaped control builds from a picture: rows 1 .. height-1
// and steps x = 1 .. width, comparing pixel x-1 (P) with pixel x (Q); a run
// starts where P is clear (or x is 1) and Q is not, and ends where P is not
// clear and Q is clear (or x is the last step). Columns right of the picture
// read as kOutside and so are never clear.
inline std::vector<Span> RegionRuns(const Bmp& bmp, std::uint32_t clear, int width, int height) {
  std::vector<Span> runs;
  for (int y = 1; y < height; ++y) {
    int start = 1;
    for (int x = 1; x <= width; ++x) {
      const bool p_clear = bmp.Pixel(x - 1, y) == clear;
      const bool q_clear = bmp.Pixel(x, y) == clear;
      if ((p_clear || x == 1) && !q_clear) {
        start = x;
      } else if (!p_clear && (q_clear || x == width) && x != 1) {
        runs.push_back({start, x, y});
      }
    }
  }
  return runs;
}

inline std::vector<int> RunsPerRow(const std::vector<Span>& runs, int height) {
  std::vector<int> counts(static_cast<std::size_t>(height), 0);
  for (const Span& run : runs) ++counts[static_cast<std::size_t>(run.row)];
  return counts;
}

}  // namespace restest
