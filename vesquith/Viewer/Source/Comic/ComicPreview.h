// ComicPreview: one prepared position of a previewer: its tiles and the corner vertices of
// every visible sub-image, row by row.
#pragma once

#include "Graphics/Graphics.h"
#include "Textures/Texture.h"
#include "memory/memory_pool.h"

// Pairs up to two tiles with a pool-allocated vertex array and the layout for drawing them. The
// pool is borrowed and must outlive the preview, whose destructor returns the array to it. Reset
// drops the tiles and the position but keeps the array for the next Initialize to reuse.
class ComicPreview {
public:
    // The destructor does not unlink, so a preview must leave its list before it is destroyed.
    struct Link {
        ComicPreview* m_pNext = nullptr;
        ComicPreview* m_pPrev = nullptr;
        void const* m_pList = nullptr;
    };

    explicit ComicPreview(Memory::MemoryPool* pool) : m_pPool(pool) {}
    ~ComicPreview();
    // A copy would free the same array twice.
    ComicPreview(ComicPreview const&) = delete;
    ComicPreview& operator=(ComicPreview const&) = delete;

    // False when the vertices for both tiles' sub-images cannot be had.
    bool Initialize(int position, TexturePtr tile0, TexturePtr tile1);
    bool AllocateVertices(int count);
    void DeallocateVertices();
    // Render takes `columns` as the row pitch, so the vertices must be laid out with the same
    // count.
    void SetNumSubTiles(int columns, int rows) {
        m_numSubTilesX = columns;
        m_numSubTilesY = rows;
        m_offsetX = 0;
    }
    void GetTexture(TexturePtr& tile0, TexturePtr& tile1) const {
        tile0 = m_tile0;
        tile1 = m_tile1;
    }
    void Render(bool flag, bool wireframe) const;
    void Reset();

    Graphics::Vertex* Vertices() const { return m_pVertices; }
    unsigned GetVertexCapacity() const { return m_vertexCapacity; }
    int GetPosition() const { return m_position; }
    int GetNumSubTilesX() const { return m_numSubTilesX; }
    int GetNumSubTilesY() const { return m_numSubTilesY; }
    int GetOffsetX() const { return m_offsetX; }
    void SetOffsetX(int offset) { m_offsetX = offset; }

    Link m_link;

private:
    Memory::MemoryPool* m_pPool;
    unsigned m_vertexCapacity = 0;
    Graphics::Vertex* m_pVertices = nullptr;
    TexturePtr m_tile0;
    TexturePtr m_tile1;
    int m_numSubTilesX = 0;
    int m_numSubTilesY = 0;
    int m_position = -1;
    int m_offsetX = 0;
};
