// Runs a test program's whole main in the test's process on the headless host, with the
// virtual vertical blank and clock. Input script lines count their frames from the frame in
// which the program's plugin_start ran (the plugin loads on a worker, so that frame varies);
// a per-frame observer sees the same count. The console and the recorded shell calls are kept.
#pragma once

#include <gtest/gtest.h>
#include <kiv/testing.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "graphics/gutils/hux/gutil.h"
#include "toplevel/idparam.h"
#include "toplevel/plugin.h"
#include "widget/core/widget.h"
#include "widget/w_scene.h"

namespace testapps::test {

using Entry = int (*)();

// Screen centres of the page widgets, from the programs' resource text.
struct Point {
    int x, y;
};
inline Point LaunchButtonCentre(int i) {
    return {105 + 150 * i, 452};
}
inline constexpr Point kToggleCentre{480, 172};
inline constexpr Point kQuitCentre{480, 422};
inline constexpr Point kDraggableCentre{480, 212};

// Script lines of a tap: finger down at `frame`, up two frames later.
inline std::string Tap(int frame, Point p) {
    std::ostringstream s;
    s << frame << " touch 0 down 1 " << p.x << ' ' << p.y << '\n' << frame + 2 << " touch 0 up 1\n";
    return s.str();
}

class ProgramRun : public ::testing::Test {
protected:
    // Frames after plugin_start at which a run that has not ended is asked to quit, and
    // frames a run may take to reach plugin_start.
    static constexpr int kFrameLimit = 900;
    static constexpr uint64_t kStartLimit = 3000;

    void SetUp() override {
        setenv("KIV_CLOCK", "virtual", 1);
        kivTestReset();
        kivTestCaptureConsole(1);
    }
    void TearDown() override {
        kivTestCaptureConsole(0);
        kivTestReset();
    }

    // Runs the program to its end; `script` lines are "<frame> <what> ..." with frames counted
    // from plugin_start, and `on_frame` is called once a frame from then on with that count.
    // The program's result.
    int Run(Entry entry, const std::string& script = "",
            std::function<void(int)> on_frame = nullptr) {
        script_ = script;
        on_frame_ = std::move(on_frame);
        start_vblank_ = -1;
        quv::gutil::debug::AddDebugGuiFunc(Observe, this);
        const int result = entry();
        quv::gutil::debug::RemoveDebugGuiFunc(Observe, this);
        TakeConsole();
        calls = RecordedCalls();
        return result;
    }

    // The widget of the running program's test page, or null.
    static quv::ui::Widget* PageWidget(uint32_t id) {
        quv::Plugin* plugin = quv::Plugin::Find("florin_b");
        quv::ui::Scene* page = plugin ? plugin->PageRoot(quv::IDParam(0x5fcd170eu)) : nullptr;
        return page ? page->FindChild(quv::IDParam(id), quv::ui::Widget::FIND_RECURSIVE) : nullptr;
    }

    static std::string RecordedCalls() {
        std::string text(kivTestCopyRecordedCalls(nullptr, 0) + 1, '\0');
        text.resize(kivTestCopyRecordedCalls(text.data(), text.size()));
        return text;
    }

    // Frames since plugin_start; -1 before it.
    int Frame() const {
        return start_vblank_ < 0 ? -1 : int(int64_t(kivTestVblankCount()) - start_vblank_);
    }

    std::string console;
    std::string calls;

private:
    // Taking empties the host's copy: one buffer large enough for any frame's lines.
    void TakeConsole() {
        std::vector<char> text(64 * 1024);
        const KivSize length = kivTestTakeConsole(text.data(), text.size());
        EXPECT_LT(length, text.size()) << "console text cut";
        console.append(text.data(), std::min<size_t>(length, text.size() - 1));
    }

    // Moves the script's frames to count from now.
    std::string Shifted(int64_t base) const {
        std::istringstream in(script_);
        std::ostringstream out;
        for (std::string line; std::getline(in, line);) {
            if (line.empty()) continue;
            const size_t space = line.find(' ');
            out << base + std::stoll(line.substr(0, space)) << line.substr(space) << '\n';
        }
        return out.str();
    }

    static void Observe(void* data) {
        auto* self = static_cast<ProgramRun*>(data);
        self->TakeConsole();
        if (self->start_vblank_ < 0) {
            if (self->console.find("plugin_start\n") == std::string::npos) {
                if (kivTestVblankCount() == kStartLimit) {
                    ADD_FAILURE() << "no plugin_start in " << kStartLimit << " frames";
                    kivTestPushAppEvent(0x20000001);
                }
                return;
            }
            self->start_vblank_ = int64_t(kivTestVblankCount());
            char error[256] = {};
            EXPECT_EQ(
                kivTestLoadScript(self->Shifted(self->start_vblank_).c_str(), error, sizeof error),
                0)
                << error;
        }
        const int frame = self->Frame();
        if (self->on_frame_) self->on_frame_(frame);
        if (frame == kFrameLimit) {
            ADD_FAILURE() << "the program was still running " << kFrameLimit
                          << " frames after plugin_start";
            kivTestPushAppEvent(0x20000001);
        }
    }

    std::string script_;
    std::function<void(int)> on_frame_;
    int64_t start_vblank_ = -1;
};

// The console's lines that are not empty, in order.
inline std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> out;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        if (!line.empty()) out.push_back(line);
    return out;
}

}  // namespace testapps::test
