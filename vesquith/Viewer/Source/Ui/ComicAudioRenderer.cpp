// The "comicaudio" renderer.
#include "Ui/ComicAudioRenderer.h"

#include <cmath>
#include <cstdlib>

#include "Textures/Texture.h"
#include "Ui/CtrlsTmpltRenderer.h"
#include "Ui/RendererInputs.h"
#include "UiSystem/source/DataPlug.h"
#include "UiSystem/source/Gadget.h"

namespace {

// Draws a clock for playing audio: a pie for progress, a blinking prompt while waiting and a
// background that slides into place. Parse builds the pie's vertices as offsets, and BuildFan
// moves them to the current position. Update reads progress and state from two plugs and advances
// the blink and slide timers; Render draws from these values without changing them. The order in
// which the plugs are adopted decides which is which.
constexpr float kPi = 3.14159265358979f;

unsigned RandomLight() {
    // rand() cannot exceed 2^31 - 1, so the quotient stays below 1 and the result within 0x80 to
    // 0xFF; a quotient of 0.5 gives 0xC0.
    return 0x80u + unsigned(128.0 * (double(std::rand()) / 2147483648.0));
}

}  // namespace

ComicAudioRenderer::~ComicAudioRenderer() {
    if (m_timerPlug) UiSystem::ReleaseDataPlugHelper(m_timerPlug);
    if (m_interruptPlug) UiSystem::ReleaseDataPlugHelper(m_interruptPlug);
}

bool ComicAudioRenderer::Parse(UiSystem::UiAttributeParser* p) {
    ViewerGadgetRendererBase::Parse(p);
    // Each renderer keeps its own pie, centred where the renderer stands when it draws.
    m_vertices[0] = {0, 1, 0xFFFFFFFFu, 0, 0, 0};
    for (int k = 1; k <= kMaxSegments; ++k) {
        // Starts at the top and goes clockwise in steps of 18 degrees: k = 1 is a full turn past
        // the top, offset (0, 10), and k = 6 lies at the right, offset (10, 0).
        const float a = kPi / 2 + 2 * kPi * float(21 - k) / 20;
        const unsigned r = RandomLight(), gr = RandomLight(), b = RandomLight();
        m_vertices[k] = {
            0, 1, 0x80000000u | (b << 16) | (gr << 8) | r, 10 * std::cos(a), 10 * std::sin(a), 0};
    }
    return true;
}

bool ComicAudioRenderer::PostParse() {
    UiSystem::GadgetBase* gadget = GetGadget();
    if (!gadget) return true;
    m_background = gadget->FindResource("clipProgBg");
    m_promptCross = gadget->FindResource("clipProgBgX");
    m_promptDown = gadget->FindResource("clipProgBgDpD");
    return true;
}

void ComicAudioRenderer::AdoptDataPlug(UiSystem::DataPlugHelper* plug) {
    // A reference to the slot itself, so a third plug releases and replaces the second while the
    // timer plug stays.
    UiSystem::DataPlugHelper*& slot = m_timerPlug ? m_interruptPlug : m_timerPlug;
    if (slot) UiSystem::ReleaseDataPlugHelper(slot);
    slot = plug;
}

void ComicAudioRenderer::SetRelativePosition(PositionGadgetRendererContext const* c) {
    m_x = c->x + c->width * m_relX;
    m_y = c->y + c->height * m_relY;
}

bool ComicAudioRenderer::Update() {
    if (!GetGadget() || !GetGadget()->IsActive()) {
        m_blink = 0;
        return false;
    }
    const float dt = FrameSeconds();
    m_progress = PlugFloat(m_timerPlug);
    const int s = PlugInt(m_interruptPlug);
    // Must precede the assignment below, since it compares with the previous state to start the
    // slide once on entering kStarted.
    if (s == kStarted && m_state != kStarted) m_fade = 1;
    // Holds kStarted when the plug falls back to 0, so the slide can finish; any other value takes
    // effect at once.
    if (!(m_state == kStarted && s == 0)) m_state = s;
    if (m_state == kWaiting) {
        m_blink += dt;
        if (m_blink > 1) m_blink = 0;
    } else if (m_state == kStarted) {
        if (m_fade > 0) {
            // At 1.5 per second the slide lasts about two thirds of a second, after which the
            // state returns to idle.
            m_fade -= 1.5f * dt;
        } else {
            m_state = kIdle;
            m_fade = 0;
        }
    }
    return true;
}

int ComicAudioRenderer::BuildFan(float progress, Graphics::Vertex* fan) const {
    if (progress == 0) return 0;
    // Progress 0.5 gives n = 11: the centre, rim points 1 to 11, closing point 12 and the centre
    // again, 14 vertices. A full pie closes on point 1 instead. The count peaks at 22, within the
    // kMaxSegments + 3 that Render provides.
    int n = int(progress * 20 + 1);
    if (n > kMaxSegments) n = kMaxSegments;
    if (n < 1) n = 1;
    auto placed = [&](int k) {
        Graphics::Vertex v = m_vertices[k];
        v.x += m_x;
        v.y += m_y;
        return v;
    };
    int count = 0;
    fan[count++] = placed(0);
    for (int k = 1; k <= n; ++k) fan[count++] = placed(k);
    fan[count++] = placed(n == kMaxSegments ? 1 : n + 1);
    if (n != kMaxSegments) fan[count++] = placed(0);
    return count;
}

bool ComicAudioRenderer::Render() const {
    if (!GetGadget() || !GetGadget()->IsActive()) return false;
    Graphics* g = Graphics::ms_pSingleton;
    if (!g) return true;
    g->SetAlphaBlendState(true);
    // The slide begins 30 to the right, where the waiting prompt is drawn, and ends at m_x. The
    // pie is held back until it is over.
    if (m_progress != 0 || m_state == kStarted) DrawClockBg(*g, m_x + 30 * m_fade, m_y, false);
    if (m_progress != 0 && m_state != kStarted) {
        Graphics::Vertex fan[kMaxSegments + 3];
        if (const int count = BuildFan(m_progress, fan)) g->DrawFilledTriFan(fan, count, false);
    }
    if (m_state == kWaiting) DrawClockBg(*g, m_x + 30, m_y, true);
    g->SetAlphaBlendState(false);
    return true;
}

void ComicAudioRenderer::DrawClockBg(Graphics& g, float x, float y, bool prompt) const {
    UiResources::IResource* image = m_background;
    // The first quarter second of each blink shows the plain background, the rest the prompt for
    // the control scheme. A scheme other than 0 or 1 has no image, so nothing is drawn in that
    // part.
    if (prompt && m_blink >= 0.25f) {
        const int scheme = CtrlsTmpltRenderer::ControlScheme();
        image = scheme == 0 ? m_promptCross : scheme == 1 ? m_promptDown : nullptr;
    }
    Texture* texture = image ? static_cast<Texture*>(image->Get()) : nullptr;
    if (!texture || !texture->IsReady()) return;
    g.SetTexture(&texture->GetMetaData());
    g.DrawTexturedRectangle(FwPoint(x - 16, y + 16, 0), FwPoint(x + 16, y - 16, 0), FwVector2(0, 0),
                            FwVector2(1, 1), 0x40FFFFFFu, false);
}
