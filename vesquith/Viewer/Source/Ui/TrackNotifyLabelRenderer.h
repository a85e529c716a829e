// The label of the music-track notice: once it has laid out a new text it tells its notice how
// long the text takes to scroll once, so that the notice stays up at least that long.
#pragma once

#include "Ui/LabelGadgetRenderer.h"

class TrackNotifyLabelRenderer : public LabelGadgetRenderer {
public:
    bool Update() override;
    void Notify() override;

private:
    mutable bool m_notTrackLogged = false;
};
