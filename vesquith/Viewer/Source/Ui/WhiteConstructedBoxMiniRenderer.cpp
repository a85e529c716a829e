// The white box: grid geometry from the corner texture, joins and drawing.
#include "Ui/WhiteConstructedBoxMiniRenderer.h"

#include "Graphics/Graphics.h"
#include "Textures/Texture.h"
#include "UiSystem/source/Gadget.h"

// Index = piece; the grid is top (0 6 1), upper band (9 10 11), middle (2 7 3), lower band
// (12 13 14), bottom (4 8 5).
char const* const WhiteConstructedBoxMiniRenderer::kResourceIds[kPieces] = {
    "consbox_wht_tl", "consbox_wht_tr", "consbox_wht_ml", "consbox_wht_mr", "consbox_wht_bl",
    "consbox_wht_br", "consbox_wht_tm", "consbox_wht_mm", "consbox_wht_bm", "consbox_wht_ul",
    "consbox_wht_um", "consbox_wht_ur", "consbox_wht_ll", "consbox_wht_lm", "consbox_wht_lr"};

namespace {

// Rows top to bottom by column (left, middle, right).
constexpr int kGrid[5][3] = {{0, 6, 1}, {9, 10, 11}, {2, 7, 3}, {12, 13, 14}, {4, 8, 5}};

}  // namespace

// Every piece gets its texture and its resource here; the resources are kept because
// SetConnections later fetches the middle column's textures from them. With no gadget the
// resources are null.
void WhiteConstructedBoxMiniRenderer::Initialise(UiSystem::GadgetBase* gadget) {
    bool logged = false;
    for (int i = 0; i < kPieces; ++i) {
        m_resources[i] = gadget ? gadget->FindResource(kResourceIds[i]) : nullptr;
        m_pieces[i].texture =
            FindBoxTexture(gadget, kResourceIds[i], "WhiteConstructedBox", logged);
        // Pieces 0 to 5 are the four corners and the two ends of the middle row, which Make leaves
        // visible at any size. The stretched pieces stay hidden until Make has found room for
        // them.
        m_pieces[i].visible = i < 6;
    }
}

void WhiteConstructedBoxMiniRenderer::Make(FwPoint const& centre, FwVector4 const& size,
                                           Colour colour) {
    const float X = centre.X(), Y = centre.Y(), W = size.x, H = size.y;
    // A zero width keeps the geometry and colour of the last Make.
    if (W == 0) return;
    // Without the corner texture the corners have no size.
    Texture const* corner = m_pieces[0].texture;
    const float cw = corner ? float(corner->GetMetaData().width) : 0;
    const float ch = corner ? float(corner->GetMetaData().height) : 0;
    // The end columns are centred on the box's side edges, so half of each lies outside. With X =
    // 100, W = 80 and cw = 16 the columns run 52, 68, 132, 148, which leaves the middle one W - cw
    // = 64 wide.
    const float x0 = X - W / 2 - cw / 2, x1 = x0 + cw, x3 = X + W / 2 + cw / 2, x2 = x3 - cw;
    // Y grows upwards, so y0 is the top. With Y = 0, H = 100 and ch = 16 the rows run 58, 42, 8,
    // -8, -42, -58: the middle row is ch high around the centre and each band is H / 2 - ch = 34.
    const float y0 = Y + H / 2 + ch / 2, y1 = y0 - ch, y2 = Y + ch / 2, y3 = Y - ch / 2,
                y5 = Y - H / 2 - ch / 2, y4 = y5 + ch;
    const float cols[4] = {x0, x1, x2, x3}, rows[6] = {y0, y1, y2, y3, y4, y5};
    for (int row = 0; row < 5; ++row)
        for (int col = 0; col < 3; ++col) {
            BoxPiece& piece = m_pieces[kGrid[row][col]];
            piece.Set(cols[col], rows[row], cols[col + 1], rows[row + 1]);
            // Whole-texture coordinates again, as SetConnections may have halved them.
            piece.uvMin = FwVector2(0, 0);
            piece.uvMax = FwVector2(1, 1);
        }
    // The middle column is W - cw wide and a band is H / 2 - ch high, so these tests hide pieces
    // whose extent would be zero or negative.
    for (int i : {6, 7, 8}) m_pieces[i].visible = cw < W;
    for (int i = 9; i < 15; ++i) m_pieces[i].visible = 2 * ch < H;
    m_x = X, m_y = Y, m_width = W, m_height = H;
    m_colour = colour;
}

// Call after Make, as it trims the pieces Make placed and uses the stored centre and width. A
// joined side takes the middle column's texture, which replaces the corner's shape, and ends
// exactly at the box's edge. A side passed as false is not touched.
void WhiteConstructedBoxMiniRenderer::SetConnections(bool joinLeft, bool joinRight) {
    m_joinedLeft = joinLeft;
    m_joinedRight = joinRight;
    for (int row = 0; row < 5; ++row) {
        UiResources::IResource* middle = m_resources[kGrid[row][1]];
        Texture* texture = middle ? static_cast<Texture*>(middle->Get()) : nullptr;
        if (joinRight) {
            BoxPiece& piece = m_pieces[kGrid[row][2]];
            piece.texture = texture;
            // This cuts off the outer half: in Make's example the right column ran from 132 to 148
            // and now ends at 140. Halving the texture range with it keeps the scale unchanged.
            piece.right = m_x + m_width / 2;
            piece.uvMax = FwVector2(0.5f, 1);
        }
        if (joinLeft) {
            BoxPiece& piece = m_pieces[kGrid[row][0]];
            piece.texture = texture;
            piece.left = m_x - m_width / 2;
            piece.uvMin = FwVector2(0.5f, 0);
        }
    }
}

void WhiteConstructedBoxMiniRenderer::Render() const {
    Graphics* g = Graphics::ms_pSingleton;
    if (!g) return;
    g->SetAlphaBlendState(true);
    for (BoxPiece const& piece : m_pieces)
        if (piece.visible) piece.Draw(m_colour);
    // The dividing line is drawn for the left join only, so two boxes joined to each other share
    // one line, not two.
    if (m_joinedLeft)
        g->DrawLine(FwPoint(m_x - m_width / 2, m_y + m_height / 2, 0),
                    FwPoint(m_x - m_width / 2, m_y - m_height / 2, 0), 0x20000000u, false);
    g->SetAlphaBlendState(false);
}
