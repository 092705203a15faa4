// Icon.h: TIcon, the image of an .ico file and the icon handle made from it.
//
// The handle is made on demand from the image and belongs to the TIcon until
// ReleaseHandle hands it over. OnChange fires on every change of the image:
// load, assign, clear, release.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/Platform.h"
#include "platform/vcl/Handles.h"
#include "platform/vcl/Component.h"
#include "platform/vcl/Events.h"

namespace vcl {

class TIcon : public TObject {
public:
    TIcon() = default;
    ~TIcon() override;

    // Takes the bytes of an .ico file. Bytes without an icon directory raise
    // EInvalidGraphic("Icon image is not valid") and change nothing.
    void LoadFromIcoBytes(const std::uint8_t* data, std::size_t size);
    // Copies the other icon's image and size (none: clears). Assigning itself
    // does nothing.
    void Assign(const TIcon* source);
    // The size of square image the handle is made from: `pixels` where the
    // file has it, else the largest below, else the smallest; each at its own
    // size, never scaled. 0 (the default): the file's first image.
    void SetSize(int pixels);
    void Clear();
    bool Empty() const { return image_ == nullptr; }

    // The icon handle, made from the image on first demand; kNoIcon when empty
    // (or when the window system cannot read the image).
    plat::Hicon Handle();
    bool HandleAllocated() const { return static_cast<bool>(handle_); }
    // Hands the handle to the caller, who must destroy it; the icon is then
    // empty. Returns kNoIcon when empty.
    plat::Hicon ReleaseHandle();

    int Width() const;   // of the image the handle is made from; 0 when empty
    int Height() const;

    TNotifyEvent OnChange;

private:
    void FreeHandle();
    void Changed();

    int ChosenSize() const;  // 0: the first image

    std::shared_ptr<const std::vector<std::uint8_t>> image_;
    int size_ = 0;
    TOwnedIcon handle_;
};

}  // namespace vcl
