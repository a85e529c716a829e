// ReaderDrawing: every drawing call of the readers, in one place.
#pragma once

namespace ReaderDrawing {

// Clears the frame to the colour before a reader draws.
void ClearScreen(unsigned colour);
// Debug text at a position in screen fractions.
void PrintAt(float x, float y, unsigned colour, char const* text);

}  // namespace ReaderDrawing
