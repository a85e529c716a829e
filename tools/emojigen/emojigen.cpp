// emojigen: writes the emoji image font from a colour emoji face: each emoji scaled to 24 × 24,
// quantised to a 6 × 6 × 6 colour cube plus a transparent index 0, mapped to codes from U+F000;
// a few animated emoji cycle through several faces.
//   emojigen --face F -o OUT
#include <ft2build.h>
#include FT_FREETYPE_H

#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "emoji_writer.h"

namespace {

constexpr int kSize = 24;

// Still emoji, in code order from U+F000; then the animations.
const uint32_t kStill[] = {
    0x1F600, 0x1F601, 0x1F602, 0x1F603, 0x1F604, 0x1F605, 0x1F606, 0x1F609, 0x1F60A, 0x1F60B,
    0x1F60D, 0x1F60E, 0x1F610, 0x1F614, 0x1F618, 0x1F61C, 0x1F620, 0x1F622, 0x1F62D, 0x1F631,
    0x1F44D, 0x1F44E, 0x1F44F, 0x1F64F, 0x2764,  0x1F494, 0x1F31F, 0x2B50,  0x1F525, 0x1F4A7,
    0x1F34E, 0x1F34A, 0x1F349, 0x1F36B, 0x1F382, 0x1F381, 0x1F388, 0x1F389, 0x1F3B5, 0x1F3AE,
    0x1F431, 0x1F436, 0x1F43C, 0x1F427, 0x1F41F, 0x1F338, 0x1F340, 0x1F308, 0x2600,  0x2601,
};
// Each inner list is one image and its codes are the frames in order. The 50 still emoji take
// 0xF000 to 0xF031, so the first animation gets 0xF032.
const std::vector<std::vector<uint32_t>> kAnimated = {
    {0x1F311, 0x1F312, 0x1F313, 0x1F314, 0x1F315, 0x1F316, 0x1F317, 0x1F318},
    {0x1F550, 0x1F553, 0x1F556, 0x1F559},
    {0x1F600, 0x1F609},
};

// The emoji as 24 × 24 palette indices: box-averaged from the face's colour bitmap.
bool Render(FT_Face face, uint32_t code, std::vector<uint8_t>* indices) {
    // A glyph that fails to load or has no colour bitmap is refused before `indices` is touched.
    if (FT_Load_Char(face, code, FT_LOAD_COLOR) ||
        face->glyph->bitmap.pixel_mode != FT_PIXEL_MODE_BGRA)
        return false;
    const FT_Bitmap& b = face->glyph->bitmap;
    indices->assign(kSize * kSize, 0);
    // Scaling by the longer side keeps the proportions. A bitmap that is not square sits at the
    // top or left, and the rest stays transparent.
    const unsigned side = b.width > b.rows ? b.width : b.rows;
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x) {
            unsigned sum[4] = {}, n = 0;
            // Each target pixel covers a box of source pixels, and neighbouring boxes meet without
            // gaps. With side 136, y = 1 covers rows 5 to 10. When side is below 24 some boxes are
            // empty.
            for (unsigned sy = y * side / kSize; sy < (y + 1) * side / kSize; ++sy)
                for (unsigned sx = x * side / kSize; sx < (x + 1) * side / kSize; ++sx) {
                    ++n;
                    // Pixels beyond the bitmap are counted in n but add nothing, so they weigh as
                    // transparent.
                    if (sy >= b.rows || sx >= b.width) continue;
                    const uint8_t* p = b.buffer + sy * b.pitch + sx * 4;
                    for (int c = 0; c < 4; ++c) sum[c] += p[c];
                }
            // Testing n first avoids a division by zero. Passing the alpha test also means sum[3]
            // is above zero, which the divisions below need.
            if (!n || sum[3] / n < 128) continue;  // transparent
            // Premultiplied BGRA back to straight colour, then to the cube.
            unsigned a = sum[3];
            // Dividing by the alpha sum, not the pixel count, keeps half-covered edges from
            // darkening: red 6400 over alpha 12800 gives 127.
            unsigned r = sum[2] * 255 / a, g = sum[1] * 255 / a, bl = sum[0] * 255 / a;
            // Maps 0 to 255 onto levels 0 to 5, rounding down: 254 gives 4 and only 255 gives 5.
            auto level = [](unsigned v) { return (v > 255 ? 255 : v) * 5 / 255; };
            (*indices)[y * kSize + x] =
                static_cast<uint8_t>(1 + level(r) * 36 + level(g) * 6 + level(bl));
        }
    return true;
}

