// Vertex layouts, vertex arrays over graphics memory and the draws through the built-in index
// arrays.
#include <gtest/gtest.h>

#include "gpu_fixture.h"

namespace quv_graphics_test {
namespace {

using Spec = arl::VertexArraySpec;
using VertexArrayTest = GpuTest;

// The table follows the order of the enum, so a layout added or moved there needs the same change
// here. Sizes are in bytes.
TEST_F(VertexArrayTest, PredefinedLayoutsHaveTheirVertexSizesAndAreShared) {
    const uint32_t kBytes[Spec::NUM_PREDEFINED] = {8,  12, 16, 8,  12, 16, 8,  12, 16, 8,  12,
                                                   16, 12, 32, 24, 32, 16, 20, 24, 20, 32, 32,
                                                   32, 48, 32, 48, 48, 48, 64, 32, 48, 64};
    arl::ArlInstance& gl = arl::Gl();
    for (uint32_t p = 0; p < Spec::NUM_PREDEFINED; ++p) {
        SCOPED_TRACE(p);
        auto spec = gl.Get(Spec::Predefined(p), arl::SOURCE_INDEX_USHORT);
        ASSERT_TRUE(spec);
        EXPECT_EQ(spec->m_stride, kBytes[p]);
        uint32_t last_end = 0;
        for (uint32_t a = 0; a < spec->m_num_attribs; ++a) {
            // Attributes are packed: each starts where the one before ended, at 4 bytes per
            // component, and the last one ends at the stride.
            EXPECT_EQ(spec->m_attribs[a].m_pointer, last_end);
            last_end += 4 * uint32_t(spec->m_attribs[a].m_size);
        }
        EXPECT_EQ(last_end, kBytes[p]);
    }
    auto a = gl.Get(Spec::POSITION_2F_TEXCOORD0_2F, arl::SOURCE_INDEX_USHORT);
    // Asking again must return the same object, so nobody may change a layout obtained this way
    // for one array alone.
    EXPECT_EQ(a.get(), gl.Get(Spec::POSITION_2F_TEXCOORD0_2F, arl::SOURCE_INDEX_USHORT).get());
    // The mask has bits 0 and 3 set for the two attributes, while m_attribs has no gaps: TEXCOORD0
    // is in slot 1.
    EXPECT_EQ(a->m_enabled, 0b1001u);
    EXPECT_EQ(a->m_attribs[1].m_semantic, Spec::TEXCOORD0);
}

// With an offset of 4 the attributes start at 4, 16 and 32, not at 4, 20 and 36, and the stride
// stays 3 * 16 = 48. Code that passes an offset cannot expect the whole vertex to shift.
TEST_F(VertexArrayTest, AnOffsetMovesTheFirstAttributeOfAPredefinedLayoutOnly) {
    Spec spec(arl::SOURCE_INDEX_USHORT);
    spec.attribInfo(Spec::POSITION_4F_COLOR_4F_TEXCOORD0_4F, 4);
    ASSERT_EQ(spec.m_num_attribs, 3u);
    const uint16_t pointers[] = {4, 16, 32};
    for (uint32_t a = 0; a < 3; ++a) {
        SCOPED_TRACE(a);
        EXPECT_EQ(spec.m_attribs[a].m_pointer, pointers[a]);
        EXPECT_EQ(spec.m_attribs[a].m_stride, 48u);
    }
    EXPECT_EQ(spec.m_stride, 48u);
}

// A refused request returns an empty pointer and must not create a layout either, which the
// unchanged object count shows. Valid layout numbers end at 31.
TEST_F(VertexArrayTest, OutOfRangeLayoutsAndSourcesGiveNothing) {
    arl::ArlInstance& gl = arl::Gl();
    const int before = Spec::_count;
    EXPECT_FALSE(gl.Get(Spec::POSITION_2F, arl::IndexSource(4)));
    EXPECT_FALSE(gl.Get(Spec::Predefined(32), arl::SOURCE_INDEX_USHORT));
    EXPECT_EQ(Spec::_count, before);
}

// Each draw is checked by the index address, count and primitive that reached the device.
TEST_F(VertexArrayTest, DrawArraysIssuesTheRightIndicesAndRefusesDrawsPastTheArrays) {
    arl::ArlInstance& gl = arl::Gl();
    // Indices are 16 bits wide, so positions in both arrays are doubled to get byte addresses. The
    // line array spends two indices on each vertex: 4 vertices issue 8, and starting at vertex 2
    // skips 4 of them.
    const auto* identity = static_cast<const uint8_t*>(gl.get_default_index_array()->Address());
    const auto* lines = static_cast<const uint8_t*>(gl.get_line_index_array()->Address());
    struct Row {
        arl::Primitive mode;
        int first;
        size_t count;
        bool drawn;
        const uint8_t* data;
        uint32_t words;
    };
    // The strip from 65532 ends exactly at 65536 and is drawn; one vertex further it is refused,
    // as are too large a count and a negative start.
    const Row rows[] = {
        {arl::LINES, 0, 4, true, lines, 8},
        {arl::LINES, 2, 2, true, lines + 4 * 2, 4},
        {arl::TRIANGLES, 10, 3, true, identity + 10 * 2, 3},
        {arl::TRIANGLE_STRIP, 65532, 4, true, identity + 65532 * 2, 4},
        {arl::TRIANGLE_STRIP, 65533, 4, false, nullptr, 0},
        {arl::LINES, 0, 65538, false, nullptr, 0},
        {arl::TRIANGLES, -1, 3, false, nullptr, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(::testing::Message() << row.mode << " " << row.first << " " << row.count);
        // Counters and lock are cleared for each row, so the values below come from this draw
        // alone.
        kivTestResetGxmCounters();
        gl.m_uniform_buffer_lock = 0;
        EXPECT_EQ(arl::VertexArray::DrawArrays(gl, row.mode, row.first, row.count), row.drawn);
        const KivTestGxmCounters c = Counters();
        EXPECT_EQ(c.draws, row.drawn ? 1u : 0u);
        // A refused draw issues nothing, so there is no last draw to compare.
        if (!row.drawn) continue;
        EXPECT_EQ(c.lastIndexData, row.data);
        EXPECT_EQ(c.lastIndexCount, row.words);
        EXPECT_EQ(c.lastPrimitive, uint32_t(row.mode));
        EXPECT_EQ(gl.m_uniform_buffer_lock, 3u);
    }
}

// Construction cannot report a failed allocation, so users have to ask empty() before they touch
// the memory.
TEST_F(VertexArrayTest, AnArrayWithoutMemoryStaysEmpty) {
    arl::ArlInstance& gl = arl::Gl();
    auto spec = gl.Get(Spec::POSITION_4F, arl::SOURCE_INDEX_USHORT);
    const float quad[4][4] = {};
    arl::VertexArray small(gl.GetDefaultAllocator(), spec, quad, 4);
    EXPECT_FALSE(small.empty());
    // More than the 16 MiB heap: the allocation fails and nothing is written.
    arl::VertexArray huge(gl.GetDefaultAllocator(), spec, nullptr, 2 * 1024 * 1024);
    // 2 * 1024 * 1024 vertices of 16 bytes need 32 MiB, twice what the heap has.
    EXPECT_TRUE(huge.empty());
    EXPECT_EQ(huge.Address(), nullptr);
}

// The user memory allocator keeps no track of what is in use: both requests get the start of the
// block and overlap. It just counts allocations up and down.
TEST_F(VertexArrayTest, UserMemoryAllocatorHandsOutItsBlockAndCounts) {
    alignas(16) unsigned char block[64];
    arl::VramAllocatorUserMemory user(block);
    arl::VramAllocator::MemInfo a, b;
    user.Alloc(a, 32);
    user.Alloc(b, 64);
    EXPECT_EQ(a.m_addr, block);
    EXPECT_EQ(b.m_addr, block);
    EXPECT_EQ(user.m_alloc_count, 2);
    user.Free(a);
    user.Free(b);
    EXPECT_EQ(user.m_alloc_count, 0);
    EXPECT_EQ(user.m_total_allocated, 0u);

    arl::VramAllocator heap("default");
    arl::VramAllocator::MemInfo m;
    heap.Alloc(m, 100);
    EXPECT_EQ(heap.m_total_allocated, 100u);
    heap.Free(m);
    // Freeing the same record again must not lower the total a second time.
    heap.Free(m);
    EXPECT_EQ(heap.m_total_allocated, 0u);
}

}  // namespace
}  // namespace quv_graphics_test
