// Web views and their host classes over the recording engine, in the text fixture's 960 x 544
// scene with graphics pools, plus the per-frame call list that pumps the web cores.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../../common/wbc_recorder.h"
#include "common/main_thread_call_list.h"
#include "misc/timer/timer_listener_list.h"
#include "text_fixture.h"
#include "thread/thread_id_cache.h"
#include "webcore/webcore.h"
#include "webcore/webcoremanager.h"
#include "webcore/webplane.h"
#include "widget/w_web.h"

namespace quv_widget_test {

using Lines = std::vector<std::string>;

// Reaches the view's inner state.
struct WebProbe : quv::ui::WebView {
    using WebView::m_html_context;
    using WebView::m_ime_context;
    using WebView::m_messageDialogListener;
    using WebView::m_touch_moving;
    using WebView::m_viewport_flag;
    using WebView::m_web_editing;
    using WebView::m_webEditListener;
    using WebView::WebView;
};

class WebFixture : public TextFixture {
protected:
    // The page images come from a default surface pool.
    void AddGraphicsParams(quv::gutil::InitParam& param) override {
        param.surf_def_pool_addr = m_surface_pool.data();
        param.surf_def_pool_size = int32_t(m_surface_pool.size());
    }
    void SetUp() override {
        TextFixture::SetUp();
        quv::thread::ThreadIDCache::SetCurrentType(quv::thread::ThreadIDCache::Type_Main);
        if (!quv::TimerListenerList::s_default_list) {
            quv::TimerListenerList::Init();
            m_own_timer_list = true;
        }
    }
    void TearDown() override {
        if (m_own_timer_list) quv::TimerListenerList::Exit();
        TextFixture::TearDown();
    }
    // One tick of the per-frame call list: every web core pumps its engine once.
    static void Pump() { quv::TimerListenerList::s_default_list->Update(); }

    // A 960 x 544 web view whose engine has come up and delivered its component and window.
    WebProbe* MakeRunningView() {
        auto* view = new WebProbe(scene, nullptr);
        view->SetSize_core(quv::math::v4(960, 544, 0, 0), 0);
        engine.Boot();
        engine.Deliver(view);
        engine.Take();
        return view;
    }

    std::vector<unsigned char> m_surface_pool = std::vector<unsigned char>(8 * 1024 * 1024);
    kiv_test::WbcRecorder engine;
    bool m_own_timer_list = false;
};

}  // namespace quv_widget_test
