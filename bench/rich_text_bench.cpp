// The rich text: parsing a generated 1 MB document of text, references, styles, lists and tables
// against the system HTML parser building its tree; and a 50 KB document laid out by a rich-text
// widget over hidden labels (fixed-metrics rasteriser, frames stepped unpaced) with three
// sub-layouters against one.
#include <libxml/HTMLparser.h>

#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "fixed_text_system.h"
#include "widget/core/environment.h"
#include "widget/screen.h"
#include "widget/w_rich_text.h"
#include "widget/w_rich_text_measurer.h"
#include "widget/w_rich_text_parser.h"
#include "widget/w_scene.h"

namespace {

using quv::math::v4;
using quv::ui::RichText;

// Paragraphs of words with references and styles, lists and tables, repeated to `bytes`.
std::string Document(size_t bytes) {
    // Picked by (block + w) % 6, so each paragraph starts one word later than the one before:
    // block 0 with "quiet", block 1 with "river". The text is the same on every run.
    static const char* const words[] = {"quiet", "river", "stone", "lantern", "morning", "path"};
    std::string doc;
    // The size is tested only between blocks, so the text always ends on a whole block and may run
    // past `bytes` by part of one.
    for (int block = 0; doc.size() < bytes; ++block) {
        doc += "<p>";
        for (int w = 0; w < 40; ++w) {
            doc += words[(block + w) % 6];
            // The first test wins, so w = 0 gives the ampersand. A paragraph of 40 words holds
            // five of them (w = 0, 9, 18, 27, 36) and three numeric references (w = 13, 26, 39).
            doc += w % 9 == 0 ? " &amp; " : w % 13 == 0 ? " &#x263A; " : " ";
            if (w % 11 == 0) doc += "<b>bold <font color=red size=4>red</font></b> ";
        }
        // The list items have no end tags, as HTML allows, so a parser must close an item itself
        // when the next one or the end of the list comes.
        doc += "</p>\n<ul><li>first item<li>second <i>item</i></ul>\n";
        if (block % 4 == 0)
            doc +=
                "<table><tr><td width=40%>cell a</td><td>cell b</td></tr>"
                "<tr><td colspan=2>wide cell</td></tr></table>\n";
    }
    return doc;
}

void BM_Parse_ours(benchmark::State& state) {
    const std::string doc = Document(1 << 20);
    for (auto _ : state) {
        // The parser is given the start and end of the text, so doc must outlive it. The text is
        // made once, outside the timed loop.
        RichText::HtmlParser parser(doc.data(), doc.data() + doc.size(), v4(960, 544, 0, 0));
        parser.parse();
        RichText::HtmlParser::ElemList elems;
        RichText::HtmlParser::ImageList images;
        parser.get(elems, images);
        benchmark::DoNotOptimize(elems.size());
        // The list holds plain pointers that are released here, or each iteration would leak its
        // elements. The deletion is timed, as xmlFreeDoc is in the reference.
        for (RichText::ElemBase* e : elems) delete e;
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(doc.size()));
}

void BM_Parse_reference(benchmark::State& state) {
    const std::string doc = Document(1 << 20);
    for (auto _ : state) {
        // The two options stop the parser from printing errors and warnings, whose output would
        // otherwise be timed too.
        htmlDocPtr tree = htmlReadMemory(doc.data(), int(doc.size()), nullptr, "UTF-8",
                                         HTML_PARSE_NOERROR | HTML_PARSE_NOWARNING);
        benchmark::DoNotOptimize(tree);
        xmlFreeDoc(tree);
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(doc.size()));
}

// A rich text whose measuring labels use the fixed rasteriser.
struct FixedRichText : RichText {
    // The rasteriser is stored only after the RichText constructor has returned, so it is not
    // available to anything that constructor does.
    FixedRichText(quv::ui::Widget* parent, quv::graph::FontRasterizerPtr r)
        : RichText(parent, nullptr), rasterizer(std::move(r)) {}
    std::unique_ptr<TextMeasurer> MakeTextMeasurer() override {
        auto m = std::make_unique<quv::ui::RichTextLabelMeasurer>(this, rasterizer);
        // A measurer that could not be set up is dropped, and the caller gets null instead.
        if (!m->IsValid()) return nullptr;
        return m;
    }
    // The one setting that differs between the two layout benchmarks; LayOut makes it before it
    // sets any text.
    void SetSubLayouters(uint32_t n) { m_num_sub_layouters = n; }
    quv::graph::FontRasterizerPtr rasterizer;
};

// The widget system in one scene for the whole run.
struct WidgetSystem {
    // Each step needs the one before it, and ok is set last. An early return leaves env null and
    // ok false, and the destructor goes by these two to undo only what was done.
    WidgetSystem() {
        if (!gpu.ok()) return;
        quv::gutil::InitParam param;
        param.text_pool_addr = pool.data();
        param.text_pool_size = int32_t(pool.size());
        if (quv::gutil::Init(param) != 0) return;
        env = new quv::ui::Environment(nullptr, 0, 0);
        scene = new quv::ui::Scene(env, 10, nullptr);
        auto* screen = new quv::ui::Screen();
        screen->SetViewport(0, 0, 960, 544);
        screen->SetScissor(0, 0, 960, 544);
        scene->SetScreen(screen);
        ok = true;
    }
    // The environment goes before gutil, which it was created on top of. The text pool and the GPU
    // layer are members, so they are released after this body, when gutil no longer uses the pool.
    ~WidgetSystem() {
        if (env) {
            env->Term();
            delete env;
        }
        if (ok) quv::gutil::Term();
    }
    // One frame's update passes without any drawing, which is what moves the layout on in LayOut.
    void Frame() {
        env->EventLoop();
        env->OnUpdatePre();
        env->OnUpdatePost();
    }
    kiv_bench::GpuLayerScope gpu;
    // Backing memory for gutil's text pool, 4 MiB. It is declared after gpu, so it is freed before
    // the GPU layer ends.
    std::vector<unsigned char> pool = std::vector<unsigned char>(4 << 20);
    quv::ui::Environment* env = nullptr;
    quv::ui::Scene* scene = nullptr;
    bool ok = false;
};

// The last argument is the pointer given to AddEventCallback, here the address of LayOut's local
// flag.
void OnFinished(int32_t, quv::ui::Handler*, quv::ui::Event*, void* done) {
    *static_cast<bool*>(done) = true;
}

// Sets the text and steps frames, unpaced, until the layout is shown.
void LayOut(benchmark::State& state, uint32_t sub_layouters) {
    WidgetSystem system;
    if (!system.ok) return state.SkipWithError("no graphics");
    const std::string doc = Document(50 * 1024);
    auto* rich = new FixedRichText(system.scene,
                                   quv::graph::FontRasterizerPtr(new kiv_bench::FixedRasterizer));
    rich->SetSize_core(v4(900, 500, 0, 0), 0);
    rich->SetSubLayouters(sub_layouters);
    bool done = false;
    rich->AddEventCallback(RichText::CB_RICH_TEXT_FINISH_LAYOUT, OnFinished, &done);
    int64_t frames = 0;
    for (auto _ : state) {
        // Cleared before the text is set: the flag is still true from the previous iteration, and
        // clearing it later could wipe out a finish already reported.
        done = false;
        rich->SetCText(doc.data(), doc.size());
        // Only OnFinished ends this loop. The yield gives other threads a chance to run between
        // frames, since nothing else here waits.
        while (!done) {
            system.Frame();
            ++frames;
            std::this_thread::yield();
        }
    }
    // The counter is divided by the iterations: 30 frames over three layouts are shown as 10.
    state.counters["frames"] =
        benchmark::Counter(double(frames), benchmark::Counter::kAvgIterations);
    // The widget's callback points at the local done, so the widget is destroyed before this
    // function returns. The extra frame gives the environment its passes to carry that out.
    rich->DestroyWidget();
    system.Frame();
}

void BM_LayOut_ours(benchmark::State& state) {
    LayOut(state, 3);
}

void BM_LayOut_reference(benchmark::State& state) {
    LayOut(state, 1);
}

BENCHMARK(BM_Parse_ours)->Name("Parse1MB/ours")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Parse_reference)->Name("Parse1MB/reference")->Unit(benchmark::kMillisecond);
// The count is fixed at three layouts per run on both sides, so the library does not search for
// one.
BENCHMARK(BM_LayOut_ours)->Name("LayOut50KB/ours")->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_LayOut_reference)
    ->Name("LayOut50KB/reference")
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

}  // namespace

int main(int argc, char** argv) {
    return kiv_bench::RunTextBenchmarks(argc, argv);
}
