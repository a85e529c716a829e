// The view renderer: groups child renderers, hides them with its gadget, hands its size down
// for relative placement and can outline itself.
#pragma once

#include "Frontend/CarouselRenderers.h"
#include "Ui/ViewerGadgetRendererBase.h"

// A carousel reads the view's place and size as it was written (fractions of the canvas) and
// then places it in canvas units; from then on the view answers its canvas place.
class ViewGadgetRenderer : public ViewerGadgetRendererBase, public ICarouselPlacement {
public:
    using ViewerGadgetRendererBase::SetPosition;

    bool Parse(UiSystem::UiAttributeParser* parser) override;
    bool Render() const override;
    UiSystem::IGadgetRendererContext* GetRendererContext() override;
    void SetRelativePosition(PositionGadgetRendererContext const* context) override;

    float GetX() const override { return m_placed ? m_x : ViewerGadgetRendererBase::GetX(); }
    float GetY() const override { return m_placed ? m_y : ViewerGadgetRendererBase::GetY(); }
    float GetWidth() const override { return m_width; }
    float GetHeight() const override { return m_height; }
    // A relative view keeps its fractions of the parent and follows it as before; only its
    // canvas place is set at once.
    void SetPosition(float x, float y) override;
    void SetWidth(float width) override { m_width = width; }
    void SetHeight(float height) override { m_height = height; }
    bool IsPlaced() const { return m_placed; }

private:
    bool m_showFrame = false;
    bool m_placed = false;
};