// Red changes slowest and blue fastest, and this order must match the index formula in Render.
// Pure red is 1 + 5 * 36 = 181 and white is 216, the last of 217 entries.
std::vector<uint8_t> CubePalette() {
    std::vector<uint8_t> palette = {0, 0, 0, 0};
    for (int r = 0; r < 6; ++r)
        for (int g = 0; g < 6; ++g)
            for (int b = 0; b < 6; ++b)
                palette.insert(palette.end(),
                               {static_cast<uint8_t>(r * 51), static_cast<uint8_t>(g * 51),
                                static_cast<uint8_t>(b * 51), 255});
    return palette;
}

}  // namespace

int main(int argc, char** argv) {
    std::string facePath, out;
    // Arguments are taken in pairs. Unknown pairs are passed over, and a repeated option keeps its
    // last value.
    for (int i = 1; i + 1 < argc; i += 2) {
        if (!std::strcmp(argv[i], "--face")) facePath = argv[i + 1];
        if (!std::strcmp(argv[i], "-o")) out = argv[i + 1];
    }
    if (facePath.empty() || out.empty()) {
        std::fprintf(stderr, "usage: emojigen --face F -o OUT\n");
        return 2;
    }
    FT_Library lib;
    FT_Face face;
    // Colour bitmaps come in fixed sizes, so the face must have at least one, and the first is
    // selected. The face is looked at only after it has opened.
    if (FT_Init_FreeType(&lib) || FT_New_Face(lib, facePath.c_str(), 0, &face) ||
        face->num_fixed_sizes < 1 || FT_Select_Size(face, 0)) {
        std::fprintf(stderr, "emojigen: cannot load the face %s\n", facePath.c_str());
        return 1;
    }
    const std::vector<uint8_t> palette = CubePalette();
    std::vector<emojigen::Image> images;
    uint16_t code = 0xF000;
    // Builds one image from its frames and gives it the next code. A frame that cannot be rendered
    // drops the whole image.
    auto add = [&](const std::vector<uint32_t>& frames) {
        emojigen::Image image;
        image.code = code++;
        image.width = image.height = kSize;
        image.palette = palette;
        for (uint32_t frame : frames) {
            emojigen::Pattern pattern;
            if (!Render(face, frame, &pattern.indices)) return false;
            // In units of 10 ms, so each frame shows for a quarter of a second. transIndex keeps
            // its default 0, the palette's transparent entry.
            pattern.showDelay = 25;
            pattern.transFlag = 1;
            image.patterns.push_back(std::move(pattern));
        }
        // Four frames give 25 * 4 + 25 = 125, one frame's delay more than their sum. A still image
        // gets 0.
        image.totalDelay = static_cast<int16_t>(frames.size() > 1 ? 25 * frames.size() + 25 : 0);
        images.push_back(std::move(image));
        return true;
    };
    bool ok = true;
    // Once one emoji fails, `ok &&` skips all later calls to add.
    for (uint32_t still : kStill) ok = ok && add({still});
    for (const auto& frames : kAnimated) ok = ok && add(frames);
    FT_Done_Face(face);
    FT_Done_FreeType(lib);
    if (!ok) {
        std::fprintf(stderr, "emojigen: the face lacks an emoji of the set\n");
        return 1;
    }
    // Reached only when every image was rendered, so a face lacking an emoji leaves the output
    // file untouched.
    emojigen::Written w = emojigen::Write(images);
    std::ofstream file(out, std::ios::binary);
    file.write(reinterpret_cast<const char*>(w.bytes.data()),
               static_cast<std::streamsize>(w.bytes.size()));
    if (!file) {
        std::fprintf(stderr, "emojigen: cannot write %s\n", out.c_str());
        return 1;
    }
    return 0;
}
