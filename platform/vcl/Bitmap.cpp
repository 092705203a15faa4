// Bitmap.cpp: TCanvas, TBitmap, TPicture.
#include "platform/vcl/Bitmap.h"

#include "platform/vcl/BmpReader.h"
#include "platform/vcl/Exception.h"

namespace vcl {

// ---------------------------------------------------------------- TCanvas

TCanvas::~TCanvas() { ReleaseDc(); }

void TCanvas::ReleaseDc() {
    if (!dc_) return;
    // The DC gives the bitmap back before it goes, so the bitmap can be deleted.
    plat::SelectBitmap(dc_.Get(), previous_);
    dc_.Reset();
    previous_ = plat::kNoBitmap;
}

plat::Hdc TCanvas::Handle() {
    // An empty bitmap skips this and returns no DC; the test runs again on the next call, so a
    // picture loaded later still gets its DC.
    if (!dc_ && !bitmap_.Empty()) {
        TOwnedDc dc(plat::CreateCompatibleDC());
        if (!dc) throw EOutOfResources("Out of system resources");
        previous_ = plat::SelectBitmap(dc.Get(), bitmap_.Handle());
        // Stored only after the selection, so a failed creation throws with dc_ still empty and
        // the next call starts afresh.
        dc_ = std::move(dc);
    }
    return dc_.Get();
}

plat::Color TCanvas::Pixels(int x, int y) {
    plat::Hdc dc = Handle();
    if (dc == plat::kNoDc) return plat::kInvalidColor;
    return plat::GetPixel(dc, x, y);
}

void TCanvas::DrawTo(plat::Hdc dc, int x, int y, int width, int height) {
    plat::Hdc src = Handle();
    if (src == plat::kNoDc || width <= 0 || height <= 0) return;
    plat::BitBlt(dc, x, y, width, height, src, 0, 0);
}

// ---------------------------------------------------------------- TBitmap

TBitmap::TBitmap() : canvas_(std::make_unique<TCanvas>(*this)) {}

TBitmap::~TBitmap() {
    // The DC lets the bitmap go first.
    canvas_->ReleaseDc();
    handle_.Reset();
}

void TBitmap::Replace(plat::Hbitmap handle, int width, int height) {
    // Dropping the cached DC also makes the next Handle() build one around the new bitmap.
    canvas_->ReleaseDc();
    handle_.Reset(handle);
    width_ = width;
    height_ = height;
    // Handle and size are already in place, so a handler that reads them sees the new picture.
    // Clear comes through here too.
    if (OnChange) OnChange(this);
}

void TBitmap::LoadFromBmpBytes(const std::uint8_t* data, std::size_t size) {
    auto image = detail::ReadBmp(data, size);
    if (!image) throw EInvalidGraphic("Bitmap image is not valid");
    LoadFromPixels(image->width, image->height, image->pixels.data());
}

void TBitmap::LoadFromPixels(int width, int height, const plat::Color* topDownPixels) {
    if (width <= 0 || height <= 0 || topDownPixels == nullptr) {
        Clear();
        return;
    }
    // Made before the old bitmap is released, so a failure throws with the old picture intact.
    plat::Hbitmap handle = plat::CreateBitmap24(width, height, topDownPixels);
    if (handle == plat::kNoBitmap) throw EOutOfResources("Out of system resources");
    Replace(handle, width, height);
}

void TBitmap::Clear() { Replace(plat::kNoBitmap, 0, 0); }

// ---------------------------------------------------------------- TPicture

TPicture::TPicture() {
    // Reads the picture's own OnChange when the bitmap changes, so it can be assigned at any time;
    // listeners get the TPicture as sender, not the bitmap.
    bitmap_.OnChange = [this](TObject*) {
        if (OnChange) OnChange(this);
    };
}

}  // namespace vcl
