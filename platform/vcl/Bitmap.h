// Bitmap.h: TBitmap (a 24-bit picture with its handle), TCanvas (a memory DC
// with that bitmap selected), TPicture (what TImage shows).
//
// Handles: the bitmap owns its plat::Hbitmap; its canvas owns a memory DC made
// on first use. Order of release: the DC gives its bitmap back and is deleted,
// then the bitmap is deleted. Loading a new picture releases both first.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

#include "platform/Platform.h"
#include "platform/vcl/Handles.h"
#include "platform/vcl/Component.h"
#include "platform/vcl/Events.h"

namespace vcl {

class TBitmap;

class TCanvas : public TObject {
public:
    explicit TCanvas(TBitmap& bitmap) : bitmap_(bitmap) {}
    ~TCanvas() override;

    // The colour of one pixel; plat::kInvalidColor outside the bitmap or when
    // the bitmap is empty.
    plat::Color Pixels(int x, int y);
    // The memory DC with the bitmap selected; made on demand (kNoDc when empty).
    plat::Hdc Handle();
    // Draws the whole bitmap with its top-left corner at (x, y) of `dc`.
    void DrawTo(plat::Hdc dc, int x, int y, int width, int height);

private:
    friend class TBitmap;
    void ReleaseDc();  // deselects the bitmap and deletes the DC

    TBitmap& bitmap_;
    TOwnedDc dc_;
    plat::Hbitmap previous_{};  // what the DC held before the bitmap: given back before it goes
};

class TBitmap : public TObject {
public:
    TBitmap();
    ~TBitmap() override;

    // Reads a BMP file: 24 bits per pixel uncompressed, or 16 colours of a
    // palette, uncompressed or RLE4; uncompressed rows bottom-up (positive
    // height) or top-down (negative height). Anything else, and any size that
    // does not fit the data, raises EInvalidGraphic("Bitmap image is not
    // valid") and leaves the bitmap as it was.
    void LoadFromBmpBytes(const std::uint8_t* data, std::size_t size);
    // Makes the picture from colours given row by row from the top.
    void LoadFromPixels(int width, int height, const plat::Color* topDownPixels);
    void Clear();  // no picture

    int Width() const { return width_; }
    int Height() const { return height_; }
    bool Empty() const { return !handle_; }
    plat::Hbitmap Handle() const { return handle_.Get(); }
    TCanvas* Canvas() { return canvas_.get(); }

    TNotifyEvent OnChange;  // after every change of the picture

private:
    void Replace(plat::Hbitmap handle, int width, int height);

    TOwnedBitmap handle_;
    int width_ = 0;
    int height_ = 0;
    std::unique_ptr<TCanvas> canvas_;
};

class TPicture : public TObject {
public:
    TPicture();
    TBitmap* Bitmap() { return &bitmap_; }
    int Width() const { return bitmap_.Width(); }
    int Height() const { return bitmap_.Height(); }

    TNotifyEvent OnChange;  // after every change of its bitmap

private:
    TBitmap bitmap_;
};

}  // namespace vcl
