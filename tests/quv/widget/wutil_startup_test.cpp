// The widget system's start-up and shutdown over the host's graphics device: the pools it
// allocates or takes, the initial resolution's screen, the listeners it hands on, a pool that
// cannot be had, the development parameters and their clean-up, and the texture loaders.
#include <gtest/gtest.h>
#include <png.h>

#include <kiv/testing.h>

#include <cstdio>
#include <string>
#include <vector>

#include "common/webview_edit_ime.h"
#include "graphics/gutils/hux/gutil.h"
#include "misc/inputdevice/touchscreen/touchscreen.h"
#include "widget/screen.h"
#include "widget/wutil.h"

namespace {

namespace wutil = quv::ui::wutil;
using quv::ui::Screen;

class WutilStartup : public ::testing::Test {
protected:
    void SetUp() override {
        kivTestReset();
        wutil::DevInitParam dev = wutil::debug::DevInit(960, 544, nullptr, 0, 0);
        dev.graph_heap_size_on_main_memory = 16 << 20;
        ASSERT_GE(wutil::DevInit(dev), 0);
    }
    void TearDown() override {
        wutil::debug::Term(param);
        wutil::DevTerm();
        kivTestReset();
    }
    static wutil::InitParam Window(int w, int h) {
        wutil::InitParam p;
        p.whandle.width = w;
        p.whandle.height = h;
        return p;
    }
    wutil::InitParam param;
};

TEST_F(WutilStartup, DefaultPoolsAreAllocatedAndWrittenBack) {
    param = Window(960, 544);
    ASSERT_EQ(wutil::Init(param), 0);
    EXPECT_NE(param.surf_def_pool_addr, nullptr);
    EXPECT_EQ(param.surf_def_pool_size, 0x800000);
    EXPECT_NE(param.text_pool_addr, nullptr);
    EXPECT_EQ(param.text_pool_size, 0x200000);
    EXPECT_NE(quv::gutil::GetDefaultSurfacePool(), nullptr);
    ASSERT_NE(Screen::GetRootScreen(), nullptr);
    EXPECT_EQ(Screen::GetRootScreen()->vp_w, 960);  // no virtual size: the surface's own
    EXPECT_EQ(wutil::Swap(), 0);
    EXPECT_EQ(wutil::Term(), 0);
    EXPECT_EQ(Screen::GetRootScreen(), nullptr);
    EXPECT_EQ(wutil::Swap(), -1);  // no root screen left
}

TEST_F(WutilStartup, TheInitialResolutionRecordSetsTheScreen) {
    static quv::ui::ResolutionInfo rows[1] = {};
    rows[0].m_id = 4;
    rows[0].m_screen_w = 960;
    rows[0].m_screen_h = 544;
    rows[0].m_virtual_w = 480;
    rows[0].m_virtual_h = 272;
    struct Case {
        int id;
        int window_w, virtual_w;
    } cases[] = {{4, 960, 480}, {5, 640, 320}};  // matching; no such record
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        param = Window(640, 368);
        param.virtual_screen_width = 320;
        param.virtual_screen_height = 184;
        param.resolution_info_array = rows;
        param.resolution_info_num = 1;
        param.resolution_id_init = c.id;
        ASSERT_EQ(wutil::Init(param), 0);
        EXPECT_EQ(param.whandle.width, c.window_w);
        EXPECT_EQ(Screen::GetRootScreen()->GetDeviceScreenWidth(), c.window_w);
        EXPECT_EQ(Screen::GetRootScreen()->vp_w, c.virtual_w);
        uint32_t w = 0, h = 0;
        quv::inputdevice::touchscreen::GetScreenResolution(w, h);
        EXPECT_EQ(static_cast<int>(w), c.virtual_w);
        int32_t x, y;
        quv::inputdevice::touchscreen::GetScreenViewport(x, y, w, h);
        EXPECT_EQ(static_cast<int>(w), c.virtual_w);
        wutil::Term();
        wutil::debug::Term(param);
    }
}

TEST_F(WutilStartup, SuppliedListenersAreHandedOnUntilTerm) {
    param = Window(960, 544);
    auto* edit = reinterpret_cast<quv::ui::TextBoxEditListener*>(&param);
    param.edit_listener = edit;
    ASSERT_EQ(wutil::Init(param), 0);
    EXPECT_EQ(wutil::GetEditListener(), edit);
    // None given for the web views: the widget set's own bridge.
    EXPECT_NE(dynamic_cast<quv::ui::WebViewEditIme*>(wutil::GetWebEditListener()), nullptr);
    wutil::Term();
    EXPECT_EQ(wutil::GetEditListener(), nullptr);
    EXPECT_EQ(wutil::GetWebEditListener(), nullptr);
}

