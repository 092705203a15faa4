// Measures.h: the pixel measures at 96 DPI of the mascot and balloon windows
// and of the pictures they show. Every other scale takes them as
// MulDiv(v, dpi, 96) (ScaleMeasure in app/DisplayScale.h), and the artwork
// draws each picture to the same rule.
//
// resources/measures.py holds the same values for the artwork generator and
// the Python harness; a unit test (MeasuresAgreeTest) keeps the two equal.
#pragma once

namespace res {

struct Size {
    int width;
    int height;
};

struct Offset {
    int x;
    int y;
};

// The mascot window, wider than its picture: the columns past the picture are
// part of its shape, and the placement counts the picture's width, not the
// window's.
inline constexpr Size kMascotWindow{120, 128};
inline constexpr Size kMascotPicture{99, 128};

// The balloon window is its picture's size.
inline constexpr Size kBalloonWindow{277, 71};
inline constexpr Size kAboutPicture{180, 51};
inline constexpr Size kAssentPicture{101, 31};

// The balloon's top-left from the mascot window's, and where either picture
// stands inside the balloon: wholly on its white interior.
inline constexpr Offset kBalloonOffset{-300, -20};
inline constexpr Offset kPictureAt{10, 10};

}  // namespace res
