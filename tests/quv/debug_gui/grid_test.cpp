// Strip indexing, grid index widths, partial draws, evaluation, segment clipping and the
// fixed-capacity array view.
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "../graphics/gpu_fixture.h"
#include "common/array_func.h"
#include "debug_gui/grid.h"

namespace {

using quv::graph::ClipSegment;
using quv::graph::GridStripIndexing;
using quv::math::v2;
using quv::math::v2i;
using quv::math::v4;

// The result is the length of the first strip, and count receives the total. With one_strip, rows
// are joined by four extra indices: for 3 x 3 they are 5, 3, 3, 3, making the first strip 6 + 4 =
// 10 and the total 2 * 6 + 4 = 16. The last strip gets no join, so 2 x 2 stays at 4, and fewer
// than two rows give nothing.
TEST(GridStripIndexingTest, IndicesAndFirstStripLength) {
    struct Row {
        v2i size;
        bool one_strip;
        std::vector<unsigned short> indices;
        size_t row_size;
    } rows[] = {
        {{3, 3}, true, {0, 3, 1, 4, 2, 5, 5, 3, 3, 3, 3, 6, 4, 7, 5, 8}, 10},
        {{3, 3}, false, {0, 3, 1, 4, 2, 5, 3, 6, 4, 7, 5, 8}, 6},
        {{2, 2}, true, {0, 2, 1, 3}, 4},
        {{4, 1}, true, {}, 0},
        {{4, 0}, true, {}, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::Message()
                     << row.size._x << "x" << row.size._y << " one strip " << row.one_strip);
        std::vector<unsigned short> out = {9, 9};  // replaced, not appended to
        // The odd starting value shows that count is written even when there are no indices.
        size_t count = 123;
        EXPECT_EQ(GridStripIndexing(&out, row.size, row.one_strip, count), row.row_size);
        EXPECT_EQ(out, row.indices);
        EXPECT_EQ(count, row.indices.size());
    }
}

// A null vector still yields the total, but the returned strip length is 0. The vector type is
// spelled out because it can't be deduced from nullptr.
TEST(GridStripIndexingTest, WithoutVectorOnlyCounts) {
    size_t count = 0;
    EXPECT_EQ(GridStripIndexing<std::vector<unsigned>>(nullptr, {3, 3}, true, count), 0u);
    EXPECT_EQ(count, 16u);
    EXPECT_EQ(GridStripIndexing<std::vector<unsigned>>(nullptr, {3, 3}, false, count), 0u);
    EXPECT_EQ(count, 12u);
}

// The fixed seed keeps failures repeatable. Sides start at 1, so grids too thin for a strip can
// occur, and the low bit of k alternates joined and separate strips.
TEST(GridStripIndexingTest, RandomSizesIndexOnlyExistingVertices) {
    std::mt19937 rng(46);
    std::uniform_int_distribution<int> side(1, 64);
    for (int k = 0; k < 200; ++k) {
        const v2i size{side(rng), side(rng)};
        const bool one = (k & 1) != 0;
        SCOPED_TRACE(testing::Message() << size._x << "x" << size._y << " one " << one);
        std::vector<unsigned> out;
        size_t count = 0;
        GridStripIndexing(&out, size, one, count);
        ASSERT_EQ(out.size(), count);
        for (unsigned i : out) ASSERT_LT(i, unsigned(size._x * size._y));
    }
}

// Points with x >= 0 are kept, the plane itself included. Bit 0 of the result says a was outside
// and bit 1 says b was. A single outside end moves onto the plane: from (-1, 0) to (3, 4) the
// crossing is a quarter of the way, at (0, 1). With both outside, neither point changes.
TEST(ClipSegmentTest, Cases) {
    const v4 o(0, 0, 0, 0), n(1, 0, 0, 0);
    struct Row {
        const char* name;
        v4 a, b;
        unsigned result;
        v4 a_out, b_out;
    } rows[] = {
        {"in/in", {1, 0, 0, 1}, {2, 1, 0, 1}, 0, {1, 0, 0, 1}, {2, 1, 0, 1}},
        {"out/out", {-1, 0, 0, 1}, {-2, 1, 0, 1}, 3, {-1, 0, 0, 1}, {-2, 1, 0, 1}},
        {"out/in", {-1, 0, 0, 1}, {3, 4, 0, 1}, 1, {0, 1, 0, 1}, {3, 4, 0, 1}},
        {"in/out", {3, 4, 0, 1}, {-1, 0, 0, 1}, 2, {3, 4, 0, 1}, {0, 1, 0, 1}},
        {"on the plane", {0, 1, 0, 1}, {0, 5, 0, 1}, 0, {0, 1, 0, 1}, {0, 5, 0, 1}},
    };
    // Taken by value because ClipSegment moves the end points in place.
    for (Row row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(ClipSegment(row.a, row.b, o, n), row.result);
        for (int c = 0; c < 4; ++c) {
            EXPECT_FLOAT_EQ(row.a.mVec[c], row.a_out.mVec[c]);
            EXPECT_FLOAT_EQ(row.b.mVec[c], row.b_out.mVec[c]);
        }
    }
}

// The view covers three of the four ints and starts with one in use. The 7 behind it is a guard
// that would change if a push went past the capacity.
TEST(ArrayFuncTest, AppendsUpToCapacityOnly) {
    int storage[4] = {0, 0, 0, 7};
    quv::common::ArrayFunc<int> view(storage, 3, 1);
    view.push_back(1);
    view.push_back(2);
    view.push_back(3);  // full: dropped
    EXPECT_EQ(view.size(), 3u);
    EXPECT_EQ(view.at(1), 1);
    EXPECT_EQ(view.at(2), 2);
    EXPECT_EQ(storage[3], 7);
    // front() refers to the caller's storage, so the write shows up there.
    view.front() = 5;
    EXPECT_EQ(storage[0], 5);
}

class GridTest : public quv_graphics_test::GpuTest {
protected:
    // Must match the vertex format passed in Make: a four-float position followed by a four-float
    // texture coordinate.
    struct Vertex {
        v4 pos, tex;
    };
    using GridT = quv::graph::Grid<Vertex>;
    // The 16-bit index source given here does not fix the grid's own index buffer, which may still
    // become 32-bit.
    static GridT Make(v2i size) {
        auto& gl = quv::graph::arl::Gl();
        return GridT(size,
                     gl.Get(quv::graph::arl::VertexArraySpec::POSITION_4F_TEXCOORD0_4F,
                            quv::graph::arl::SOURCE_INDEX_USHORT),
                     gl.GetDefaultAllocator());
    }
    // Stores (u, v, 0, 1) as the position, so the parameters eval passed can be read back from the
    // vertices.
    struct Uv : GridT::Fun_uv {
        Vertex eval(v2 uv) override { return {v4(uv, v2(0, 1)), v4(0)}; }
    };
};

// The width depends on the number of indices, not on the largest index value: 8 * 3279 vertices
// would still fit 16 bits. The total is 3277 * 16 + 3276 * 4 = 65536, and one more row adds 16 +
// 4.
TEST_F(GridTest, IndexWidthFollowsCount) {
    // 8 x 3278 gives exactly 65,536 indices with the joins (counts are even); one more row
    // passes the 16-bit limit.
    struct Row {
        v2i size;
        size_t count;
        quv::graph::arl::IndexType type;
    } rows[] = {{{8, 3278}, 65536, quv::graph::arl::INDEX_USHORT},
                {{8, 3279}, 65556, quv::graph::arl::INDEX_UINT}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.count);
        size_t count = 0;
        // The count-only call predicts the size independently, before a grid is built.
        GridStripIndexing<std::vector<unsigned>>(nullptr, row.size, true, count);
        ASSERT_EQ(count, row.count);
        GridT g = Make(row.size);
        EXPECT_EQ(g.numIndices(), row.count);
        ASSERT_TRUE(g.indices());
        EXPECT_EQ(g.indices()->m_type, row.type);
        EXPECT_EQ(g.indices()->Count(), row.count);
    }
}

