// The scroll bar, jump bar and page bar renderers.
#include "Ui/ScrollbarGadgetRenderer.h"

#include <cstring>

#include "Fonts/Font.h"
#include "Graphics/Graphics.h"
#include "Ui/FrontendServices.h"
#include "Ui/GadgetViews.h"
#include "Ui/RendererInputs.h"
#include "Ui/RendererText.h"
#include "UiSystem/source/DataPlug.h"
#include "UiSystem/source/Gadget.h"
#include "UiSystem/source/UiManager.h"

// Draws three kinds of bar from item counts that the owning gadget supplies through a view
// interface. Parse fixes the size and direction of the bar around its centre, and each Render asks
// the gadget for its current numbers, turns them into a thumb length and a step per item with
// Thumb, and paints the track first and the thumb over it. The shared m_modification is a
// displacement in items added to the index, which lets an animation slide the thumb between two
// positions. The jump bar also shows a short-lived tag taken from a carousel in Update, and the
// media bar chains its slide, wait and fade-out animations.
template <class View>
View* ScrollbarGadgetRenderer::FindBarView() const {
    return FindView<View>(GetGadget(), GetId(), m_viewLogged);
}

namespace {

void Rectangle(float l, float t, float r, float b, Colour colour) {
    if (Graphics* g = Graphics::ms_pSingleton)
        g->DrawFilledRectangle(FwPoint(l, t, 0), FwPoint(r, b, 0), colour, false);
}

}  // namespace

// The step spreads the room left beside the thumb over the n - v possible scroll positions. For
// length 200, n 50 and v 10 the thumb is 40 and the step (200 - 40) / 40 = 4, so index 40 puts the
// thumb at 160 to 200, flush with the end.
void ScrollbarGadgetRenderer::Thumb(float length, int n, int v, int minimum, int& thumb,
                                    float& step) {
    float t = n > 0 ? length * float(v) / float(n) : length;
    if (t > length) t = length;
    thumb = FwFloatToInt(t);
    // The minimum is applied before the step is worked out, so a lengthened thumb still stops at
    // the end of the bar: length 200, n 100, v 1 and minimum 10 give a step of 190 / 99.
    if (thumb < minimum) thumb = minimum;
    // The test n == v also keeps the division from being by zero.
    step = n == 1 || n == v ? 0 : (length - float(thumb)) / float(n - v);
}

// The % operator keeps the sign of the index, hence the second round: -7 with n 5 gives -2, then
// 3. n must be positive; the callers return earlier when it is not.
int ScrollbarGadgetRenderer::Wrap(int index, int n) {
    return ((index % n) + n) % n;
}

bool ScrollbarGadgetRenderer::Parse(UiSystem::UiAttributeParser* p) {
    ViewerGadgetRendererBase::Parse(p);
    // GetAttributeValueFloat reads the attribute that FindAttribute has just found, so the two
    // calls must stay paired; a missing attribute counts as 0.
    m_barWidth = p->FindAttribute("width") ? p->GetAttributeValueFloat(0) : 0;
    m_barHeight = p->FindAttribute("height") ? p->GetAttributeValueFloat(0) : 0;
    if (!IsRelative()) {
        m_barWidth = ScreenX(m_barWidth);
        m_barHeight = ScreenY(m_barHeight);
    }
    // A square bar counts as vertical.
    m_horizontal = m_barHeight < m_barWidth;
    if (m_horizontal) {
        m_barLength = m_barWidth;
        m_trackStart = FwVector4(m_x - m_barLength / 2, m_y + m_barHeight / 2, 0, 0);
        m_trackEnd = FwVector4(m_x + m_barLength / 2, m_y - m_barHeight / 2, 0, 0);
    } else {
        m_barLength = m_barHeight;
        m_trackStart = FwVector4(m_x - m_barWidth / 2, m_y - m_barLength / 2, 0, 0);
        m_trackEnd = FwVector4(m_x + m_barWidth / 2, m_y + m_barLength / 2, 0, 0);
    }
    return true;
}

