// Layouter and focuser bases: the core's clean-up, the in-layout flag and the focus score.
#include "widget/core/layouter.h"

#include <gtest/gtest.h>

#include "widget/core/widget.h"

namespace {

using quv::ui::Focuser;
using quv::ui::Layouter;

bool g_seen_enter = false;
int32_t NestedLayout(Layouter*, quv::ui::Widget*, void*, void*, void*) {
    Layouter::Enter();
    Layouter::Finish();  // a nested pair clears the flag: it is a flag, not a counter
    g_seen_enter = true;
    return 0;
}

TEST(Layouter, CoreRunsWithABoundWidgetAndClearsItsBits) {
    Layouter unbound(nullptr, nullptr);
    unbound.SetDirty(4);
    EXPECT_EQ(unbound.OnUpdate(), 0);
    EXPECT_TRUE(unbound.IsDirty(4));
    EXPECT_EQ(unbound.m_first, 1);

    quv::ui::Widget w;
    Layouter l(&NestedLayout, nullptr);
    l.BindWidget(&w);
    l.SetResolutionDirtyBegin(true);
    l.SetResolutionDirtyEnd(true);
    EXPECT_EQ(l.OnUpdate(), 0);
    EXPECT_TRUE(g_seen_enter);
    EXPECT_FALSE(Layouter::IsEnter());
    EXPECT_FALSE(l.IsDirty(0xFF));
    EXPECT_EQ(l.m_first, 0);
    EXPECT_FALSE(l.m_reso_dirty_begin);
    EXPECT_FALSE(l.m_reso_dirty_end);
}

int32_t Score(Focuser*, quv::ui::Widget*, void*, const quv::ui::FocusInfo*, Focuser::Hint* hint,
              quv::ui::Widget*, quv::ui::w_list_i* begin, quv::ui::w_list_i*, quv::ui::w_list_i*,
              quv::ui::w_list_i*) {
    ++*begin;  // moves only the focuser's copy
    return hint->key_dir * 100;
}

TEST(Focuser, ScoresThroughItsCallbackOnly) {
    std::list<quv::ui::Widget*> children(2, nullptr);
    auto b = children.begin(), e = children.end();
    Focuser::Hint hint{3, nullptr};
    Focuser none(nullptr, nullptr);
    EXPECT_EQ(none.OnCalcScore(nullptr, &hint, nullptr, b, e, b, e), 0);
    Focuser f(&Score, nullptr);
    EXPECT_EQ(f.OnCalcScore(nullptr, &hint, nullptr, b, e, b, e), 0);  // no widget bound
    quv::ui::Widget w;
    f.BindWidget(&w);
    EXPECT_EQ(f.OnCalcScore(nullptr, &hint, nullptr, b, e, b, e), 300);
    EXPECT_EQ(b, children.begin());
}

}  // namespace
