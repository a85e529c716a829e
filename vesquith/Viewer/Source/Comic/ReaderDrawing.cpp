// ReaderDrawing: the readers' drawing calls through the graphics facade.
#include "Comic/ReaderDrawing.h"

#include "Graphics/Graphics.h"
#include "Os/Utils.h"

namespace ReaderDrawing {

void ClearScreen(unsigned colour) {
    if (Graphics* graphics = Graphics::ms_pSingleton) graphics->Clear(colour);
}

void PrintAt(float x, float y, unsigned colour, char const* text) {
    Utils::PrintAt(x, y, colour, text);
}

}  // namespace ReaderDrawing
