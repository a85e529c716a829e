// End to end: a compiled page's web view shows a loopback page through the build's engine, a
// tap on the page's field and typed keyboard lines fill the field, and scripted touches scroll
// the page, each step seen in captured frames.
#include <gtest/gtest.h>
#include <kiv/ime_service.h>
#include <kiv/testing.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <thread>

#include "../../common/loopback_http.h"
#include "framework_fixture.h"
#include "golden_frame.h"
#include "page_script.h"
#include "rgb_png.h"
#include "toplevel/plugin.h"
#include "web_engine_support.h"
#include "webcore/webplane.h"
#include "widget/w_scene.h"
#include "widget/w_text.h"
#include "widget/w_web.h"

namespace kiv::test {
namespace {

using quv::IDParam;
using quv::Plugin;
using quv::ui::WebView;
using quv::ui::Widget;

// The loopback page: 100-pixel bands from blue to red under a white field at its top.
std::string Page() {
    std::string html =
        "<html><head><title>Web page</title>"
        "</head><body style='margin:0'>"
        "<input id='f' style='position:absolute;left:20px;top:20px;width:300px;height:40px;"
        "border:none;outline:none;background:#fff;color:#000;font-size:20px'>";
    for (int i = 0; i < 20; ++i)
        html += "<div style='height:100px;background:rgb(" + std::to_string(40 + i * 10) + ",0," +
                std::to_string(200 - i * 10) + ")'></div>";
    return html + "</body></html>";
}

class WebPageRun : public FrameworkTest {
protected:
    void SetUp() override {
        FrameworkTest::SetUp();
        REQUIRE_WEB_ENGINE();
        capture_dir =
            std::filesystem::temp_directory_path() / ("web_page_" + std::to_string(::getpid()));
        std::filesystem::create_directories(capture_dir);
        setenv("KIV_CAPTURE_DIR", capture_dir.c_str(), 1);
        Start();
        Plugin::InitParam p;
        p.name = "web_page";
        p.resource_file = "host0:ui_web/web_page_plugin.rco";
        p.option = Plugin::Option_Default;
        plugin = Load(p);
        ASSERT_NE(plugin, nullptr);
        page = plugin->PageOpen(IDParam("page_web"), Plugin::PageOpenParam());
        ASSERT_NE(page, nullptr);
        Widget* found = page->FindChild(IDParam("web"), Widget::FIND_RECURSIVE);
        ASSERT_TRUE(found && found->IsInherit(WebView::TypeName()))
            << (found ? found->GetTypeName() : "no widget \"web\"");
        web = static_cast<WebView*>(found);
    }
    void TearDown() override {
        if (fw) {
            if (plugin) plugin->PageClose(IDParam("page_web"), Plugin::PageCloseParam());
            fw->RequestShutdown();
            EXPECT_EQ(fw->Run(), 0);
        }
        unsetenv("KIV_CAPTURE_DIR");
        std::filesystem::remove_all(capture_dir);
        FrameworkTest::TearDown();
    }
    // Frames, with the engine working in real time between them, until `done`; false after
    // eight seconds.
    bool RunUntil(const std::function<bool()>& done) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(8);
        while (std::chrono::steady_clock::now() < deadline) {
            RunFramesWithScript(fw.get(), {}, 0);
            if (done()) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return done();
    }
    quv::ui::Text* TitleField() {
        return static_cast<quv::ui::Text*>(
            page->FindChild(IDParam("title"), Widget::FIND_RECURSIVE));
    }
    std::string Title() {
        quv::wstring text;
        TitleField()->GetString(text);
        return std::string(text.begin(), text.end());
    }
    // The title field shows `title`, laid out.
    bool TitleShown(const std::string& title) {
        quv::ui::Text* field = TitleField();
        return Title() == title && field->m_state == Widget::STATE_READY && field->IsTextSettled();
    }
    // The shown pixel at screen (x, y) as 0xRRGGBB.
    static uint32_t Shown(int x, int y) {
        std::vector<uint8_t> rgba(960 * 544 * 4);
        uint32_t w = 0, h = 0;
        if (kivTestCopyShownFrame(rgba.data(), rgba.size(), &w, &h) != 0) return 0;
        const uint8_t* p = &rgba[(size_t(y) * w + x) * 4];
        return uint32_t(p[0]) << 16 | uint32_t(p[1]) << 8 | p[2];
    }
    static bool Near(uint32_t a, uint32_t b) {
        for (int shift = 0; shift < 24; shift += 8) {
            const int d = int((a >> shift) & 0xFF) - int((b >> shift) & 0xFF);
            if (d > 6 || d < -6) return false;
        }
        return true;
    }
    // A frame captured by a "capture NAME.png" line, against its golden frame. The engine's
    // scroll indicator at the page's right edge fades in real time: the last 16 columns are
    // left out.
    ::testing::AssertionResult Captured(const std::string& name) {
        RunFramesWithScript(fw.get(), {{0, "capture " + name}}, 1);
        kivtest::RgbImage shot;
        if (!kivtest::ReadRgbPng((capture_dir / name).string(), &shot))
            return ::testing::AssertionFailure() << "no capture " << name;
        std::vector<uint8_t> rgba(size_t(shot.width) * shot.height * 4, 255);
        for (size_t i = 0; i < size_t(shot.width) * shot.height; ++i)
            for (int c = 0; c < 3; ++c)
                rgba[i * 4 + c] = i % shot.width >= shot.width - 16 ? 0 : shot.rgb[i * 3 + c];
        return kivtest::MatchesGoldenFrame(std::string(KIV_WEB_PAGE_GOLDEN) + "/" + name,
                                           rgba.data(), shot.width, shot.height, 8);
    }

