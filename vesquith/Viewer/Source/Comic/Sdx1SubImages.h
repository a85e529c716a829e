// The sub-image grid of a comic tile texture, by which tiles and previews are drawn cell by cell.
#pragma once

#include "Textures/Texture.h"
#include "Textures/TextureMetaData.h"

// Columns and rows of an SDX1 tile; 0 x 0 for anything else.
void Sdx1SubImageGrid(Texture const* texture, int& columns, int& rows);
// The sub-image at (column, row) of an SDX1 tile.
TextureMetaData Sdx1SubImage(Texture const* texture, int column, int row);
