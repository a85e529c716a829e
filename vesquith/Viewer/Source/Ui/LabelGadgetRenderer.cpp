// The label renderer: attributes, text lookup, font lookup and printing.
#include "Ui/LabelGadgetRenderer.h"

#include <cstring>

#include "Fonts/Font.h"
#include "Fp/FwBaseAssert.h"
#include "Fp/FwString.h"
#include "Graphics/Graphics.h"
#include "Ui/FrontendServices.h"
#include "Ui/RendererInputs.h"
#include "Ui/RendererText.h"
#include "UiSystem/source/DataPlug.h"

// Shows a string from a data plug, either wrapped over several lines or on one line that can
// scroll. Parse reads the attributes, then PostParse looks up the font and takes the plug's
// current content. NotifyNewContent localises each new string into m_text. From there the paths
// part: Render prints wrapped text straight from m_text, while for a single line Update first
// hands the text to m_scroller, which draws it. The defaults set here hold until attributes or
// content replace them.
LabelGadgetRenderer::LabelGadgetRenderer() {
    std::strcpy(m_fontId, "fontBody");
    std::strcpy(m_text, "NULL");
    m_scroller.Bind(this, &m_animations);
    m_scroller.SetColour(0xFFFFFFFFu);
}

LabelGadgetRenderer::~LabelGadgetRenderer() {
    // An adopted plug is released here, unless its real owner had the label forget it first, as
    // DialogRenderer does.
    if (m_plug) UiSystem::ReleaseDataPlugHelper(m_plug);
}

bool LabelGadgetRenderer::Parse(UiSystem::UiAttributeParser* p) {
    ViewerGadgetRendererBase::Parse(p);
    if (p->FindAttribute("font") && p->GetAttributeValue()) {
        const char* name = p->GetAttributeValue();
        // One byte is kept back for the terminator, so an overlong name is cut.
        const size_t n = CutLength(name, kFontIdSize - 1);
        std::memcpy(m_fontId, name, n);
        m_fontId[n] = 0;
    }
    Colour c;
    if (p->FindAttribute("col") && ReadColourAttribute(p, c)) SetColour(c);
    // Read after "col", because SetColour sets the font colour too and would overwrite this one.
    if (p->FindAttribute("fontcol") && ReadColourAttribute(p, c)) SetFontColour(c);
    // Only the exact value "yes" switches a flag on; a missing attribute means off.
    auto yes = [p](const char* name) {
        return p->FindAttribute(name) && p->GetAttributeValue() &&
               std::strcmp(p->GetAttributeValue(), "yes") == 0;
    };
    m_wrap = yes("wrap");
    // Alignments outside the font's range keep their defaults.
    if (p->FindAttribute("align")) {
        const int align = p->GetAttributeValueS32(0);
        if (align >= FontDef::kLeft && align <= FontDef::kRight) m_align = FontDef::HAlign(align);
    }
    if (p->FindAttribute("valign")) {
        const int valign = p->GetAttributeValueS32(2);
        if (valign >= FontDef::kBottom && valign <= FontDef::kTopUnchanged)
            m_valign = FontDef::VAlign(valign);
    }
    // A wrapped list that must start on the same line however long it is hangs its first line
    // from y; every other wrapped label stands its last line on y.
    if (m_wrap && m_valign == FontDef::kTopUnchanged) m_wrapValign = FontDef::kTopUnchanged;
    m_preloc = yes("preloc");
    if (p->FindAttribute("field")) {
        const float field = p->GetAttributeValueFloat(0);
        // A relative field is used as given, any other is scaled to the screen.
        m_field = FwFloatToInt(IsRelative() ? field : ScreenX(field));
    }
    if (p->FindAttribute("lspace")) m_lineSpacing = p->GetAttributeValueFloat(1.0f);
    ReadRelative(p);
    return true;
}

// Returns null without a gadget or resource. The failure is logged once, until SetFont names
// another font.
Font* LabelGadgetRenderer::LookUpFont() {
    UiResources::IResource* resource = GetGadget() ? GetGadget()->FindResource(m_fontId) : nullptr;
    Font* font = resource ? static_cast<Font*>(resource->Get()) : nullptr;
    if (!font && !m_fontMissingLogged) {
        FwBasePrintf("LabelGadgetRenderer \"%s\": no font \"%s\"; the text is not drawn\n", GetId(),
                     m_fontId);
        m_fontMissingLogged = true;
    }
    return font;
}

bool LabelGadgetRenderer::PostParse() {
    m_font = LookUpFont();
    m_scroller.Define(m_font, FwFloatToInt(m_x), FwFloatToInt(m_y), m_field, m_align, nullptr,
                      m_valign);
    m_scroller.SetRelative(IsRelative());
    // Shows what the plug already holds, so the label need not wait for the first alert.
    if (m_plug) NotifyNewContent(m_plug->GetTyped()->GetHeader());
    return true;
}

