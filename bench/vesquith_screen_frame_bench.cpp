// One frame of a reader screen (ten menu rows, a scroll bar, four tabs, a slider and a dialog
// frame) through the renderers' Update and Render on the real graphics, against replaying that
// frame's draws (the same textured and filled rectangles, recorded from the renderers after a
// first frame) straight into the graphics. Both sides draw between the same frame begin and end.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "Graphics/Graphics.h"
#include "Graphics/GraphicsImpl.h"
#include "Memory/MemManager.h"
#include "Textures/DdsTexture.h"
#include "Textures/TextureCache.h"
#include "Ui/ConstructedBoxRenderer.h"
#include "Ui/DialogRenderer.h"
#include "Ui/FrontendServices.h"
#include "Ui/GadgetRendererFactory.h"
#include "Ui/GadgetViews.h"
#include "Ui/MenuItemRenderer.h"
#include "Ui/ScrollbarGadgetRenderer.h"
#include "Ui/TabSetRenderer.h"
#include "Ui/WhiteConstructedBoxMiniRenderer.h"
#include "UiSystem/source/BuiltinGadgets.h"
#include "UiSystem/source/UiFactory.h"
#include "UiSystem/source/UiManager.h"
#include "ratio_reporter.h"

extern "C" KivUInt32 kivLibcHeapSize;
KivUInt32 kivLibcHeapSize = 0x8000000;

