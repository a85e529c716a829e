// The wibble background: grid, circling points, scroll and strips.
#include "Ui/BgWibbleRenderer.h"

#include <cmath>
#include <cstdlib>
#include <cstring>

#include "Fp/FwBaseAssert.h"
#include "Graphics/Graphics.h"
#include "Kernel/AppKernel.h"
#include "Textures/Texture.h"

namespace {

// Draws a textured grid whose points circle around their rest places while the texture scrolls
// sideways. Parse reads the resource name and overscan and builds the grid, PostParse looks the
// texture up by that name, Update moves the points and the scroll, and Render turns each pair of
// neighbouring rows into a triangle strip.
constexpr float kTwoPi = 6.2831853f;

// The sum is made in double, as RAND_MAX + 1 could overflow an int.
float Random01() {
    return float(std::rand() / (RAND_MAX + 1.0));
}

}  // namespace

bool BgWibbleRenderer::Parse(UiSystem::UiAttributeParser* p) {
    ParseWithoutAnimations(p);
    if (p->FindAttribute("resource") && p->GetAttributeValue()) {
        const char* name = p->GetAttributeValue();
        size_t n = std::strlen(name);
        if (n > 19) {
            // Keeps at most 19 bytes and steps back over UTF-8 continuation bytes, so no character
            // is split: with a two-byte character at bytes 18 and 19, n drops to 18 and the whole
            // character is left out.
            n = 19;
            while (n > 0 && (static_cast<unsigned char>(name[n]) & 0xC0) == 0x80) --n;
        }
        std::memcpy(m_resourceName, name, n);
        m_resourceName[n] = 0;
    }
    if (p->FindAttribute("overscan")) m_overscan = p->GetAttributeValueFloat(0);
    // Has to follow the overscan, which widens the grid on every side.
    BuildGrid();
    m_scroll = 0;
    ParseAnim(p);
    return true;
}

void BgWibbleRenderer::BuildGrid() {
    const float w = m_pictureWidth, h = m_pictureHeight, o = m_overscan;
    for (int r = 0; r < kGrid; ++r)
        for (int c = 0; c < kGrid; ++c) {
            Point& point = m_grid[r][c];
            // With w 480 and o 10 the columns start at m_x - 250 and lie 125 apart, column 4
            // reaching m_x + 250.
            point.restX = m_x - w / 2 - o + float(c) * (w + 2 * o) / 4;
            point.restY = m_y + h / 2 + o - float(r) * (h + 2 * o) / 4;
            point.uv = FwVector2(float(c) / 4, float(r) / 4);
            point.phase = kTwoPi * Random01();
            // In radians a second: a lap takes between about 5 and 10 seconds.
            point.speed = 0.625f + 0.625f * Random01();
            point.position = FwVector4(point.restX, point.restY, -1, -1);
        }
}

bool BgWibbleRenderer::PostParse() {
    m_texture = GetGadget() ? GetGadget()->FindResource(m_resourceName) : nullptr;
    if (!m_texture)
        FwBasePrintf("BgWibbleRenderer \"%s\": no resource \"%s\"\n", GetId(), m_resourceName);
    return true;
}

bool BgWibbleRenderer::Update() {
    if (!IsGadgetVisible()) return false;
    AppKernel* kernel = AppKernel::ms_pSingleton;
    // The kernel's frame time is scaled by a thousandth to seconds; without a kernel the animation
    // step stands in.
    const float dt = kernel ? kernel->GetFrameTime() * 0.001f : AnimationHandler::ms_frameSeconds;
    for (auto& row : m_grid)
        for (Point& point : row) {
            point.position = FwVector4(point.restX + 10 * std::cos(point.phase),
                                       point.restY + 10 * std::sin(point.phase), -1, -1);
            point.phase += point.speed * dt;
            if (point.phase >= kTwoPi) {
                point.phase = 0;
                // A new speed for each lap keeps the points from falling into a fixed pattern.
                point.speed = 0.625f + 0.625f * Random01();
            }
        }
    m_scroll += dt * 0.03125f;
    // A full scroll takes 32 seconds, so one subtraction is enough for any shorter frame. The
    // texture wraps, so going from 1 to 0 does not show.
    if (m_scroll >= 1) m_scroll -= 1;
    return true;
}

bool BgWibbleRenderer::Render() const {
    if (!IsGadgetVisible()) return false;
    Graphics* g = Graphics::ms_pSingleton;
    Texture* texture = m_texture ? static_cast<Texture*>(m_texture->Get()) : nullptr;
    if (!g || !texture) return true;
    g->SetTexture(&texture->GetMetaData());
    g->SetTextureTranslation(m_scroll, 0);
    g->SetTextureWrap(true);
    for (int r = 0; r + 1 < kGrid; ++r) {
        FwPoint points[2 * kGrid];
        FwVector2 uvs[2 * kGrid];
        for (int c = 0; c < kGrid; ++c)
            for (int k = 0; k < 2; ++k) {
                Point const& p = m_grid[r + k][c];
                // Even entries come from row r and odd ones from row r + 1, the zigzag a triangle
                // strip needs.
                points[2 * c + k] = FwPoint(p.position.x, p.position.y, p.position.z);
                uvs[2 * c + k] = p.uv;
            }
        g->DrawTexturedTriStrip(points, uvs, 2 * kGrid, m_colour, false, false);
    }
    // Put back so that later draws are neither shifted nor wrapped.
    g->SetTextureTranslation(0, 0);
    g->SetTextureWrap(false);
    return true;
}
