// The "seriescount" renderer: a red badge with the number of comics of a series, or a spinning
// busy mark until the number is known. Its children are never drawn.
#pragma once

#include "Ui/LabelGadgetRenderer.h"

class MediaLoadedSet;

class SeriesCountRenderer : public LabelGadgetRenderer {
public:
    bool Parse(UiSystem::UiAttributeParser* parser) override;
    bool PostParse() override;
    bool Update() override;
    bool Render() const override;
    void OnAlert(UiSystem::DataHeader const*, bool) override { m_refresh = true; }
    void RenderBox() const;
    void GetSeriesCount();

    int Count() const { return m_count; }

private:
    MediaLoadedSet* m_mediaSet = nullptr;
    UiResources::IResource* m_boxLeft = nullptr;
    UiResources::IResource* m_boxMiddle = nullptr;
    UiResources::IResource* m_boxRight = nullptr;
    bool m_refresh = false;
    int m_count = -1;
    float m_spinPhase = 0;
};

// Draws the gadget's "busy" picture as an 18-unit square turned by `phase` (0..1) about (x, y).
void DrawSpinningBusy(UiSystem::GadgetBase const* gadget, float x, float y, float phase,
                      Colour colour);
