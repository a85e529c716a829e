// One touch press routed through a scene of 1,000 widgets (100 containers of 10, a quarter
// turned), per event, against a plain loop running a slab ray-box test with GLM over the same
// 1,000 boxes.
#include <benchmark/benchmark.h>

#include <cmath>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <vector>

#include "misc/inputdevice/inputdevice.h"
#include "ratio_reporter.h"
#include "widget/core/environment.h"
#include "widget/core/environment_records.h"
#include "widget/core/widget.h"

namespace {

using quv::math::v4;
using quv::ui::Widget;

// Builds the same 1,000 boxes twice, once as a widget tree under an environment and once as a flat
// array, and sends one ray from kCam towards kTouch through both. Layout supplies the sizes and
// turns for both sides, while BM_Routing works out the positions again relative to each container.
// The input device, environment, scene and widgets are set up in that order before timing, and
// only the routing call and its resets are timed.
struct SceneRoot : Widget {
    SceneRoot() { SetScene_core(this); }
    int32_t SetScene_core(Widget*) override { return Widget::SetScene_core(this); }
};

struct Box {
    glm::vec3 centre, half;
    glm::quat rot;
};

// Container c of the 10 by 10 grid, child k of its 10; every fourth widget is turned.
std::vector<Box> Layout() {
    // Containers sit 100 apart from -450 to 450, and children in two rows of five inside them. For
    // c = 55 and k = 7 the origin is (50, 50), the offset (0, 20), and so the centre (50, 70); i =
    // 557 leaves a remainder of 1, so that box is not turned.
    std::vector<Box> boxes;
    for (int c = 0; c < 100; ++c) {
        glm::vec3 origin(float(c % 10) * 100.0f - 450.0f, float(c / 10) * 100.0f - 450.0f, 0);
        for (int k = 0; k < 10; ++k) {
            int i = c * 10 + k;
            float turn = (i % 4 == 0) ? 0.5f : 0.0f;
            boxes.push_back(
                {origin + glm::vec3(float(k % 5) * 18.0f - 36.0f, float(k / 5) * 40.0f - 20.0f, 0),
                 glm::vec3(8, 8, 2), glm::angleAxis(turn, glm::vec3(0, 0, 1))});
        }
    }
    return boxes;
}

const glm::vec3 kCam(3, 1, -1000), kTouch(3, 1, 0);

void BM_Routing(benchmark::State& state) {
    quv::inputdevice::InitParam param;
    quv::inputdevice::Init(param);
    auto* env = new quv::ui::Environment(nullptr, 0, 0);
    auto* scene = new SceneRoot;
    env->RegisterScene(0, scene, nullptr);
    scene->SetSize_core(v4(2000, 2000, 10, 0), 0);
    scene->EnableEvent(quv::ui::EV_TOUCH);
    std::vector<Box> boxes = Layout();
    for (int c = 0; c < 100; ++c) {
        auto* container = new Widget(scene);
        container->SetSize_core(v4(90, 90, 4, 0), 0);
        container->EnableEvent(quv::ui::EV_TOUCH);
        container->SetPos_core(
            v4(float(c % 10) * 100.0f - 450.0f, float(c / 10) * 100.0f - 450.0f, 0, 1), 0);
        for (int k = 0; k < 10; ++k) {
            const Box& b = boxes[static_cast<size_t>(c * 10 + k)];
            auto* w = new Widget(container);
            w->SetSize_core(v4(b.half.x * 2, b.half.y * 2, b.half.z * 2, 0), 0);
            // Only the offset inside the container goes here, since the parent already carries the
            // origin that Layout adds in. A change to either grid formula has to be made in both
            // places.
            w->SetPos_core(v4(float(k % 5) * 18.0f - 36.0f, float(k / 5) * 40.0f - 20.0f, 0, 1), 0);
            w->SetQuat_core(quv::math::quaternion(b.rot.x, b.rot.y, b.rot.z, b.rot.w), 0);
            w->EnableEvent(quv::ui::EV_TOUCH);
        }
    }
    scene->OnUpdatePost();
    const v4 cam(kCam.x, kCam.y, kCam.z, 1), touch(kTouch.x, kTouch.y, kTouch.z, 1);
    quv::ui::Event press(quv::ui::EV_TOUCH_PRESS, quv::ui::Event::MODE_BROADCAST, 0, 0, 3, 1, 0, 0);
    for (auto _ : state) {
        env->ClearHitStack();
        env->EventSubClear();
        quv::ui::HitInfo h;
        // Routing takes a pointer to a mutable event, so each pass gets a fresh copy of the press.
        quv::ui::Event e = press;
        benchmark::DoNotOptimize(scene->HitDetectRouting(&e, touch, cam, nullptr, &h));
    }
    state.SetItemsProcessed(state.iterations());
    env->Term();
    delete env;
    quv::inputdevice::End();
}
BENCHMARK(BM_Routing)->Name("TouchRouting1000/ours");

// The textbook slab test of a ray against an oriented box, in the box's frame.
bool SlabHit(const Box& b, const glm::vec3& origin, const glm::vec3& dir, float* t_hit) {
    // The conjugate is the inverse only for a unit quaternion, which angleAxis gives for a unit
    // axis.
    glm::quat inv = glm::conjugate(b.rot);
    glm::vec3 o = inv * (origin - b.centre), d = inv * dir;
    float t0 = -INFINITY, t1 = INFINITY;
    for (int a = 0; a < 3; ++a) {
        // A ray parallel to this pair of faces would divide by nearly zero, so it is only checked
        // for lying between them.
        if (std::fabs(d[a]) < 1e-6f) {
            if (std::fabs(o[a]) > b.half[a]) return false;
            continue;
        }
        // Distances are in multiples of dir, which is not normalised: from z -1000 with dir z
        // 1000, a box of half depth 2 at z 0 gives 0.998 and 1.002.
        float n = (-b.half[a] - o[a]) / d[a], f = (b.half[a] - o[a]) / d[a];
        if (n > f) std::swap(n, f);
        t0 = std::fmax(t0, n);
        t1 = std::fmin(t1, f);
        if (t0 > t1) return false;
    }
    *t_hit = t0;
    return true;
}

void BM_GlmSlab(benchmark::State& state) {
    std::vector<Box> boxes = Layout();
    glm::vec3 dir = kTouch - kCam;
    for (auto _ : state) {
        int hits = 0;
        float t;
        for (const Box& b : boxes) hits += SlabHit(b, kCam, dir, &t);
        benchmark::DoNotOptimize(hits);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_GlmSlab)->Name("TouchRouting1000/reference");

}  // namespace

KIV_BENCH_MAIN_WITH_RATIOS()
