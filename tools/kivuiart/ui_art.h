// The pictures of the reader's UI (box pieces, bars, arrows, button icons, busy marks, shades,
// backdrops, the controls outline), the save-data pictures and the test covers, each at the size
// the renderers expect.
#pragma once

#include <string>
#include <vector>

#include "canvas.h"

namespace kivuiart {

struct Picture {
    std::string name;  // the file name without its extension
    Canvas canvas;
    std::string extension = ".png";
};

// Every picture of the UI archive's "textures/" folder.
std::vector<Picture> UiPictures();

// The pictures written beside the reader's save data: the bookmark, options and library icons
// (128 × 128) and the background picture "PIC1.PNG" (480 × 272).
std::vector<Picture> SaveDataPictures();

// Covers for the renderers' tests and the render samples: two four-colour quadrant pictures,
// a 256 × 256 thumbnail with a centred 180-wide image, a 512-wide hd cover and a 100 × 100
// picture that the texture loader pads to 104.
std::vector<Picture> TestCovers();

}  // namespace kivuiart
