// RegionSet.cpp: the band algebra behind CombineRgn.
#include "platform/sim/RegionSet.h"

#include <algorithm>
#include <utility>

namespace sim {
namespace {

// Combines two regions by cutting the plane at all their edges, so that membership cannot change
// inside a piece. Combine makes horizontal strips from the tops and bottoms, SpansAt finds the
// band of each operand that covers a strip, CombineSpans cuts the strip again along x, and Apply
// decides each piece. Neighbouring pieces are joined as they are emitted, which keeps the single
// form that comparisons and Kind depend on.
bool Apply(int mode, bool inA, bool inB) {
    switch (mode) {
        case plat::kRgnAnd: return inA && inB;
        case plat::kRgnOr: return inA || inB;
        case plat::kRgnXor: return inA != inB;
        case plat::kRgnDiff: return inA && !inB;
        default: return inA;  // kRgnCopy
    }
}

// The cursor only moves forward, so it must start at 0 and x must not decrease between calls. The
// right edge is outside: a span from 0 to 10 does not cover 10.
bool Covers(const std::vector<RegionSet::Span>& spans, std::size_t& cursor, int x) {
    while (cursor < spans.size() && spans[cursor].right <= x) ++cursor;
    return cursor < spans.size() && spans[cursor].left <= x;
}

// One row of the result: the spans of a and b combined.
std::vector<RegionSet::Span> CombineSpans(const std::vector<RegionSet::Span>& a,
                                          const std::vector<RegionSet::Span>& b, int mode) {
    std::vector<int> xs;
    xs.reserve(2 * (a.size() + b.size()));
    for (const auto& s : a) xs.insert(xs.end(), {s.left, s.right});
    for (const auto& s : b) xs.insert(xs.end(), {s.left, s.right});
    std::sort(xs.begin(), xs.end());
    xs.erase(std::unique(xs.begin(), xs.end()), xs.end());

    std::vector<RegionSet::Span> out;
    std::size_t ca = 0;
    std::size_t cb = 0;
    for (std::size_t i = 0; i + 1 < xs.size(); ++i) {
        // Testing the left edge decides the whole piece. For 0..10 xor 5..15 the edges are 0, 5,
        // 10, 15; the middle piece is dropped, leaving 0..5 and 10..15. With kRgnOr all three
        // pieces pass and are joined into 0..15.
        if (!Apply(mode, Covers(a, ca, xs[i]), Covers(b, cb, xs[i]))) continue;
        if (!out.empty() && out.back().right == xs[i]) {
            out.back().right = xs[i + 1];
        } else {
            out.push_back({xs[i], xs[i + 1]});
        }
    }
    return out;
}

// Gives null when y lies outside the bands or in a gap between them. As in Covers, y must ascend;
// the result points into the bands and lasts only while they are unchanged.
const std::vector<RegionSet::Span>* SpansAt(const std::vector<RegionSet::Band>& bands, std::size_t& cursor,
                                             int y) {
    while (cursor < bands.size() && bands[cursor].bottom <= y) ++cursor;
    if (cursor < bands.size() && bands[cursor].top <= y) return &bands[cursor].spans;
    return nullptr;
}

}  // namespace

RegionSet RegionSet::FromRect(int left, int top, int right, int bottom) {
    if (left > right) std::swap(left, right);
    if (top > bottom) std::swap(top, bottom);
    RegionSet r;
    if (left < right && top < bottom) r.bands_.push_back({top, bottom, {{left, right}}});
    return r;
}

RegionSet RegionSet::Combine(const RegionSet& a, const RegionSet& b, int mode) {
    if (mode == plat::kRgnCopy) return a;
    std::vector<int> ys;
    for (const auto& band : a.bands_) ys.insert(ys.end(), {band.top, band.bottom});
    for (const auto& band : b.bands_) ys.insert(ys.end(), {band.top, band.bottom});
    std::sort(ys.begin(), ys.end());
    ys.erase(std::unique(ys.begin(), ys.end()), ys.end());

    static const std::vector<Span> kNone;
    // Built apart from a and b, because CombineRgn may name its destination as an operand too.
    RegionSet out;
    std::size_t ca = 0;
    std::size_t cb = 0;
    for (std::size_t i = 0; i + 1 < ys.size(); ++i) {
        const auto* sa = SpansAt(a.bands_, ca, ys[i]);
        const auto* sb = SpansAt(b.bands_, cb, ys[i]);
        auto spans = CombineSpans(sa ? *sa : kNone, sb ? *sb : kNone, mode);
        // An empty strip leaves no band, so a region without points has no bands at all, which is
        // what Kind tests.
        if (spans.empty()) continue;
        auto& bands = out.bands_;
        // Equal spans alone are not enough: the bands must also meet, or a gap between them would
        // be filled.
        if (!bands.empty() && bands.back().bottom == ys[i] && bands.back().spans == spans) {
            bands.back().bottom = ys[i + 1];
        } else {
            bands.push_back({ys[i], ys[i + 1], std::move(spans)});
        }
    }
    return out;
}

int RegionSet::Kind() const {
    if (bands_.empty()) return plat::kNullRegion;
    if (bands_.size() == 1 && bands_[0].spans.size() == 1) return plat::kSimpleRegion;
    return plat::kComplexRegion;
}

bool RegionSet::Contains(int x, int y) const {
    for (const auto& band : bands_) {
        // Bands are sorted, so once one starts below y no later one can hold it.
        if (y < band.top) return false;
        if (y >= band.bottom) continue;
        for (const auto& s : band.spans) {
            if (x < s.left) return false;
            if (x < s.right) return true;
        }
        return false;
    }
    return false;
}

std::vector<plat::Rect> RegionSet::Rects() const {
    std::vector<plat::Rect> out;
    for (const auto& band : bands_) {
        for (const auto& s : band.spans) out.push_back({s.left, band.top, s.right, band.bottom});
    }
    return out;
}

}  // namespace sim
