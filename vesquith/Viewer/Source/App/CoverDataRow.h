// CoverDataRow: the row the cover data sources hand to the cover renderers: the cover texture
// and the sizes of the comic's thumbnail images.
#pragma once

#include "Textures/Texture.h"

struct CoverDataRow {
    FwStd::IntrusivePtr<Texture> texture;
    int hdWidth = 0;
    int sdWidth = 0;
    int hdHeight = 0;
    int sdHeight = 0;
};
