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

// An uncompressed 24-bit BMP, bottom-up as Windows writes it.
class Bmp {
 public:
  static std::optional<Bmp> Parse(std::span<const std::uint8_t> bytes) {
    if (bytes.size() < 54 || bytes[0] != 'B' || bytes[1] != 'M') return std::nullopt;
    Bmp bmp;
    bmp.bytes_ = bytes;
    bmp.data_ = Le(bytes, 10, 4);
    bmp.header_ = Le(bytes, 14, 4);
    bmp.width_ = static_cast<std::int32_t>(Le(bytes, 18, 4));
    bmp.height_ = static_cast<std::int32_t>(Le(bytes, 22, 4));
    bmp.bits_ = static_cast<int>(Le(bytes, 28, 2));
    bmp.compression_ = Le(bytes, 30, 4);
    if (bmp.header_ != 40 || bmp.bits_ != 24 || bmp.compression_ != 0 || bmp.width_ <= 0 ||
        bmp.height_ <= 0)
      return std::nullopt;
    bmp.stride_ = (static_cast<std::size_t>(bmp.width_) * 3 + 3) / 4 * 4;
    if (bmp.data_ + bmp.stride_ * static_cast<std::size_t>(bmp.height_) > bytes.size())
      return std::nullopt;
    return bmp;
  }

  int Width() const { return width_; }
  int Height() const { return height_; }

  // 0x00BBGGRR, or kOutside beyond the picture.
  std::uint32_t Pixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return kOutside;
    const std::size_t at = data_ + stride_ * static_cast<std::size_t>(height_ - 1 - y) +
                           static_cast<std::size_t>(x) * 3;
    return Rgb(bytes_[at + 2], bytes_[at + 1], bytes_[at]);
  }

 private:
  std::span<const std::uint8_t> bytes_;
  std::uint32_t data_ = 0, header_ = 0, compression_ = 0;
  std::int32_t width_ = 0, height_ = 0;
  int bits_ = 0;
  std::size_t stride_ = 0;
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
