// RegionSet.h: a region as a set of rectangles, kept in y-x bands.
//
// Bands are sorted top to bottom and never overlap; the spans of a band are sorted
// left to right, never touch, and vertically adjacent bands with equal spans are
// joined. Every region therefore has one form, which is what tests compare.
#pragma once

#include "platform/Platform.h"

#include <vector>

namespace sim {

class RegionSet {
public:
    struct Span {
        int left = 0;
        int right = 0;
        friend bool operator==(const Span&, const Span&) = default;
    };
    struct Band {
        int top = 0;
        int bottom = 0;
        std::vector<Span> spans;
    };

    RegionSet() = default;
    // An empty rectangle gives the empty region; reversed edges are swapped.
    static RegionSet FromRect(int left, int top, int right, int bottom);
    // mode is one of plat::kRgnAnd/Or/Xor/Diff/Copy (Copy ignores b).
    static RegionSet Combine(const RegionSet& a, const RegionSet& b, int mode);

    bool Empty() const { return bands_.empty(); }
    int Kind() const;  // plat::kNullRegion / kSimpleRegion / kComplexRegion
    bool Contains(int x, int y) const;
    std::vector<plat::Rect> Rects() const;

private:
    std::vector<Band> bands_;
};

}  // namespace sim
