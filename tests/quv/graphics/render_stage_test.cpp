// Render stages: key order, callables placed in blocks that never move, hidden stages, and
// the draw environment's frame: stages in priority order whatever order they are asked in.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "graphics/drawobj/render_stage.h"

namespace {

using quv::graph::DrawEnv;
using quv::graph::RenderStage;
using quv::graph::SortKey;

// With 8-byte pointers an Arg takes 8 + 4 + 40 bytes, rounded up to 56, so a small stage fills
// after a few calls. The vector is not owned and must outlive CallAll.
struct Arg {
    std::vector<int>* calls;
    int id;
    char padding[40];
};

// The pointer leads to the stage's own copy of the argument; the temporary given to Add is gone by
// the time the call runs.
void Record(Arg* a) {
    a->calls->push_back(a->id);
}

SortKey Key(uint32_t d1, uint32_t d2) {
    SortKey k;
    k._data1 = d1;
    k._data2 = d2;
    return k;
}

// The calls are added in the reverse of the expected order. Key (1, 0) has the smaller _data2 but
// still runs last, because _data1 is compared first.
TEST(RenderStageTest, DrawCallsRunInKeyOrder) {
    std::vector<int> calls;
    RenderStage stage(0, 4096);
    stage.Add(Key(1, 0), &Record, Arg{&calls, 3, {}});
    stage.Add(Key(0, 0x200), &Record, Arg{&calls, 2, {}});
    stage.Add(Key(0, 0x100), &Record, Arg{&calls, 1, {}});
    stage.Sort();
    stage.CallAll();
    EXPECT_EQ(calls, (std::vector<int>{1, 2, 3}));
    // Bit 0 of z lands on bit 8 of _data2 and bit 24 is lost, so z values have to stay below 1 <<
    // 24 to keep their order.
    EXPECT_EQ(SortKey().z(0x01000001)._data2, 0x100u);
}

TEST(RenderStageTest, EqualKeysRunInTheOrderTheyWereAdded) {
    std::vector<int> calls, expected;
    RenderStage stage(0, 1 << 16);
    for (int i = 0; i < 100; ++i) {
        // The keys cycle 2, 1, 0, which leaves 33 or 34 calls tied on each. The expected run
        // starts 2, 5, 8 and so on, the ids with key 0 in the order they were added; an unstable
        // sort could mix them.
        stage.Add(Key(0, static_cast<uint32_t>(2 - i % 3)), &Record, Arg{&calls, i, {}});
        expected.push_back(i);
    }
    std::stable_sort(expected.begin(), expected.end(),
                     [](int a, int b) { return 2 - a % 3 < 2 - b % 3; });
    stage.Sort();
    stage.CallAll();
    EXPECT_EQ(calls, expected);
}

TEST(RenderStageTest, CallablesBeyondTheStorageGoIntoFurtherBlocksAndStayPut) {
    std::vector<int> calls;
    RenderStage stage(0, 128);  // room for two callables a block
    std::vector<const void*> placed;
    for (int i = 0; i < 9; ++i) {
        stage.Add(SortKey().z(unsigned(i)), &Record, Arg{&calls, i, {}});
        // Notes the address straight after each Add, so the check below can show that later blocks
        // did not move earlier callables.
        placed.push_back(stage.draw_calls().back().m_callable);
    }
    EXPECT_GT(stage.block_count(), 1u);
    for (int i = 0; i < 9; ++i) EXPECT_EQ(stage.draw_calls()[i].m_callable, placed[i]);
    // No Sort is needed here, since z already rises in the order of adding.
    stage.CallAll();
    EXPECT_EQ(calls.size(), 9u);
    EXPECT_EQ(calls.back(), 8);
    // Reset takes the used bytes back to zero but keeps the blocks for the next pass.
    stage.Reset();
    EXPECT_EQ(stage.used_bytes(), 0u);
    // The next pass fills the blocks the last one left and needs no more.
    const size_t blocks = stage.block_count();
    calls.clear();
    for (int i = 0; i < 9; ++i)
        stage.Add(SortKey().z(unsigned(8 - i)), &Record, Arg{&calls, i, {}});
    EXPECT_EQ(stage.block_count(), blocks);
    stage.Sort();
    stage.CallAll();
    EXPECT_EQ(calls, (std::vector<int>{8, 7, 6, 5, 4, 3, 2, 1, 0}));
    stage.Reset();
}

// An argument that holds a share of `held` until it is destroyed.
struct Holding {
    std::shared_ptr<int> held;
};

// Empty because the tests using it look only at how long the argument lives.
void Hold(Holding*) {}

TEST(RenderStageTest, ResetDestroysTheArgumentsThatNeedIt) {
    std::vector<int> calls;
    auto held = std::make_shared<int>(0);
    RenderStage stage(0, 256);
    // The second pass shows that storage emptied by Reset takes an argument with a destructor
    // again. The Holding sits between two plain arguments, so Reset has to find it among them.
    for (int pass = 0; pass < 2; ++pass) {
        SCOPED_TRACE(pass);
        stage.Add(SortKey(), &Record, Arg{&calls, 0, {}});
        stage.Add(SortKey(), &Hold, Holding{held});
        stage.Add(SortKey(), &Record, Arg{&calls, 1, {}});
        // One share is the test's own and one is in the stage's copy; the temporary has already
        // let go of its share.
        EXPECT_EQ(held.use_count(), 2);
        stage.Reset();
        EXPECT_EQ(held.use_count(), 1);
    }
    {
        RenderStage dropped(0, 256);
        // Neither CallAll nor Reset runs on this stage, so its destructor has to release the
        // share.
        dropped.Add(SortKey(), &Hold, Holding{held});
    }
    EXPECT_EQ(held.use_count(), 1);
}

TEST(RenderStageTest, HiddenStagesTakeNothingAndEqualPrioritiesAreNotLess) {
    std::vector<int> calls;
    RenderStage hidden(5, 256), other(5, 256);
    hidden._status = RenderStage::HIDDEN;
    // A hidden stage drops the call at Add, so it uses no storage either.
    hidden.Add(SortKey(), &Record, Arg{&calls, 0, {}});
    EXPECT_TRUE(hidden.draw_calls().empty());
    EXPECT_EQ(hidden.used_bytes(), 0u);
    // Sorting needs a strict order: with 5 against 5 neither stage may be less than the other.
    EXPECT_FALSE(RenderStage::Less(hidden, other));
    EXPECT_FALSE(RenderStage::Less(other, hidden));
    other._priority = 6;
    EXPECT_TRUE(RenderStage::Less(hidden, other));
}

// Three stages made in the order c, a, b whose owners then give them priorities a < b < c, as
// the environment renumbers its scenes' stages in place; each holds one call named after it.
class DrawEnvFrameTest : public ::testing::Test {
protected:
    // The priorities given at creation also follow the order c, a, b, so only a frame start that
    // sorts by the new values puts a first.
    void SetUp() override {
        c = env.CreateStage(1, 256);
        a = env.CreateStage(2, 256);
        b = env.CreateStage(3, 256);
        a->_priority = 10, b->_priority = 11, c->_priority = 12;
    }
    void Collect(RenderStage* stage) {
        // The id is a character code, which lets Ran turn the list of calls into a string such as
        // "ab".
        const int id = stage == a ? 'a' : stage == b ? 'b' : 'c';
        stage->Add(SortKey(), &Record, Arg{&calls, id, {}});
    }
    std::string Ran() const { return std::string(calls.begin(), calls.end()); }
    DrawEnv env;
    // Plain pointers into the environment, which owns the stages.
    RenderStage *a = nullptr, *b = nullptr, *c = nullptr;
    std::vector<int> calls;
};

TEST_F(DrawEnvFrameTest, StartingAFrameStampsItAndOrdersTheStagesByPriority) {
    // Both stamps get an old frame number first, so that the reset to kNoFrame can be seen.
    a->_last_render_request_frame = a->_last_sort_and_call_frame = 3;
    env.StartFrame(7);
    EXPECT_EQ(env.start_frame(), 7u);
    ASSERT_EQ(env.Stages().size(), 3u);
    EXPECT_EQ(env.Stages()[0].get(), a);
    EXPECT_EQ(env.Stages()[1].get(), b);
    EXPECT_EQ(env.Stages()[2].get(), c);
    EXPECT_EQ(a->_last_render_request_frame, RenderStage::kNoFrame);
    EXPECT_EQ(a->_last_sort_and_call_frame, RenderStage::kNoFrame);
}

TEST_F(DrawEnvFrameTest, StagesRunInPriorityOrderWhateverOrderTheyAreAskedIn) {
    // Each row collects into the named stages first, then asks for the stages in the order
    // given; "ran" is what has run after each request.
    struct Row {
        const char* name;
        std::vector<RenderStage*> collected, asked;
        std::vector<std::string> ran;
    };
    // In the second row c and b hold back because a still has calls waiting; the request for a
    // then lets all three run. In the third, a is empty when b is asked for, so b runs at once and
    // a follows when it has something to draw.
    const Row rows[] = {
        {"in order", {}, {a, b, c}, {"a", "ab", "abc"}},
        {"c waits for a and b", {a, b, c}, {c, b, a}, {"", "", "abc"}},
        {"an empty stage asked for later holds nothing back", {b}, {b, a}, {"b", "ba"}},
        {"asked again after its turn", {}, {a, a}, {"a", "aa"}},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        calls.clear();
        env.StartFrame(1);
        for (RenderStage* s : r.collected) Collect(s);
        for (size_t i = 0; i < r.asked.size(); ++i) {
            RenderStage* s = r.asked[i];
            // Stages filled in advance are not filled twice. A stage that has run is empty again,
            // which is how the last row gets its second "a".
            if (s->draw_calls().empty()) Collect(s);
            env.Render(s);
            EXPECT_EQ(Ran(), r.ran[i]) << "after request " << i;
        }
        // Leaves no calls behind for the next row, whose StartFrame also clears the request
        // stamps.
        for (RenderStage* s : {a, b, c}) s->Reset();
    }
}

TEST_F(DrawEnvFrameTest, AHiddenStageIsNotAskedForAndHoldsNothingBack) {
    env.StartFrame(2);
    a->_status = RenderStage::HIDDEN;
    Collect(b);
    // The request leaves no stamp on the hidden stage, and b runs at once although a comes before
    // it.
    env.Render(a);
    EXPECT_EQ(a->_last_render_request_frame, RenderStage::kNoFrame);
    env.Render(b);
    EXPECT_EQ(Ran(), "b");
    EXPECT_EQ(b->_last_sort_and_call_frame, 2u);
    EXPECT_TRUE(b->draw_calls().empty());
    // A null stage is accepted.
    env.Render(nullptr);
}

}  // namespace
