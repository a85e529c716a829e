// Eight debug windows of 30 widgets a frame into a 960x544 target: through the overlay (its own
// scene, text and immediate arrays) against the Dear ImGui library building the same windows
// and drawing them with its OpenGL 3 renderer on the host's GLES 3.2 context; both read the
// frame back.
#include <benchmark/benchmark.h>
#include <imgui.h>
#include <kiv/gxm.h>

#include <GLES3/gl32.h>
#include <backends/imgui_impl_opengl3.h>

#include <string>

#include "common/frame_count.h"
#include "debug_gui/debug_font.h"
#include "debug_gui/debug_gui_widgets.h"
#include "gles_scene.h"
#include "gpu_layer_scope.h"
#include "graphics/arl/gxm/arl_instance.h"
#include "ratio_reporter.h"

namespace {

namespace arl = quv::graph::arl;
namespace dg = quv::graph::debug_gui;
constexpr int kWidth = 960, kHeight = 544, kWindows = 8;
constexpr int kColumns = 4, kCellWidth = kWidth / kColumns, kCellHeight = kHeight / 2;

// The values one window edits: the same on both sides.
struct WindowValues {
    float sliders[8] = {0.1f, 0.2f, 0.3f, 0.4f, 0.5f, 0.6f, 0.7f, 0.8f};
    int ints[4] = {1, 2, 3, 4};
    bool checks[4] = {true, false, true, false};
    int choice = 1;
};

WindowValues g_values[kWindows];

std::string Label(const char* kind, int i) {
    return std::string(kind) + char('0' + i);
}

// One window's 30 widgets: 8 text lines, 2 formatted lines, 8 float and 4 integer sliders,
// 4 check boxes, 2 buttons, a separator and a choice of four.
void OurWindow(int w) {
    WindowValues& v = g_values[w];
    for (int i = 0; i < 8; ++i) dg::Text("frame statistics line");
    dg::Printf("window %d", w);
    dg::Printf("value %.3f", v.sliders[0]);
    for (int i = 0; i < 8; ++i) dg::Slider(Label("f", i).c_str(), v.sliders[i], 0.0f, 1.0f);
    for (int i = 0; i < 4; ++i) dg::Slider(Label("i", i).c_str(), v.ints[i], 0, 10);
    for (int i = 0; i < 4; ++i) dg::CheckBox(Label("c", i).c_str(), v.checks[i]);
    dg::Button("apply");
    dg::Button("reset");
    dg::Separator();
    dg::Select("mode", v.choice, 4);
}

void ReferenceWindow(int w) {
    WindowValues& v = g_values[w];
    for (int i = 0; i < 8; ++i) ImGui::TextUnformatted("frame statistics line");
    ImGui::Text("window %d", w);
    ImGui::Text("value %.3f", v.sliders[0]);
    for (int i = 0; i < 8; ++i) ImGui::SliderFloat(Label("f", i).c_str(), &v.sliders[i], 0, 1);
    for (int i = 0; i < 4; ++i) ImGui::SliderInt(Label("i", i).c_str(), &v.ints[i], 0, 10);
    for (int i = 0; i < 4; ++i) ImGui::Checkbox(Label("c", i).c_str(), &v.checks[i]);
    ImGui::Button("apply");
    ImGui::Button("reset");
    ImGui::Separator();
    for (int i = 0; i < 4; ++i) {
        if (i) ImGui::SameLine();
        ImGui::RadioButton(Label("m", i).c_str(), &v.choice, i);
    }
}

void BM_Windows(benchmark::State& state) {
    kiv_bench::GpuLayerScope gpu;
    if (!gpu.StartedFor(state)) return;
    {
        kiv_bench::TextureTarget target(kWidth, kHeight);
        arl::ArlInstance& gl = arl::Gl();
        // Expanded windows, one to a cell of a 4 x 2 grid (offsets from their default places).
        for (int w = 0; w < kWindows; ++w) {
            dg::Session::GroupData group(Label("window", w).c_str());
            group.m_collapsed = false;
            group.m_trans = quv::math::v2(float(kCellWidth * (w % kColumns) - 9 * (15 + 2 * w)),
                                          float(18 * w - kCellHeight * (w / kColumns)));
            dg::g_default_session.create_group(group.m_name, group);
        }
        for (auto _ : state) {
            quv::common::internal::IncrFrameCount();
            gl.BeginScene();
            for (int w = 0; w < kWindows; ++w) {
                dg::Begin(Label("window", w).c_str(), quv::math::v4(0, 0, 0.5f, 1));
                OurWindow(w);
                dg::End();
            }
            gl.EndScene(nullptr);
            benchmark::DoNotOptimize(target.FirstByte());
        }
        dg::Shutdown();
    }
}

void BM_ReferenceWindows(benchmark::State& state) {
    if (kivGxmInitialize(0x1000000) != 0) {
        state.SkipWithError("EGL cannot start");
        return;
    }
    {
        // The scene gives the target and the read-back; the renderer brings its own program.
        kiv_bench::GlesScene scene(kWidth, kHeight,
                                   "layout(location = 0) in vec4 p;\n"
                                   "void main() { gl_Position = p; }\n",
                                   "layout(location = 0) out vec4 o;\n"
                                   "void main() { o = vec4(1.0); }\n");
        ImGui::CreateContext();
        ImGuiIO& io = ImGui::GetIO();
        io.IniFilename = nullptr;
        io.DisplaySize = ImVec2(kWidth, kHeight);
        io.DeltaTime = 1.0f / 60.0f;
        if (!ImGui_ImplOpenGL3_Init("#version 300 es")) {
            ImGui::DestroyContext();
            kivGxmTerminate();
            state.SkipWithError("the reference renderer cannot start on this GL context");
            return;
        }
        int frames = 0;  // new auto-sized windows stay hidden in their first frame
        for (auto _ : state) {
            scene.BeginFrame();
            glClearColor(0, 0, 0, 0);
            glClear(GL_COLOR_BUFFER_BIT);
            ImGui_ImplOpenGL3_NewFrame();
            ImGui::NewFrame();
            for (int w = 0; w < kWindows; ++w) {
                ImGui::SetNextWindowPos(ImVec2(float(kCellWidth * (w % kColumns)),
                                               float(kCellHeight * (w / kColumns))));
                ImGui::Begin(Label("window", w).c_str(), nullptr,
                             ImGuiWindowFlags_AlwaysAutoResize);
                ReferenceWindow(w);
                ImGui::End();
            }
            ImGui::Render();
            ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
            const uint32_t* frame = scene.ReadBack();
            if (++frames == 3) {
                // A renderer whose calls went nowhere would draw nothing and look fast.
                size_t lit = 0;
                for (int i = 0; i < kWidth * kHeight; ++i) lit += frame[i] != 0;
                if (lit < size_t(kWidth * kHeight / 20)) {
                    state.SkipWithError("the reference renderer drew nothing");
                    break;
                }
            }
            benchmark::DoNotOptimize(frame[0]);
        }
        ImGui_ImplOpenGL3_Shutdown();
        ImGui::DestroyContext();
    }
    kivGxmTerminate();
}

BENCHMARK(BM_Windows)->Name("eight_windows_30_widgets/ours")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReferenceWindows)
    ->Name("eight_windows_30_widgets/reference")
    ->Unit(benchmark::kMillisecond);

}  // namespace

KIV_BENCH_MAIN_WITH_RATIOS()
