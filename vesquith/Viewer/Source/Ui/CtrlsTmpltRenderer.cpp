// The "ctrlstmplt" renderer.
#include "Ui/CtrlsTmpltRenderer.h"

#include <cstring>

#include "Fonts/Font.h"
#include "Graphics/Graphics.h"
#include "Textures/Texture.h"
#include "Ui/FrontendServices.h"
#include "Ui/RendererText.h"
#include "UiSystem/source/Gadget.h"

using Row = CtrlsTmpltRenderer::LegendRow;

// Each leader ends on the key that does what its label says while a comic is read: the reader's
// actions of control schemes 0 and 1, and what the viewer answers itself (circle asks to leave,
// start opens the reader's menu, square held shows this diagram).
Row const CtrlsTmpltRenderer::kLegendsScheme1[kRows] = {
    {"legend_ctrl_zoomOut", 0xFFA0A0A0u, 122, 0, 2, 127, 138, 161, -56, -42},
    {"legend_ctrl_zoomIn", 0xFFA0A0A0u, 358, 0, 0, 353, 340, 320, -56, -42},
    {"legend_ctrl_pageF", 0xFFA0A0A0u, 122, 0, 2, 127, 131, 158, -34, -17},
    {"legend_ctrl_pageB", 0xFFA0A0A0u, 122, 0, 2, 127, 136, 159, 29, 6},
    {"prompts_autoflow", 0xFFFFFFFFu, 122, 0, 2, 127, 148, 148, 2, -3},
    {"legend_ctrl_afF", 0x00FFFFFFu, 122, 0, 2, 127, 169, 169, 2, -3},
    {"legend_ctrl_pan", 0xFFA0A0A0u, 122, 0, 2, 127, 136, 159, 48, 25},
    {"legend_ctrl_snap", 0xFFA0A0A0u, 358, 0, 0, 352, 344, 320, -34, -17},
    {"legend_ctrl_quit", 0xFFA0A0A0u, 358, 0, 0, 352, 344, 333, -14, -5},
    {"legend_ctrl_help", 0xFFA0A0A0u, 358, 0, 0, 352, 338, 308, 7, -4},
    {"legend_ctrl_mp3", 0xFFA0A0A0u, 358, 0, 0, 352, 347, 320, 29, 7},
    {"legend_ctrl_menu", 0xFFA0A0A0u, 358, 0, 0, 352, 310, 298, 50, 38},
};

// A leader runs level from (x1, y1) to (x2, y1), then on to (x3, y2); y counts downwards from the
// diagram's centre. The first two rows share one label: both leaders start at x 127 and height
// -56, one dropping at 161 and the other at 319, and the second row's text has alpha 0, so it does
// not show. The last row has the same x three times, which leaves a plain vertical line from 52 up
// to 38.
Row const CtrlsTmpltRenderer::kLegendsScheme2[kRows] = {
    {"prompts_autoflow", 0xFFFFFFFFu, 122, 0, 2, 127, 161, 161, -56, -42},
    {"prompts_autoflow", 0x00FFFFFFu, 358, 0, 0, 127, 319, 319, -56, -42},
    {"legend_ctrl_snap", 0xFFA0A0A0u, 122, 0, 2, 127, 134, 158, -34, -17},
    {"legend_ctrl_pageB", 0xFFA0A0A0u, 122, 0, 2, 127, 133, 150, -10, -5},
    {"legend_ctrl_pageF", 0xFFA0A0A0u, 122, 0, 2, 127, 148, 170, 11, -4},
    {"legend_ctrl_pan", 0xFFA0A0A0u, 122, 0, 2, 127, 136, 159, 48, 25},
    {"legend_ctrl_zoomIn", 0xFFA0A0A0u, 358, 0, 0, 352, 344, 320, -34, -17},
    {"legend_ctrl_quit", 0xFFA0A0A0u, 358, 0, 0, 352, 344, 333, -14, -5},
    {"legend_ctrl_help", 0xFFA0A0A0u, 358, 0, 0, 352, 338, 308, 7, -3},
    {"legend_ctrl_zoomOut", 0xFFA0A0A0u, 358, 0, 0, 352, 347, 320, 29, 7},
    {"legend_ctrl_mp3", 0xFFA0A0A0u, 122, 0, 2, 127, 136, 159, 29, 6},
    {"legend_ctrl_menu", 0xFFA0A0A0u, 297, 8, 0, 298, 298, 298, 52, 38},
};

bool CtrlsTmpltRenderer::Parse(UiSystem::UiAttributeParser* p) {
    ViewerGadgetRendererBase::Parse(p);
    // Only the exact value "yes" turns the short column on; an absent attribute leaves the full
    // diagram.
    m_quicklist = p->FindAttribute("quicklist") && p->GetAttributeValue() &&
                  std::strcmp(p->GetAttributeValue(), "yes") == 0;
    return true;
}

bool CtrlsTmpltRenderer::PostParse() {
    m_template = GetGadget() ? GetGadget()->FindResource("ctrlsTemplate") : nullptr;
    return true;
}

// Read afresh by each Render, so a changed option shows at once. When the option cannot be read,
// the -1 matches no scheme and Render leaves out what depends on it.
int CtrlsTmpltRenderer::ControlScheme() {
    FrontendManager* frontend = FrontendManager::ms_pSingleton;
    OptionsSource* options = frontend ? frontend->GetOptionsSource() : nullptr;
    FrontendOption* option = options ? options->GetOption(2, "options_controls") : nullptr;
    int value = -1;
    if (!option || !option->GetValue(value)) return -1;
    return value;
}

