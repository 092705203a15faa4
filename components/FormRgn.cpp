// FormRgn.cpp: TFormRgn.
#include "components/FormRgn.h"

#include "platform/vcl/Controls.h"
#include "platform/vcl/Exception.h"

#include <utility>

namespace {

constexpr const char* kCreateRectRgnFailed = "CreateRectRgnに失敗しました";
constexpr const char* kCombineRgnFailed = "CombineRgnに失敗しました";
constexpr const char* kSetWindowRgnFailed = "SetWindowRGNに失敗しました";

// The control reads its parent's frame and window; without a parent there is
// nothing to shape, and it says so rather than reach through nothing.
vcl::TWinControl& ParentOf(vcl::TControl& control) {
    vcl::TWinControl* parent = control.Parent();
    if (parent == nullptr) throw vcl::EInvalidOperation("Control '" + control.Name() + "' has no parent window");
    return *parent;
}

}  // namespace

// ---------------------------------------------------------------- TFormRgn

TFormRgn::TFormRgn(vcl::TComponent* AOwner) : vcl::TImage(AOwner) {}

TFormRgn::~TFormRgn() { FRgn.Reset(); }

void TFormRgn::SetTransparentColor(vcl::TColor value) { FTransparentColor = value; }

// Every read goes to the picture afresh: nothing is cached between tests, so a
// pixel is read two to four times per step. Outside the bitmap the read gives
// the invalid colour, which counts as figure.
bool TFormRgn::IsClear(int x, int y) {
    return static_cast<vcl::TColor>(Canvas()->Pixels(x, y)) == FTransparentColor;
}

void TFormRgn::BuildRegion() {
    // The region of before comes back if the new one cannot be completed.
    vcl::TOwnedRegion previous = std::move(FRgn);
    try {
        FRgn = vcl::TOwnedRegion(plat::CreateRectRgn(0, 0, 0, 0));
        if (FRgn.Get() == plat::kNoRegion) throw vcl::Exception(kCreateRectRgnFailed);

        // Row 0 and column 0 are never part of the shape: the scan looks at
        // each pixel together with the one to its left, from column 1 on. The
        // step x = Width closes a run that reaches the control's last column.
        int runStart = 1;
        const int width = Width();
        const int height = Height();
        for (int y = 1; y <= height - 1; ++y) {
            for (int x = 1; x <= width; ++x) {
                if ((IsClear(x - 1, y) || x == 1) && !IsClear(x, y)) {
                    runStart = x;
                } else if (!IsClear(x - 1, y) && (IsClear(x, y) || x == width) && x != 1) {
                    AddSpan(runStart, x, y);
                }
            }
        }
    } catch (...) {
        FRgn = std::move(previous);  // deletes the partly built region
        throw;
    }
    // `previous` is deleted here, now that the new region is complete.
}

void TFormRgn::AddSpan(int a, int b, int y) {
    // From the parent's client area to its window: the frame is taken to be
    // `side` wide on the left, right and bottom, the rest of the height
    // difference being the caption at the top.
    vcl::TWinControl& parent = ParentOf(*this);
    const int side = (parent.Width() - parent.ClientWidth()) / 2;
    const int left = Left() + side;
    const int top = Top() + parent.Height() - parent.ClientHeight() - side;

    vcl::TOwnedRegion run(plat::CreateRectRgn(left + a, top + y, left + b, top + y + 1));
    if (run.Get() == plat::kNoRegion) throw vcl::Exception(kCreateRectRgnFailed);
    if (plat::CombineRgn(FRgn.Get(), FRgn.Get(), run.Get(), plat::kRgnOr) == plat::kRegionError)
        throw vcl::Exception(kCombineRgnFailed);
}

void TFormRgn::ApplyRegion() {
    if (FRgn.Get() == plat::kNoRegion) return;

    vcl::TOwnedRegion copy(plat::CreateRectRgn(0, 0, 0, 0));
    if (copy.Get() == plat::kNoRegion) throw vcl::Exception(kCreateRectRgnFailed);
    if (plat::CombineRgn(copy.Get(), copy.Get(), FRgn.Get(), plat::kRgnOr) == plat::kRegionError)
        throw vcl::Exception(kCombineRgnFailed);
    if (plat::SetWindowRgn(ParentOf(*this).Handle(), copy.Get(), true) == 0)
        throw vcl::Exception(kSetWindowRgnFailed);
    // The window owns the copy now.
    copy.Release();
}
