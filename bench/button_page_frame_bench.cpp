// One frame of a page of 100 labelled buttons and 10 progress bars (event loop, update passes,
// draw-call collection and drawing on the display) against the same frame of an empty page.
// The page's cost is the difference of the two times; run with KIV_DISPLAY=headless,
// KIV_VBLANK=virtual and KIV_ROOT at the build's run root (the labels' fonts).
#include <benchmark/benchmark.h>
#include <kiv/testing.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "graphics/drawobj/text_obj.h"
#include "ratio_reporter.h"
#include "widget/core/environment.h"
#include "widget/screen.h"
#include "widget/w_button.h"
#include "widget/w_camera.h"
#include "widget/w_progress_bar.h"
#include "widget/w_scene.h"
#include "widget/wutil.h"

namespace {

namespace wutil = quv::ui::wutil;
using quv::math::v4;
using quv::ui::Widget;

// Builds a page of live widgets and times one Frame call an iteration, with the page filled or
// left empty. The constructor brings up the device, the widget system, the environment and the
// scene in that order, then runs untimed frames until the buttons are ready; the destructor takes
// them down again, using m_env and m_ok to tell how far the start came. Both benchmarks share
// RunFrames and differ only in whether Fill runs.
constexpr int kWidth = 960, kHeight = 544;
constexpr int kColumns = 10, kRows = 10, kBars = 10;

// The widget system on the display with one page scene and its camera, optionally filled.
class Page {
public:
    explicit Page(bool filled) {
        kivTestReset();
        wutil::DevInitParam dev = wutil::debug::DevInit(kWidth, kHeight, nullptr, 0, 0);
        // Has to be set before the DevInit call below, which takes these parameters.
        dev.graph_heap_size_on_main_memory = 16 << 20;
        m_ok = wutil::DevInit(dev) >= 0;
        if (!m_ok) return;
        m_param.whandle = {kWidth, kHeight, nullptr};
        // Success reads differently in the two calls: any value from zero up for DevInit, exactly
        // zero for Init.
        m_ok = wutil::Init(m_param) == 0;
        if (!m_ok) return;
        m_env = new quv::ui::Environment(nullptr, 0, 0);
        m_scene = new quv::ui::Scene(m_env, 10, nullptr);
        m_scene->SetScreen(new quv::ui::Screen());
        m_scene->GetScreen()->clear_color = v4(0.1f, 0.1f, 0.2f, 1);
        new quv::ui::Camera(m_scene, nullptr);
        if (filled) Fill();
        Settle();
    }
    ~Page() {
        // m_env is set only after both initialisations succeeded, so a page that failed to start
        // skips this. The environment ends before the widget system it runs on.
        if (m_env) {
            m_env->Term();
            delete m_env;
        }
        if (m_ok) {
            wutil::Term();
            wutil::debug::Term(m_param);
        }
        wutil::DevTerm();
        kivTestReset();
    }
    bool ok() const { return m_ok; }
    void Frame() {
        m_env->EventLoop();
        m_env->OnUpdatePre();
        m_env->OnUpdatePost();
        m_env->OnDraw();
        wutil::Swap();
    }

private:
    void Fill() {
        for (int i = 0; i < kColumns * kRows; ++i) {
            auto* button = new quv::ui::Button(m_scene, nullptr);
            button->SetSize(v4(84, 36, 0, 0));
            // Positions count from the screen's centre with y upwards. Button 23 is in column 3,
            // row 2, so it lands at x = 3 * 92 - 414 = -138 and y = 255 - 2 * 38 = 179.
            button->SetPos(
                v4(float(i % kColumns) * 92 - 414, 255 - float(i / kColumns) * 38, 0, 1));
            button->GetDrawObj(quv::ui::Button::OBJ_BG)->SetColor(v4(0.25f, 0.45f, 0.75f, 1));
            // A button without a label object gives null here and just goes unstyled.
            if (auto* label = static_cast<quv::graph::TextObj*>(
                    button->GetDrawObj(quv::ui::Button::OBJ_LABEL))) {
                label->SetStyleAttribute(quv::graph::TextStyleAttribute_Point, 0, 0, 6.0f);
                label->SetLayoutAttribute(quv::graph::TextLayoutAttribute_AlignX, 1);
                label->SetLayoutAttribute(quv::graph::TextLayoutAttribute_AlignY, 1);
            }
            // The text is plain ASCII, so widening it character by character is exact.
            const std::string text = "Item " + std::to_string(i);
            button->SetString(quv::wstring(text.begin(), text.end()));
            m_buttons.push_back(button);
        }
        for (int i = 0; i < kBars; ++i) {
            auto* bar = new quv::ui::ProgressBar(m_scene, nullptr);
            bar->SetSize(v4(400, 8, 0, 0));
            // The bars run from y = -250 up to -124, below the last button row at -87.
            bar->SetPos(v4(0, float(i) * 14 - 250, 0, 1));
            bar->SetValue(float(i * 10 + 5), false, quv::ui::ProgressBar::BAR_FORE);
        }
    }
    // Frames until every button has its label laid out and stands ready.
    void Settle() {
        for (int i = 0; i < 2000; ++i) {
            Frame();
            // At least eleven frames run, even on the empty page, whose button list is empty and
            // so never holds it back. The loop's bound ends the wait if a button stays unready.
            bool ready = i >= 10;
            for (Widget* w : m_buttons) ready = ready && w->m_state == Widget::STATE_READY;
            if (ready) return;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }

    bool m_ok = false;
    wutil::InitParam m_param;
    quv::ui::Environment* m_env = nullptr;
    quv::ui::Scene* m_scene = nullptr;
    std::vector<Widget*> m_buttons;
};

void RunFrames(benchmark::State& state, bool filled) {
    Page page(filled);
    if (!page.ok()) {
        state.SkipWithError("the widget system cannot start on the display");
        return;
    }
    // The page was built and settled above, outside the timed loop.
    for (auto _ : state) page.Frame();
}

void BM_ButtonPage(benchmark::State& state) {
    RunFrames(state, true);
}
void BM_EmptyPage(benchmark::State& state) {
    RunFrames(state, false);
}

}  // namespace

BENCHMARK(BM_ButtonPage)->Name("frame_100_buttons_10_bars/ours")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EmptyPage)->Name("frame_100_buttons_10_bars/reference")->Unit(benchmark::kMillisecond);

KIV_BENCH_MAIN_WITH_RATIOS()
