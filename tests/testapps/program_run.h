// Runs a test program's whole main in the test's process on the headless host, with the
// virtual vertical blank and clock. Frames are the program's own (its animations step once a
// frame; a busy machine may let a frame take more than one vertical blank), counted from the
// frame in which plugin_start ran (the plugin loads on a worker, so that frame varies). Input
// script lines and frame actions are applied at those frames. The console and the recorded
// shell calls are kept.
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

// Script lines of a tap: finger down at `frame`, up two frames later.
inline std::string Tap(int frame, Point p) {
    std::ostringstream s;
    s << frame << " touch 0 down 1 " << p.x << ' ' << p.y << '\n' << frame + 2 << " touch 0 up 1\n";
    return s.str();
}

// Actions at frames since plugin_start, each run once at its frame.
class FrameActions {
public:
    FrameActions& At(int frame, std::function<void()> action) {
        actions_.push_back({frame, std::move(action), false});
        return *this;
    }
    void operator()(int frame) {
        for (Action& a : actions_)
            if (!a.done && frame >= a.frame) {
                a.done = true;
                a.run();
            }
    }

private:
    struct Action {
        int frame;
        std::function<void()> run;
        bool done;
    };
    std::vector<Action> actions_;
};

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
    // from plugin_start, and the actions run at their frames. The program's result.
    int Run(Entry entry, const std::string& script = "", FrameActions* actions = nullptr) {
        ParseScript(script);
        actions_ = actions;
        frame_ = -1;
        limit_reached_ = false;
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
    int Frame() const { return frame_; }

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

    // Script lines "<frame> <command>", applied through kivTestInput at their frames.
    void ParseScript(const std::string& script) {
        script_.clear();
        std::istringstream in(script);
        for (std::string line; std::getline(in, line);) {
            if (line.empty()) continue;
            const size_t space = line.find(' ');
            script_.push_back({std::stoi(line.substr(0, space)), line.substr(space + 1)});
        }
        next_line_ = 0;
    }
    void ApplyScriptUpTo(int frame) {
        for (; next_line_ < script_.size() && script_[next_line_].first <= frame; ++next_line_)
            EXPECT_EQ(kivTestInput(script_[next_line_].second.c_str()), 0)
                << script_[next_line_].second;
    }

    static void Observe(void* data) {
        auto* self = static_cast<ProgramRun*>(data);
        self->TakeConsole();
        if (self->frame_ < 0) {
            if (self->console.find("plugin_start\n") != std::string::npos) {
                self->frame_ = 0;
            } else if (kivTestVblankCount() >= kStartLimit && !self->limit_reached_) {
                self->limit_reached_ = true;
                ADD_FAILURE() << "no plugin_start in " << kStartLimit << " frames";
                kivTestPushAppEvent(0x20000001);
            }
            if (self->frame_ < 0) return;
        } else {
            ++self->frame_;
        }
        const int frame = self->frame_;
        self->ApplyScriptUpTo(frame);
        if (self->actions_) (*self->actions_)(frame);
        if (frame >= kFrameLimit && !self->limit_reached_) {
            self->limit_reached_ = true;
            ADD_FAILURE() << "the program was still running " << kFrameLimit
                          << " frames after plugin_start";
            kivTestPushAppEvent(0x20000001);
        }
    }

    std::vector<std::pair<int, std::string>> script_;
    size_t next_line_ = 0;
    int frame_ = -1;
    FrameActions* actions_ = nullptr;
    bool limit_reached_ = false;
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
