// Image.cpp: TImage.
#include "platform/vcl/Image.h"

#include <algorithm>

namespace vcl {

// Shows a bitmap: a picture change arrives through OnChange in PictureChanged, which fits the
// control to it under AutoSize and invalidates, and Paint draws later.
TImage::TImage(TComponent* AOwner) : TGraphicControl(AOwner) {
    SetBounds(0, 0, 105, 105);
    picture_.OnChange = [this](TObject*) { PictureChanged(); };
}

void TImage::PictureChanged() {
    if (autoSize_ && picture_.Width() > 0 && picture_.Height() > 0)
        SetBounds(Left(), Top(), picture_.Width(), picture_.Height());
    Invalidate();
}

void TImage::SetAutoSize(bool value) {
    if (value == autoSize_) return;
    autoSize_ = value;
    if (autoSize_) PictureChanged();
}

void TImage::Paint(plat::Hdc parentDc) {
    TBitmap* bitmap = picture_.Bitmap();
    if (bitmap->Empty()) return;
    // The smaller extent wins: a bitmap 200 wide in a control 105 wide gives 105.
    bitmap->Canvas()->DrawTo(parentDc, Left(), Top(), std::min(Width(), bitmap->Width()),
                             std::min(Height(), bitmap->Height()));
}

}  // namespace vcl
