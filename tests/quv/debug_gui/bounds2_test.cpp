// Bounds2: construction from corners, growth, containment with edges, clipping the top.
#include "math/bounds2.h"

#include <gtest/gtest.h>

namespace {

using quv::math::Bounds2;
using quv::math::v2;

void ExpectV2(v2 got, float x, float y) {
    EXPECT_FLOAT_EQ(got.extract_x(), x);
    EXPECT_FLOAT_EQ(got.extract_y(), y);
}

TEST(Bounds2, ConstructsGrowsAndMoves) {
    // The corners may come in any order. The smaller and larger value are taken per axis, so x
    // comes from the second corner for the minimum and y from the first.
    Bounds2 b = Bounds2::SafeConstruct(v2(5, -1), v2(2, 3));
    ExpectV2(b.m_min, 2, -1);
    ExpectV2(b.m_max, 5, 3);
    ExpectV2(b.size(), 3, 4);
    ExpectV2(b.p10(), 5, -1);
    ExpectV2(b.p01(), 2, 3);
    b.add(v2(-4, 10));
    ExpectV2(b.m_min, -4, -1);
    ExpectV2(b.m_max, 5, 10);
    // Inflating moves both sides outward: in x, -4 - 1 + 10 is 5 and 5 + 1 + 10 is 16. The box b
    // itself is unchanged, as the clamp below relies on.
    const Bounds2 grown = b.inflate(v2(1, 2)).translate(v2(10, 0));
    ExpectV2(grown.m_min, 5, -3);
    ExpectV2(grown.m_max, 16, 12);
    ExpectV2(Bounds2(v2(7, 8)).size(), 0, 0);
    ExpectV2(b.clampIn(v2(100, -100)), 5, -1);
}

TEST(Bounds2, InsideIncludesEdges) {
    const Bounds2 b(v2(0, 0), v2(10, 5));
    const struct {
        v2 p;
        bool inside;
    } cases[] = {{v2(0, 0), true},       {v2(10, 5), true},     {v2(5, 2), true},
                 {v2(-0.01f, 2), false}, {v2(5, 5.01f), false}, {v2(10.5f, 0), false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.p.extract_x() << "," << c.p.extract_y());
        EXPECT_EQ(b.inside(c.p), c.inside);
    }
}

TEST(Bounds2, ClipTopLowersTheTopOrEmpties) {
    const Bounds2 b(v2(1, 2), v2(4, 22));
    // The box is 20 high, so clipping exactly 20 leaves a flat box at y 2, still in place. Any
    // more gives the zero box, which loses the position too.
    const Bounds2 clipped = b.clipTop(20);
    ExpectV2(clipped.m_min, 1, 2);
    ExpectV2(clipped.m_max, 4, 2);
    const Bounds2 gone = b.clipTop(20.5f);
    ExpectV2(gone.m_min, 0, 0);
    ExpectV2(gone.m_max, 0, 0);
}

}  // namespace
