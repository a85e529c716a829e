// The three ways of describing a texture's pixels.
#include "Textures/TextureMetaData.h"

// Fills in a texture's description; the form with a row length writes the shared fields and
// derives the padded sizes, and the other two go through it.
int TextureMetaData::RoundUpToPowerOfTwo(int value) {
    if (value <= 0) return 0;
    // Doubles from 1 until the value fits: 5 passes 2 and 4 and gives 8, while 8 stays 8.
    unsigned rounded = 1;
    while (rounded < unsigned(value)) rounded <<= 1;
    return int(rounded);
}

void TextureMetaData::Set(int w, int h, int rows, TextureFormat f, int u, char const* d) {
    width = w;
    height = h;
    paddedWidth = RoundUpToPowerOfTwo(w);
    paddedHeight = RoundUpToPowerOfTwo(h);
    rowLength = rows;
    format = f;
    user = u;
    data = d;
    cleared = 0;
}

void TextureMetaData::Set(int w, int h, TextureFormat f, int u, char const* d) {
    Set(w, h, w, f, u, d);
}

void TextureMetaData::Set(int w, int h, int visibleW, int visibleH, TextureFormat f, int u,
                          char const* d) {
    Set(w, h, w, f, u, d);
    visibleWidth = visibleW;
    visibleHeight = visibleH;
}