namespace {

// The constructor runs before main, ahead of the graphics start in Run. Values already present in
// the environment are kept, because of the final 0.
struct VirtualDisplay {
    VirtualDisplay() {
        setenv("KIV_VBLANK", "virtual", 0);
        setenv("KIV_DISPLAY", "headless", 0);
    }
} g_virtualDisplay;

// Gadgets offering the views the renderers read, with fixed state.
class BenchScrollbar : public UiSystem::ViewGadget, public IScrollbarView {
public:
    // Record computes the scroll bar's thumb from these three numbers as literals, so a change
    // here has to be carried over there.
    int GetMaxItems() const override { return 30; }
    int GetVisibleItems() const override { return 10; }
    int GetCurrentItem() const override { return 4; }
    void Refresh() const override {}
};
class BenchTabs : public UiSystem::ViewGadget, public ITabSetView {
public:
    int GetCurrentVisualTab() const override { return 1; }
    int GetNumVisualTabs() const override { return 4; }
    // Answers that there is no label and leaves the buffer untouched.
    bool GetVisualTabLabel(int, char*, size_t) const override { return false; }
};
class BenchOptions : public UiSystem::ViewGadget, public IOptionsGroupView {
public:
    // Answers with the same slider whatever index is asked for. Its 6 out of 0 to 10 is what makes
    // the bar in Record 60 units long on a width of 100.
    bool GetOptionRow(int, OptionRowView& row, bool& selected) const override {
        row.kind = OptionRowView::kSlider;
        row.current = 6, row.minimum = 0, row.maximum = 10;
        selected = false;
        return true;
    }
};
class BenchDialog : public UiSystem::ViewGadget, public IDialogView {
public:
    char const* GetConfirmId() const override { return ""; }
    void SetProgressBarY(float) override {}
    float GetProgressBarY() const override { return 0; }
};
// Wraps a bench gadget in the builder that the UI factory takes, with one common set of six
// abilities for the four gadget types.
template <class G>
using Builder =
    UiSystem::AbilityGadgetBuilder<G, UiSystem::IShowableAbility, UiSystem::IActivatableAbility,
                                   UiSystem::IFocusableAbility, UiSystem::ISelectableAbility,
                                   UiSystem::IGroupAbility, UiSystem::IResourceAbility>;

// Every resource path answers one white texture.
class OneTexture : public UiResources::IResource {
public:
    // Borrows the texture: nothing here frees it, so the caller has to keep it alive while the
    // screen exists. Run does so through its held pointer.
    explicit OneTexture(Texture* t) : m_texture(t) {}
    bool Load() override { return true; }
    void Flush() override {}
    void* Get() override { return m_texture; }

private:
    Texture* m_texture;
};
class OneTextureFactory : public UiResources::IFactory, public UiResources::IManager {
public:
    // The factory serves as its own manager, which is why ReleaseManager has nothing to free. The
    // cast is needed because this method is const while the manager interface is not.
    UiResources::IManager* CreateManager() const override {
        return const_cast<OneTextureFactory*>(this);
    }
    void ReleaseManager(UiResources::IManager*) const override {}
    // Allocates a small wrapper per resource, which DropResource deletes. The path is ignored, and
    // a type other than "texture" gets a wrapper whose Get returns null. The texture member must
    // be set before resources are created, so Build assigns it before parsing.
    UiResources::IResource* CreateResource(char const* type, char const*) override {
        return new OneTexture(std::string(type) == "texture" ? texture : nullptr);
    }
    void DropResource(UiResources::IResource* resource) override { delete resource; }
    Texture* texture = nullptr;
};

// Builds the XML that Build parses: the root gadget with the box renderers' resources, its child
// gadgets, then one renderer per gadget, tied to it by gadgetid. The gadget type names must match
// the builders registered in Build, and Build and Record find the gadgets by these ids.
std::string Description() {
    std::string resources;
    for (char const* id : WhiteConstructedBoxMiniRenderer::kResourceIds)
        resources += std::string("<resource id=\"") + id + "\" type=\"texture\" path=\"t\"/>";
    for (char const* id : ConstructedBoxRenderer::kResourceIds)
        resources += std::string("<resource id=\"") + id + "\" type=\"texture\" path=\"t\"/>";
    std::string xml = "<uisystem><gadgets><gadget id=\"root\" type=\"view\">" + resources;
    for (int i = 0; i < 10; ++i)
        xml += "<gadget id=\"row" + std::to_string(i) + "\" type=\"view\"/>";
    xml += R"(<gadget id="sb" type="benchscrollbar"/><gadget id="tabs" type="benchtabs"/>
        <gadget id="opts" type="benchoptions"/><gadget id="dlg" type="benchdialog"/></gadget>
        </gadgets><renderers><renderer id="core" type="view" gadgetid="root">
        <init x="0" y="0" width="480" height="272"/>)";
    // Rows sit 22 units apart and are 20 high, which leaves a gap of 2: row 0 is at y = 250, row 9
    // at 250 - 198 = 52.
    for (int i = 0; i < 10; ++i)
        xml += "<renderer id=\"r" + std::to_string(i) + "\" type=\"menuitem\" gadgetid=\"row" +
               std::to_string(i) + "\"><init x=\"200\" y=\"" + std::to_string(250 - 22 * i) +
               "\" width=\"350\" height=\"20\"/></renderer>";
    xml += R"(<renderer id="s" type="scrollbar" gadgetid="sb"><init x="470" y="136" width="2"
        height="200"/></renderer><renderer id="t" type="tabset" gadgetid="tabs"><init x="0"
        y="0"/></renderer><renderer id="o" type="slider" gadgetid="opts"><init x="345" y="40"
        width="100" pos="0"/></renderer><renderer id="d" type="dialog" gadgetid="dlg"><init
        x="240" y="136" width="264" height="120" field="240" wrap="yes"/></renderer>
        </renderer></renderers></uisystem>)";
    return xml;
}

// A recorded draw: a textured or filled rectangle.
struct Rect {
    float l, t, r, b;
    FwVector2 uv0, uv1;
    Colour colour;
    // Null marks a filled rectangle; Replay chooses the draw call by it.
    Texture const* texture;
};

// Leaves out hidden pieces and pieces without a texture. The texture test matters because a null
// texture in a Rect would be replayed as a solid fill.
void RecordPieces(BoxPiece const* pieces, int count, Colour colour, std::vector<Rect>& out) {
    for (int i = 0; i < count; ++i)
        if (pieces[i].visible && pieces[i].texture)
            out.push_back({pieces[i].left, pieces[i].top, pieces[i].right, pieces[i].bottom,
                           pieces[i].uvMin, pieces[i].uvMax, colour, pieces[i].texture});
}

struct Screen {
    Memory::MemoryPoolID pool{0xFFFFFFFDu};
    OneTextureFactory resources;
    GadgetRendererFactory renderers;
    // The renderers reach the UI through the front-end manager, which owns it.
    FrontendManager frontend;
    // Refers into frontend, so it has to be declared after it: members are initialised in
    // declaration order.
    UiSystem::UiManager& ui = *frontend.GetUiManager();
    // Holds the XML as a member, so the text handed to Parse lives as long as the screen does.
    std::vector<char> buffer;