bool ScrollbarGadgetRenderer::Render() const {
    if (!IsGadgetVisible()) return false;
    auto* bar = FindBarView<IScrollbarView>();
    if (!bar) return true;
    const float L = m_barWidth > m_barHeight ? m_barWidth : m_barHeight;
    const int n = bar->GetMaxItems(), v = bar->GetVisibleItems(), cur = bar->GetCurrentItem();
    // A list that fits shows no bar.
    if (n == 0 || n == v) return true;
    Graphics* g = Graphics::ms_pSingleton;
    // The early returns all come before this line, so no exit leaves blending switched on.
    if (g) g->SetAlphaBlendState(true);
    Rectangle(m_trackStart.x, m_trackStart.y, m_trackEnd.x, m_trackEnd.y, 0x40FFFFFFu);
    int t;
    float s;
    Thumb(L, n, v, 10, t, s);
    // m_modification counts in items, so 0.5 moves the thumb by half a step.
    const float p = float(cur) + m_modification, half = float(t) / 2;
    if (m_horizontal) {
        // With L 200, n 50, v 10 and item 20, the step 4 gives 80 plus half the thumb, 20: the
        // thumb's centre is at 100, the middle of the bar.
        const float cx = (m_x - L / 2) + s * p + half;
        Rectangle(cx - half, m_y - m_barHeight / 2, cx + half, m_y + m_barHeight / 2, 0xFF0000FFu);
    } else {
        // A vertical bar runs the other way: item 0 is at the high y end, and the thumb moves
        // towards lower y.
        const float cy = (m_y + L / 2) - s * p - half;
        Rectangle(m_x - m_barWidth / 2, cy - half, m_x + m_barWidth / 2, cy + half, 0xFF0000FFu);
    }
    if (g) g->SetAlphaBlendState(false);
    return true;
}

JumpbarGadgetRenderer::~JumpbarGadgetRenderer() {
    if (m_plug) UiSystem::ReleaseDataPlugHelper(m_plug);
}

bool JumpbarGadgetRenderer::Parse(UiSystem::UiAttributeParser* p) {
    ScrollbarGadgetRenderer::Parse(p);
    m_tagX = p->FindAttribute("indx") ? p->GetAttributeValueFloat(0) : 0;
    m_tagY = p->FindAttribute("indy") ? p->GetAttributeValueFloat(0) : 0;
    if (!IsRelative()) {
        m_tagX = ScreenX(m_tagX);
        m_tagY = ScreenY(m_tagY);
    }
    return true;
}

bool JumpbarGadgetRenderer::PostParse() {
    FrontendManager* frontend = FrontendManager::ms_pSingleton;
    UiSystem::UiManager* ui = frontend ? frontend->GetUiManager() : nullptr;
    m_carousel = ui ? ui->FindGadget("browserCarousel") : nullptr;
    return true;
}

// Takes over the plug: the one held before is released here, and the last one by the destructor.
void JumpbarGadgetRenderer::AdoptDataPlug(UiSystem::DataPlugHelper* plug) {
    if (m_plug) UiSystem::ReleaseDataPlugHelper(m_plug);
    m_plug = plug;
}

bool JumpbarGadgetRenderer::Update() {
    if (!IsGadgetVisible()) return false;
    auto* carousel = FindView<ICarouselTagView>(m_carousel, GetId(), m_carouselLogged);
    if (!carousel) return true;
    const unsigned tag = carousel->GetTargetTag();
    // The comparison must come before m_lastTag is overwritten. The tag is stored even without a
    // fast pulse, so an old change cannot start the timer later.
    const bool changed = tag != m_lastTag;
    if (changed) m_lastTag = tag;
    // Each tag change during a fast pulse restarts the 1.5 seconds; otherwise the time runs down,
    // even while the pulse goes on with the same tag. It may end slightly below 0, which Render
    // treats as expired.
    if (carousel->IsFastPulse() && changed)
        m_tagTime = 1.5f;
    else if (m_tagTime > 0)
        m_tagTime -= FrameSeconds();
    return true;
}

