// Stand-ins for the front-end gadgets as the renderers see them (views answered from fields),
// their builders, and helpers that read recorded draws and prints.
#pragma once

#include <algorithm>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "Ui/GadgetViews.h"
#include "UiSystem/source/BuiltinGadgets.h"
#include "UiSystem/source/UiFactory.h"
#include "ui_renderer_fixture.h"

namespace ui_render_test {

// Reads an integer attribute of the gadget's element, when present.
inline void ReadInt(UiSystem::UiAttributeParser* p, char const* name, int& value) {
    // FindAttribute has to come first, because the getter takes no name. The current value is
    // passed as the fallback, and a missing attribute leaves it alone, so the callers' initial
    // values act as defaults.
    if (p->FindAttribute(name)) value = p->GetAttributeValueS32(value);
}

// A view gadget that passes the alerts of the sockets it is registered on to its renderers.
class AlertingView : public UiSystem::ViewGadget, public UiSystem::IDataAwareness {
public:
    bool IsListening() const override { return true; }
    // The alert goes to the renderers in index order with the force flag unchanged; the view
    // itself does not react to it.
    void OnAlert(UiSystem::DataHeader const* header, bool force) override {
        for (unsigned i = 0; i < Renderers().Size(); ++i) Renderers()[i]->OnAlert(header, force);
    }
};

template <class G>
using ViewLikeBuilder =
    UiSystem::AbilityGadgetBuilder<G, UiSystem::IShowableAbility, UiSystem::IActivatableAbility,
                                   UiSystem::IFocusableAbility, UiSystem::ISelectableAbility,
                                   UiSystem::IGroupAbility, UiSystem::IResourceAbility>;

class TestDialog : public AlertingView, public IDialogView {
public:
    bool Parse(UiSystem::UiAttributeParser* p) override {
        // The value is kept in a std::string, so the pointer from GetConfirmId stays good until
        // confirm changes or the gadget goes. Without the attribute the id is an empty string, not
        // null.
        if (p->FindAttribute("idconfirm")) confirm = p->GetAttributeValue();
        return AlertingView::Parse(p);
    }
    char const* GetConfirmId() const override { return confirm.c_str(); }
    void SetProgressBarY(float y) override { progressBarY = y; }
    float GetProgressBarY() const override { return progressBarY; }
    std::string confirm;
    // Stays at -1 until SetProgressBarY is called, which lets a test tell whether a position was
    // ever reported.
    float progressBarY = -1;
};

class TestOptionsGroup : public UiSystem::ViewGadget, public IOptionsGroupView {
public:
    // For a slot without a row the result is false and both outputs keep what the caller had in
    // them. With rows 0 and 1 and selectedSlot 1, slot 1 gives true and selected, slot 0 gives
    // true and not selected, and slot 2 gives false.
    bool GetOptionRow(int slot, OptionRowView& row, bool& selected) const override {
        auto found = rows.find(slot);
        if (found == rows.end()) return false;
        row = found->second;
        selected = slot == selectedSlot;
        return true;
    }
    std::map<int, OptionRowView> rows;
    int selectedSlot = -1;
};

class TestBookmarkSelector : public UiSystem::ViewGadget, public IBookmarkSelectorView {
public:
    bool IsSettled() const override { return settled; }
    // Zero means success here and 1 means no size is known, the reverse of a bool result. On 1, w
    // and h are not written.
    int GetBookmarkMediaItemSize(int index, float& w, float& h) const override {
        auto found = sizes.find(index);
        if (found == sizes.end()) return 1;
        w = found->second.first, h = found->second.second;
        return 0;
    }
    int GetBookmarkedComicCount() const override { return comics; }
    int GetBookmarkMediaItem(int index, FwStd::IntrusivePtr<Texture>* cover) const override {
        auto found = items.find(index);
        if (found == items.end()) return kItemNone;
        // The cover is handed out only in the ready state, and a caller may pass null to ask for
        // the state alone. In other states the caller's pointer is left as it was.
        if (found->second.first == kItemReady && cover)
            *cover = FwStd::IntrusivePtr<Texture>(found->second.second);
        return found->second.first;
    }
    void SetPreviewPosition(int x, int y, int w, int h) override { previewRect = {x, y, w, h}; }
    void SetScissorRegionOffset(int offset) override { scissorOffset = offset; }
    IComicPreviewView* GetCurrentPreviewer() override { return previewer; }
    bool IsPreviewRequestPending() const override { return pending; }
    // An index without a title gives null, which is distinct from a title that is empty.
    const char* GetBookmarkTitle(int index) const override {
        auto found = titles.find(index);
        return found == titles.end() ? nullptr : found->second.c_str();
    }

