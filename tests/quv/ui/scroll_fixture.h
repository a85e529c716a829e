// Scroll views in a 960 x 544 scene over the host's touch panel: views and tiles placed in
// scene units, frames driven by input script lines, and access to the views' inner state.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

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
    using Base::m_hit_first;
    using Base::m_hit_id;
    using Base::m_mc_hit_id;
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
    // A 300 x 400 page whose content is `page_w` x 1000, holding at its centre a 300 x 100 list
    // whose content is 1000 x 100: the page moves vertically (and horizontally when wider).
    void MakePage(float page_w = 300) {
        page = Make<OpenScroll>(v4(0, 0, 0, 0), v4(300, 400, 0, 0));
        Tile(page, v4(0, 0, 0, 0), v4(page_w, 1000, 0, 0));
        list = Make<OpenScroll>(v4(0, 0, 0, 0), v4(300, 100, 0, 0), page->GetInternalWidget());
        Tile(list, v4(0, 0, 0, 0), v4(1000, 100, 0, 0));
        Frames(2);
    }
    // Screen point of scene point (x, y).
    static std::string At(const char* what, int slot, float x, float y) {
        char line[64];
        snprintf(line, sizeof line, "touch 0 %s %d %d %d", what, slot, int(480 + x), int(272 - y));
        return line;
    }
    void Touch(const char* what, float x, float y, int slot = 0) {
        const std::string line = At(what, slot, x, y);
        RunFrame({line.c_str()});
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
    OpenScroll* page = nullptr;
    OpenScroll* list = nullptr;
};

}  // namespace quv_ui_test