// The label takes over the plug and releases the one it held.
void LabelGadgetRenderer::AdoptDataPlug(UiSystem::DataPlugHelper* plug) {
    if (m_plug) UiSystem::ReleaseDataPlugHelper(m_plug);
    m_plug = plug;
}

void LabelGadgetRenderer::TakeText(char const* text) {
    const size_t n = CutLength(text, kTextSize - 1);
    // memmove allows the source to overlap m_text.
    std::memmove(m_text, text, n);
    m_text[n] = 0;
    // The font keeps the wrapped layout of the last text by its address, which stays the same.
    if (m_font) m_font->OwnCache().valid = false;
}

void LabelGadgetRenderer::NotifyNewContent(UiSystem::DataHeader const* socket) {
    if (!socket || socket->type != UiSystem::kDataTypeString) return;
    // The scroller drops the old text before m_text is rewritten, and gets the new one at the next
    // Update.
    if (!m_wrap) m_scroller.SetText(nullptr, m_field);
    const char* value = AlertedText(socket, m_plug);
    if (!value || !value[0]) {
        // Empty content becomes a single space, so old text does not linger.
        TakeText(" ");
    } else if (m_preloc) {
        TakeText(value);
    } else {
        FrontendManager* frontend = FrontendManager::ms_pSingleton;
        LocaleManager* locale = frontend ? frontend->GetLocaleManager() : nullptr;
        char found[kTextSize] = {};
        String out(found, kTextSize);
        // The value is first tried as a key in the locale; if that fails, it is shown as it
        // stands.
        if (locale && locale->Lookup(FwHashedString(value), out, nullptr, kLanguageNone) &&
            out.Begin())
            TakeText(out.Begin());
        else
            TakeText(value);
    }
    if (!m_wrap) m_textPending = true;
}

bool LabelGadgetRenderer::Update() {
    if (m_textPending) {
        m_scroller.SetText(m_text, m_field);
        m_textPending = false;
    }
    // Scrolling follows visibility, so a hidden label does not scroll on.
    if (IsGadgetVisible())
        m_scroller.StartScroll();
    else
        m_scroller.StopScroll();
    return true;
}

bool LabelGadgetRenderer::Render() const {
    if (!IsGadgetVisible()) return false;
    Graphics* g = Graphics::ms_pSingleton;
    if (g) g->SetAlphaBlendState(true);
    if (!m_wrap) {
        m_scroller.Render();
    } else if (m_font) {
        m_font->SetLineSpacingPerc(m_lineSpacing);
        FwVector2 extent;
        const String text = TextView(m_text);
        m_font->GetExtent(text, extent);
        // Centring is done here by hand, hence kLeft in the print call: with m_x 300 and a width
        // of 120, the text starts at 240.
        const float left = m_align == FontDef::kCentre ? m_x - extent.x / 2 : m_x;
        m_font->PrintWrappedAt(FwFloatToInt(left), FwFloatToInt(m_y), m_field, 0, kWrappedLines,
                               m_fontColour, text, FontDef::kLeft, m_wrapValign, nullptr);
        // The font may serve other labels, so its normal spacing is restored.
        m_font->SetLineSpacingPerc(1.0f);
    }
    if (g) g->SetAlphaBlendState(false);
    return true;
}

void LabelGadgetRenderer::SetPosition(FwVector4 const& v) {
    ViewerGadgetRendererBase::SetPosition(v);
    // The scroller keeps its own position, so each move must reach it as well.
    m_scroller.SetPosition(v);
}

void LabelGadgetRenderer::SetAbsolutePosition(FwVector4 const& v) {
    ViewerGadgetRendererBase::SetAbsolutePosition(v);
    m_scroller.SetAbsolutePosition(v);
}

void LabelGadgetRenderer::SetRelativePosition(PositionGadgetRendererContext const* c) {
    // A context at x 100 with width 400 and m_relX 0.25 puts the label at 200.
    SetAbsolutePosition(FwVector4(c->x + c->width * m_relX, c->y + c->height * m_relY, 0, 0));
}

void LabelGadgetRenderer::SetColour(Colour c) {
    m_colour = c;
    m_fontColour = c;
    m_scroller.SetColour(c);
}

void LabelGadgetRenderer::SetFontColour(Colour c) {
    // Leaves m_colour alone, unlike SetColour.
    m_fontColour = c;
    m_scroller.SetColour(c);
}

void LabelGadgetRenderer::SetFont(char const* name) {
    if (!name) return;
    const size_t length = std::strlen(name);
    const size_t n = CutLength(name, kFontIdSize - 1);
    std::memcpy(m_fontId, name, n);
    m_fontId[n] = 0;
    // A name that had to be cut is not looked up, and the present font stays in use.
    if (n != length) return;
    m_fontMissingLogged = false;
    m_font = LookUpFont();
    // The scroller has its own reference to the font and must be told of the change.
    m_scroller.Define(m_font, FwFloatToInt(m_x), FwFloatToInt(m_y), m_field, m_align, nullptr,
                      FontDef::kTop);
}
