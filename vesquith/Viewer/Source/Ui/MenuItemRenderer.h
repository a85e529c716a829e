// The "menuitem" and "menuitemfilters" renderers: a menu row as a white box (optionally joined
// to its neighbours) with its text, an optional divider and, on the right, an arrow or, for
// filter rows, the number of comics behind the entry (a spinning busy mark until it is counted).
#pragma once

#include "Ui/LabelGadgetRenderer.h"
#include "Ui/WhiteConstructedBoxMiniRenderer.h"

class MenuItemRenderer : public LabelGadgetRenderer {
public:
    static constexpr Colour kTextColour = 0xFF303030u;
    static constexpr Colour kSelectedBoxColour = 0xFF4334CDu;

    bool Parse(UiSystem::UiAttributeParser* parser) override;
    bool PostParse() override;
    bool Update() override;
    bool Render() const override;
    void SetPosition(FwVector4 const& v) override;
    // The place SetPosition takes: the box's centre (a left-aligned label stands left of it).
    float GetX() const override { return IsRelative() ? LabelGadgetRenderer::GetX() : m_boxX; }
    void SetRelativePosition(PositionGadgetRendererContext const* context) override;
    // What is shown at the right of the row.
    virtual void RenderDecoration() const;

    float BoxX() const { return m_boxX; }
    float BoxY() const { return m_boxY; }
    float BoxWidth() const { return m_boxWidth; }
    float BoxHeight() const { return m_boxHeight; }
    int Field() const { return m_field; }
    WhiteConstructedBoxMiniRenderer const& Box() const { return m_box; }

protected:
    // Whether the row is selected in a focused menu.
    bool IsHighlighted() const;

    float m_boxX = 0, m_boxY = 0;
    float m_boxWidth = 224, m_boxHeight = 0;
    bool m_joinLeft = false, m_joinRight = false;
    bool m_boxDirty = true;
    bool m_decorated = false;
    float m_dividerFraction = 0.8f;
    WhiteConstructedBoxMiniRenderer m_box;
    UiResources::IResource* m_arrow = nullptr;
};

class MenuItemFiltersRenderer : public MenuItemRenderer {
public:
    static constexpr unsigned kCountSize = 12;  // any int and its terminator

    MenuItemFiltersRenderer() { m_decorated = true; }
    bool Parse(UiSystem::UiAttributeParser* parser) override;
    bool Update() override;
    void RenderDecoration() const override;

    char const* CountText() const { return m_countText; }
    int LastCount() const { return m_lastCount; }
    Colour CountColour() const { return m_countColour; }

private:
    char m_countText[kCountSize] = "0";
    Colour m_countColour = 0;
    int m_lastCount = -1;
    float m_spinPhase = 0;
    bool m_noPlugLogged = false;
};
