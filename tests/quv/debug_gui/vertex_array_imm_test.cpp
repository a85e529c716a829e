// The immediate vertex array: halves alternating by frame, batches one after another, and
// batches that do not fit dropped without wrapping.
#include "debug_gui/vertex_array_imm.h"

#include <gtest/gtest.h>

#include <vector>

#include "../graphics/gpu_fixture.h"

namespace quv_graphics_test {
namespace {

using quv::math::v4;
using Imm = quv::graph::VertexArrayImm<v4>;

class VertexArrayImmTest : public GpuTest {
protected:
    void Init(Imm& imm, size_t capacity) {
        arl::ArlInstance& gl = arl::Gl();
        imm.init(gl._debug_vram_allocator, capacity,
                 gl.Get(arl::VertexArraySpec::POSITION_4F, arl::SOURCE_INDEX_USHORT), "test");
    }
    // The first vertex of the last draw in the array's buffer, from the stream and the index
    // words it was given.
    static int LastFirstVertex(Imm& imm) {
        const auto* identity =
            static_cast<const uint16_t*>(arl::Gl().get_default_index_array()->Address());
        const KivTestGxmCounters c = Counters();
        const auto* base = static_cast<const v4*>(imm.getVertexArray().Address());
        return int(static_cast<const v4*>(c.lastVertexStream) - base) +
               int(static_cast<const uint16_t*>(c.lastIndexData) - identity);
    }
    static void NextFrame() { quv::common::internal::IncrFrameCount(); }
};

TEST_F(VertexArrayImmTest, HalvesAlternateByFrameAndBatchesFollowEachOther) {
    Imm imm;
    Init(imm, 1800);
    std::vector<v4> eight(8, v4(1, 2, 3, 4)), four(4, v4(5, 6, 7, 8));
    int first_start = -1;
    for (int frame = 0; frame < 3; ++frame) {
        SCOPED_TRACE(frame);
        NextFrame();
        kivTestResetGxmCounters();
        imm.draw(arl::TRIANGLE_STRIP, eight);
        const int start = LastFirstVertex(imm);
        EXPECT_TRUE(start == 0 || start == 1800);
        if (frame > 0) {
            EXPECT_EQ(start, 1800 - first_start);
        }
        first_start = start;
        imm.begin(arl::TRIANGLES);
        for (const v4& v : four) imm.vertex(v);
        imm.end();
        EXPECT_EQ(LastFirstVertex(imm), start + 8);
        EXPECT_EQ(Counters().draws, 2u);
        EXPECT_EQ(imm.offset(), 12u);
        const v4* buffer = static_cast<const v4*>(imm.getVertexArray().Address());
        EXPECT_FLOAT_EQ(buffer[start + 9].extract_x(), 5.0f);
    }
}

TEST_F(VertexArrayImmTest, OverflowDropsTheBatchAndTheNextFrameStartsAfresh) {
    Imm imm;
    Init(imm, 10);
    NextFrame();
    kivTestResetGxmCounters();
    // A begin/vertex batch that reaches the capacity draws nothing and keeps the offset.
    imm.begin(arl::TRIANGLES);
    for (int i = 0; i < 11; ++i) imm.vertex(v4(0, 0, 0, 1));
    imm.end();
    EXPECT_EQ(Counters().draws, 0u);
    EXPECT_EQ(imm.offset(), 0u);
    // A one-call draw that does not fit is skipped, and so is every later one of the frame.
    std::vector<v4> six(6, v4(0, 0, 0, 1)), two(2, v4(0, 0, 0, 1));
    imm.draw(arl::TRIANGLES, six);
    imm.draw(arl::TRIANGLES, six);
    imm.draw(arl::LINES, two);
    EXPECT_EQ(Counters().draws, 1u);
    EXPECT_EQ(imm.offset(), 14u);
    // A count that would wrap the fit test is skipped as well.
    imm.draw(arl::TRIANGLES, size_t(-2), six.data());
    EXPECT_EQ(Counters().draws, 1u);
    NextFrame();
    imm.draw(arl::TRIANGLES, six);
    EXPECT_EQ(Counters().draws, 2u);
    EXPECT_EQ(imm.offset(), 6u);
    // An empty vector does nothing, not even the per-frame reset.
    NextFrame();
    std::vector<v4> none;
    imm.draw(arl::TRIANGLES, none);
    EXPECT_EQ(imm.offset(), 6u);
}

TEST_F(VertexArrayImmTest, BeforeInitNothingIsDrawn) {
    Imm imm;
    std::vector<v4> three(3, v4(0, 0, 0, 1));
    imm.draw(arl::TRIANGLES, three);
    imm.begin(arl::TRIANGLES);
    imm.vertex(v4(0, 0, 0, 1));
    imm.end();
    EXPECT_EQ(Counters().draws, 0u);
    EXPECT_EQ(imm.capacity(), 0u);
}

}  // namespace
}  // namespace quv_graphics_test
