// End to end: a framework program draws debug overlay windows through its debug callbacks while
// an input script opens, drags and presses them; the frames match their golden frames, and a
// second run places its windows from the layout file the first run saved.
#include <gtest/gtest.h>
#include <kiv/testing.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <new>
#include <sstream>
#include <string>
#include <vector>

#include "debug_gui/debug_font.h"
#include "debug_gui/debug_gui_curve_widgets.h"
#include "debug_gui/debug_gui_layout.h"
#include "debug_gui/debug_gui_session.h"
#include "debug_gui/debug_gui_widgets.h"
#include "debug_gui/helpers.h"
#include "framework_fixture.h"
#include "golden_frame.h"
#include "graphics/gutils/hux/gutil.h"

namespace kiv::test {
namespace {

namespace dg = quv::graph::debug_gui;
using quv::math::v2;
using quv::math::v3;
using quv::math::v4;

// Input script lines "<frame> <command>", each applied by the host's script commands at the
// start of that frame of the program: tied to the program's frames, not to vertical blanks,
// so a loaded machine that draws fewer frames a blank still sees every press and release.
class FrameScript {
public:
    explicit FrameScript(const std::string& text) {
        std::istringstream lines(text);
        std::string line;
        while (std::getline(lines, line)) {
            std::istringstream words(line);
            int frame = 0;
            std::string command;
            if (!(words >> frame)) continue;
            std::getline(words >> std::ws, command);
            m_events.push_back({frame, command});
        }
    }
    void Apply(int frame) const {
        for (const auto& [at, command] : m_events)
            if (at == frame) {
                EXPECT_EQ(kivTestInput(command.c_str()), 0) << command;
            }
    }

private:
    std::vector<std::pair<int, std::string>> m_events;
};

// What the program keeps between frames, and where its run ends.
struct OverlayProgram {
    quv::Framework* fw = nullptr;
    FrameScript script{""};
    int last_frame = 0;  // the run returns after this frame
    bool load_layout_first = false;
    bool shown = true;
    float speed = 0.25f;
    int mode = 1;
    unsigned channels = 5;
    v3 tint{0.6f, 0.8f, 0.4f};
    int saves = 0;
    int frames = 0;

    static void Draw(void* data) {
        auto* self = static_cast<OverlayProgram*>(data);
        const int frame = self->frames++;
        if (frame == 0 && self->load_layout_first) dg::LoadLayout();
        self->script.Apply(frame);
        self->Windows();
        if (frame >= self->last_frame) self->fw->Return();
    }
    void Windows() {
        dg::Begin("session", v4(0.1f, 0.1f, 0.3f, 0.8f));
        dg::Text("overlay session");
        dg::Printf("speed %.2f mode %d", speed, mode);
        dg::CheckBox("shown", shown);
        dg::End();

        dg::Begin("widgets", v4(0.2f, 0.1f, 0.1f, 0.8f));
        dg::Slider("speed", speed, 0.0f, 1.0f);
        dg::Select("mode", mode, 4);
        dg::MultipleSelect("channels", channels, 4);
        dg::SliderHSV("tint", tint, "");
        dg::End();

        dg::Begin("layout", v4(0.1f, 0.2f, 0.1f, 0.8f));
        if (dg::Button("save")) {
            dg::SaveLayout();
            ++saves;
        }
        dg::End();
    }
};

// A 3D helper scene under a window of a point list and a normalized curve and a window of a
// chart fed every frame.
struct HelperSceneProgram {
    quv::Framework* fw = nullptr;
    FrameScript script{""};
    int last_frame = 0;
    int frames = 0;
    // Bounds of 100 units keep the handles, grown by 5 units, apart enough to pick one.
    std::vector<quv::math::v2> points{{10, 20}, {40, 70}, {80, 50}};
    quv::math::NormalizedHermiteCurve curve{v4(0.0f, 1.0f, 0.0f, 0.0f)};
    quv::graph::Charts charts;

