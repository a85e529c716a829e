// The "tabset" renderer: up to four tabs side by side over a dimmed screen, the active one
// highlighted, the shown ones joined into one strip.
#pragma once

#include "Ui/ViewerGadgetRendererBase.h"
#include "Ui/WhiteConstructedBoxMiniRenderer.h"

class Font;
class ITabSetView;

class TabSetRenderer : public ViewerGadgetRendererBase {
public:
    static constexpr int kTabs = 4;
    static constexpr Colour kActiveColour = 0xFF4334CDu;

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

private:
    ITabSetView* TabSet() const;

    float m_tabWidthAttr = 0, m_tabHeightAttr = 0;
    Font* m_font = nullptr;
    signed char m_shownTab = -1;
    signed char m_shownCount = -1;
    Tab m_tabs[kTabs];
    mutable bool m_notTabSetLogged = false;
};
