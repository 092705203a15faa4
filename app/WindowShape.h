// WindowShape.h: how the mascot and the balloon take the shape of their
// pictures.
#pragma once

class TFormRgn;

// Cuts the shaped control's window to its picture: the colour of the picture's
// pixel (0, 0), read through its canvas, is the background, and the rest
// becomes the window's region. Done when the window is made and again for each
// new drawn scale; region failures raise as BuildRegion and ApplyRegion do.
void ShapeToPicture(TFormRgn& shaped);
