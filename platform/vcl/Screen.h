// Screen.h: TScreen and the global Screen: the primary screen's size, read
// anew at each use.
#pragma once

#include "platform/vcl/Component.h"

namespace vcl {

class TScreen : public TObject {
public:
    int Width() const;
    int Height() const;
};

extern TScreen* const Screen;

}  // namespace vcl
