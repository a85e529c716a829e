// UpdateAnimations of 200 running handlers (moves, colours, alphas and move+alpha groups on
// pictures) against a plain array of the same mixes stepped by virtual calls; both allocate
// nothing while they step.
#include <benchmark/benchmark.h>
#include <kiv/types.h>

#include <memory>
#include <vector>

#include "Fp/FwCrc.h"
#include "Fp/FwMem.h"
#include "Ui/GadgetRendererFactory.h"
#include "Ui/PictureGadgetRenderer.h"
#include "UiSystem/source/UiManager.h"
#include "ratio_reporter.h"

// Steps 200 animations per iteration in two ways: through the factory's UpdateAnimations, and
// through an array of Mix objects that write to Target objects. In both, the index modulo 4 picks
// the kind, giving 50 each of move, colour, alpha and move with alpha. Ours builds its pictures,
// animations and handlers from one memory pool and triggers every handler before timing starts.
// Reference pairs mixes, targets and times by index and keeps its own clocks.
extern "C" KivUInt32 kivLibcHeapSize;
// The definition takes its C linkage from the extern declaration just before it, so the two must
// stay together.
KivUInt32 kivLibcHeapSize = 0x8000000;

namespace {

constexpr int kHandlers = 200;
constexpr float kStep = 1.0f / 60;

Memory::MemoryPoolID Pool() {
    // The comma expression makes the static initialiser run the memory setup once per process,
    // however many times the benchmark function is entered.
    static const bool memory = (FwMem::Initialise(nullptr, false), true);
    (void)memory;
    Memory::MemoryPoolID pool(0xFFFFFFFDu);
    // The pool finder is shared static state, set here before the factory or any animation is
    // created.
    UiSystem::UiPoolFinder::s_pool = pool;
    return pool;
}

void Ours(benchmark::State& state) {
    Memory::MemoryPoolID pool = Pool();
    GadgetRendererFactory factory;
    factory.Initialise(pool);
    std::vector<PictureGadgetRenderer*> pictures;
    for (int i = 0; i < kHandlers; ++i) {
        auto* picture =
            static_cast<PictureGadgetRenderer*>(factory.CreateGadgetRenderer("picture"));
        // These three commands are reused by the group case, so its parts match the single move
        // and alpha animations.
        AnimationFactory::Cmd move, colour, alpha;
        move.kind = AnimationFactory::kMove, move.t2 = 1, move.values[2] = 100;
        colour.kind = AnimationFactory::kColour, colour.t2 = 1, colour.colour2 = 0xFFFFFFFF;
        alpha.kind = AnimationFactory::kAlpha, alpha.t2 = 1, alpha.values[1] = 1;
        IAnimation* animation = nullptr;
        switch (i % 4) {
            case 0:
                animation = AnimationFactory::CreateAnimation(move, picture);
                break;
            case 1:
                animation = AnimationFactory::CreateAnimation(colour, picture);
                break;
            case 2:
                animation = AnimationFactory::CreateAnimation(alpha, picture);
                break;
            default: {
                auto* group = UiSystem::PoolNew<AnimationGroup>(pool);
                // The group gets the same 0 to 1 window as the single animations, and its two
                // parts are added before a handler receives it.
                group->Initialise(picture, 0, 1, 0);
                group->Add(AnimationFactory::CreateAnimation(move, picture));
                group->Add(AnimationFactory::CreateAnimation(alpha, picture));
                animation = group;
            }
        }
        auto* handler = UiSystem::PoolNew<AnimationHandler>(pool);
        // The name hashed here has to match the one passed to TriggerAnimation below, and the
        // handler must be added to the picture before that call. The repeat flag is there because
        // the timed loop runs far longer than the one-second window.
        handler->Initialise(FwHashedString("run"), AnimationHandler::kForward,
                            AnimationHandler::kReset | AnimationHandler::kRepeat, animation, 0, 1,
                            false);
        picture->Animations().AddAnimation(handler);
        picture->Animations().TriggerAnimation("run", nullptr, nullptr);
        pictures.push_back(picture);
    }
    // The step is a static shared by all handlers, so each update advances them by the same 1/60
    // second that Reference uses.
    AnimationHandler::ms_frameSeconds = kStep;
    // Read after all setup, so the counter reports only the change in the pool's net count across
    // the timed loop.
    const unsigned before = pool.GetPool()->GetNetAllocatedCount();
    for (auto _ : state) factory.UpdateAnimations();
    state.counters["allocations"] = double(pool.GetPool()->GetNetAllocatedCount() - before);
    benchmark::DoNotOptimize(pictures[0]->GetColour());
    factory.Shutdown();
    for (PictureGadgetRenderer* picture : pictures) factory.DestroyGadgetRenderer(picture);
}

// The reference: the same four mixes over plain targets, each with its window and end values,
// one virtual step each.
struct Target {
    virtual ~Target() = default;
    virtual void SetPosition(FwVector4 v) { position = v; }
    virtual void SetColour(Colour c) { colour = c; }
    // Builds on the colour already stored, so the result depends on earlier SetColour and SetAlpha
    // calls.
    virtual void SetAlpha(float a) { colour = WithAlpha(colour, a); }
    FwVector4 position{0, 0, 0, 0};
    Colour colour = 0;
};

// The start and end fields are the time window handed to AnimationFraction; the values being mixed
// belong to the derived types.
struct Mix {
    virtual ~Mix() = default;
    virtual void Apply(Target& target, float t) = 0;
    float start = 0, end = 1;
};
struct MoveMix : Mix {
    void Apply(Target& target, float t) override {
        const float p = AnimationFraction(t, start, end);
        // A weighted sum of both ends: with p = 0.25, x becomes 100 * 0.25 + 0 * 0.75 = 25.
        target.SetPosition(FwVector4(to.x * p + from.x * (1 - p), to.y * p + from.y * (1 - p),
                                     to.z * p + from.z * (1 - p), to.w * p + from.w * (1 - p)));
    }
    FwVector4 from{0, 0, 0, 0}, to{100, 0, 0, 0};
};
struct ColourMix : Mix {
    void Apply(Target& target, float t) override {
        target.SetColour(MixColour(0, 0xFFFFFFFFu, AnimationFraction(t, start, end)));
    }
};
struct AlphaMix : Mix {
    void Apply(Target& target, float t) override {
        const float p = AnimationFraction(t, start, end);
        target.SetAlpha(1 * p + 0 * (1 - p));
    }
};
// Both parts write to the same target and use their own windows; the start and end inherited by
// the group itself are not read.
struct GroupMix : Mix {
    void Apply(Target& target, float t) override {
        move.Apply(target, t);
        alpha.Apply(target, t);
    }
    MoveMix move;
    AlphaMix alpha;
};

void Reference(benchmark::State& state) {
    std::vector<std::unique_ptr<Mix>> mixes;
    std::vector<std::unique_ptr<Target>> targets;
    std::vector<float> times(kHandlers, 0.0f);
    for (int i = 0; i < kHandlers; ++i) {
        switch (i % 4) {
            case 0:
                mixes.push_back(std::make_unique<MoveMix>());
                break;
            case 1:
                mixes.push_back(std::make_unique<ColourMix>());
                break;
            case 2:
                mixes.push_back(std::make_unique<AlphaMix>());
                break;
            default:
                mixes.push_back(std::make_unique<GroupMix>());
        }
        targets.push_back(std::make_unique<Target>());
    }
    for (auto _ : state)
        for (int i = 0; i < kHandlers; ++i) {
            float& t = times[size_t(i)];
            // A sum that reaches 1 restarts at exactly 0, so t stays at or above 0 and below 1,
            // and the mixes keep moving for any number of iterations.
            t = t + kStep < 1 ? t + kStep : 0;
            mixes[size_t(i)]->Apply(*targets[size_t(i)], t);
        }
    benchmark::DoNotOptimize(targets[0]->colour);
}

}  // namespace

BENCHMARK(Ours)->Name("update_animations/ours");
BENCHMARK(Reference)->Name("update_animations/reference");

KIV_BENCH_MAIN_WITH_RATIOS()
