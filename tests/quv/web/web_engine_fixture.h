// Web views over the build's own browser engine, with pages from a loopback nginx: the engine
// takes real time, so every wait is bounded. Without an engine the tests are skipped, unless
// KIV_WEB_ENGINE_REQUIRED=1 makes that a failure.
#pragma once

#include <gtest/gtest.h>
#include <kiv/wbc.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <string>
#include <thread>

#include "../../common/loopback_http.h"
#include "../widget/web_fixture.h"
#include "web_engine_support.h"

namespace quv_web_test {

using quv_widget_test::WebProbe;

// What the view tells its delegate, one line a report.
struct DelegateLog : quv::ui::WebViewDelegate {
    void OnStartLoad(quv::ui::WebView*) override { lines.push_back("start"); }
    void OnFinishLoad(quv::ui::WebView*) override { lines.push_back("finish"); }
    void OnReceivedError(quv::ui::WebView*, int32_t code,
                         quv::common::StringUtil message) override {
        lines.push_back("error " + std::to_string(code) + " " + message.GetString().c_str());
    }
    bool Has(const std::string& line) const {
        return std::find(lines.begin(), lines.end(), line) != lines.end();
    }
    std::vector<std::string> lines;
};

// The program's dialogs: each open is recorded and left open until the test answers it.
struct DialogLog : quv::ui::MessageDialogListener {
    int32_t OpenOkDialog(quv::common::StringUtil message) override {
        return Open("ok", message, nullptr, nullptr);
    }
    int32_t OpenOkDialog(quv::common::StringUtil message, DialogCallback callback,
                         void* data) override {
        return Open("ok", message, callback, data);
    }
    int32_t OpenOkCancelDialog(quv::common::StringUtil message, DialogCallback callback,
                               void* data) override {
        return Open("ok-cancel", message, callback, data);
    }
    int32_t OpenImeDialog(quv::common::StringUtil message, DialogCallback callback,
                          void* data) override {
        return Open("ime", message, callback, data);
    }
    int32_t CloseDialog(int32_t id) override {
        lines.push_back("close " + std::to_string(id));
        return 0;
    }
    int32_t Open(const char* kind, quv::common::StringUtil& message, DialogCallback callback,
                 void* data) {
        lines.push_back(std::string(kind) + " " + message.GetString().c_str());
        last_callback = callback;
        last_data = data;
        return ++last_id;
    }
    // Answers the latest dialog with a DIALOG_CB result.
    void Answer(int32_t result) {
        if (last_callback) last_callback(last_id, result, last_data);
    }
    std::vector<std::string> lines;
    DialogCallback last_callback = nullptr;
    void* last_data = nullptr;
    int32_t last_id = 0;
};

class WebEngineFixture : public quv_widget_test::WebFixture {
protected:
    void SetUp() override {
        WebFixture::SetUp();
        kivWbcSetStartFunc(nullptr);  // the build's engine, not the recorder
        REQUIRE_WEB_ENGINE();
        setenv("KIV_WEB_ROOT", web_root.path().c_str(), 1);
    }
    void TearDown() override {
        // Views go before the scene, so their engines are torn down inside the test.
        for (WebProbe* view : views) view->DestroyWidget();
        views.clear();
        WebFixture::TearDown();
    }

    // A view of `width` x `height` whose engine has delivered its component and a texture.
    template <class View = WebProbe>
    View* StartView(float width = 960, float height = 544) {
        auto* view = new View(scene, nullptr);
        views.push_back(view);
        view->SetSize_core(quv::math::v4(width, height, 0, 0), 0);
        EXPECT_TRUE(PumpUntil([&] { return !view->GetWebPlanes().empty(); }))
            << "the engine delivered no texture";
        return view;
    }

    // Frames and engine passes until `done` or the time is up: long enough for a slowed build on a
    // busy machine, as only a failure waits it out.
    bool PumpUntil(const std::function<bool()>& done, int ms = 30000) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
        while (std::chrono::steady_clock::now() < deadline) {
            Frame();
            Pump();
            if (done()) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return done();
    }

    // Pixel (x, y) of the view's page plane, RGBA packed 0xRRGGBBAA.
    static uint32_t PlanePixel(WebProbe* view, int x, int y) {
        const quv::graph::SurfacePtr& s = view->GetWebPlanes().front()->GetSurface();
        const uint8_t* p = s->GetPagePtr(0) + y * s->GetStride(0) + x * 4;
        return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3];
    }
    // Whether the plane shows `rgba` at (x, y), within a small tolerance per channel.
    static bool Shows(WebProbe* view, int x, int y, uint32_t rgba) {
        const uint32_t got = PlanePixel(view, x, y);
        for (int shift = 8; shift < 32; shift += 8) {
            const int d = int((got >> shift) & 0xFF) - int((rgba >> shift) & 0xFF);
            if (d > 4 || d < -4) return false;
        }
        return true;
    }

    // Runs `script` in the view's page.
    static void Script(WebProbe* view, const std::string& script) {
        view->LoadUrl(quv::Url(ScriptUrl(script).c_str()));
    }
    static std::string Title(WebProbe* view) { return view->GetTitle().GetString().c_str(); }
    static std::string Address(WebProbe* view) { return view->GetUrl().GetUrlString().c_str(); }

    std::string Url(const loopback::Nginx& server, const std::string& path,
                    const char* scheme = "http") const {
        return std::string(scheme) + "://127.0.0.1:" + std::to_string(server.port()) + "/" + path;
    }
    static void WritePage(const std::filesystem::path& file, const std::string& html) {
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file) << html;
    }

    loopback::TempFolder web_root;
    std::vector<WebProbe*> views;
};

}  // namespace quv_web_test
