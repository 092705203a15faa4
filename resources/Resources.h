// The program's pictures and icon, built into the executable as the files'
// exact bytes: four 24-bit BMP files and one ICO file.
#pragma once

#include <cstdint>
#include <span>

namespace res {

std::span<const std::uint8_t> MascotBmp();   // 99x128, the mascot figure
std::span<const std::uint8_t> BalloonBmp();  // 277x71, the speech balloon
std::span<const std::uint8_t> AboutBmp();    // 180x51, name, version and credits
std::span<const std::uint8_t> AssentBmp();   // 101x31, the word of assent
std::span<const std::uint8_t> ProgramIco();  // 32x32, 16 colours, the program icon

}  // namespace res
