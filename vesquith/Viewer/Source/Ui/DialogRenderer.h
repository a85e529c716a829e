// The "dialog" renderer: a frame that grows with the wrapped body text, a heading, a centred
// legend line, and the dialog's buttons placed along the frame's bottom edge.
#pragma once

#include "Ui/ConstructedBoxRenderer.h"
#include "Ui/LabelGadgetRenderer.h"

class IDialogView;

class DialogRenderer : public LabelGadgetRenderer {
public:
    enum { kHeading, kBody, kLegend, kPlugs };

    ~DialogRenderer() override;
    void OnAlert(UiSystem::DataHeader const* socket, bool force) override;
    bool Parse(UiSystem::UiAttributeParser* parser) override;
    bool PostParse() override;
    bool Update() override;
    bool Render() const override;

    // The line step: the dialog font's height (0 without the font).
    int LineStep() const;
    ConstructedBoxRenderer const& Frame() const { return m_frame; }
    LabelGadgetRenderer const& Heading() const { return m_heading; }
    LabelGadgetRenderer const& Legend() const { return m_legend; }
    int BodyLines() const { return m_bodyLines; }
    bool RelayoutDue() const { return m_relayout; }

protected:
    // The gadget as a dialog; null (logged once) for any other gadget.
    IDialogView* View() const;
    void Layout(IDialogView* view);

    float m_cx = 0, m_cy = 0;
    float m_dialogWidth = 0;
    bool m_relayout = true;
    mutable int m_bodyLines = -1;
    Font* m_dialogFont = nullptr;
    ConstructedBoxRenderer m_frame;
    LabelGadgetRenderer m_heading;
    LabelGadgetRenderer m_legend;
    UiSystem::DataPlugHelper* m_plugs[kPlugs] = {};
    bool m_plugsAdopted = false;
    mutable bool m_notDialogLogged = false;
};
