// FormRgn.h: TFormRgn, an image control that cuts its parent window to the
// shape of its picture.
//
// Every pixel of the picture whose colour equals TransparentColor is cut away;
// the rest becomes the parent's window region. Use: set TransparentColor, then
// BuildRegion, then ApplyRegion. Nothing rebuilds the region by itself: a new
// picture, size or colour counts only from the next BuildRegion.
//
// Regions: the control owns the region it built and deletes it when it goes.
// ApplyRegion hands the window a copy, which belongs to the window from then on.
// Failed region calls raise vcl::Exception with the call's name in the text.
#pragma once

#include "platform/Platform.h"
#include "platform/vcl/Graphics.h"
#include "platform/vcl/Handles.h"
#include "platform/vcl/Image.h"

class TFormRgn : public vcl::TImage {
public:
    explicit TFormRgn(vcl::TComponent* AOwner);
    ~TFormRgn() override;

    vcl::TColor TransparentColor() const { return FTransparentColor; }
    // Only stores the value: the region stays as it is until the next BuildRegion.
    void SetTransparentColor(vcl::TColor value);

    // Rebuilds the region from the picture, in the parent's window coordinates.
    // On failure the region of before stays.
    void BuildRegion();
    // Hands the parent window a copy of the region (making the parent's window
    // if it does not exist yet). Does nothing before the first BuildRegion.
    void ApplyRegion();

    // The region of the last successful BuildRegion; kNoRegion before one. The
    // control still owns it.
    plat::Hrgn Region() const { return FRgn.Get(); }

private:
    // Adds the run of columns a to b - 1 of row y (control coordinates) to FRgn.
    void AddSpan(int a, int b, int y);
    bool IsClear(int x, int y);

    vcl::TColor FTransparentColor = 0;
    vcl::TOwnedRegion FRgn;
};
