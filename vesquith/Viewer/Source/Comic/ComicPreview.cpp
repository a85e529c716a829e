// A prepared preview position: its vertex array and drawing.
#include "Comic/ComicPreview.h"

#include "Comic/ComicCanvas.h"
#include "Comic/PoolObject.h"
#include "Comic/Sdx1SubImages.h"

// Holds the tiles of one preview position and an array with two opposite corner vertices per
// sub-image, which Render walks row by row. Initialize sizes the array; the vertices and the
// sub-tile counts must be filled in before Render can draw.
ComicPreview::~ComicPreview() {
    DeallocateVertices();
}

bool ComicPreview::AllocateVertices(int count) {
    DeallocateVertices();
    if (count <= 0) return true;
    m_pVertices = static_cast<Graphics::Vertex*>(
        PoolAlloc(m_pPool, unsigned(count) * sizeof(Graphics::Vertex), 16, "ComicPreview", 0));
    if (!m_pVertices) return false;
    m_vertexCapacity = unsigned(count);
    return true;
}

void ComicPreview::DeallocateVertices() {
    PoolFree(m_pPool, m_pVertices);
    // Cleared together, so that Render's capacity check stops it from reading the freed array.
    m_pVertices = nullptr;
    m_vertexCapacity = 0;
}

bool ComicPreview::Initialize(int position, TexturePtr tile0, TexturePtr tile1) {
    Reset();
    m_position = position;
    m_tile0 = tile0;
    m_tile1 = tile1;
    int columns, rows, columns1 = 0, rows1;
    Sdx1SubImageGrid(tile0.Get(), columns, rows);
    if (tile1) Sdx1SubImageGrid(tile1.Get(), columns1, rows1);
    // Two tiles of 4 by 4 sub-images need 4 * 8 * 2 = 64 vertices. An array of the right size is
    // kept, old contents included.
    unsigned needed = unsigned(rows * (columns + columns1) * 2);
    if (needed != m_vertexCapacity && !AllocateVertices(int(needed))) return false;
    return true;
}

void ComicPreview::Reset() {
    m_tile0.Reset();
    m_tile1.Reset();
    m_position = -1;
}

void ComicPreview::Render(bool flag, bool wireframe) const {
    ComicCanvas& canvas = ComicCanvas::Get();
    int columns0, rows0;
    Sdx1SubImageGrid(m_tile0.Get(), columns0, rows0);
    for (int y = 0; y < m_numSubTilesY; ++y) {
        for (int x = 0; x < m_numSubTilesX; ++x) {
            bool first = x < columns0;
            Texture const* texture = first ? m_tile0.Get() : m_tile1.Get();
            if (!texture) continue;
            TextureMetaData sub = Sdx1SubImage(texture, first ? x : x - columns0, y);
            canvas.SetTexture(&sub);
            // With 8 sub-tiles to a row, number 3 of row 2 starts at 2 * 3 + 2 * 8 * 2 = 38.
            unsigned index = unsigned(2 * x + 2 * m_numSubTilesX * y);
            // The index grows from cell to cell, so nothing later would fit either.
            if (index + 2 > m_vertexCapacity) return;
            Graphics::Vertex* pair = m_pVertices + index;
            canvas.DrawTexturedRectangle(pair, 2, flag);
            if (wireframe)
                canvas.DrawWireframeRectangle(FwPoint(pair[0].x, pair[0].y, 0.0f),
                                              FwPoint(pair[1].x, pair[1].y, 0.0f), 0xFF00FF00, 2.4f,
                                              flag);
        }
    }
}
