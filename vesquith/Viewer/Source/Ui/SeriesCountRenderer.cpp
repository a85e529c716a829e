// The "seriescount" renderer and the spinning busy mark of counting renderers.
#include "Ui/SeriesCountRenderer.h"

#include <cstdio>

#include "Fonts/Font.h"
#include "Graphics/Graphics.h"
#include "Textures/Texture.h"
#include "Ui/FrontendServices.h"
#include "Ui/RendererInputs.h"
#include "UiSystem/source/Gadget.h"

// Shows how many items match a filter as a number in a small box, with a rotating mark in its
// place until there is a count to show. PostParse looks up the box images once, Update fetches the
// count when a refresh is pending and advances the rotation, and Render draws from that stored
// state. The mark is a free function that takes its phase from the caller, so it keeps no state of
// its own.
void DrawSpinningBusy(UiSystem::GadgetBase const* gadget, float x, float y, float phase,
                      Colour colour) {
    UiResources::IResource* busy = gadget ? gadget->FindResource("busy") : nullptr;
    Texture* texture = busy ? static_cast<Texture*>(busy->Get()) : nullptr;
    Graphics* g = Graphics::ms_pSingleton;
    if (!texture || !g) return;
    g->SetTexture(&texture->GetMetaData());
    g->SetAlphaBlendState(true);
    // The square is centred on the origin so that it turns about its own middle; SetPosition then
    // places it at (x, y). A phase of 0.25 is a turn of -90 degrees.
    const Graphics::Vertex fan[4] = {{0, 0, colour, -9, 9, 0},
                                     {1, 0, colour, 9, 9, 0},
                                     {1, 1, colour, 9, -9, 0},
                                     {0, 1, colour, -9, -9, 0}};
    g->StartPosition();
    g->SetPosition(x, y, -360 * phase);
    g->DrawTexturedTriFan(fan, 4, false);
    g->ClearPosition();
    g->SetAlphaBlendState(false);
}

bool SeriesCountRenderer::Parse(UiSystem::UiAttributeParser* p) {
    LabelGadgetRenderer::Parse(p);
    m_mediaSet = MediaLoadedSet::ms_pSingleton;
    return true;
}

bool SeriesCountRenderer::PostParse() {
    LabelGadgetRenderer::PostParse();
    if (UiSystem::GadgetBase* gadget = GetGadget()) {
        m_boxLeft = gadget->FindResource("innerbox_l");
        m_boxMiddle = gadget->FindResource("innerbox_m");
        m_boxRight = gadget->FindResource("innerbox_r");
    }
    return true;
}

void SeriesCountRenderer::GetSeriesCount() {
    // -1 stands for an unknown count and stays when the media set is missing or has no filtered
    // items.
    m_count = -1;
    UiSystem::GadgetBase* gadget = GetGadget();
    const int key = gadget && !gadget->DataPlugs().Empty() ? PlugInt(gadget->DataPlugs()[0]) : 0;
    if (!m_mediaSet || m_mediaSet->GetNumFilteredItems() < 1) {
        // Asks for another try at the next visible Update, so the count appears once the set has
        // items.
        m_refresh = true;
        return;
    }
    m_count = m_mediaSet->GetFilterItemCount(unsigned(key));
}

bool SeriesCountRenderer::Update() {
    LabelGadgetRenderer::Update();
    if (!IsGadgetVisible()) return false;
    if (m_refresh) {
        // The flag must be cleared before the call, because GetSeriesCount may set it again.
        m_refresh = false;
        GetSeriesCount();
    }
    char text[16] = " ";
    if (m_count != -1) std::snprintf(text, sizeof text, "%d", m_count);
    TakeText(text);
    // The phase moves per Update and not by elapsed time, so a full turn takes about 100 visible
    // updates.
    m_spinPhase += 0.01f;
    if (m_spinPhase > 1.0f) m_spinPhase = 0;
    return true;
}

void SeriesCountRenderer::RenderBox() const {
    Graphics* g = Graphics::ms_pSingleton;
    if (!g) return;
    const float x = m_x, c = m_y + 8;
    g->SetAlphaBlendState(true);
    g->DrawFilledRectangle(FwPoint(x - 19, c + 10, 0), FwPoint(x + 19, c - 10, 0), 0x50000000u,
                           false);
    // The two translucent boxes, 38 by 20 and 36 by 22, overlap: together they leave out the
    // corner points, and the shared area is darkened twice.
    g->DrawFilledRectangle(FwPoint(x - 18, c + 11, 0), FwPoint(x + 18, c - 11, 0), 0x50000000u,
                           false);
    auto piece = [&](UiResources::IResource* resource, float l, float r) {
        Texture* texture = resource ? static_cast<Texture*>(resource->Get()) : nullptr;
        if (!texture || !texture->IsReady()) return;
        g->SetTexture(&texture->GetMetaData());
        g->DrawTexturedRectangle(FwPoint(l, c + 16, 0), FwPoint(r, c - 16, 0), FwVector2(0, 0),
                                 FwVector2(1, 1), 0xFF0000BFu, false);
    };
    // The middle goes first because the end pieces overlap it by 4 units on each side and must lie
    // on top.
    piece(m_boxMiddle, x - 8, x + 8);
    piece(m_boxLeft, x - 20, x - 4);
    piece(m_boxRight, x + 4, x + 20);
    g->SetAlphaBlendState(false);
}

bool SeriesCountRenderer::Render() const {
    // Children of a series count are never drawn: the result is always false.
    if (!IsGadgetVisible() || !m_mediaSet ||
        m_mediaSet->GetMediaState() == MediaLoadedSet::kNoMedia)
        return false;
    RenderBox();
    // This covers 0 as well as -1, so a count of zero also shows the rotating mark.
    if (m_count < 1) {
        DrawSpinningBusy(GetGadget(), m_x, m_y + 8, m_spinPhase, 0xFFFFFFFFu);
    } else if (m_font) {
        m_font->PrintAt(int(m_x), int(m_y), m_fontColour, String(m_text, sizeof m_text),
                        FontDef::kCentre, FontDef::kTop, -1);
    }
    return false;
}
