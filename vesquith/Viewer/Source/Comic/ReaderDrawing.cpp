// ReaderDrawing: the readers' drawing calls.
#include "Comic/ReaderDrawing.h"

#include <cstdio>

namespace ReaderDrawing {

// The frame loop clears the frame itself until the graphics facade offers its Clear here.
void ClearScreen(unsigned) {}

// Debug text goes to the console until the graphics facade's text drawing is offered here.
void PrintAt(float, float, unsigned, char const* text) {
    std::printf("%s\n", text);
}

}  // namespace ReaderDrawing