// A texture that is not ready is skipped without an error and appears on a later frame. The
// resource must hold a Texture, as the cast does not check it.
void CtrlsTmpltRenderer::DrawImage(UiResources::IResource* resource, float x, float y, float width,
                                   float height) const {
    Texture* texture = resource ? static_cast<Texture*>(resource->Get()) : nullptr;
    Graphics* g = Graphics::ms_pSingleton;
    if (!texture || !texture->IsReady() || !g) return;
    g->SetTexture(&texture->GetMetaData());
    g->SetAlphaBlendState(true);
    g->DrawTexturedRectangle(FwPoint(x - width / 2, y + height / 2, 0),
                             FwPoint(x + width / 2, y - height / 2, 0), FwVector2(0, 0),
                             FwVector2(1, 1), 0xFFFFFFFFu, false);
    g->SetAlphaBlendState(false);
}

void CtrlsTmpltRenderer::DrawIcon(char const* id, float x, float y, float width,
                                  float height) const {
    // A relative gadget keeps its sizes in units of 1; otherwise they are scaled to the screen.
    const float sx = IsRelative() ? 1.0f : ScreenX(1), sy = IsRelative() ? 1.0f : ScreenY(1);
    DrawImage(GetGadget() ? GetGadget()->FindResource(id) : nullptr, x, y, width * sx, height * sy);
}

bool CtrlsTmpltRenderer::Render() const {
    if (!IsGadgetVisible()) return false;
    const int scheme = ControlScheme();
    const float x = m_x, y = m_y;
    if (m_quicklist) {
        // The first entry of the column depends on the scheme and stays empty for an unknown one;
        // the three below are the same for all schemes.
        if (scheme == 0) {
            DrawIcon("buttonDpL", x - 10, y, 16, 16);
            DrawIcon("buttonDpR", x + 10, y, 16, 16);
        } else if (scheme == 1) {
            DrawIcon("buttonL", x - 15, y, 32, 16);
            DrawIcon("buttonR", x + 15, y, 32, 16);
        }
        DrawIcon("buttonStart", x, y - 37, 32, 16);
        DrawIcon("buttonSelect", x, y - 74, 32, 16);
        DrawIcon("buttonSq", x, y - 111, 16, 16);
        return true;
    }
    const float sx = IsRelative() ? 1.0f : ScreenX(1), sy = IsRelative() ? 1.0f : ScreenY(1);
    DrawImage(m_template, x, y, 256 * sx, 128 * sy);
    UiResources::IResource* fontResource =
        GetGadget() ? GetGadget()->FindResource("fontBody") : nullptr;
    Font* font = fontResource ? static_cast<Font*>(fontResource->Get()) : nullptr;
    // The table names count from 1 and the option's values from 0: value 0 takes kLegendsScheme1.
    // Any other value than 0 or 1 leaves the picture without labels.
    Row const* rows = scheme == 0 ? kLegendsScheme1 : scheme == 1 ? kLegendsScheme2 : nullptr;
    if (!rows) return true;
    Graphics* g = Graphics::ms_pSingleton;
    // The tables are written for a diagram centred at x 240. At x 250 the labels and leaders move
    // 10 units to the right.
    const float dx = x - 240;
    for (int i = 0; i < kRows; ++i) {
        Row const& row = rows[i];
        if (g) g->SetAlphaBlendState(true);
        if (row.y2 != 0 && g) {
            for (int pass = 0; pass < 2; ++pass) {
                // The shadow lies one unit to the right and below. It must be drawn first, or it
                // would cover the light line.
                const float s = pass == 0 ? 1.0f : 0.0f;  // the shadow first, one unit off
                const Colour c = pass == 0 ? 0x80000000u : 0xC0FFFFFFu;
                const FwPoint p1((row.x1 + dx + s) * sx, y - (row.y1 + s) * sy, 0);
                const FwPoint p2((row.x2 + dx + s) * sx, y - (row.y1 + s) * sy, 0);
                const FwPoint p3((row.x3 + dx + s) * sx, y - (row.y2 + s) * sy, 0);
                g->DrawLine(p1, p2, c, false);
                g->DrawLine(p2, p3, c, false);
            }
        }
        char text[128] = {};
        // A missing font or text drops the label but keeps its leader. Labels on the left end at x
        // 122, five units short of the leader's start at 127, because they are right aligned.
        if (font && LookUpText(row.key, text, sizeof text))
            font->PrintAt(FwFloatToInt((row.textX + dx) * sx),
                          FwFloatToInt(y - (row.y1 + row.textDy + 7) * sy), row.colour,
                          TextView(text), FontDef::HAlign(row.hAlign), FontDef::kTop, -1);
    }
    if (g) g->SetAlphaBlendState(false);
    return true;
}

// The position is a fraction of the parent's area: with c->x 0, a width of 480 and m_relX 0.5, m_x
// becomes 240, where the leader tables need no shift.
void CtrlsTmpltRenderer::SetRelativePosition(PositionGadgetRendererContext const* c) {
    m_x = c->x + c->width * m_relX;
    m_y = c->y + c->height * m_relY;
}
