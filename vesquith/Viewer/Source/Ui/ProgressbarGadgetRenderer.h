// The "progressbar" renderer: a percentage from its data plug as the filled part of a bar,
// with the filled part's shadow below it.
#pragma once

#include "Ui/ViewerGadgetRendererBase.h"

class ProgressbarGadgetRenderer : public ViewerGadgetRendererBase {
public:
    ~ProgressbarGadgetRenderer() override;
    bool Parse(UiSystem::UiAttributeParser* parser) override;
    // The plug the parser hands over; released with the renderer.
    void AdoptDataPlug(UiSystem::DataPlugHelper* plug) override;
    bool Update() override;
    bool Render() const override;
    // Places the corners around the position.
    void Resize();

    FwVector4 const& TopLeft() const { return m_topLeft; }
    FwVector4 const& BottomRight() const { return m_bottomRight; }
    float FillEndX() const { return m_fillEndX; }

protected:
    // Reads the hexadecimal attribute into colour; unchanged when absent.
    static void ParseColour(UiSystem::UiAttributeParser* parser, char const* name, Colour& colour);

    float m_barWidth = 0, m_barHeight = 0, m_barLength = 0;
    FwVector4 m_topLeft{0, 0, 0, 0}, m_bottomRight{0, 0, 0, 0};
    UiSystem::DataPlugHelper* m_plug = nullptr;
    Colour m_backgroundColour = 0xFFFFFFFFu;
    Colour m_foregroundColour = 0xFF0000FFu;
    float m_fillEndX = 0;
};

// The "dbupdateprogressbar" renderer: a progress bar that stands where its dialog's layout
// puts it.
class DbUpdateProgressBarRenderer : public ProgressbarGadgetRenderer {
public:
    bool Update() override;

private:
    bool m_notDialogLogged = false;
};
