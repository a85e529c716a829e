// 1,000 one-character insert events queued at the host's keyboard service and delivered by the
// keyboard bridge into an editing text box, ten a frame (the box's update fetches them over IPC,
// cuts each to the maximum length and the box is laid out again before the next frame), against
// the same 1,000 replacements made on a bare text object, ten a frame, each frame laid out the
// same way. A second pair hands the same events to the bridge directly, without the client's
// exchange with the service, to show the bridge and the box apart from the IPC. Both sides use
// a rasteriser of fixed metrics.
#include <kiv/ime_service.h>

#include <thread>

#include "fixed_text_system.h"
#include "ipmi/ime_protocol.h"
#include "widget/text_box_edit_ime.h"
#include "widget/w_text_box.h"

namespace {

using quv::math::v3;
using quv::math::v4;

constexpr int kEvents = 1000;
// What one keyboard update fetches at most.
constexpr int kPerFrame = 10;
// Wide enough for the whole text on both sides, so that no caret scroll runs on ours.
constexpr float kWidth = 10240;

template <class Step>
void SpinUntil(Step step) {
    while (!step()) std::this_thread::yield();
}

bool QueueInserts(int n) {
    IPMI::ime::EventRecord record{};
    record.id = KIV_IME_EVENT_CONFIRMED_DONE;
    record.text[0] = u'k';
    for (int i = 0; i < n; ++i)
        if (kivImeServiceQueueRecord(&record, sizeof record) != 0) return false;
    return true;
}

// The bridge with the keyboard client's exchange left out of its update: the events are handed
// to it directly, as the client does inside that exchange.
struct BridgeWithoutExchange : quv::ui::TextBoxEditIme {
    int32_t Update(quv::ui::TextBox*) override { return 0; }
};

// An editing box of the bridge `bridge`, the run's ten-events-a-frame loop around `deliver`.
template <class Deliver>
void RunEditingBox(benchmark::State& state, quv::ui::TextBoxEditIme& bridge, Deliver deliver) {
    kiv_bench::TextSystem system;
    if (!system.ok) return state.SkipWithError("no graphics");
    if (kivImeServiceStart() != 0) return state.SkipWithError("no keyboard service");
    quv::graph::FontRasterizerPtr rasterizer(new kiv_bench::FixedRasterizer);
    auto* root = new quv::ui::Widget(nullptr, nullptr);
    auto* box = new quv::ui::TextBox(root, nullptr);
    box->SetFontRasterizer(rasterizer);
    box->SetSize_core(v4(kWidth, 20, 0, 0), 0);
    box->SetEditListener(&bridge);
    box->SetEditMode(true);
    box->SetMaxLength(kEvents);
    auto frame = [&] {
        root->OnUpdate();
        root->OnUpdatePost();
        return box->m_state == quv::ui::Widget::STATE_READY && box->IsTextSettled();
    };
    if (box->BeginEdit() != 0) return state.SkipWithError("the keyboard did not open");
    SpinUntil(frame);
    for (auto _ : state) {
        state.PauseTiming();
        box->SetString(quv::wstring());
        box->SetCaretIndex(0);
        SpinUntil(frame);
        state.ResumeTiming();
        for (int sent = 0; sent < kEvents; sent += kPerFrame) {
            if (!deliver()) return state.SkipWithError("the events could not be delivered");
            // The first frame takes the events, the following ones wait for the layout.
            SpinUntil(frame);
        }
    }
    uint32_t len = 0;
    box->GetLength(len);
    if (len != uint32_t(kEvents)) state.SkipWithError("events were lost");
    box->EndEdit();
    state.SetItemsProcessed(state.iterations() * kEvents);
    delete root;
    kivImeServiceStop();
}

void BM_InsertEvents_ours(benchmark::State& state) {
    quv::ui::TextBoxEditIme bridge;
    RunEditingBox(state, bridge, [] { return QueueInserts(kPerFrame); });
}

void BM_BridgeApply_ours(benchmark::State& state) {
    BridgeWithoutExchange bridge;
    static const char16_t kOne[] = u"k";
    KivImeTrellEvent insert{};
    insert.id = KIV_IME_EVENT_CONFIRMED_DONE;
    insert.param.confirmed = kOne;
    RunEditingBox(state, bridge, [&] {
        for (int i = 0; i < kPerFrame; ++i) quv::ui::TextBoxEditIme::OnImeEvent(&bridge, &insert);
        return true;
    });
}

void BM_InsertEvents_reference(benchmark::State& state) {
    kiv_bench::TextSystem system;
    if (!system.ok) return state.SkipWithError("no graphics");
    quv::graph::FontRasterizerPtr rasterizer(new kiv_bench::FixedRasterizer);
    quv::graph::TextObj obj;
    obj.SetFontRasterizer(rasterizer);
    obj.SetSize(v3(kWidth, 20, 0));
    const quv::math::matrix world = quv::math::matrix::Identity();
    auto frame = [&] {
        obj.Update();
        const bool done = !obj.IsPrepare() && !obj.IsDirty();
        obj.UpdatePost(world);
        return done;
    };
    const quv::wstring one(u"k");
    for (auto _ : state) {
        state.PauseTiming();
        obj.SetString(quv::wstring());
        SpinUntil(frame);
        state.ResumeTiming();
        uint32_t at = 0;
        for (int sent = 0; sent < kEvents; sent += kPerFrame) {
            for (int i = 0; i < kPerFrame; ++i) obj.ReplaceString(at++, 0, one);
            SpinUntil(frame);
        }
    }
    state.SetItemsProcessed(state.iterations() * kEvents);
}

BENCHMARK(BM_InsertEvents_ours)->Name("InsertEvents/ours")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_InsertEvents_reference)->Name("InsertEvents/reference")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BridgeApply_ours)->Name("BridgeApply/ours")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_InsertEvents_reference)->Name("BridgeApply/reference")->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    return kiv_bench::RunTextBenchmarks(argc, argv);
}
