// The "slider" renderer: a slider option of an options group row as a filled bar, with arrows
// on the focused row while the value can still go down or up.
#pragma once

#include "Ui/ViewerGadgetRendererBase.h"

class SliderRenderer : public ViewerGadgetRendererBase {
public:
    bool Parse(UiSystem::UiAttributeParser* parser) override;
    bool PostParse() override;
    bool Render() const override;
    void SetRelativePosition(PositionGadgetRendererContext const* context) override;
    // Draws the image at its own size centred on (x, y).
    void DrawArrow(int x, int y, UiResources::IResource* image) const;

    // The filled fraction of a value in min..max; 0 when the range is empty.
    static float Fraction(int current, int minimum, int maximum);

private:
    int m_sliderWidth = 0;
    int m_optionSlot = 0;
    UiResources::IResource* m_leftArrow = nullptr;
    UiResources::IResource* m_rightArrow = nullptr;
    mutable bool m_notGroupLogged = false;
};
