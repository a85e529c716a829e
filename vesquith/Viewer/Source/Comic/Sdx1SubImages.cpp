// Sub-images of SDX1 tiles.
#include "Comic/Sdx1SubImages.h"

#include "Textures/BlockTextures.h"

// Derives a tile's cell grid from its padded size, dropping partial cells: 1024 across with cells
// 300 wide gives 3 columns.
void Sdx1SubImageGrid(Texture const* texture, int& columns, int& rows) {
    columns = rows = 0;
    if (!texture || texture->GetContainerType() != Texture::kSdx1) return;
    auto const* tile = static_cast<Sdx1Texture const*>(texture);
    if (tile->GetSubImageWidth() <= 0 || tile->GetSubImageHeight() <= 0) return;
    columns = tile->GetMetaData().paddedWidth / tile->GetSubImageWidth();
    rows = tile->GetMetaData().paddedHeight / tile->GetSubImageHeight();
}

// Casts without a type check, so call it only when Sdx1SubImageGrid gave a non-empty grid.
TextureMetaData Sdx1SubImage(Texture const* texture, int column, int row) {
    return static_cast<Sdx1Texture const*>(texture)->GetSubImageMetaData(column, row);
}