bool JumpbarGadgetRenderer::Render() const {
    // The focused bar draws as the unfocused one.
    if (!IsGadgetVisible()) return false;
    auto* bar = FindBarView<IJumpbarView>();
    if (!bar) return true;
    const int n = bar->GetMaxItems();
    if (n <= 0) return true;
    const int i = Wrap(bar->GetSelectorIdx(), n);
    Graphics* g = Graphics::ms_pSingleton;
    if (g) g->SetAlphaBlendState(true);
    const float w = m_barWidth, h = m_barHeight;
    Rectangle(m_x - w / 2, m_y - h / 2, m_x + w / 2 - 1, m_y + h / 2,
              SetAlphaOnColour(0xFFFFFFFFu));
    // SetAlphaOnColour replaces the alpha given here, so this black is as opaque as the renderer:
    // with m_colour 0x80FFFFFF it becomes 0x80000000.
    Rectangle(m_x - w / 2, m_y - h / 2 + 2, m_x + w / 2 - 1, m_y + h / 2 + 2,
              SetAlphaOnColour(0x00000000u));
    int t;
    float s;
    // One item counts as visible. With w 200 and n 5 the thumb and the step are both 40, so item 4
    // covers 160 to 200; a single item fills the bar.
    Thumb(w, n, 1, 10, t, s);
    const float cx = (m_x - w / 2) + s * (float(i) + m_modification) + float(t) / 2;
    Rectangle(cx - float(t / 2), m_y - h / 2, cx + float(t / 2), m_y + h / 2,
              SetAlphaOnColour(0xFF0000FFu));
    if (m_tagTime > 0 && m_lastTag != 0) {
        UiResources::IResource* resource = GetGadget()->FindResource("fontHeading1");
        Font* font = resource ? static_cast<Font*>(resource->Get()) : nullptr;
        // The four bytes of the tag are used as characters in memory order; the fifth stays zero
        // and ends the text.
        char text[5] = {};
        std::memcpy(text, &m_lastTag, 4);
        if (font)
            font->PrintAt(FwFloatToInt(m_tagX), FwFloatToInt(m_tagY - 8),
                          SetAlphaOnColour(0xFFFFFFFFu), TextView(text), FontDef::kCentre,
                          FontDef::kTop, -1);
    }
    if (g) g->SetAlphaBlendState(false);
    return true;
}

bool MediaProgressbarRenderer::Render() const {
    if (!IsGadgetVisible()) return false;
    auto* bar = FindBarView<IPageJumpbarView>();
    if (!bar) return true;
    const int n = bar->GetMaxItems();
    if (n <= 0) return true;
    const int i = Wrap(bar->GetSelectorIdx(), n);
    Graphics* g = Graphics::ms_pSingleton;
    if (g) g->SetAlphaBlendState(true);
    const float w = m_barWidth, h = m_barHeight;
    Rectangle(m_x - w / 2, m_y - h / 2, m_x + w / 2, m_y + h / 2, SetAlphaOnColour(0xFFFFFFFFu));
    Rectangle(m_x - w / 2, m_y - h / 2 + 2, m_x + w / 2, m_y + h / 2 + 2,
              SetAlphaOnColour(0x00000000u));
    int t;
    float s;
    Thumb(w, n, 1, 5, t, s);
    const float p = float(i) + m_modification, half = float(t) / 2;
    // A reversed bar mirrors the positions: with w 200 and n 5, item 0 is centred 80 left of the
    // middle normally and 80 right of it when reversed.
    const float cx =
        bar->IsReversed() ? (m_x + w / 2) - s * p - half : (m_x - w / 2) + s * p + half;
    Rectangle(cx - float(t / 2), m_y - h / 2, cx + float(t / 2), m_y + h / 2,
              SetAlphaOnColour(0xFF0000FFu));
    if (g) g->SetAlphaBlendState(false);
    return true;
}

void MediaProgressbarRenderer::OnAnimationSignal(AnimationHandler* handler, unsigned int signal) {
    static const FwHashedString kSlide("AnimSlide"), kWait("AnimWait");
    // Without a handler the key stays unused, and the signal goes to the base class below.
    const FwHashedString key = handler ? handler->GetTriggerKey() : FwHashedString();
    if (handler && key == kSlide) {
        // Signal 1 of the slide starts the wait under the key that the next branch tests for, and
        // signal 1 of the wait starts the fade-out.
        if (signal == 1) m_animations.TriggerAnimation("wait", nullptr, "AnimWait");
        // This runs on any signal of the slide, not just signal 1.
        if (auto* bar = FindBarView<IPageJumpbarView>()) bar->UpdateCurrPage();
    } else if (handler && key == kWait) {
        if (signal == 1) m_animations.TriggerAnimation("fadeout", nullptr, "AnimOnHide");
    } else {
        ScrollbarGadgetRenderer::OnAnimationSignal(handler, signal);
    }
}
