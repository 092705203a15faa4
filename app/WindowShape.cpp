// WindowShape.cpp
#include "app/WindowShape.h"

#include "components/FormRgn.h"

void ShapeToPicture(TFormRgn& shaped) {
    shaped.SetTransparentColor(static_cast<vcl::TColor>(shaped.Picture()->Bitmap()->Canvas()->Pixels(0, 0)));
    shaped.BuildRegion();
    shaped.ApplyRegion();
}