    // Brings the screen up in dependency order: pool, texture, UI and renderer factory, gadget
    // builders, parse, visibility, first update. It needs a live MemManager, since the pool comes
    // from its singleton. Returns false if the pool cannot be set or the XML does not parse.
    bool Build(Texture* texture) {
        if (!pool.SetPool(MemManager::ms_pSingleton->GetUiPool())) return false;
        resources.texture = texture;
        ui.Initialise(pool, &resources, UiSystem::kControlModelFocus);
        renderers.Initialise(pool);
        UiSystem::UiFactory& f = ui.GetFactory();
        // The builders have to be in place before Parse, because the description uses these type
        // names.
        f.RegisterGadgetBuilder("benchscrollbar", UiSystem::PoolNew<Builder<BenchScrollbar>>(pool));
        f.RegisterGadgetBuilder("benchtabs", UiSystem::PoolNew<Builder<BenchTabs>>(pool));
        f.RegisterGadgetBuilder("benchoptions", UiSystem::PoolNew<Builder<BenchOptions>>(pool));
        f.RegisterGadgetBuilder("benchdialog", UiSystem::PoolNew<Builder<BenchDialog>>(pool));
        const std::string xml = Description();
        buffer.assign(xml.begin(), xml.end());
        buffer.push_back(0);
        // The length passed leaves out the terminating null added above. A negative result means
        // failure.
        if (ui.Parse(buffer.data(), unsigned(xml.size()), &renderers, nullptr) < 0) return false;
        // The ids must be ones that Description declares, since the gadget found is used directly.
        // The bit is OR-ed in, so other state bits are preserved.
        for (char const* id : {"root", "row0", "row1", "row2", "row3", "row4", "row5", "row6",
                               "row7", "row8", "row9", "sb", "tabs", "opts", "dlg"})
            *ui.FindGadget(id)->GetState() |= UiSystem::kStateVisible;
        // This first update comes before Record, which reads the box pieces back from the
        // renderers.
        ui.Update(nullptr);
        return true;
    }
    void Shutdown() {
        renderers.Shutdown();
        ui.Shutdown();
    }
    template <class T>
    T* R(char const* gadget) {
        // Takes the gadget's first renderer; the description gives each gadget exactly one. The
        // cast yields null if that renderer is not a T.
        return dynamic_cast<T*>(ui.FindGadget(gadget)->Renderers()[0]);
    }
    // The frame's draws, in drawing order.
    std::vector<Rect> Record() {
        std::vector<Rect> draws;
        for (int i = 0; i < 10; ++i) {
            auto* row = R<MenuItemRenderer>(("row" + std::to_string(i)).c_str());
            WhiteConstructedBoxMiniRenderer const& box = row->Box();
            std::vector<BoxPiece> pieces;
            for (int p = 0; p < WhiteConstructedBoxMiniRenderer::kPieces; ++p)
                pieces.push_back(box.Piece(p));
            RecordPieces(pieces.data(), int(pieces.size()), box.GetColour(), draws);
        }
        // Scroll bar: the track and the thumb (30 items, 10 visible, item 4 on 200 units).
        draws.push_back({469, 36, 471, 236, {0, 0}, {1, 1}, 0x40FFFFFFu, nullptr});
        // The thumb is 200 * 10 / 30, cut to 66. The remaining 134 units are shared by 30 - 10 =
        // 20 scroll steps, 6.7 each. Item 4 puts the centre at 236 - 26.8 - 33 = 176.2, so the
        // thumb runs from 143.2 to 209.2.
        const float t = 66, s = (200 - t) / 20, cy = (136 + 100) - s * 4 - t / 2;
        draws.push_back({469, cy - t / 2, 471, cy + t / 2, {0, 0}, {1, 1}, 0xFF0000FFu, nullptr});
        // Covers the whole screen, so its place matters: it tints the rows and the scroll bar
        // drawn before it and leaves the tabs, slider and dialog after it untouched.
        draws.push_back({0, 0, 480, 272, {0, 0}, {1, 1}, 0x80000000u, nullptr});
        auto* tabs = R<TabSetRenderer>("tabs");
        for (int i = 0; i < TabSetRenderer::kTabs; ++i) {
            std::vector<BoxPiece> pieces;
            for (int p = 0; p < WhiteConstructedBoxMiniRenderer::kPieces; ++p)
                pieces.push_back(tabs->GetTab(i).box.Piece(p));
            RecordPieces(pieces.data(), int(pieces.size()), tabs->GetTab(i).box.GetColour(), draws);
        }
        // The slider is centred on x = 345 with width 100, so it starts at 295; 6 of 10 fills 60
        // units, up to 355.
        draws.push_back({295, 46, 295 + 60, 32, {0, 0}, {1, 1}, 0xFF00008Fu, nullptr});
        auto* dialog = R<DialogRenderer>("dlg");
        std::vector<BoxPiece> frame;
        for (int p = 0; p < ConstructedBoxRenderer::kPieces; ++p)
            frame.push_back(dialog->Frame().Piece(p));
        RecordPieces(frame.data(), int(frame.size()), dialog->Frame().FrameColour(), draws);
        return draws;
    }
};

