// The "tabset" renderer: up to four tabs side by side over a dimmed screen, the active one
// highlighted, the shown ones joined into one strip. The tabs have a fixed width: when a label
// is too wide for its tab in the heading font, the whole strip's labels are drawn in the
// smaller body font, so that every label reads whole and the strip stays alike.
#pragma once

#include "Ui/ViewerGadgetRendererBase.h"
#include "Ui/WhiteConstructedBoxMiniRenderer.h"

class Font;
class ITabSetView;

class TabSetRenderer : public ViewerGadgetRendererBase {
public:
    static constexpr int kTabs = 4;
    static constexpr Colour kActiveColour = 0xFF4334CDu;
    // The clear space a label keeps from each side of its tab, in pixels.
    static constexpr float kLabelMargin = 3.0f;

    struct Tab {
        FwVector4 labelPosition{0, 0, 0, 0};
        WhiteConstructedBoxMiniRenderer box;
    };

    bool Parse(UiSystem::UiAttributeParser* parser) override;
    bool PostParse() override;
    bool Update() override;
    bool Render() const override;

    Tab const& GetTab(int i) const { return m_tabs[i]; }
    int ShownTab() const { return m_shownTab; }
    // The font the shown labels are drawn in (null without the tab set or a font).
    Font const* LabelFont() const;

private:
    ITabSetView* TabSet() const;
    static float TabWidth();

    float m_tabWidthAttr = 0, m_tabHeightAttr = 0;
    Font* m_font = nullptr;
    Font* m_fitFont = nullptr;  // for labels too wide in m_font
    signed char m_shownTab = -1;
    signed char m_shownCount = -1;
    Tab m_tabs[kTabs];
    mutable bool m_notTabSetLogged = false;
};