    loopback::Nginx server{loopback::NginxOptions{.page_types = true}};
    std::filesystem::path capture_dir;
    Plugin* plugin = nullptr;
    quv::ui::Scene* page = nullptr;
    WebView* web = nullptr;
};

TEST_F(WebPageRun, ALoopbackPageShowsTakesTypedTextAndScrollsByTouch) {
    ASSERT_TRUE(server.running());
    std::ofstream(server.www() / "page.html") << Page();
    const std::string url = "http://127.0.0.1:" + std::to_string(server.port()) + "/page.html";
    web->LoadUrl(quv::Url(url.c_str()));
    // The view's top edge is screen row 100: page (x, y) shows at screen (x, 100 + y).
    ASSERT_TRUE(RunUntil([&] {
        return TitleShown("Web page") && Near(Shown(500, 150), 0x2800C8) &&
               Near(Shown(100, 140), 0xFFFFFF);
    })) << Title()
        << std::hex << " " << Shown(500, 150);
    EXPECT_TRUE(Captured("web_page_open.png"));

    // A tap on the field opens the keyboard; the typed text lands in the field.
    RunFramesWithScript(fw.get(), {{0, "touch 0 down 1 100 140"}, {2, "touch 0 up 1"}}, 3);
    ASSERT_TRUE(RunUntil([] { return kivImeServiceIsOpen() == 1; }));
    RunFramesWithScript(fw.get(), {{0, "ime type \"abc\""}}, 4);
    web->LoadUrl(quv::Url(
        quv_web_test::ScriptUrl("document.title = 'got ' + document.getElementById('f').value")
            .c_str()));
    EXPECT_TRUE(RunUntil([&] { return TitleShown("got abc"); })) << Title();

    // Up by 300 in slow steps, held, let go: the view rests there and the page is repainted.
    ScriptLines drag{{0, "touch 0 down 1 480 450"}};
    for (int i = 1, y = 430; y >= 150; ++i, y -= 20)
        drag.emplace_back(i, "touch 0 move 1 480 " + std::to_string(y));
    drag.emplace_back(int(drag.size()) + 10, "touch 0 up 1");
    RunFramesWithScript(fw.get(), drag, drag.back().first + 1);
    ASSERT_FALSE(web->GetWebPlanes().empty());
    const int top = int(web->GetWebPlanes().front()->GetDocPort().extract_y());
    EXPECT_GT(top, 200);
    const int band = (top + 50) / 100;
    const uint32_t colour = uint32_t(40 + band * 10) << 16 | uint32_t(200 - band * 10);
    EXPECT_TRUE(RunUntil([&] { return Near(Shown(500, 100 + band * 100 + 50 - top), colour); }))
        << "top " << top << std::hex << ": " << Shown(500, 100 + band * 100 + 50 - top);
    EXPECT_TRUE(Captured("web_page_scrolled.png")) << "top " << top;
}

}  // namespace
}  // namespace kiv::test
