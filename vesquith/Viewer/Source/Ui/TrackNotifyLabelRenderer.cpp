// The track notice's label: the scroll time of each new text handed to the notice.
#include "Ui/TrackNotifyLabelRenderer.h"

#include "Ui/GadgetViews.h"

bool TrackNotifyLabelRenderer::Update() {
    const bool newText = m_textPending;
    const bool result = LabelGadgetRenderer::Update();  // lays the new text out
    if (newText) Notify();
    return result;
}

void TrackNotifyLabelRenderer::Notify() {
    if (auto* notice = FindView<ITrackNotifyView>(GetGadget(), GetId(), m_notTrackLogged))
        notice->RendererLabelAnimScrollTime(m_scroller.GetCycleTime());
}
