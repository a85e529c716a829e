// The view renderer: groups child renderers, hides them with its gadget, hands its size down
// for relative placement and can outline itself.
#pragma once

#include "Ui/ViewerGadgetRendererBase.h"

class ViewGadgetRenderer : public ViewerGadgetRendererBase {
public:
    bool Parse(UiSystem::UiAttributeParser* parser) override;
    bool Render() const override;
    UiSystem::IGadgetRendererContext* GetRendererContext() override;
    void SetRelativePosition(PositionGadgetRendererContext const* context) override;

private:
    bool m_showFrame = false;
};
