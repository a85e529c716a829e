// The scrolling text field: measuring, building the scroll cycle and printing clipped.
#include "Ui/ScrollingTextField.h"

#include <cstring>

#include "Graphics/Graphics.h"
#include "Ui/ViewerGadgetRendererBase.h"

namespace {

// Prints a line of text and, when it is wider than its field, builds the timed cycle that scrolls
// it. Bind supplies the renderer and the animation bank and has to come before the text is set,
// because setting the text measures it, registers the handler with the bank and picks the parts
// that will move it. While the cycle runs, its parts change the offset and the alpha, either
// through the renderer or in the field itself, and Render prints with the values it finds.
// StartScroll and StopScroll only control an already registered cycle.
String View(char const* text) {
    return String(text, unsigned(std::strlen(text)) + 1);
}

}  // namespace

ScrollingTextField::~ScrollingTextField() {
    m_group.Clear(true);
    // The bank refers to m_handler, a member of this object, so it must let go of it first.
    // Comparing the handler avoids dropping another field's animation of the same name.
    if (m_bank && m_bank->GetHandler(m_name) == &m_handler) m_bank->DropAnimation(m_name);
}

void ScrollingTextField::Bind(ViewerGadgetRendererBase* renderer, AnimationBank* bank) {
    m_renderer = renderer;
    m_bank = bank;
    m_group.Initialise(renderer, 0, 0, 0);
    m_scroll.Bind(renderer);
    m_fade.Bind(renderer);
}

// Call this before the text is set: Recompute registers the handler under this name and chooses
// the parts by this flag.
void ScrollingTextField::SetOwnCycle(char const* name) {
    m_name = name;
    m_ownCycle = true;
}

void ScrollingTextField::OwnPart::SetTarget(float start, float from, float end, float to) {
    m_start = start, m_from = from, m_end = end, m_to = to;
}

void ScrollingTextField::OwnPart::SetTime(float t) {
    const float p = AnimationFraction(t, m_start, m_end);
    // A fraction of 0.25 on the way from 0 to -40 gives -10.
    const float value = m_to * p + m_from * (1 - p);
    if (m_fade)
        m_field->m_ownAlpha = value;
    else
        m_field->SetOffsetX(value);
}

void ScrollingTextField::Define(Font* font, int x, int y, int field, FontDef::HAlign align,
                                char const* text, FontDef::VAlign valign) {
    m_font = font;
    m_x = x, m_y = y;
    m_field = field;
    m_align = align;
    m_valign = valign;
    // Only the pointer is kept, so the text must outlive its use here. A null text leaves the
    // previous text and its cycle in place.
    if (text) {
        m_text = text;
        Recompute();
    }
}

void ScrollingTextField::SetText(char const* text, int field) {
    m_text = text;
    m_field = field;
    Recompute();
}

void ScrollingTextField::SetAbsolutePosition(FwVector4 const& v) {
    m_x = FwFloatToInt(v.x);
    m_y = FwFloatToInt(v.y);
}

void ScrollingTextField::SetPosition(FwVector4 const& v) {
    if (m_relative) {
        m_x = FwFloatToInt(v.x * 480.0f);
        m_y = FwFloatToInt(v.y * 272.0f);
    } else {
        m_x = FwFloatToInt(v.x);
        m_y = FwFloatToInt(v.y);
    }
}

void ScrollingTextField::SetOffsetX(float m) {
    m_offsetX = FwFloatToInt(m_relative ? m * 480.0f : m);
}

void ScrollingTextField::Recompute() {
    // Reset first, so that the early returns below leave a field that does not scroll and prints
    // with its own alignment.
    m_needsScroll = false;
    m_printAlign = m_align;
    m_cycleTime = 0;
    // A field of 0 means no width limit.
    if (m_field == 0) return;
    if (m_bank && m_bank->GetHandler(m_name) == &m_handler) m_bank->DropAnimation(m_name);
    if (!m_font || !m_text) return;
    FwVector2 size;
    m_font->GetExtent(View(m_text), size);
    if (!(size.x > float(m_field))) return;
    m_needsScroll = true;
    // Render moves the start to the field's left edge when it clips, so the text has to be printed
    // from the left.
    m_printAlign = FontDef::kLeft;
    const int overflow = int(size.x) - m_field;
    const float distance = m_relative ? float(overflow) / 480.0f : float(overflow);
    // A text 220 wide in a field of 100 overflows by 120: it moves from second 2 to 120 / 60 + 2 =
    // 4, holds until 6 and fades until 6.5, the cycle time. In relative mode the distance is 120 /
    // 480 = 0.25, which SetOffsetX turns back into 120.
    const float t = float(overflow) / kUnitsPerSecond + kWait;
    m_group.Clear(true);
    m_scroll.SetTarget(kWait, 0.0f, t, -distance);
    m_fade.SetTarget(t + kHold, 1.0f, t + kHold + kFade, 0.0f);
    m_ownScroll.SetTarget(kWait, 0.0f, t, -distance);
    m_ownFade.SetTarget(t + kHold, 1.0f, t + kHold + kFade, 0.0f);
    m_cycleTime = t + kHold + kFade;
    m_group.Initialise(m_renderer, 0, m_cycleTime, 0);
    if (m_ownCycle) {
        m_group.Add(&m_ownScroll);
        m_group.Add(&m_ownFade);
    } else {
        m_group.Add(&m_scroll);
        m_group.Add(&m_fade);
    }
    m_handler.Initialise(FwHashedString(m_name), AnimationHandler::kForward,
                         AnimationHandler::kReset | AnimationHandler::kRepeat, &m_group, 0,
                         m_cycleTime, true);
    if (m_bank) m_bank->AddAnimation(&m_handler);
}

void ScrollingTextField::StartScroll() {
    // A running cycle is left alone, so repeated calls do not restart it. HasRunningList also
    // checks m_bank for null and must stay ahead of its use.
    if (m_needsScroll && HasRunningList() && !m_bank->IsAnimating(m_name))
        m_bank->TriggerAnimation(m_name, nullptr, nullptr);
}

void ScrollingTextField::StopScroll() {
    if (HasRunningList() && m_bank->IsAnimating(m_name)) m_bank->CancelAnimation(m_name);
}

void ScrollingTextField::Render() const {
    if (!m_text) return;
    Graphics* g = Graphics::ms_pSingleton;
    int px = m_x;
    const int py = m_y + m_offsetY;
    const bool clip = m_field != 0 && m_needsScroll;
    if (clip && g) {
        // m_x is the centre or right edge of the field here, while the scissor needs the left one:
        // with m_x 240 and a field of 100, px becomes 190 or 140.
        if (m_align == FontDef::kCentre)
            px = m_x - m_field / 2;
        else if (m_align == FontDef::kRight)
            px = m_x - m_field;
        // Only the field's ends cut the line: a box of the text's measured height cut its
        // descenders.
        g->SetScissorRegion(px, 0, m_field, FwFloatToInt(Platform::ms_screenHeight), false);
        g->SetScissorTest(true);
    }
    if (m_font) {
        const String text = View(m_text);
        const Colour colour = m_ownCycle ? WithAlpha(m_colour, m_ownAlpha) : m_colour;
        // The offset moves the text but not the scissor region, which is what makes the line slide
        // inside its field.
        m_font->PrintAt(px + m_offsetX, py, colour, text, m_printAlign, m_valign,
                        int(text.CountCharacters()));
    }
    if (g) g->SetScissorTest(false);
}
