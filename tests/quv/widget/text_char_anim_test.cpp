// Character animation: the two-step start through character primitives, the wave's offsets,
// replacing and stopping an animation, custom listeners and a string change while it runs.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "text_fixture.h"

namespace quv_widget_test {
namespace {

using quv::math::v2;
using quv::math::v4;
using quv::ui::Text;
using quv::ui::TextCharAnimListener;
using quv::ui::Widget;
using L = quv::graph::TextLayoutAttribute;

// A text object whose glyph list the test reads.
struct GraphProbeObj : quv::graph::TextObj {
    quv::graph::TextGraphics& Graph() { return *m_pGraph; }
};

// A label over that text object.
struct WaveLabel : TextProbe {
    WaveLabel(Widget* parent, CreateParam* param) : TextProbe(parent, param) {
        m_draw_parts.clear();
        auto* obj = new GraphProbeObj;
        DrawPart part;
        part.draw_obj = quv::common::SharedPtr<quv::graph::DrawObj>(obj);
        part.check_state = part.sync_size = true;
        m_draw_parts.push_back(part);
        m_pTextObj = obj;
    }
    quv::graph::TextGraphics& Graph() { return static_cast<GraphProbeObj*>(m_pTextObj)->Graph(); }
};

class TextCharAnimTest : public TextFixture {
protected:
    bool Animating(Text* t) { return t->FindAnim(Text::ANIM_CHAR_ANIM) != nullptr; }
    bool Primitives(Text* t) {
        bool on = false;
        t->GetLayoutAttribute(L::TextLayoutAttribute_CharPrimitive, on);
        return on;
    }
    // The y of each glyph item's frame, in text order.
    static std::vector<float> ItemYs(WaveLabel* t) {
        std::vector<float> ys;
        for (const quv::graph::TextGraphicsItem* item : t->Graph().m_items)
            if (!item->invalid) ys.push_back(item->frame.extract_y());
        return ys;
    }
};

TEST_F(TextCharAnimTest, TheWaveStartsInTwoStepsAndMovesEveryCharacter) {
    WaveLabel* t = Make<WaveLabel>(u"abcd\nefgh", v4(200, 40, 0, 0));
    ASSERT_TRUE(Settle({t}));
    ASSERT_EQ(t->StartCharAnim(0, 0, Text::CHAR_ANIM_TYPE_WAVE, nullptr), 0);
    // Step one: primitives switched on through a new layout; the widget keeps the listener.
    EXPECT_EQ(t->m_state, Widget::STATE_PREPARE);
    EXPECT_TRUE(Primitives(t));
    EXPECT_FALSE(Animating(t));
    ASSERT_NE(t->m_pCharAnimListener, nullptr);
    uint32_t index = 9, len = 9;
    t->m_pCharAnimListener->GetRange(index, len);
    EXPECT_EQ(index, 0u);
    EXPECT_EQ(len, 9u);  // (0, 0) reads as the whole text

    // Step two, at the next ready transition: the queue takes the listener.
    ASSERT_TRUE(Settle({t}));
    EXPECT_TRUE(Animating(t));
    EXPECT_EQ(t->m_pCharAnimListener, nullptr);
    const std::vector<float> laid_out = ItemYs(t);
    ASSERT_EQ(laid_out.size(), 8u);  // one item a character under primitives
    Frames(7);
    const std::vector<float> moved = ItemYs(t);
    for (size_t i = 0; i < moved.size(); ++i) EXPECT_NE(moved[i], laid_out[i]) << i;
    Frames(60);  // the loop keeps it running
    EXPECT_TRUE(Animating(t));

    ASSERT_EQ(t->StopCharAnim(), 0);
    EXPECT_FALSE(Animating(t));
    EXPECT_FALSE(Primitives(t));
    EXPECT_EQ(t->m_charAnimType, 0u);
}

TEST_F(TextCharAnimTest, AtTimeZeroTheWaveOffsetsFollowTheCharacterPhase) {
    WaveLabel* t = Make<WaveLabel>(u"abcdefgh", v4(200, 40, 0, 0));
    ASSERT_TRUE(Settle({t}));
    ASSERT_EQ(t->StartCharAnim(0, 0, Text::CHAR_ANIM_TYPE_WAVE, nullptr), 0);
    // Laid out with primitives but not yet handed over: the listener's timer is at 0.
    Frame();
    for (int i = 0; i < 2000 && t->SetCharPos(0, v2(0, 0)) != 0; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    ASSERT_TRUE(Primitives(t));
    ASSERT_NE(t->m_pCharAnimListener, nullptr);
    for (uint32_t i = 0; i < 8; ++i) t->SetCharPos(i, v2(0, 0));
    const std::vector<float> base = ItemYs(t);
    ASSERT_EQ(base.size(), 8u);
    t->m_pCharAnimListener->OnTick(nullptr, nullptr);
    const std::vector<float> ys = ItemYs(t);
    struct Case {
        int index;
        float offset;
    } cases[] = {{0, 0}, {1, 7.0710678f}, {2, 10}, {4, 0}, {6, -10}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.index);
        EXPECT_NEAR(ys[c.index] - base[c.index], c.offset, 1e-3);
    }
}

TEST_F(TextCharAnimTest, ARangeStartsAtItsFirstIndexAndRunsItsLength) {
    WaveLabel* t = Make<WaveLabel>(u"abcdefgh", v4(200, 40, 0, 0));
    ASSERT_TRUE(Settle({t}));
    ASSERT_EQ(t->StartCharAnim(2, 3, Text::CHAR_ANIM_TYPE_WAVE, nullptr), 0);
    ASSERT_TRUE(Settle({t}));
    const std::vector<float> base = ItemYs(t);
    Frames(10);
    const std::vector<float> ys = ItemYs(t);
    for (int i = 0; i < 8; ++i) EXPECT_EQ(ys[i] != base[i], i >= 2 && i < 5) << i;
}

TEST_F(TextCharAnimTest, ASecondStartReplacesTheFirstThroughANewLayout) {
    TextProbe* t = Make(u"abcdefgh", v4(200, 40, 0, 0));
    ASSERT_TRUE(Settle({t}));
    ASSERT_EQ(t->StartCharAnim(0, 0, Text::CHAR_ANIM_TYPE_WAVE, nullptr), 0);
    ASSERT_TRUE(Settle({t}));
    ASSERT_TRUE(Animating(t));

    int ticks = 0;
    auto* custom = new TextCharAnimListener(
        new quv::Timer(500.0f), t,
        [](quv::Timer*, quv::ui::AnimListener*, void*, void* data, void*) {
            ++*static_cast<int*>(data);
        },
        &ticks);
    ASSERT_EQ(t->StartCharAnim(1, 2, Text::CHAR_ANIM_TYPE_CUSTOM, custom), 0);
    EXPECT_FALSE(Animating(t));  // the wave is gone, primitives went off
    EXPECT_FALSE(Primitives(t));
    EXPECT_EQ(t->m_pCharAnimListener, custom);
    ASSERT_TRUE(Settle({t}));  // on again, through a layout of its own
    EXPECT_TRUE(Primitives(t));
    ASSERT_TRUE(Settle({t}));
    EXPECT_TRUE(Animating(t));
    const int before = ticks;
    Frames(5);
    EXPECT_EQ(ticks, before + 5);
    uint32_t index = 0, len = 0;
    custom->GetRange(index, len);
    EXPECT_EQ(index, 1u);
    EXPECT_EQ(len, 2u);

    // A new string passes through the ready transition, which leaves the running queue alone.
    ASSERT_EQ(t->SetString(u"another text"), 0);
    ASSERT_TRUE(Settle({t}));
    EXPECT_TRUE(Animating(t));
    Frames(3);
    EXPECT_GT(ticks, before + 5);
}

TEST_F(TextCharAnimTest, ACustomAnimationNeedsItsListener) {
    TextProbe* t = Make(u"abc", v4(100, 20, 0, 0));
    ASSERT_TRUE(Settle({t}));
    EXPECT_EQ(t->StartCharAnim(0, 0, Text::CHAR_ANIM_TYPE_CUSTOM, nullptr), Text::kMissingListener);
    EXPECT_EQ(t->StartCharAnim(0, 0, Text::CharAnimType(7), nullptr), Text::kMissingListener);
    EXPECT_EQ(t->m_charAnimType, 0u);
    EXPECT_FALSE(Primitives(t));
    // Another type with a listener is kept like a custom one; the widget deletes a listener it
    // never handed on.
    auto* other = new TextCharAnimListener(new quv::Timer(100.0f), t, nullptr, nullptr);
    EXPECT_EQ(t->StartCharAnim(0, 0, Text::CharAnimType(7), other), 0);
    EXPECT_EQ(t->m_charAnimType, 7u);
    EXPECT_EQ(t->m_pCharAnimListener, other);
    t->DestroyWidget();
    Frames(2);
}

}  // namespace
}  // namespace quv_widget_test