// Issues the recorded list straight to the graphics, skipping the UI and the renderers. Blending
// is switched on for the list and off again at the end. It must run between BeginFrame and
// EndFrame.
void Replay(Graphics& g, std::vector<Rect> const& draws) {
    g.SetAlphaBlendState(true);
    for (Rect const& d : draws) {
        if (d.texture) {
            g.SetTexture(&d.texture->GetMetaData());
            g.DrawTexturedRectangle(FwPoint(d.l, d.t, 0), FwPoint(d.r, d.b, 0), d.uv0, d.uv1,
                                    d.colour, false);
        } else {
            g.DrawFilledRectangle(FwPoint(d.l, d.t, 0), FwPoint(d.r, d.b, 0), d.colour, false);
        }
    }
    g.SetAlphaBlendState(false);
}

// Both benchmarks share this body and build the same screen, since the reference needs the
// renderers once to record from. The flag decides what happens between frame begin and end.
void Run(benchmark::State& state, bool ours) {
    MemManager memory;
    TextureCache cache;
    Graphics graphics;
    if (!graphics.Initialise()) {
        graphics.Terminate();
        state.SkipWithError("the graphics cannot start");
        return;
    }
    std::vector<uint32_t> texels(16 * 16, 0xFFFFFFFFu);
    DdsTexture* texture = DdsTexture::Create(nullptr);
    texture->Create(texels.data(), 16, 16, TextureMetaData::kRgba8888);
    cache.Register(texture);
    FwStd::IntrusivePtr<Texture> held(texture, false);
    {
        Screen screen;
        if (!screen.Build(texture)) {
            state.SkipWithError("the screen does not parse");
            graphics.Terminate();
            return;
        }
        // Recorded once, before timing. The list stays valid for later frames because the bench
        // gadgets return fixed state.
        const std::vector<Rect> draws = screen.Record();
        for (auto _ : state) {
            graphics.BeginFrame();
            if (ours) {
                // The update is timed together with the render, so this side pays for the
                // per-frame layout work that the replayed list already contains.
                screen.ui.Update(nullptr);
                screen.ui.Render();
            } else {
                Replay(graphics, draws);
            }
            graphics.EndFrame();
            benchmark::DoNotOptimize(
                static_cast<const uint8_t*>(graphics.GetImpl()->GetAddressToShow())[0]);
        }
        // Reports the number of rectangles in the recorded frame next to the timing.
        state.counters["draws"] = double(draws.size());
        screen.Shutdown();
    }
    // The screen is gone at the end of the block above, so its borrowed pointers are too. The
    // texture reference is then dropped before the graphics shut down.
    held = FwStd::IntrusivePtr<Texture>();
    graphics.Terminate();
}

void Ours(benchmark::State& state) {
    Run(state, true);
}
void Reference(benchmark::State& state) {
    Run(state, false);
}

}  // namespace

BENCHMARK(Ours)->Name("screen_frame/ours")->Unit(benchmark::kMicrosecond);
BENCHMARK(Reference)->Name("screen_frame/reference")->Unit(benchmark::kMicrosecond);

KIV_BENCH_MAIN_WITH_RATIOS()
