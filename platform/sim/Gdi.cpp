// Gdi.cpp: bitmaps, memory DCs and painting onto a window's pixel surface.
//
// A paint DC draws on its window's surface, clipped to the rectangle BeginPaint
// handed out; a memory DC draws on the bitmap selected into it. Every window keeps
// its pixels, so tests can read what it shows.
#include "platform/Platform.h"
#include "platform/sim/State.h"

#include <algorithm>
#include <cstring>

namespace sim {
namespace {

constexpr char kPaintMagic[8] = {'s', 'i', 'm', 'p', 'a', 'i', 'n', 't'};

// The pixels a DC draws on and where drawing is allowed.
struct Target {
    std::vector<plat::Color>* pixels = nullptr;
    int width = 0;
    int height = 0;
    plat::Rect clip{};
    bool Inside(int x, int y) const {
        return x >= clip.left && x < clip.right && y >= clip.top && y < clip.bottom && x >= 0 && y >= 0 &&
               x < width && y < height;
    }
    plat::Color& At(int x, int y) const { return (*pixels)[static_cast<std::size_t>(y) * width + x]; }
};

std::optional<Target> Resolve(State& s, plat::Hdc dc) {
    auto it = s.dcs.find(plat::Raw(dc));
    if (it == s.dcs.end()) return std::nullopt;
    Dc& d = it->second;
    if (d.paint) {
        Window* w = s.Find(d.window);
        if (!w) return std::nullopt;
        return Target{&w->surface, w->surfaceWidth, w->surfaceHeight, d.clip};
    }
    auto b = s.bitmaps.find(plat::Raw(d.selected));
    if (b == s.bitmaps.end()) return std::nullopt;
    return Target{&b->second.pixels, b->second.width, b->second.height,
                  {0, 0, b->second.width, b->second.height}};
}

}  // namespace
}  // namespace sim

