// Placement.cpp
#include "app/Placement.h"

#include "app/DisplayScale.h"
#include "resources/Measures.h"

#include <cstdint>

namespace {

// 32-bit two's complement, as the platform's integers do it.
int Minus(int a, int b) {
    // Unsigned subtraction wraps by definition, where a signed overflow would be undefined.
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(a) - static_cast<std::uint32_t>(b));
}

}  // namespace

plat::Point MascotPlacement(bool barFound, TkqsBarPosition position, int barWidth, int barHeight,
                            int screenWidth, int screenHeight, int scale) {
    int countedHeight = 0;
    int countedWidth = 0;
    if (barFound) {
        if (position == abeBottom) countedHeight = barHeight;
        if (position == abeRight) countedWidth = barWidth;
    }
    return {Minus(Minus(screenWidth, countedWidth), ScaleMeasure(res::kMascotPicture.width, scale)),
            Minus(Minus(screenHeight, countedHeight), ScaleMeasure(res::kMascotPicture.height, scale))};
}
