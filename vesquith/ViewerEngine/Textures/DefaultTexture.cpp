// The built-in default texture's file image, laid out once.
#include "Textures/DefaultTexture.h"

#include <cstring>

namespace DefaultTexture {

namespace {

void PutWord(unsigned char* at, unsigned value) {
    for (int i = 0; i < 4; ++i) at[i] = (unsigned char)(value >> (8 * i));
}

Image MakeImage() {
    Image image{};
    std::memcpy(image.data(), "DXT1", 4);
    PutWord(&image[4], kSide);
    PutWord(&image[8], kSide);
    PutWord(&image[12], kBlockBytes);
    constexpr unsigned blocksPerRow = kSide / 4, blocksPerSquare = kSquare / 4;
    unsigned char* block = &image[16];
    for (unsigned by = 0; by < blocksPerRow; ++by)
        for (unsigned bx = 0; bx < blocksPerRow; ++bx, block += 8) {
            bool green = ((bx / blocksPerSquare + by / blocksPerSquare) & 1) == 0;
            // File order: the index word (every pixel colour 1), then colour 0 = 0 and colour 1.
            PutWord(block, 0x55555555u);
            PutWord(block + 4, unsigned(green ? kGreen : kBlue) << 16);
        }
    return image;
}

}  // namespace

Image const& FileImage() {
    static Image const image = MakeImage();
    return image;
}

}  // namespace DefaultTexture