TEST_F(WutilStartup, APoolThatCannotBeHadStopsTheStartUp) {
    struct Refuse {
        static void* None(unsigned, const char*) { return nullptr; }
    };
    wutil::PoolAllocator previous = wutil::SetPoolAllocator(&Refuse::None);
    param = Window(960, 544);
    EXPECT_EQ(wutil::Init(param), int32_t(0x80AF2200));
    wutil::SetPoolAllocator(previous);
    EXPECT_EQ(param.surf_def_pool_addr, nullptr);
    EXPECT_EQ(param.surf_def_pool_size, 0);
    EXPECT_EQ(quv::gutil::GetDefaultSurfacePool(), nullptr);  // graphics never started
    EXPECT_EQ(Screen::GetRootScreen(), nullptr);
}

TEST_F(WutilStartup, DebugTermFreesOnlyThePoolsInitAllocated) {
    std::vector<unsigned char> own_text(0x200000);
    param = wutil::debug::Init({960, 544, nullptr}, 0, 0, nullptr, 0, 0);
    EXPECT_EQ(param.input_handler_motion_sensor, &cb_motion_sensor_device_handler);
    param.text_pool_addr = own_text.data();
    param.text_pool_size = static_cast<int>(own_text.size());
    ASSERT_EQ(wutil::Init(param), 0);
    EXPECT_EQ(param.text_pool_addr, own_text.data());
    wutil::Term();
    EXPECT_EQ(wutil::debug::Term(param), 0);
    EXPECT_EQ(param.surf_def_pool_addr, nullptr);      // allocated by Init: freed
    EXPECT_EQ(param.text_pool_addr, own_text.data());  // the caller's: left alone
}

TEST(WutilDebug, ParametersFollowTheInitialResolution) {
    static quv::ui::ResolutionInfo rows[1] = {};
    rows[0].m_id = 2;
    rows[0].m_screen_w = 544;
    rows[0].m_screen_h = 960;
    rows[0].m_virtual_w = 272;
    rows[0].m_virtual_h = 480;
    wutil::DevInitParam dev = wutil::debug::DevInit(960, 544, rows, 1, 2);
    EXPECT_EQ(dev.whandle.width, 544);
    EXPECT_EQ(dev.display_list_size, 0x100000u);
    EXPECT_EQ(dev.parameter_buffer_size, 0x200000u);
    EXPECT_EQ(wutil::debug::DevInit(960, 544, rows, 1, 3).whandle.width, 960);
    struct Case {
        int rini, vw, vh;
        int want_w;
    } cases[] = {{2, 100, 100, 272}, {3, 100, 50, 100}, {3, 0, 50, 960}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.want_w);
        wutil::InitParam p = wutil::debug::Init({960, 544, nullptr}, c.vw, c.vh, rows, 1, c.rini);
        EXPECT_EQ(p.virtual_screen_width, c.want_w);
        EXPECT_EQ(p.resolution_info_array, rows);
        wutil::debug::Term(p);
    }
}

TEST_F(WutilStartup, TheTextureLoadersReadAPictureFile) {
    param = Window(960, 544);
    ASSERT_EQ(wutil::Init(param), 0);
    const std::string path = testing::TempDir() + "wutil_texture.png";
    const unsigned char rgba[2 * 2 * 4] = {255, 0, 0,   255, 0,   255, 0,   255,
                                           0,   0, 255, 255, 255, 255, 255, 255};
    png_image png{};
    png.version = PNG_IMAGE_VERSION;
    png.width = 2;
    png.height = 2;
    png.format = PNG_FORMAT_RGBA;
    ASSERT_TRUE(png_image_write_to_file(&png, path.c_str(), 0, rgba, 0, nullptr));
    quv::intrusive_ptr<quv::graph::Surface> surf;
    EXPECT_EQ(wutil::debug::LoadPngTexture(path, surf), 0);
    ASSERT_TRUE(surf);
    EXPECT_EQ(surf->m_width, 2);
    quv::intrusive_ptr<quv::graph::Surface> none;
    EXPECT_EQ(wutil::debug::LoadGimTexture(path + ".missing", none), -1);
    EXPECT_FALSE(none);
    std::remove(path.c_str());
    surf = nullptr;
    wutil::Term();
}

}  // namespace
