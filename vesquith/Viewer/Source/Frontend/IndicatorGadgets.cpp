// Busy icon fades and the wibbler's renderer requests.
#include "Frontend/IndicatorGadgets.h"

#include "Frontend/RendererAnimations.h"

using namespace UiSystem;

bool BusyIconGadget::HandoffEvent(IGadget* source, EventType event) {
    // Shown again during its fade: the fade ends, and resets the icon's colour.
    if (event == kPreShow) RendererAnim::Cancel(RendererAnim::First(this), "fadeout");
    if (event == kPreHide && RendererAnim::HoldHideForFadeOut(this)) return true;
    return GadgetBase::HandoffEvent(source, event);
}

void WibblerGadget::FadeDown() {
    RendererAnim::Trigger(RendererAnim::First(this), "fadedown");
}

void WibblerGadget::FadeUp() {
    RendererAnim::Trigger(RendererAnim::First(this), "fadeup");
}

void WibblerGadget::SetPictureDisplay(bool show) {
    if (auto* display = dynamic_cast<IPictureDisplay*>(RendererAnim::First(this)))
        display->SetPictureDisplay(show);
}
