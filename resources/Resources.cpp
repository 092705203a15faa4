// Resources.cpp: which embedded picture serves which scale and DPI.
#include "resources/Resources.h"

#include <algorithm>

#include "PictureTable.h"

namespace res {

namespace {

// Every scale's DPI is a whole number, so MulDiv's rounding never comes in.
constexpr int DpiOfScale(int scale) { return 96 * scale / 100; }

}  // namespace

int ScaleForDpi(int dpi) {
    int chosen = kScales.front();
    for (int scale : kScales)
        if (DpiOfScale(scale) <= dpi) chosen = scale;
    return chosen;
}

std::span<const std::uint8_t> PictureBmp(Picture picture, int scale) {
    const auto column = std::ranges::find(kScales, scale);
    const auto row = static_cast<std::size_t>(picture);
    if (column == kScales.end() || row >= std::size(kPictureFiles)) return {};
    return kPictureFiles[row][column - kScales.begin()]();
}

}  // namespace res
