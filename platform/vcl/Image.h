// Image.h: TImage, a graphic control that shows its picture's bitmap at its
// top-left corner. AutoSize makes the control the picture's size whenever the
// picture changes.
#pragma once

#include "platform/vcl/Bitmap.h"
#include "platform/vcl/Controls.h"

namespace vcl {

class TImage : public TGraphicControl {
public:
    explicit TImage(TComponent* AOwner);

    TPicture* Picture() { return &picture_; }
    // The picture bitmap's canvas.
    TCanvas* Canvas() { return picture_.Bitmap()->Canvas(); }

    bool AutoSize() const { return autoSize_; }
    void SetAutoSize(bool value);

    void Paint(plat::Hdc parentDc) override;

private:
    void PictureChanged();

    TPicture picture_;
    bool autoSize_ = false;
};

}  // namespace vcl
