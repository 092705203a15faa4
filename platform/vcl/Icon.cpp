// Icon.cpp: the image is kept as the file's bytes (shared between copies, never
// changed); each TIcon makes its own handle from them.
#include "platform/vcl/Icon.h"

#include "platform/IcoFile.h"
#include "platform/vcl/Exception.h"

namespace vcl {

namespace {

// ICONDIR: reserved 0, type 1, count; then count ICONDIRENTRY of 16 bytes.
bool HasIconDirectory(const std::uint8_t* data, std::size_t size) {
    if (data == nullptr || size < 6) return false;
    const unsigned reserved = data[0] | (data[1] << 8);
    const unsigned type = data[2] | (data[3] << 8);
    const std::size_t count = data[4] | (data[5] << 8);
    // Two entries, for example, need at least 6 + 16 * 2 = 38 bytes. count comes from two bytes
    // and is at most 65535, so the sum cannot overflow.
    return reserved == 0 && type == 1 && count > 0 && 6 + 16 * count <= size;
}

}  // namespace

TIcon::~TIcon() { FreeHandle(); }

void TIcon::FreeHandle() {
    handle_.Reset();
}

void TIcon::Changed() {
    if (OnChange) OnChange(this);
}

void TIcon::LoadFromIcoBytes(const std::uint8_t* data, std::size_t size) {
    if (!HasIconDirectory(data, size)) throw EInvalidGraphic("Icon image is not valid");
    FreeHandle();
    image_ = std::make_shared<const std::vector<std::uint8_t>>(data, data + size);
    Changed();
}

void TIcon::Assign(const TIcon* source) {
    if (source == this) return;
    if (source == nullptr || source->Empty()) {
        Clear();
        return;
    }
    FreeHandle();
    image_ = source->image_;
    size_ = source->size_;
    Changed();
}

void TIcon::Clear() {
    FreeHandle();
    // size_ is kept, so an image loaded later still follows the size asked for.
    image_.reset();
    Changed();
}

void TIcon::SetSize(int pixels) {
    if (pixels == size_) return;
    FreeHandle();
    size_ = pixels;
    // Without an image there is nothing to show differently, so OnChange stays silent.
    if (image_ != nullptr) Changed();
}

int TIcon::ChosenSize() const {
    // 0 makes Handle(), Width() and Height() fall back to the file's first image.
    if (size_ <= 0 || image_ == nullptr) return 0;
    return plat::ico::ChooseSize(plat::ico::ReadDirectory(image_->data(), image_->size()), size_);
}

plat::Hicon TIcon::Handle() {
    // A creation that yields no handle is not remembered, so the next call tries again.
    if (!handle_ && image_ != nullptr) {
        const int chosen = ChosenSize();
        handle_.Reset(chosen > 0 ? plat::CreateIconFromIcoSized(image_->data(), image_->size(), chosen)
                                 : plat::CreateIconFromIco(image_->data(), image_->size()));
    }
    return handle_.Get();
}

plat::Hicon TIcon::ReleaseHandle() {
    const plat::Hicon handle = Handle();
    // Ownership leaves handle_ before Changed() runs, so an OnChange handler that clears or
    // reloads this icon cannot destroy the handle the caller is about to get.
    handle_.Release();
    if (image_ == nullptr) return handle;
    image_.reset();
    Changed();
    return handle;
}

int TIcon::Width() const {
    if (image_ == nullptr) return 0;
    if (const int chosen = ChosenSize()) return chosen;
    // Byte 6 is the first directory entry's width, right after the 6-byte header; one byte cannot
    // hold 256, so the format writes it as 0.
    const int w = (*image_)[6];
    return w == 0 ? 256 : w;
}

int TIcon::Height() const {
    if (image_ == nullptr) return 0;
    if (const int chosen = ChosenSize()) return chosen;
    const int h = (*image_)[7];
    return h == 0 ? 256 : h;
}

}  // namespace vcl
