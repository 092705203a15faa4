// FormRgnFixture.h: a fresh simulated desktop and application per test, a
// borderless form holding one TFormRgn, and pictures drawn as text.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "components/FormRgn.h"
#include "platform/sim/Desktop.h"
#include "platform/vcl/Vcl.h"
#include "tests/support/ClassLibraryTest.h"

namespace formrgn_test {

using Rects = std::vector<plat::Rect>;
using Map = std::vector<std::string>;

// Picture maps: '.' is the background, '#' and 'o' are two colours of figure.
inline constexpr plat::Color kBackground = plat::Rgb(51, 255, 128);
inline constexpr plat::Color kInk = plat::Rgb(0, 0, 0);
inline constexpr plat::Color kPaper = plat::Rgb(255, 255, 255);

inline plat::Color MapColor(char c) {
    switch (c) {
        case '.': return kBackground;
        case '#': return kInk;
        default: return kPaper;
    }
}

inline void LoadMap(vcl::TImage& image, const Map& map) {
    const int height = static_cast<int>(map.size());
    const int width = height == 0 ? 0 : static_cast<int>(map[0].size());
    std::vector<plat::Color> pixels;
    for (const std::string& row : map)
        for (char c : row) pixels.push_back(MapColor(c));
    image.Picture()->Bitmap()->LoadFromPixels(width, height, pixels.data());
}

// A borderless form at (100, 50) holding FormRgn1.
class TShapedForm : public vcl::TForm {
public:
    using TForm::TForm;
    TFormRgn* FormRgn1 = nullptr;

protected:
    void ReadDefinition(vcl::TFormReader& reader) override {
        SetCaption("Shaped");
        SetBorderStyle(vcl::bsNone);
        SetBounds(100, 50, 40, 40);
        FormRgn1 = reader.Create<TFormRgn>("FormRgn1");
        FormRgn1->SetParent(this);
    }
};

// Runs in a row never touch (a clear pixel lies between two), so the banded
// rectangles crossing a row are exactly that row's runs.
inline int RunsInRow(const Rects& rects, int y) {
    int n = 0;
    for (const auto& r : rects)
        if (r.top <= y && y < r.bottom) ++n;
    return n;
}

class FormRgnTest : public ClassLibraryTest {
protected:
    void SetUp() override {
        ClassLibraryTest::SetUp();
        vcl::Application->CreateForm(form);
        rgn = form->FormRgn1;
    }

    // Puts the picture into the control, sizes the control (the picture's size
    // when width or height is 0) and takes the map's background as transparent.
    void Shape(const Map& map, int width = 0, int height = 0, int left = 0, int top = 0) {
        LoadMap(*rgn, map);
        rgn->SetBounds(left, top, width > 0 ? width : rgn->Picture()->Width(),
                       height > 0 ? height : rgn->Picture()->Height());
        rgn->SetTransparentColor(static_cast<vcl::TColor>(kBackground));
    }

    std::optional<Rects> Built() const { return sim::RegionRects(rgn->Region()); }
    std::optional<Rects> OnWindow() { return desktop.WindowRegion(form->Handle()); }

    // The runs BuildRegion adds, counted by its CreateRectRgn calls (one for the
    // empty region, one per run): the smallest n at which failing the n-th call
    // no longer stops the build, found by halving. The union merges runs, so
    // the region alone cannot tell this.
    int RunsAdded() {
        auto buildFailsAt = [&](int n) {
            desktop.FailCreateRectRgnAt(n);
            bool failed = false;
            try {
                rgn->BuildRegion();
            } catch (const vcl::Exception&) {
                failed = true;
            }
            desktop.FailCreateRectRgnAt(0);
            return failed;
        };
        int failing = 1;  // the empty region
        int passing = 2;
        while (buildFailsAt(passing)) {
            failing = passing;
            passing *= 2;
        }
        while (passing - failing > 1) {
            const int mid = failing + (passing - failing) / 2;
            (buildFailsAt(mid) ? failing : passing) = mid;
        }
        return failing - 1;
    }

    TShapedForm* form = nullptr;
    TFormRgn* rgn = nullptr;
};

}  // namespace formrgn_test
