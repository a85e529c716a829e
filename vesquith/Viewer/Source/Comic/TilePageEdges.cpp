// The padding of comic tiles in the colour of the page's edge.
#include "Comic/TilePageEdges.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "Textures/TextureMetaData.h"

void ExtendPageEdges(Texture* tile, int columns, int rows) {
    if (!tile || !tile->IsReady() || tile->GetContainerType() != Texture::kSdx1) return;
    TextureMetaData const& meta = tile->GetMetaData();
    int const width = meta.width, height = meta.height;
    if (meta.format != TextureMetaData::kRgba8888 || !meta.data || columns <= 0 || rows <= 0 ||
        (columns >= width && rows >= height))
        return;
    columns = std::min(columns, width);
    rows = std::min(rows, height);
    // The decoded pixels are the texture's own block (decoding replaced the file's data).
    auto* texels = reinterpret_cast<uint32_t*>(const_cast<char*>(meta.data));
    for (int y = 0; y < rows; ++y) {
        uint32_t* row = texels + size_t(y) * size_t(width);
        std::fill(row + columns, row + width, row[columns - 1]);
    }
    uint32_t const* last = texels + size_t(rows - 1) * size_t(width);
    for (int y = rows; y < height; ++y)
        std::memcpy(texels + size_t(y) * size_t(width), last, size_t(width) * 4);
}
