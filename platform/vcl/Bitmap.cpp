// Bitmap.cpp: TCanvas, TBitmap, TPicture.
#include "platform/vcl/Bitmap.h"

#include "platform/vcl/BmpReader.h"
#include "platform/vcl/Exception.h"

namespace vcl {

// ---------------------------------------------------------------- TCanvas

TCanvas::~TCanvas() { ReleaseDc(); }

void TCanvas::ReleaseDc() {
    if (dc_ == plat::kNoDc) return;
    // The DC gives the bitmap back before it goes, so the bitmap can be deleted.
    plat::SelectBitmap(dc_, previous_);
    plat::DeleteDC(dc_);
    dc_ = plat::kNoDc;
    previous_ = plat::kNoBitmap;
}

plat::Hdc TCanvas::Handle() {
    if (dc_ == plat::kNoDc && !bitmap_.Empty()) {
        plat::Hdc dc = plat::CreateCompatibleDC();
        if (dc == plat::kNoDc) throw EOutOfResources("Out of system resources");
        previous_ = plat::SelectBitmap(dc, bitmap_.Handle());
        dc_ = dc;
    }
    return dc_;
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
    canvas_->ReleaseDc();
    if (handle_ != plat::kNoBitmap) plat::DeleteObject(handle_);
}

void TBitmap::Replace(plat::Hbitmap handle, int width, int height) {
    canvas_->ReleaseDc();
    if (handle_ != plat::kNoBitmap) plat::DeleteObject(handle_);
    handle_ = handle;
    width_ = width;
    height_ = height;
    if (OnChange) OnChange(this);
}

void TBitmap::LoadFromBmpBytes(const std::uint8_t* data, std::size_t size) {
    auto image = detail::ReadBmp24(data, size);
    if (!image) throw EInvalidGraphic("Bitmap image is not valid");
    LoadFromPixels(image->width, image->height, image->pixels.data());
}

void TBitmap::LoadFromPixels(int width, int height, const plat::Color* topDownPixels) {
    if (width <= 0 || height <= 0 || topDownPixels == nullptr) {
        Clear();
        return;
    }
    plat::Hbitmap handle = plat::CreateBitmap24(width, height, topDownPixels);
    if (handle == plat::kNoBitmap) throw EOutOfResources("Out of system resources");
    Replace(handle, width, height);
}

void TBitmap::Clear() { Replace(plat::kNoBitmap, 0, 0); }

// ---------------------------------------------------------------- TPicture

TPicture::TPicture() {
    bitmap_.OnChange = [this](TObject*) {
        if (OnChange) OnChange(this);
    };
}

}  // namespace vcl
