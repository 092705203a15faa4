// Graphics.h: colours and fonts.
//
// TColor is 32-bit signed, laid out 0x00BBGGRR; values with the top bit set name
// system colours (clBtnFace) and are turned into pixels by ColorToRGB.
#pragma once

#include <cstdint>
#include <string>

#include "platform/Platform.h"

namespace vcl {

using TColor = std::int32_t;

inline constexpr TColor clBlack = 0x000000;
inline constexpr TColor clWhite = 0xFFFFFF;
inline constexpr TColor clRed = 0x0000FF;
inline constexpr TColor clLime = 0x00FF00;
inline constexpr TColor clBlue = 0xFF0000;
inline constexpr TColor clNone = 0x1FFFFFFF;
inline constexpr TColor clWindowText = static_cast<TColor>(0x80000008u);
inline constexpr TColor clBtnFace = static_cast<TColor>(0x8000000Fu);

// The pixel value of a colour. A system colour (clBtnFace, clWindowText) is
// asked of the system each time, so it follows the user's colour scheme.
plat::Color ColorToRGB(TColor color);

using TFontCharset = std::uint8_t;
inline constexpr TFontCharset DEFAULT_CHARSET = 1;
inline constexpr TFontCharset SHIFTJIS_CHARSET = 128;

using TFontStyles = std::uint8_t;  // fsBold 1, fsItalic 2, fsUnderline 4, fsStrikeOut 8

// A form's font: stored for the definition's sake, not used to draw.
struct TFont {
    std::string Name = "MS Sans Serif";  // UTF-8
    TFontCharset Charset = DEFAULT_CHARSET;
    int Height = -11;
    TColor Color = clWindowText;
    TFontStyles Style = 0;
};

}  // namespace vcl
