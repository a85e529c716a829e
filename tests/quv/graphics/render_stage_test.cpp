// Render stages: key order, callables placed in blocks that never move, hidden stages.
#include <gtest/gtest.h>

#include <vector>

#include "graphics/drawobj/render_stage.h"

namespace {

using quv::graph::RenderStage;
using quv::graph::SortKey;

struct Arg {
    std::vector<int>* calls;
    int id;
    char padding[40];
};

void Record(Arg* a) {
    a->calls->push_back(a->id);
}

SortKey Key(uint32_t d1, uint32_t d2) {
    SortKey k;
    k._data1 = d1;
    k._data2 = d2;
    return k;
}

TEST(RenderStageTest, DrawCallsRunInKeyOrder) {
    std::vector<int> calls;
    RenderStage stage(0, 4096);
    stage.Add(Key(1, 0), &Record, Arg{&calls, 3, {}});
    stage.Add(Key(0, 0x200), &Record, Arg{&calls, 2, {}});
    stage.Add(Key(0, 0x100), &Record, Arg{&calls, 1, {}});
    stage.Sort();
    stage.CallAll();
    EXPECT_EQ(calls, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(SortKey().z(0x01000001)._data2, 0x100u);
}

TEST(RenderStageTest, CallablesBeyondTheStorageGoIntoFurtherBlocksAndStayPut) {
    std::vector<int> calls;
    RenderStage stage(0, 128);  // room for two callables a block
    std::vector<const void*> placed;
    for (int i = 0; i < 9; ++i) {
        stage.Add(SortKey().z(unsigned(i)), &Record, Arg{&calls, i, {}});
        placed.push_back(stage.draw_calls().back().m_callable);
    }
    EXPECT_GT(stage.block_count(), 1u);
    for (int i = 0; i < 9; ++i) EXPECT_EQ(stage.draw_calls()[i].m_callable, placed[i]);
    stage.CallAll();
    EXPECT_EQ(calls.size(), 9u);
    EXPECT_EQ(calls.back(), 8);
    stage.Reset();
    EXPECT_EQ(stage.used_bytes(), 0u);
}

TEST(RenderStageTest, HiddenStagesTakeNothingAndEqualPrioritiesAreNotLess) {
    std::vector<int> calls;
    RenderStage hidden(5, 256), other(5, 256);
    hidden._status = RenderStage::HIDDEN;
    hidden.Add(SortKey(), &Record, Arg{&calls, 0, {}});
    EXPECT_TRUE(hidden.draw_calls().empty());
    EXPECT_EQ(hidden.used_bytes(), 0u);
    EXPECT_FALSE(RenderStage::Less(hidden, other));
    EXPECT_FALSE(RenderStage::Less(other, hidden));
    other._priority = 6;
    EXPECT_TRUE(RenderStage::Less(hidden, other));
}

}  // namespace
