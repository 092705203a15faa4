// The regions of the two shipped pictures, shaped as the two windows shape
// themselves: the background colour read at pixel (0, 0), then build and apply.
// What the region must hold is read from the picture files' own bytes.
#include "FormRgnFixture.h"

#include <iostream>
#include <span>

#include "resources/Resources.h"
#include "tests/unit/resources/BmpView.h"

namespace formrgn_test {
namespace {

class ShippedPictures : public FormRgnTest {
protected:
    // A borderless window of the given client size, the control filling it.
    void ShapeWith(std::span<const std::uint8_t> bmp, int width, int height) {
        picture = restest::Bmp::Parse(bmp);
        ASSERT_TRUE(picture.has_value());
        form->SetBounds(100, 50, width, height);
        rgn->SetAlign(vcl::alClient);
        rgn->Picture()->Bitmap()->LoadFromBmpBytes(bmp.data(), bmp.size());
        rgn->SetTransparentColor(static_cast<vcl::TColor>(rgn->Canvas()->Pixels(0, 0)));
        rgn->BuildRegion();
        rgn->ApplyRegion();
    }

    // Every pixel of rows and columns 1 on that is not background belongs to the
    // region, reading the area beyond the picture as figure; nothing else does.
    void ExpectRegionIsTheFigure() {
        ASSERT_TRUE(picture.has_value());
        const std::uint32_t background = picture->Pixel(0, 0);
        int wrong = 0;
        for (int y = -1; y <= rgn->Height(); ++y) {
            for (int x = -1; x <= rgn->Width(); ++x) {
                const bool inside = x >= 1 && x < rgn->Width() && y >= 1 && y < rgn->Height();
                const bool figure =
                    x >= picture->Width() || y >= picture->Height() || picture->Pixel(x, y) != background;
                if (plat::PtInRegion(rgn->Region(), x, y) != (inside && figure) && ++wrong <= 5)
                    ADD_FAILURE() << "pixel (" << x << ", " << y << ")";
            }
        }
        EXPECT_EQ(wrong, 0);
    }

    std::optional<restest::Bmp> picture;  // as the file holds it
};

TEST_F(ShippedPictures, MascotRegionIsTheFigureAndTheStripRightOfThePicture) {
    ShapeWith(res::MascotBmp(), 120, 128);
    ASSERT_EQ(rgn->Picture()->Width(), 99);
    ASSERT_EQ(rgn->Width(), 120);
    ASSERT_EQ(rgn->Height(), 128);
    ExpectRegionIsTheFigure();

    const Rects rects = *Built();
    EXPECT_EQ(OnWindow(), rects);
    int total = 0;
    EXPECT_EQ(RunsInRow(rects, 0), 0);
    for (int y = 1; y < 128; ++y) {
        SCOPED_TRACE(y);
        const int runs = RunsInRow(rects, y);
        EXPECT_GE(runs, 1);
        EXPECT_LE(runs, 4);
        // The strip of columns 99 to 119 closes every row.
        EXPECT_TRUE(plat::PtInRegion(rgn->Region(), 99, y));
        EXPECT_TRUE(plat::PtInRegion(rgn->Region(), 119, y));
        total += runs;
    }
    EXPECT_EQ(RunsAdded(), total);
    std::cout << "[ mascot  ] " << total << " runs in rows 1 to 127\n";
    RecordProperty("runs", total);
}

TEST_F(ShippedPictures, BalloonRegionIsOneRunPerRowAndTwoWhereTheTailTipStandsApart) {
    ShapeWith(res::BalloonBmp(), 277, 71);
    ASSERT_EQ(rgn->Picture()->Width(), 277);
    ExpectRegionIsTheFigure();

    const Rects rects = *Built();
    EXPECT_EQ(OnWindow(), rects);
    EXPECT_EQ(RunsInRow(rects, 0), 0);
    for (int y = 1; y <= 70; ++y) EXPECT_EQ(RunsInRow(rects, y), y == 58 ? 2 : 1) << "row " << y;
    EXPECT_EQ(RunsAdded(), 71);
    // The tip of the tail, in the last column, is inside; the outline's top row
    // and left column are not.
    EXPECT_TRUE(plat::PtInRegion(rgn->Region(), 276, 57));
    EXPECT_TRUE(plat::PtInRegion(rgn->Region(), 276, 58));
    EXPECT_FALSE(plat::PtInRegion(rgn->Region(), 100, 0));
    EXPECT_FALSE(plat::PtInRegion(rgn->Region(), 0, 30));
}

}  // namespace
}  // namespace formrgn_test
