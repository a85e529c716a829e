// Scroll views in a 960 x 544 scene over the host's touch panel: views and tiles placed in
// scene units, frames driven by input script lines, and access to the views' inner state.
#pragma once

#include <gtest/gtest.h>

#include "../widget/button_fixture.h"
#include "widget/w_scroll_view.h"
#include "widget/w_scroll_view_manager.h"
#include "widget/w_scroll_view_timer.h"
#include "widget/w_sliding_drawer.h"

namespace quv_ui_test {

// Opens the protected steps and state of a scroll view class to the tests.
template <class Base>
struct Open : Base {
    Open(quv::ui::Widget* parent) : Base(parent, nullptr) {}
    using Base::DoMotionScroll;
    using Base::m_hit_id;
    using Base::m_move_vector;
    using Base::m_null_view_box;
    using Base::m_snap_list;
    using Base::m_timer;
};
using OpenBase = Open<quv::ui::ScrollViewBase>;
using OpenScroll = Open<quv::ui::ScrollView>;
using OpenDrawer = Open<quv::ui::SlidingDrawer>;

class ScrollFixture : public quv_widget_test::ButtonFixture {
protected:
    using v2 = quv::math::v2;
    using v4 = quv::math::v4;
    using Widget = quv::ui::Widget;
    using ScrollViewBase = quv::ui::ScrollViewBase;

    // A scroll view class `T` of `size` at `pos` under `parent` (the scene by default).
    template <class T>
    T* Make(v4 pos, v4 size, Widget* parent = nullptr) {
        T* w = new T(parent ? parent : scene);
        w->SetSize(size);
        w->SetPos(pos);
        return w;
    }
    // A content tile of `size` centred on `pos` in `view`'s content.
    static Widget* Tile(ScrollViewBase* view, v4 pos, v4 size) {
        auto* w = new Widget(view->GetInternalWidget(), nullptr);
        w->SetSize(size);
        w->SetPos(pos);
        return w;
    }
    static v4 ViewPos(ScrollViewBase* view) {
        return view->GetView()->GetPos(Widget::GET_CURRENT, nullptr, v4(0, 0, 0, 0));
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) RunFrame();
    }
    // Ends any following a test left behind, so that the next test starts a fresh net.
    void TearDown() override {
        quv::ui::ScrollViewManager::GetInstance().DoTrackEnd();
        quv::ui::ScrollViewManager::GetInstance().DoMochiEnd();
        ButtonFixture::TearDown();
    }
};

}  // namespace quv_ui_test