    static void Draw(void* data) {
        auto* self = static_cast<HelperSceneProgram*>(data);
        const int frame = self->frames++;
        self->script.Apply(frame);
        self->Scene();
        self->Windows(frame);
        if (frame >= self->last_frame) self->fw->Return();
    }
    void Scene() {
        namespace arl = quv::graph::arl;
        using quv::math::matrix;
        arl::ArlInstance& gl = arl::Gl();
        gl._projection.Push();
        gl._view.Push();
        gl._model.Push();
        gl._projection.Load(matrix::Perspective(0.9f, 960.0f / 544.0f, 0.1f, 100.0f));
        gl._view.Load(
            matrix::LookAt(v4(4, 3, 6, 1), v4(0, 0, 0, 1), v4(0, 1, 0, 0), 0.9999f).inverse1());
        gl._model.LoadIdentity();
        auto& h = quv::graph::GetDrawHelpers();
        h.DrawMayaGroundPlane(true, v4(0.5f, 0.5f, 0.5f, 1), v4(0.1f, 0.1f, 0.1f, 1), 2.0f);
        h.DrawCoordinateSystem(1.0f, true);
        h.DrawCoordinateSystem(matrix::Translation(v3(-2, 0, 1)), 0.7f, false);
        gl.m_cached.m_current_color = v4(0.9f, 0.3f, 0.2f, 1);
        h.DrawSphere(v3(1.5f, 0.5f, 0), 0.5f, 16);
        gl.m_cached.m_current_color = v4(0.2f, 0.4f, 0.9f, 1);
        h.DrawSphere(v3(-1, 0.3f, -1.5f), 0.3f, 12);
        gl.m_cached.m_current_color = v4(1, 1, 0.2f, 1);
        h.DrawBox(v4(-0.5f, 0, 1.5f, 1), v4(0.5f, 1, 2.5f, 1));
        gl.m_cached.m_current_color = v4(0.9f, 0.2f, 0.9f, 1);
        h.DrawArrow(v4(0, 0, 0, 1), v4(0, 2, -1, 1), quv::graph::ArrowParams(1.0f));
        gl._model.Pop();
        gl._view.Pop();
        gl._projection.Pop();
    }
    void Windows(int frame) {
        dg::Begin("curves", v4(0.1f, 0.1f, 0.3f, 0.8f));
        dg::PointsList("points", points, true, 20, quv::math::Bounds2(v2(0, 0), v2(100, 100)));
        dg::EditHermiteCurve("curve", curve);
        dg::End();
        const float t = float(frame) * 0.1f;
        charts.set("sine", 0.5f + 0.4f * std::sin(t), v4(0.2f, 0.9f, 0.3f, 1));
        charts.set("saw", float(frame % 30) / 30.0f, v4(0.9f, 0.6f, 0.1f, 1));
        dg::Begin("chart", v4(0.2f, 0.1f, 0.1f, 0.8f));
        dg::Charts(charts);
        dg::End();
    }
};

std::string LayoutFilePath() {
    return std::string(std::getenv("KIV_ROOT")) + "/host0/_debug_gui.xml";
}

class DebugOverlayRun : public FrameworkTest {
protected:
    void SetUp() override {
        FrameworkTest::SetUp();
        FreshSession();
    }
    // Only the test that saves the layout removes it: CTest runs the other one at the same time
    // in another process over the same run root.
    void TearDown() override {
        if (saves_layout_) std::remove(LayoutFilePath().c_str());
        FrameworkTest::TearDown();
    }
    bool saves_layout_ = false;
    // Starts a framework and runs frames of the program with `script` until `last_frame`.
    template <typename Program>
    void RunProgram(Program& program, const std::string& script, int last_frame,
                    quv::Framework::InitParam param = {}) {
        Start(param);
        // The test plugin's page gives the screen its clear colour under the overlay.
        ASSERT_NE(
            Load(PluginParam("shown", quv::Plugin::Option_Default | quv::Plugin::Option_AutoOpen)),
            nullptr);
        program.script = FrameScript(script);
        program.frames = 0;
        program.fw = fw.get();
        program.last_frame = last_frame;
        quv::gutil::debug::AddDebugGuiFunc(Program::Draw, &program);
        EXPECT_EQ(fw->Run(), 0);
        quv::gutil::debug::RemoveDebugGuiFunc(Program::Draw, &program);
    }
    ::testing::AssertionResult ShownFrameMatches(const char* golden) {
        std::vector<uint8_t> rgba(960 * 544 * 4);
        uint32_t w = 0, h = 0;
        if (kivTestCopyShownFrame(rgba.data(), rgba.size(), &w, &h) != 0 || w != 960 || h != 544)
            return ::testing::AssertionFailure() << "no 960 x 544 frame on the screen";
        // The display shows no alpha; an opaque golden reads back as written (a golden with
        // alpha would read back blended).
        for (size_t i = 3; i < rgba.size(); i += 4) rgba[i] = 255;
        return kivtest::MatchesGoldenFrame(std::string(KIV_APPMODEL_GOLDEN) + "/" + golden,
                                           rgba.data(), w, h, 8);
    }
    // A frame the host captured to a PNG against its golden frame.
    static ::testing::AssertionResult CaptureMatches(const std::string& path, const char* golden) {
        kivtest::RgbImage shot;
        if (!kivtest::ReadRgbPng(path, &shot))
            return ::testing::AssertionFailure() << "cannot read capture " << path;
        std::vector<uint8_t> rgba(size_t(shot.width) * shot.height * 4, 255);
        for (size_t i = 0, n = size_t(shot.width) * shot.height; i < n; ++i)
            for (int ch = 0; ch < 3; ++ch) rgba[i * 4 + ch] = shot.rgb[i * 3 + ch];
        return kivtest::MatchesGoldenFrame(std::string(KIV_APPMODEL_GOLDEN) + "/" + golden,
                                           rgba.data(), shot.width, shot.height, 8);
    }
    // A new process starts with an empty overlay session (no windows, no places).
    static void FreshSession() {
        dg::g_default_session.~Session();
        new (&dg::g_default_session) dg::Session();
    }
    void EndRun() {
        fw->RequestShutdown();
        EXPECT_EQ(fw->Run(), 0);
        fw.reset();
        kivTestReset();
    }
};

TEST_F(DebugOverlayRun, WindowsOpenDragAndSaveThenASecondRunReadsTheLayoutBack) {
    saves_layout_ = true;
    OverlayProgram first;
    RunProgram(first,
               // Open the three windows by their arrow boxes (each opens to the right).
               "10 touch 0 down 1 9 8\n13 touch 0 up 1\n"
               "20 touch 0 down 1 9 26\n23 touch 0 up 1\n"
               "30 touch 0 down 1 9 44\n33 touch 0 up 1\n"
               // Drag "layout" by its title to the right, then "widgets" down.
               "40 touch 0 down 1 230 44\n43 touch 0 move 1 400 70\n46 touch 0 move 1 700 100\n"
               "49 touch 0 up 1\n"
               "55 touch 0 down 1 220 26\n58 touch 0 move 1 300 250\n"
               "61 touch 0 move 1 420 300\n64 touch 0 up 1\n"
               // Clear "shown", then press "save" where "layout" now is.
               "70 touch 0 down 1 144 68\n73 touch 0 up 1\n"
               "80 touch 0 down 1 660 120\n83 touch 0 up 1\n",
               90);
    EXPECT_TRUE(ShownFrameMatches("debug_overlay_session.png"));
    EXPECT_EQ(first.saves, 1);
    EXPECT_FALSE(first.shown);
    EndRun();
    std::ifstream file(LayoutFilePath());
    std::stringstream text;
    text << file.rdbuf();
    const dg::LayoutParse layout = dg::ParseLayout(text.str().c_str());
    ASSERT_TRUE(layout.m_ok) << text.str();
    ASSERT_EQ(layout.m_records.size(), 3u);
    EXPECT_EQ(layout.m_records[2].m_name, "layout");
    EXPECT_FALSE(layout.m_records[2].m_collapsed);
    EXPECT_NE(layout.m_records[2].m_dx, 0.0f);

    // The second run's windows can come back from the file alone.
    FreshSession();
    OverlayProgram second = first;
    second.load_layout_first = true;
    RunProgram(second, "", 10);
    EXPECT_TRUE(ShownFrameMatches("debug_overlay_session.png"))
        << "the second run shows the windows where the first left them";
    EndRun();
}

TEST_F(DebugOverlayRun, HelperSceneCurvesAndChartFollowTheScript) {
    const std::string captures = std::string(std::getenv("KIV_ROOT")) + "/overlay_helper_frames";
    std::filesystem::remove_all(captures);
    std::filesystem::create_directories(captures);
    setenv("KIV_CAPTURE_DIR", captures.c_str(), 1);
    HelperSceneProgram program;
    program.charts.enable(true);
    // The draw helpers' two halves of 20,480 vertices take 1.25 MiB of graphics memory.
    quv::Framework::InitParam param;
    param.graph_heap_size_on_main_memory = 0x400000;
    RunProgram(program,
               // Open "curves" and "chart" by their arrow boxes.
               "5 touch 0 down 1 9 8\n8 touch 0 up 1\n"
               "10 touch 0 down 1 9 26\n13 touch 0 up 1\n"
               "40 capture opened.png\n"
               // Drag the curve's end slope handle down, then the middle point to the left.
               "45 touch 0 down 1 253 310\n48 touch 0 move 1 253 340\n51 touch 0 move 1 250 380\n"
               "54 touch 0 up 1\n"
               "60 touch 0 down 1 207 94\n63 touch 0 move 1 190 110\n66 touch 0 move 1 170 130\n"
               "69 touch 0 up 1\n"
               "75 capture edited.png\n"
               // A second finger adds a point where the first rests on an empty place.
               "80 touch 0 down 1 250 70\n83 touch 0 down 2 600 450\n86 touch 0 up 2\n"
               "89 touch 0 up 1\n"
               "95 capture added.png\n"
               // Collapse "chart" by its arrow box.
               "100 touch 0 down 1 163 26\n103 touch 0 up 1\n"
               "110 capture collapsed.png\n",
               115, param);
    unsetenv("KIV_CAPTURE_DIR");
    for (const char* name : {"opened", "edited", "added", "collapsed"}) {
        SCOPED_TRACE(name);
        EXPECT_TRUE(
            CaptureMatches(captures + "/" + name + ".png",
                           (std::string("debug_overlay_helpers_") + name + ".png").c_str()));
    }
    EXPECT_EQ(program.points.size(), 4u);
    EXPECT_LT(program.points[1].extract_x(), 40.0f) << "the middle point was dragged left";
    EXPECT_EQ(program.points[2], v2(80, 50)) << "only the pressed point moves";
    EXPECT_FALSE(program.charts.enabled()) << "a collapsed window's charts are off";
    EndRun();
    std::filesystem::remove_all(captures);
}

}  // namespace
}  // namespace kiv::test
