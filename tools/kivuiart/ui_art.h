// The pictures of the reader's UI (box pieces, bars, arrows, button icons, busy marks, shades,
// backdrops, the controls outline) and the test covers, each at the size the renderers expect.
#pragma once

#include <string>
#include <vector>

#include "canvas.h"

namespace kivuiart {

struct Picture {
    std::string name;  // the file name without ".png"
    Canvas canvas;
};

// Every picture of the UI archive's "textures/" folder.
std::vector<Picture> UiPictures();

// Covers for the renderers' tests and the render samples: two four-colour quadrant pictures,
// a 256 × 256 thumbnail with a centred 180-wide image, a 512-wide hd cover and a 100 × 100
// picture that the texture loader pads to 104.
std::vector<Picture> TestCovers();

}  // namespace kivuiart
