// A comic tile's page edges: a tile at the page's right or bottom edge holds the page in its
// first columns and rows and padding past them; the padding takes the colour of the page's last
// column and row, so that filtering at the page's edge reads the page's own texels.
#pragma once

#include "Textures/Texture.h"

// Over a ready, decoded SDX1 tile whose first `columns` x `rows` texels are the page; nothing for
// another texture or a tile the page fills.
void ExtendPageEdges(Texture* tile, int columns, int rows);
