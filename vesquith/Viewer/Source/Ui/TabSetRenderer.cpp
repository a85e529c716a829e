// The "tabset" renderer.
#include "Ui/TabSetRenderer.h"

#include "Fonts/Font.h"
#include "Graphics/Graphics.h"
#include "Ui/GadgetViews.h"
#include "Ui/RendererText.h"
#include "UiSystem/source/Gadget.h"

// Lays out a row of tab boxes once and then keeps them in step with the gadget's tab set.
// PostParse fixes the places and finds the fonts, Update copies the current tab and the tab count
// into the boxes when they change, and Render draws the boxes with labels read afresh. The cached
// tab and count link these steps: -1 means not yet taken over, and Render waits for Update to
// replace it in the tab.
ITabSetView* TabSetRenderer::TabSet() const {
    return FindView<ITabSetView>(GetGadget(), GetId(), m_notTabSetLogged);
}

bool TabSetRenderer::Parse(UiSystem::UiAttributeParser* p) {
    ViewerGadgetRendererBase::Parse(p);
    // Read, but the tabs stand at fixed places.
    m_tabWidthAttr = ScreenX(p->FindAttribute("width") ? p->GetAttributeValueFloat(0) : 0);
    m_tabHeightAttr = ScreenY(p->FindAttribute("height") ? p->GetAttributeValueFloat(0) : 0);
    return true;
}

float TabSetRenderer::TabWidth() {
    return float(Platform::ms_screenWidth) * 0.1458f;
}

bool TabSetRenderer::PostParse() {
    // Forgetting the shown tab and count makes the next visible Update colour and connect the
    // boxes again.
    m_shownTab = -1;
    m_shownCount = -1;
    const float W = float(Platform::ms_screenWidth), H = float(Platform::ms_screenHeight);
    for (int i = 0; i < kTabs; ++i) {
        // The step is one tab width plus a small gap. On a 480-wide screen the centres are about
        // 210, 281, 352 and 423, with boxes about 70 wide.
        const float cx = W * 0.4375f + float(i) * W * (0.0021f + 0.1458f), cy = H * 0.86f;
        m_tabs[i].labelPosition = FwVector4(cx, cy, 0, 0);
        m_tabs[i].box.Initialise(GetGadget());
        m_tabs[i].box.Make(FwPoint(cx, cy, 0), FwVector4(TabWidth(), H * 0.0882f, 0, 0),
                           0xFFFFFFFFu);
    }
    auto fontNamed = [this](const char* name) -> Font* {
        UiResources::IResource* font = GetGadget() ? GetGadget()->FindResource(name) : nullptr;
        return font ? static_cast<Font*>(font->Get()) : nullptr;
    };
    m_font = fontNamed("fontHeading3");
    m_fitFont = fontNamed("fontBody");
    return true;
}

Font const* TabSetRenderer::LabelFont() const {
    ITabSetView* tabs = TabSet();
    if (!tabs || !m_font || !m_fitFont) return m_font;
    const float room = TabWidth() - 2 * kLabelMargin;
    const int n = tabs->GetNumVisualTabs();
    for (int i = 0; i < n && i < kTabs; ++i) {
        char label[128] = {};
        if (!tabs->GetVisualTabLabel(i, label, sizeof label)) continue;
        label[sizeof label - 1] = 0;
        FwVector2 extent;
        m_font->GetExtent(TextView(label), extent);
        // One label that is too wide decides for the whole strip. At a screen width of 480 the
        // room is about 70 - 6 = 64 pixels, so a label 66 wide selects the body font.
        if (extent.x > room) return m_fitFont;
    }
    return m_font;
}

bool TabSetRenderer::Update() {
    ITabSetView* tabs = TabSet();
    if (!IsGadgetVisible() || !tabs) return true;
    const int cur = tabs->GetCurrentVisualTab(), n = tabs->GetNumVisualTabs();
    if (cur != m_shownTab) {
        m_shownTab = static_cast<signed char>(cur);
        for (int i = 0; i < kTabs; ++i)
            m_tabs[i].box.SetColour(i == cur ? kActiveColour : 0xFFFFFFFFu);
    }
    if (n != m_shownCount) {
        m_shownCount = static_cast<signed char>(n);
        // The ends of the strip stay unconnected: with three tabs the pairs are (false, true),
        // (true, true) and (true, false).
        for (int i = 0; i < n && i < kTabs; ++i) m_tabs[i].box.SetConnections(i != 0, i + 1 != n);
    }
    return true;
}

bool TabSetRenderer::Render() const {
    ITabSetView* tabs = TabSet();
    if (!IsGadgetVisible() || !tabs || m_shownTab == -1) return false;
    Graphics* g = Graphics::ms_pSingleton;
    if (!g) return true;
    g->SetAlphaBlendState(true);
    g->DrawFilledRectangle(FwPoint(0, 0, 0), FwPoint(480, 272, 0), 0x80000000u, false);
    const int n = tabs->GetNumVisualTabs();
    Font const* font = LabelFont();
    for (int i = 0; i < n && i < kTabs; ++i) {
        m_tabs[i].box.Render();
        char label[128] = {};
        if (font && tabs->GetVisualTabLabel(i, label, sizeof label)) {
            label[sizeof label - 1] = 0;
            font->PrintAt(FwFloatToInt(m_tabs[i].labelPosition.x),
                          FwFloatToInt(m_tabs[i].labelPosition.y),
                          i == m_shownTab ? 0xFFFFFFFFu : 0xFF303030u, TextView(label),
                          FontDef::kCentre, FontDef::kMiddle, -1);
            // Blending is set again after each label, so the next box does not depend on the state
            // text drawing leaves behind.
            g->SetAlphaBlendState(true);
        }
    }
    return true;
}
