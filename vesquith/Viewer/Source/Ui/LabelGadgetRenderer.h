// The label renderer: the text of a string socket (looked up in the string table unless it is
// pre-localised), printed as one scrolling line or as a block wrapped to the field.
#pragma once

#include "Ui/ScrollingTextField.h"
#include "Ui/ViewerGadgetRendererBase.h"

class LabelGadgetRenderer : public ViewerGadgetRendererBase {
public:
    static constexpr unsigned kTextSize = 1024;
    static constexpr unsigned kFontIdSize = 20;
    static constexpr int kWrappedLines = 10;

    LabelGadgetRenderer();
    ~LabelGadgetRenderer() override;

    bool IsListening() const override { return true; }
    void OnAlert(UiSystem::DataHeader const* socket, bool) override { NotifyNewContent(socket); }
    bool Parse(UiSystem::UiAttributeParser* parser) override;
    bool PostParse() override;
    void AdoptDataPlug(UiSystem::DataPlugHelper* plug) override;
    bool Update() override;
    bool Render() const override;
    void SetModification(float m) override { m_scroller.SetOffsetX(m); }
    void SetPosition(FwVector4 const& v) override;
    void SetAbsolutePosition(FwVector4 const& v) override;
    void SetRelativePosition(PositionGadgetRendererContext const* context) override;
    void SetColour(Colour c) override;
    void SetAlpha(float a) override { SetColour(WithAlpha(m_colour, a)); }

    virtual void SetFontColour(Colour c);
    virtual void NotifyNewContent(UiSystem::DataHeader const* socket);
    void SetFont(char const* name);
    // Lets go of the plug without releasing it (its owner releases it).
    void ForgetDataPlug() { m_plug = nullptr; }
    UiSystem::DataPlugHelper* GetDataPlug() const { return m_plug; }

    char const* GetText() const { return m_text; }
    Font* GetFont() const { return m_font; }
    Colour GetFontColour() const { return m_fontColour; }
    ScrollingTextField const& Scroller() const { return m_scroller; }

protected:
    // The font resource of the gadget or its ancestors named by the font id; null (logged once)
    // when there is none.
    Font* LookUpFont();
    // Copies a text into the buffer, cut at a character boundary.
    void TakeText(char const* text);

    UiSystem::DataPlugHelper* m_plug = nullptr;
    char m_fontId[kFontIdSize];
    Font* m_font = nullptr;
    Colour m_colour = 0xFFFFFFFFu;
    Colour m_fontColour = 0xFFFFFFFFu;
    bool m_wrap = false;
    float m_lineSpacing = 1.0f;
    FontDef::HAlign m_align = FontDef::kLeft;
    FontDef::VAlign m_valign = FontDef::kTop;
    // Where a wrapped block stands: its foot on y; a dialog's body hangs from its first line.
    FontDef::VAlign m_wrapValign = FontDef::kTop;
    int m_field = 0;
    bool m_preloc = false;
    char m_text[kTextSize];
    bool m_textPending = false;
    bool m_fontMissingLogged = false;
    ScrollingTextField m_scroller;
};
