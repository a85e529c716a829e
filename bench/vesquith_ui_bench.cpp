// The reader's UI toolkit against pugixml: parse and shut down a generated description of
// 2,000 gadgets, 500 sockets, 4,000 rules and 2,000 renderers, against pugixml's in-place parse
// plus a walk that builds the same records in standard containers.
#include <benchmark/benchmark.h>

#include <cstring>
#include <memory>
#include <pugixml.hpp>
#include <string>
#include <unordered_map>
#include <vector>

#include "UiSystem/source/UiManager.h"
#include "ratio_reporter.h"

namespace {

// Times a full load and teardown of one generated XML description through UiManager, against the
// same work done with pugixml and standard containers. Description() builds the text once, and
// both benchmarks copy it into a mutable buffer in each pass, because an in-place parse writes
// into its input. Ui_ours runs Initialise, Parse and Shutdown on one manager, with stub renderers
// that do next to nothing. Ui_reference must run Declare before Renderers and Define, since those
// two look gadgets up by id. Its tree and records are destroyed inside the timed pass, as the
// counterpart of Shutdown.
constexpr int kGroups = 400, kButtonsPerGroup = 4, kRulesPerGroup = 10, kSockets = 500;

// The text is built on the first call and kept, and both cases make that call before their loop,
// so generation stays out of the timing.
const std::string& Description() {
    static const std::string text = [] {
        std::string s = "<uisystem><global><canvas w=\"480\" h=\"272\"/></global><sockets>";
        for (int i = 0; i < kSockets; ++i)
            s += "<socket id=\"socket" + std::to_string(i) + "\" type=\"" +
                 (i % 3 == 0   ? "int"
                  : i % 3 == 1 ? "float"
                               : "string") +
                 "\"/>";
        s += "</sockets><gadgets>";
        // The renderer section comes after the gadget section, so its text is gathered apart while
        // a single loop writes both with matching ids.
        std::string renderers;
        for (int g = 0; g < kGroups; ++g) {
            const std::string group = "group" + std::to_string(g);
            s += "<gadget id=\"" + group + "\" type=\"group\"><listener>";
            // Even r targets the group itself and odd r targets kOthers, so a group gets five
            // rules of each kind and both branches in Define are taken.
            for (int r = 0; r < kRulesPerGroup; ++r)
                s += std::string("<event type=\"kActivate\" target=\"") +
                     (r % 2 ? "kOthers" : group) + "\" action=\"kDeactivate\"/>";
            s += "</listener>";
            renderers += "<renderer id=\"r" + group + "\" type=\"test\" gadgetid=\"" + group +
                         "\"><bounds x=\"240\" y=\"136\" w=\"100\" h=\"40\" mode=\"kHotspot\"/>";
            for (int b = 0; b < kButtonsPerGroup; ++b) {
                const std::string id = group + "_" + std::to_string(b);
                s += "<gadget id=\"" + id + "\" type=\"button\"/>";
                renderers += "<renderer id=\"r" + id + "\" type=\"test\" gadgetid=\"" + id +
                             "\"><init x=\"10\" y=\"10\" width=\"20\" height=\"20\"/></renderer>";
            }
            s += "</gadget>";
            renderers += "</renderer>";
        }
        return s + "</gadgets><renderers>" + renderers + "</renderers></uisystem>";
    }();
    return text;
}

// A renderer that accepts everything and draws nothing, which leaves the toolkit's own handling as
// the work being timed.
class BenchRenderer : public UiSystem::GadgetRendererBase {
public:
    bool IsListening() const override { return false; }
    void OnAlert(const UiSystem::DataHeader*, bool) override {}
    bool Parse(UiSystem::UiAttributeParser*) override { return true; }
    bool PostParse() override { return true; }
    // The plug is not kept, so it is released here at once.
    void AdoptDataPlug(UiSystem::DataPlugHelper* plug) override {
        UiSystem::ReleaseDataPlugHelper(plug);
    }
    bool Update() override { return true; }
    bool UpdateWithRendererContext(UiSystem::IGadgetRendererContext*) override { return true; }
    bool Render() const override { return true; }
    void TriggerAnimation(void*, void*, void*) override {}
    void CancelAnimation(void*) override {}
    bool IsAnimating(void*) const override { return false; }
    float GetAnimationProgress(void*) const override { return 0; }
    UiSystem::IGadgetRendererContext* GetRendererContext() override { return nullptr; }
    void Notify() override {}
};

class BenchRendererFactory : public UiSystem::IGadgetRendererFactory {
public:
    // The type name is ignored: every renderer is a BenchRenderer from new, matched by the delete
    // in DestroyGadgetRenderer.
    UiSystem::IGadgetRenderer* CreateGadgetRenderer(const char*) const override {
        return new BenchRenderer;
    }
    void DestroyGadgetRenderer(UiSystem::IGadgetRenderer* renderer) const override {
        delete renderer;
    }
    void UpdateAnimations() const override {}
};

void Ui_ours(benchmark::State& state) {
    const std::string& text = Description();
    std::vector<char> buffer(text.size());
    BenchRendererFactory renderers;
    UiSystem::UiManager ui;
    for (auto _ : state) {
        std::memcpy(buffer.data(), text.data(), text.size());
        ui.Initialise(Memory::MemoryPoolID(0xFFFFFFFDu), nullptr, UiSystem::kControlModelFocus);
        // Zero means success. SkipWithError only marks the run as failed and does not leave the
        // body, so Shutdown still balances Initialise.
        if (ui.Parse(buffer.data(), unsigned(buffer.size()), &renderers, nullptr) != 0)
            state.SkipWithError("parse");
        ui.Shutdown();
    }
}

// The same records in standard containers, built from pugixml's tree.
struct RefGadget {
    std::string type;
    // Parent and children are plain links; RefUi::gadgets owns the objects.
    RefGadget* parent = nullptr;
    std::vector<RefGadget*> children;
};
struct RefRule {
    std::string type, action;
    // Stays null when the rule names kOthers, in which case mode is 2 instead of 0.
    RefGadget* target = nullptr;
    int mode = 0;
};
struct RefRenderer {
    std::string id;
    RefGadget* gadget = nullptr;
    float x = 0, y = 0, w = 50, h = 30;
    std::vector<std::unique_ptr<RefRenderer>> children;
};
struct RefUi {
    std::unordered_map<std::string, int> sockets;
    // Gadgets sit behind unique_ptr, so the raw pointers held by rules, renderers and other
    // gadgets stay valid while the map grows.
    std::unordered_map<std::string, std::unique_ptr<RefGadget>> gadgets;
    std::vector<RefRule> rules;
    std::vector<std::unique_ptr<RefRenderer>> renderers;
};

// First pass: creates every gadget, nested ones included, so that later lookups succeed wherever
// in the tree the target stands. On a duplicate id, emplace would keep the first gadget.
void Declare(RefUi& ui, const pugi::xml_node& node) {
    for (const pugi::xml_node& g : node.children("gadget")) {
        auto gadget = std::make_unique<RefGadget>();
        gadget->type = g.attribute("type").value();
        ui.gadgets.emplace(g.attribute("id").value(), std::move(gadget));
        Declare(ui, g);
    }
}

// Second pass: links parents to children and collects the rules. It must walk the tree that
// Declare walked, because operator[] adds a null entry for an unknown id and that pointer is
// dereferenced on the next line.
void Define(RefUi& ui, const pugi::xml_node& node, RefGadget* parent) {
    for (const pugi::xml_node& g : node.children("gadget")) {
        RefGadget* gadget = ui.gadgets[g.attribute("id").value()].get();
        gadget->parent = parent;
        if (parent) parent->children.push_back(gadget);
        // Buttons have no listener; pugixml then returns a null node whose child range is empty,
        // so the loop body is skipped.
        for (const pugi::xml_node& e : g.child("listener").children("event")) {
            RefRule rule{e.attribute("type").value(), e.attribute("action").value(), nullptr, 0};
            const std::string target = e.attribute("target").value();
            if (target == "kOthers")
                rule.mode = 2;
            else
                rule.target = ui.gadgets[target].get();
            ui.rules.push_back(std::move(rule));
        }
        Define(ui, g, gadget);
    }
}

void Renderers(RefUi& ui, const pugi::xml_node& node,
               std::vector<std::unique_ptr<RefRenderer>>& into) {
    for (const pugi::xml_node& r : node.children("renderer")) {
        auto renderer = std::make_unique<RefRenderer>();
        renderer->id = r.attribute("id").value();
        renderer->gadget = ui.gadgets[r.attribute("gadgetid").value()].get();
        // Groups carry their box in bounds and buttons in init; bounds wins if both exist.
        pugi::xml_node box = r.child("bounds") ? r.child("bounds") : r.child("init");
        renderer->x = box.attribute("x").as_float();
        renderer->y = box.attribute("y").as_float();
        // The short name is tried first, then the long one, then the default. A button has no w,
        // so its width of 20 is used; a group gives w as 100 directly.
        renderer->w = box.attribute("w").as_float(box.attribute("width").as_float(50));
        renderer->h = box.attribute("h").as_float(box.attribute("height").as_float(30));
        Renderers(ui, r, renderer->children);
        into.push_back(std::move(renderer));
    }
}

void Ui_reference(benchmark::State& state) {
    const std::string& text = Description();
    std::vector<char> buffer(text.size());
    for (auto _ : state) {
        std::memcpy(buffer.data(), text.data(), text.size());
        pugi::xml_document document;
        // The tree points into buffer, which therefore has to outlive document.
        if (!document.load_buffer_inplace(buffer.data(), buffer.size()))
            state.SkipWithError("parse");
        const pugi::xml_node root = document.child("uisystem");
        RefUi ui;
        for (const pugi::xml_node& s : root.child("sockets").children("socket"))
            ui.sockets.emplace(s.attribute("id").value(), 0);
        Declare(ui, root.child("gadgets"));
        Renderers(ui, root.child("renderers"), ui.renderers);
        Define(ui, root.child("gadgets"), nullptr);
        benchmark::DoNotOptimize(ui.rules.size());
    }
}

BENCHMARK(Ui_ours)->Name("UiParseAndShutdown/ours")->Unit(benchmark::kMillisecond);
BENCHMARK(Ui_reference)->Name("UiParseAndShutdown/reference")->Unit(benchmark::kMillisecond);

}  // namespace

KIV_BENCH_MAIN_WITH_RATIOS()
