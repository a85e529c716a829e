// The command line of uirender.
#pragma once

#include <string>

namespace uirender {

struct Options {
    std::string description;    // the UI description to run
    std::string archive;        // the archive its resources load from (none: resources fail)
    std::string input;          // the host input script (frames, presses, captures)
    std::string captureDir;     // where "capture NAME.png" frames are written
    std::string goldenDir;      // frames the captures are compared with (±2 a channel); with
                                // --update-golden alone, "golden/" beside the description
    std::string manifest;       // gadget ids the description must declare (with --check)
    std::string focus;          // the gadget focused in the first context; the root when empty
    int frames = 0;             // frames to run; 0: to the script's last frame, at least 1
    int pages = 0;              // a comic of that many pages under "comicpagejumpbar": right
                                // and left turn its pages, as the comic reader would
    bool check = false;         // fail on a negative parse, a left-out element, a missing id
    bool updateGolden = false;  // write the captures as the golden frames instead
};

// False with a usage message on stderr when the arguments do not make a run.
bool ParseOptions(int argc, char** argv, Options* options);

}  // namespace uirender
