// The "combo" renderer: the current choice of a combo option of an options group row, between
// arrows on the focused row while the choice can still move that way.
#pragma once

#include "Ui/ViewerGadgetRendererBase.h"

class ComboRenderer : public ViewerGadgetRendererBase {
public:
    bool Parse(UiSystem::UiAttributeParser* parser) override;
    bool PostParse() override;
    bool Render() const override;
    void SetRelativePosition(PositionGadgetRendererContext const* context) override;

private:
    int m_fieldWidth = 0;
    int m_optionIndex = 0;
    UiResources::IResource* m_leftArrow = nullptr;
    UiResources::IResource* m_rightArrow = nullptr;
    mutable bool m_notGroupLogged = false;
    mutable bool m_fontLogged = false;
};