    bool settled = true;
    std::map<int, std::string> titles;  // loaded comics' titles by index
    std::map<int, std::pair<float, float>> sizes;
    int comics = 0;
    // The textures are raw pointers that this map does not own, so the test must keep them alive
    // while the gadget can be asked for them.
    std::map<int, std::pair<int, Texture*>> items;  // state and cover by index
    // Empty until SetPreviewPosition is called, then x, y, width and height in that order.
    std::vector<int> previewRect;
    int scissorOffset = 0;
    IComicPreviewView* previewer = nullptr;
    bool pending = false;
};

class TestPreviewer : public IComicPreviewView {
public:
    bool IsReady() const override { return ready; }
    bool IsLoading() const override { return loading; }
    // Draws nothing; the count shows how often a renderer asked for the preview.
    void Render() override { ++renders; }
    bool ready = false, loading = false;
    int renders = 0;
};

class TestPasswordDialog : public AlertingView, public IPasswordDialogView {
public:
    bool Parse(UiSystem::UiAttributeParser* p) override {
        // ReadInt needs an int, so the unsigned cursor is read through a signed local. Without the
        // attribute the cursor is set to 0.
        int value = 0;
        ReadInt(p, "cursor", value);
        cursor = unsigned(value);
        return AlertingView::Parse(p);
    }
    char const* GetConfirmId() const override { return ""; }
    void SetProgressBarY(float) override {}
    float GetProgressBarY() const override { return 0; }
    int GetInvalid() const override { return invalid; }
    unsigned GetCursor() const override { return cursor; }
    int invalid = 0;
    unsigned cursor = 0;
};

class TestTabSet : public UiSystem::ViewGadget, public ITabSetView {
public:
    bool Parse(UiSystem::UiAttributeParser* p) override {
        int count = 0;
        ReadInt(p, "tabcount", count);
        ReadInt(p, "current", current);
        // A negative count becomes 0 first, since casting it straight to size_t would ask for an
        // enormous vector. A tabcount of 3 gives three tabs, each labelled "Tab"; a test can then
        // change single labels.
        labels.assign(size_t(count < 0 ? 0 : count), "Tab");
        return UiSystem::ViewGadget::Parse(p);
    }
    int GetCurrentVisualTab() const override { return current; }
    int GetNumVisualTabs() const override { return int(labels.size()); }
    bool GetVisualTabLabel(int i, char* label, size_t size) const override {
        // The sign is tested before the cast, so -1 cannot turn into a huge index. An empty label
        // counts as no label, and in each refused case the buffer is left untouched.
        if (i < 0 || size_t(i) >= labels.size() || labels[size_t(i)].empty()) return false;
        std::snprintf(label, size, "%s", labels[size_t(i)].c_str());
        return true;
    }
    // -1 matches no tab index, so no tab is current unless the attribute or the test sets one.
    int current = -1;
    std::vector<std::string> labels;
};

class TestMediaItem : public UiSystem::ViewGadget, public IMediaItemView {
public:
    int GetMediaState() const override { return loadState; }
    FwStd::IntrusivePtr<Texture> GetCover() const override {
        return FwStd::IntrusivePtr<Texture>(cover);
    }
    bool GetDisplayName(char* out, unsigned size) const override { return Copy(title, out, size); }
    bool GetPublisherName(char* out, unsigned size) const override {
        return Copy(publisher, out, size);
    }
    bool GetSummary(char* out, unsigned size) const override { return Copy(summary, out, size); }
    // The buffer is written even for an empty text, unlike in GetVisualTabLabel, and the result
    // only says whether there was text. A long text is cut to fit and still gives true: "Title"
    // with size 4 becomes "Tit".
    static bool Copy(std::string const& text, char* out, unsigned size) {
        std::snprintf(out, size, "%s", text.c_str());
        return !text.empty();
    }
    int loadState = 0;
    Texture* cover = nullptr;
    std::string title, publisher, summary;
};

class TestListMenu : public UiSystem::GroupGadget, public IListMenuView {
public:
    bool Parse(UiSystem::UiAttributeParser* p) override {
        ReadInt(p, "windowstart", windowStart);
        ReadInt(p, "itemcount", itemCount);
        return UiSystem::GroupGadget::Parse(p);
    }
    bool CanScrollUp() const override { return windowStart > 0; }
    // With the defaults 0 + 3 < 5, so the menu can scroll down. At windowstart 2 the sum is 5, the
    // last item is in view, and only scrolling up remains.
    bool CanScrollDown() const override { return windowStart + windowSize < itemCount; }
    // windowSize has no attribute, so it stays at 3 unless the test sets the field.
    int windowStart = 0, windowSize = 3, itemCount = 5;
};

class TestScrollbar : public UiSystem::ViewGadget, public IPageJumpbarView {
public:
    bool Parse(UiSystem::UiAttributeParser* p) override {
        ReadInt(p, "items", items);
        ReadInt(p, "visible", visible);
        ReadInt(p, "current", current);
        ReadInt(p, "selector", selector);
        return UiSystem::ViewGadget::Parse(p);
    }
    int GetMaxItems() const override { return items; }
    int GetVisibleItems() const override { return visible; }
    int GetCurrentItem() const override { return current; }
    int GetSelectorIdx() const override { return selector; }
    // Set through the field only; Parse reads no attribute for it.
    bool IsReversed() const override { return reversed; }
    void UpdateCurrPage() override { ++pageUpdates; }
    void Refresh() const override { ++refreshes; }
    // Mutable because Refresh is const in the interface and still has to count its calls.
    mutable int refreshes = 0;
    int items = 0, visible = 0, current = 0, selector = 0;
    bool reversed = false;
    int pageUpdates = 0;
};

class TestCarousel : public UiSystem::ViewGadget, public ICarouselTagView {
public:
    unsigned GetTargetTag() const override { return tag; }
    bool IsFastPulse() const override { return fastPulse; }
    unsigned tag = 0;
    bool fastPulse = false;
};

// The stand-in builders under the front-end type names.
void RegisterViewGadgets(UiSystem::UiManager& ui, Memory::MemoryPoolID pool);

// The field order is also the argument order of ExpectRect, and brace initialisation in Bounds
// depends on it.
struct Rect {
    float left, top, right, bottom;
};
// The extent of a recorded draw's vertices.
Rect Bounds(graphics_test::Draw const& d);
void ExpectRect(Rect const& r, float l, float t, float rt, float b);
// A resource element whose id is its path.
std::string Resource(char const* id, char const* type = "texture");
// The left edge of a recorded print.
float PrintLeft(std::vector<GlyphVertex> const& print);
// Writes an integer or float socket without alerting anyone (renderers read sockets).
void SetInt(UiSystem::UiManager& ui, char const* socket, int value);
void SetFloat(UiSystem::UiManager& ui, char const* socket, float value);

// One renderer "r" on a gadget "g" with the stand-in gadget types registered.
class GadgetRendererTest : public RendererTest {
protected:
    void SetUp() override {
        RendererTest::SetUp();
        // The types must be registered before Load parses a description that names them.
        RegisterViewGadgets(ui, pool);
    }
    // One renderer of `type` on gadget "g" (of `gadgetType`) with the given resources.
    void Load(std::string const& type, std::string const& init, std::string const& resources,
              std::string const& gadgetType = "view", std::string const& gadgetExtra = "",
              std::string const& inner = "", std::string const& sockets = "") {
        // gadgetExtra lands inside the gadget's opening tag and init inside the init element's, so
        // both must be attribute text. The resources and inner strings are child elements, of the
        // gadget and the renderer. The sockets element comes first and is left out when its string
        // is empty.
        ASSERT_EQ(
            Parse("<uisystem>" + (sockets.empty() ? "" : "<sockets>" + sockets + "</sockets>") +
                  "<gadgets><gadget id=\"g\" type=\"" + gadgetType + "\" " + gadgetExtra + ">" +
                  resources + "</gadget></gadgets><renderers><renderer id=\"r\" type=\"" + type +
                  "\" gadgetid=\"g\"><init " + init + "</init>" + inner +
                  "</renderer></renderers></uisystem>"),
            0);
        // Reached only when the parse returned 0; after a failure Load returns early and the test
        // body still continues.
        Show("g");
    }
};

}  // namespace ui_render_test