namespace plat {

using sim::S;

bool BeginPaint(Hwnd h, PaintSession* session) {
    auto& s = S();
    sim::Window* w = s.Find(h);
    if (!w || !session || w->program != s.current) return false;
    bool erase = w->eraseUpdate;
    Rect dirty = w->update.value_or(Rect{});
    w->update.reset();
    w->eraseUpdate = false;
    Hdc dc{sim::NewHandle()};
    s.dcs[Raw(dc)] = sim::Dc{true, h, dirty, kNoBitmap};
    session->dc = dc;
    session->dirty = dirty;
    std::memcpy(session->opaque, sim::kPaintMagic, sizeof sim::kPaintMagic);
    if (erase) s.Call(h, kWmEraseBkgnd, static_cast<WParam>(Raw(dc)), 0, false);
    return true;
}

void EndPaint(Hwnd, PaintSession* session) {
    if (!session || std::memcmp(session->opaque, sim::kPaintMagic, sizeof sim::kPaintMagic) != 0) return;
    auto& s = S();
    auto it = s.dcs.find(Raw(session->dc));
    if (it != s.dcs.end() && it->second.paint) s.dcs.erase(it);
    std::memset(session->opaque, 0, sizeof session->opaque);
    session->dc = kNoDc;
}

bool FillRect(Hdc dc, const Rect& r, Color color) {
    auto t = sim::Resolve(S(), dc);
    if (!t) return false;
    for (int y = std::max(r.top, t->clip.top); y < std::min(r.bottom, t->clip.bottom); ++y) {
        for (int x = std::max(r.left, t->clip.left); x < std::min(r.right, t->clip.right); ++x) {
            if (t->Inside(x, y)) t->At(x, y) = color;
        }
    }
    return true;
}

bool BitBlt(Hdc dst, int x, int y, int width, int height, Hdc src, int srcX, int srcY) {
    auto& s = S();
    auto d = sim::Resolve(s, dst);
    auto from = sim::Resolve(s, src);
    if (!d || !from) return false;
    // Clip the rectangle to both surfaces once, then copy row by row; rows go
    // through a buffer since source and destination may be the same surface.
    const int left = std::max({0, -x, -srcX, d->clip.left - x, from->clip.left - srcX});
    const int top = std::max({0, -y, -srcY, d->clip.top - y, from->clip.top - srcY});
    const int right = std::min({width, d->width - x, from->width - srcX, d->clip.right - x, from->clip.right - srcX});
    const int bottom =
        std::min({height, d->height - y, from->height - srcY, d->clip.bottom - y, from->clip.bottom - srcY});
    if (left >= right || top >= bottom) return true;
    std::vector<Color> rowBuffer(static_cast<std::size_t>(right - left));
    auto copyRow = [&](int row) {
        for (int col = left; col < right; ++col) rowBuffer[static_cast<std::size_t>(col - left)] = from->At(srcX + col, srcY + row);
        auto* out = d->pixels->data() + static_cast<std::size_t>(y + row) * d->width + static_cast<std::size_t>(x + left);
        std::copy(rowBuffer.begin(), rowBuffer.end(), out);
    };
    // Moving down within one surface, copy from the bottom so that no source row is overwritten first.
    if (d->pixels == from->pixels && y > srcY) {
        for (int row = bottom - 1; row >= top; --row) copyRow(row);
    } else {
        for (int row = top; row < bottom; ++row) copyRow(row);
    }
    return true;
}

Hbitmap CreateBitmap24(int width, int height, const Color* topDownPixels) {
    if (width <= 0 || height <= 0) return kNoBitmap;
    sim::Bitmap b;
    b.width = width;
    b.height = height;
    auto count = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
    b.pixels.assign(count, 0);
    if (topDownPixels) {
        // 24 bits a pixel: whatever sits in the top byte does not survive.
        for (std::size_t i = 0; i < count; ++i) b.pixels[i] = topDownPixels[i] & 0x00FFFFFFu;
    }
    Hbitmap h{sim::NewHandle()};
    S().bitmaps.emplace(Raw(h), std::move(b));
    return h;
}

// Differs from Windows: a bitmap still selected into a DC is not deleted (Windows
// defers it); the call fails so that the fault shows.
bool DeleteObject(Hbitmap h) {
    auto& s = S();
    auto it = s.bitmaps.find(Raw(h));
    if (it == s.bitmaps.end()) return false;
    if (it->second.stock) return true;
    if (it->second.selectedIn != kNoDc) return false;
    s.bitmaps.erase(it);
    return true;
}

Hdc CreateCompatibleDC() {
    auto& s = S();
    Hdc dc{sim::NewHandle()};
    s.dcs[Raw(dc)] = sim::Dc{false, kNoWindow, {}, s.stockBitmap};
    return dc;
}

Hbitmap SelectBitmap(Hdc dc, Hbitmap bitmap) {
    auto& s = S();
    auto d = s.dcs.find(Raw(dc));
    auto b = s.bitmaps.find(Raw(bitmap));
    if (d == s.dcs.end() || d->second.paint || b == s.bitmaps.end()) return kNoBitmap;
    if (!b->second.stock && b->second.selectedIn != kNoDc && b->second.selectedIn != dc) return kNoBitmap;
    Hbitmap old = d->second.selected;
    auto o = s.bitmaps.find(Raw(old));
    if (o != s.bitmaps.end() && !o->second.stock) o->second.selectedIn = kNoDc;
    d->second.selected = bitmap;
    if (!b->second.stock) b->second.selectedIn = dc;
    return old;
}

bool DeleteDC(Hdc dc) {
    auto& s = S();
    auto d = s.dcs.find(Raw(dc));
    if (d == s.dcs.end() || d->second.paint) return false;
    auto b = s.bitmaps.find(Raw(d->second.selected));
    if (b != s.bitmaps.end() && !b->second.stock) b->second.selectedIn = kNoDc;
    s.dcs.erase(d);
    return true;
}

Color GetPixel(Hdc dc, int x, int y) {
    auto& s = S();
    if (s.logPixels && s.current == sim::kOurProgram) s.pixelReads.push_back({dc, x, y});
    auto t = sim::Resolve(s, dc);
    if (!t || !t->Inside(x, y)) return kInvalidColor;
    return t->At(x, y);
}

}  // namespace plat