// The argument counts vertex rows, with 0 meaning the whole grid. One row spans no strip and a
// negative number draws nothing. Two rows draw the first strip with its join, hence 10 and not 6.
TEST_F(GridTest, DrawSingleRowCounts) {
    GridT g = Make({3, 3});  // 16 indices, first strip 10
    struct Row {
        int rows;
        uint32_t draws, count;
    } rows[] = {{-1, 0, 0}, {0, 1, 16}, {1, 0, 0}, {2, 1, 10}, {3, 1, 16}};
    auto& gl = quv::graph::arl::Gl();
    for (const Row& row : rows) {
        SCOPED_TRACE(row.rows);
        kivTestResetGxmCounters();
        g.draw(gl, row.rows);
        const KivTestGxmCounters c = Counters();
        EXPECT_EQ(c.draws, row.draws);
        if (row.draws) {
            EXPECT_EQ(c.lastIndexCount, row.count);
        }
        // Vertex streams must be off again on both the drawing and the early-return paths.
        EXPECT_EQ(gl.m_enabled_streams, 0u);
    }
}

TEST_F(GridTest, EvalWritesRowByRowAndSkipsDegenerateGrids) {
    GridT g = Make({3, 2});
    Uv f;
    g.eval(&f);
    const auto* v = static_cast<const Vertex*>(g.m_vertices.Address());
    ASSERT_NE(v, nullptr);
    const float expect[6][2] = {{0, 0}, {0.5f, 0}, {1, 0}, {0, 1}, {0.5f, 1}, {1, 1}};
    for (int i = 0; i < 6; ++i) {
        SCOPED_TRACE(i);
        EXPECT_FLOAT_EQ(v[i].pos.mVec[0], expect[i][0]);
        EXPECT_FLOAT_EQ(v[i].pos.mVec[1], expect[i][1]);
    }
    GridT thin = Make({1, 5});  // strips of no area and no u step: left unwritten
    auto* t = static_cast<Vertex*>(thin.m_vertices.Address());
    ASSERT_NE(t, nullptr);
    // A marker that eval would overwrite if it touched the thin grid.
    t[0].pos = v4(7);
    thin.eval(&f);
    EXPECT_EQ(t[0].pos.mVec[0], 7.0f);
    // A default-constructed grid has no buffers, yet eval and draw must both accept it.
    GridT empty;
    empty.eval(&f);
    kivTestResetGxmCounters();
    empty.draw(quv::graph::arl::Gl(), 0);
    EXPECT_EQ(Counters().draws, 0u);
}

}  // namespace
