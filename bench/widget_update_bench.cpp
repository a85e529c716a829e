// One frame of the widget update and post-update passes over trees of 1,000 and 10,000
// widgets (depth 4, a tenth moved each frame, a tenth animating), against a plain loop that
// composes the same T·R·S and parent products with GLM for every widget.
#include <benchmark/benchmark.h>

#include <glm/glm.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>

#include <vector>

#include "ratio_reporter.h"
#include "widget/core/widget.h"

namespace {

using quv::math::v4;
using quv::ui::Widget;

// The root widget is its own scene: the override ignores its argument and passes this on. The
// constructor can already rely on that, because a virtual call made from PageRoot's own
// constructor body reaches PageRoot's version.
struct PageRoot : Widget {
    PageRoot() { SetScene_core(this); }
    int32_t SetScene_core(Widget*) override { return Widget::SetScene_core(this); }
};

// Parent index of each widget after the root: 10 on the first level, 10 under each of those,
// the rest spread over the third level's 100.
std::vector<int> TreeShape(int n) {
    // Only the root keeps -1, which BM_GlmLoop tests to find the widget without a parent.
    std::vector<int> parent(static_cast<size_t>(n), -1);
    for (int i = 1; i < n; ++i) {
        // Widgets 11 to 20 hang under 1 and 110 under 10, while 111 and 211 both hang under 11. A
        // parent's index is always lower than its child's, so one forward walk meets each parent
        // first.
        if (i <= 10)
            parent[static_cast<size_t>(i)] = 0;
        else if (i <= 110)
            parent[static_cast<size_t>(i)] = 1 + (i - 11) / 10;
        else
            parent[static_cast<size_t>(i)] = 11 + (i - 111) % 100;
    }
    return parent;
}

void BM_WidgetPasses(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    std::vector<int> parent = TreeShape(n);
    auto* root = new PageRoot;
    std::vector<Widget*> w(static_cast<size_t>(n));
    w[0] = root;
    // Building in index order means the parent pointer for widget i is already in w.
    for (int i = 1; i < n; ++i) {
        w[static_cast<size_t>(i)] =
            new Widget(w[static_cast<size_t>(parent[static_cast<size_t>(i)])]);
        w[static_cast<size_t>(i)]->SetPos_core(v4(float(i % 7), float(i % 5), 0, 1), 0);
        // Widgets 5, 15, 25 and so on get two looping moves. They never coincide with widgets 1,
        // 11, 21 and so on, whose position is set by hand in each frame.
        if (i % 10 == 5) {
            const int loop = static_cast<int>(Widget::ANIM_OPTION_LOOP | Widget::ANIM_MOVE);
            w[static_cast<size_t>(i)]->SetPos(v4(5, 5, 0, 1), new quv::Timer(500.0f), loop);
            w[static_cast<size_t>(i)]->SetPos(v4(0, 0, 0, 1), new quv::Timer(500.0f), loop);
        }
    }
    int frame = 0;
    for (auto _ : state) {
        ++frame;
        for (int i = 1; i < n; i += 10)
            w[static_cast<size_t>(i)]->SetPos_core(v4(float(frame % 13), 1, 0, 1), 0);
        root->OnUpdate();
        root->OnUpdatePost();
    }
    // Items are counted per widget, so the rates of the two tree sizes can be compared.
    state.SetItemsProcessed(state.iterations() * n);
    delete root;
}
BENCHMARK(BM_WidgetPasses)->Name("WidgetFrame1000/ours")->Arg(1000);
BENCHMARK(BM_WidgetPasses)->Name("WidgetFrame10000/ours")->Arg(10000);

void BM_GlmLoop(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    std::vector<int> parent = TreeShape(n);
    std::vector<glm::vec3> pos(static_cast<size_t>(n)), scale(static_cast<size_t>(n), glm::vec3(1));
    std::vector<glm::quat> rot(static_cast<size_t>(n), glm::quat(1, 0, 0, 0));
    std::vector<glm::mat4> world(static_cast<size_t>(n)), inv(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i)
        pos[static_cast<size_t>(i)] = glm::vec3(float(i % 7), float(i % 5), 0);
    int frame = 0;
    for (auto _ : state) {
        ++frame;
        for (int i = 1; i < n; i += 10)
            pos[static_cast<size_t>(i)] = glm::vec3(float(frame % 13), 1, 0);
        // t climbs from 0 to 29/30 and drops back to 0 every 30 frames.
        float t = float(frame % 30) / 30.0f;
        for (int i = 5; i < n; i += 10)
            pos[static_cast<size_t>(i)] = glm::mix(glm::vec3(0), glm::vec3(5, 5, 0), t);
        for (int i = 0; i < n; ++i) {
            const size_t k = static_cast<size_t>(i);
            // With GLM's column vectors the rightmost factor acts first: scale, then rotation,
            // then translation.
            glm::mat4 local = glm::translate(glm::mat4(1), pos[k]) * glm::mat4_cast(rot[k]) *
                              glm::scale(glm::mat4(1), scale[k]);
            // The parent's entry already holds this frame's matrix, because parents come earlier
            // in the array.
            world[k] = parent[k] < 0 ? local : world[static_cast<size_t>(parent[k])] * local;
            inv[k] = glm::inverse(world[k]);
        }
        // Without these two calls the compiler could drop the matrix work, since nothing after the
        // loop reads the results.
        benchmark::DoNotOptimize(world.data());
        benchmark::DoNotOptimize(inv.data());
    }
    state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_GlmLoop)->Name("WidgetFrame1000/reference")->Arg(1000);
BENCHMARK(BM_GlmLoop)->Name("WidgetFrame10000/reference")->Arg(10000);

}  // namespace

KIV_BENCH_MAIN_WITH_RATIOS()
