// The program's pictures and icons, built into the executable as the files'
// exact bytes. Pictures are BMP files of 16 colours from a palette (RLE4 where
// that is smaller), one set for each display scale; icons are ICO files.
#pragma once

#include <array>
#include <cstdint>
#include <span>

namespace res {

enum class Picture { Mascot, Balloon, About, Assent };

// The scales drawn, in percent (DPI = MulDiv(96, scale, 100): 96,120,144,168,192,216,240,288).
inline constexpr std::array<int, 8> kScales{100, 125, 150, 175, 200, 225, 250, 300};

// The drawn scale that serves `dpi`: the largest s in kScales with MulDiv(96, s, 100) <= dpi,
// 100 for any dpi below 96.
int ScaleForDpi(int dpi);

// The picture drawn for `scale` (one of kScales; empty for any other) as a BMP
// file's bytes, decoded by vcl's BmpReader. Each picture is drawn on its own
// grid for its scale, its sizes those of 100 % as MulDiv(v, dpi, 96).
// Only the picture asked for is ever decoded.
std::span<const std::uint8_t> PictureBmp(Picture picture, int scale);

// The 100 % pictures: PictureBmp(Picture::Mascot, 100) == MascotBmp(), and so on.
std::span<const std::uint8_t> MascotBmp();   // 99x128, the mascot figure
std::span<const std::uint8_t> BalloonBmp();  // 277x71, the speech balloon
std::span<const std::uint8_t> AboutBmp();    // 180x51, name, version and credits
std::span<const std::uint8_t> AssentBmp();   // 101x31, the word of assent

// ICO files, each with the sizes 16, 20, 24, 28, 32, 36, 40, 48, 64 and 256 px, 32-bit with alpha,
// the 256 one PNG-compressed; every size drawn for its size by the generator.
std::span<const std::uint8_t> ProgramIco();  // the program icon (also the exe's icon resource)
std::span<const std::uint8_t> PausedIco();   // the same sizes, the paused state: plainly different at 16 px

}  // namespace res
