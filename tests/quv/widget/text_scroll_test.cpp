// The text widget's automatic scroll, frame by frame at 60 frames a second: the cycle's phases
// and durations, the vertical direction, a text that fits, the ellipsis switched off and back,
// and a touch that holds the cycle.
#include <gtest/gtest.h>

#include <vector>

#include "text_fixture.h"

namespace quv_widget_test {
namespace {

using quv::math::v2;
using quv::math::v4;
using quv::ui::Event;
using quv::ui::Text;
using L = quv::graph::TextLayoutAttribute;

// 30 characters: 300 pixels of the fixed rasteriser.
const char16_t* const kLong = u"abcdefghijklmnopqrstuvwxyz0123";

class TextScrollTest : public TextFixture {
protected:
    struct Sample {
        v2 pos;
        float alpha;
    };
    Sample Now(TextProbe* t) {
        Sample s{v2(0, 0), 0};
        t->GetLayoutAttribute(L::TextLayoutAttribute_VisiblePos, s.pos);
        s.alpha = t->GetTextObj()->GetColor().extract_w();
        return s;
    }
    std::vector<Sample> Record(TextProbe* t, int frames) {
        std::vector<Sample> out;
        for (int i = 0; i < frames; ++i) {
            Frame();
            out.push_back(Now(t));
        }
        return out;
    }
    static bool Scrolling(const TextProbe* t) {
        return const_cast<TextProbe*>(t)->FindAnim(Text::ANIM_AUTO_SCROLL) != nullptr;
    }
};

TEST_F(TextScrollTest, AWideTextRestsScrollsItsWholeWidthHidesAndFadesBackIn) {
    TextProbe* t = Make(kLong, v4(200, 20, 0, 0));
    ASSERT_EQ(t->StartAutoScroll(Text::SCROLL_TYPE_HORIZONTAL), 0);
    EXPECT_FALSE(Scrolling(t));  // waits for the layout
    ASSERT_TRUE(Settle({t}));
    ASSERT_TRUE(Scrolling(t));

    // 1000 still, 9900 moving, 1000 hidden, 2000 fading in, 1000 + 1000 resting, moving again.
    const std::vector<Sample> s = Record(t, 60 + 594 + 60 + 120 + 120 + 30);
    auto first = [&](int from, auto pred) {
        for (int i = from; i < int(s.size()); ++i)
            if (pred(s[i])) return i;
        return -1;
    };
    const int moving = first(0, [](const Sample& x) { return x.pos.extract_x() > 0; });
    const int hidden = first(moving, [](const Sample& x) { return x.alpha == 0.0f; });
    const int fading = first(hidden, [](const Sample& x) { return x.alpha > 0.0f; });
    const int shown = first(fading, [](const Sample& x) { return x.alpha == 1.0f; });
    const int again = first(shown, [](const Sample& x) { return x.pos.extract_x() > 0; });
    EXPECT_NEAR(moving, 60, 2);
    EXPECT_NEAR(hidden - moving, 594, 2);
    EXPECT_NEAR(fading - hidden, 60, 2);
    EXPECT_NEAR(shown - fading, 120, 2);
    EXPECT_NEAR(again - shown, 120, 2);
    for (int i = 0; i < moving; ++i) EXPECT_EQ(s[i].alpha, 1.0f) << i;
    // Constant speed to the whole width (not only the 100 that overflow), then back at 0.
    EXPECT_NEAR(s[moving + 297].pos.extract_x(), 150.0f, 1.0f);
    EXPECT_GT(s[hidden - 1].pos.extract_x(), 298.0f);
    EXPECT_EQ(s[hidden].pos.extract_x(), 0.0f);
    EXPECT_EQ(s[hidden].pos.extract_y(), 0.0f);
    EXPECT_NEAR(s[fading + 60].alpha, 0.5f, 0.02f);
    EXPECT_EQ(t->m_state, quv::ui::Widget::STATE_READY);  // scrolling never relayouts
}

TEST_F(TextScrollTest, ATallTextScrollsItsWholeHeight) {
    TextProbe* t = Make(u"a\nb\nc", v4(100, 40, 0, 0));  // 60 high in a 40 high window
    ASSERT_EQ(t->StartAutoScroll(Text::SCROLL_TYPE_VERTICAL), 0);
    ASSERT_TRUE(Settle({t}));
    ASSERT_TRUE(Scrolling(t));
    const std::vector<Sample> s = Record(t, 60 + 59);  // 1000 still, then 1980 for 60 pixels
    EXPECT_EQ(s[58].pos.extract_y(), 0.0f);
    EXPECT_NEAR(s.back().pos.extract_y(), 30.0f, 1.0f);
    EXPECT_EQ(s.back().pos.extract_x(), 0.0f);
}

TEST_F(TextScrollTest, AFittingTextWaitsWithoutAQueueUntilALongerString) {
    TextProbe* t = Make(u"fits", v4(200, 20, 0, 0));
    ASSERT_EQ(t->StartAutoScroll(Text::SCROLL_TYPE_HORIZONTAL), 0);
    ASSERT_TRUE(Settle({t}));
    Frames(5);
    EXPECT_FALSE(Scrolling(t));
    EXPECT_EQ(t->m_scrollType, uint32_t(Text::SCROLL_TYPE_HORIZONTAL));
    // A vertical request on a one-line text fits as well.
    TextProbe* v = Make(kLong, v4(200, 20, 0, 0));
    ASSERT_EQ(v->StartAutoScroll(Text::SCROLL_TYPE_VERTICAL), 0);
    ASSERT_TRUE(Settle({v}));
    EXPECT_FALSE(Scrolling(v));

    ASSERT_EQ(t->SetString(kLong), 0);
    ASSERT_TRUE(Settle({t}));
    EXPECT_TRUE(Scrolling(t));
}

TEST_F(TextScrollTest, TheEllipsisIsSwitchedOffFirstAndRestoredOnStop) {
    TextProbe* t = Make(u"fits", v4(200, 20, 0, 0));
    t->SetLayoutAttribute(L::TextLayoutAttribute_Ellipsis, true);
    ASSERT_TRUE(Settle({t}));
    // Even for a text that fits: off through a new layout, no queue until the next ready.
    ASSERT_EQ(t->StartAutoScroll(Text::SCROLL_TYPE_HORIZONTAL), 0);
    bool ellipsis = true;
    t->GetLayoutAttribute(L::TextLayoutAttribute_Ellipsis, ellipsis);
    EXPECT_FALSE(ellipsis);
    EXPECT_TRUE(t->m_ellipsis);
    EXPECT_EQ(t->m_state, quv::ui::Widget::STATE_PREPARE);
    ASSERT_EQ(t->SetString(kLong), 0);
    EXPECT_FALSE(Scrolling(t));
    ASSERT_TRUE(Settle({t}));
    ASSERT_TRUE(Scrolling(t));
    Frames(100);
    EXPECT_GT(Now(t).pos.extract_x(), 0.0f);

    ASSERT_EQ(t->StopAutoScroll(), 0);
    EXPECT_FALSE(Scrolling(t));
    EXPECT_EQ(t->m_scrollType, 0u);
    EXPECT_FALSE(t->m_ellipsis);
    t->GetLayoutAttribute(L::TextLayoutAttribute_Ellipsis, ellipsis);
    EXPECT_TRUE(ellipsis);
    EXPECT_EQ(Now(t).pos.extract_x(), 0.0f);
    EXPECT_EQ(Now(t).alpha, 1.0f);
    ASSERT_TRUE(Settle({t}));
    EXPECT_FALSE(Scrolling(t));
}

TEST_F(TextScrollTest, APressHoldsTheCycleAndTheEndOfTheTouchRestartsIt) {
    struct End {
        const char* name;
        bool abort;
    } ends[] = {{"release", false}, {"abort", true}};
    for (const End& end : ends) {
        SCOPED_TRACE(end.name);
        TextProbe* t = Make(kLong, v4(200, 20, 0, 0));
        t->SetSelectionMode(true);
        ASSERT_EQ(t->StartAutoScroll(Text::SCROLL_TYPE_HORIZONTAL), 0);
        ASSERT_TRUE(Settle({t}));
        Frames(100);
        ASSERT_GT(Now(t).pos.extract_x(), 0.0f);

        Frame({"touch 0 down 1 480 272"});
        EXPECT_TRUE(t->m_touching);
        EXPECT_FALSE(Scrolling(t));
        EXPECT_EQ(t->m_scrollType, uint32_t(Text::SCROLL_TYPE_HORIZONTAL));
        EXPECT_EQ(Now(t).pos.extract_x(), 0.0f);
        EXPECT_EQ(Now(t).alpha, 1.0f);
        Frames(10);
        EXPECT_FALSE(Scrolling(t));

        if (end.abort) {
            Event abort(quv::ui::EV_TOUCH_ABORT, Event::MODE_DISPATCH, Event::ROUTE_FORWARD, 0, 0,
                        0, 0, 0);
            t->HandleTouchEvent(&abort);
        } else {
            Frame({"touch 0 up 1"});
        }
        EXPECT_FALSE(t->m_touching);
        ASSERT_TRUE(Scrolling(t));
        // From listener 1: the start of the text, still, for a second.
        const std::vector<Sample> s = Record(t, 62);
        EXPECT_EQ(s[57].pos.extract_x(), 0.0f);
        EXPECT_GT(s.back().pos.extract_x(), 0.0f);
        if (end.abort) {
            Frame({"touch 0 up 1"});  // the real release of the aborted touch changes nothing
            EXPECT_TRUE(Scrolling(t));
        }
        t->DestroyWidget();
    }
}

}  // namespace
}  // namespace quv_widget_test
