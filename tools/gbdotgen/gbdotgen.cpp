// gbdotgen: writes the Chinese dot font, 16 × 18 one-bit glyphs in the font's GB18030 order,
// rendered from an outline face, or (--pattern) with each glyph's number in its first row.
//   gbdotgen --face F -o OUT      gbdotgen --pattern -o OUT
#include <ft2build.h>
#include FT_FREETYPE_H

#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "graphics/pgf_font/libGB18030Font/gb18030.h"

namespace {

// 18 rows of two bytes each, so this must change along with kWidth or kRows.
constexpr int kGlyphBytes = 36;
constexpr int kWidth = 16;
constexpr int kRows = 18;
constexpr int kBaseline = 15;  // rows above the baseline

// The Simplified Chinese face of a collection (its family name ends in "SC").
FT_Face OpenFace(FT_Library lib, const std::string& path) {
    // Starts at 1 so that face 0 gets opened. The real number of faces then replaces it.
    FT_Long count = 1;
    for (FT_Long i = 0; i < count; ++i) {
        FT_Face f;
        if (FT_New_Face(lib, path.c_str(), i, &f)) return nullptr;
        count = f->num_faces;
        // The matching face is returned open and the caller must release it. Faces that do not
        // match are closed before the next is tried.
        if (f->family_name && std::strstr(f->family_name, "SC")) return f;
        FT_Done_Face(f);
    }
    return nullptr;
}

// Only sets bits, so `out` must hold 36 zeroed bytes. A character that fails to load leaves the
// glyph blank.
void RenderGlyph(FT_Face face, uint16_t code, uint8_t* out) {
    if (FT_Load_Char(face, code, FT_LOAD_RENDER | FT_LOAD_TARGET_MONO | FT_LOAD_MONOCHROME)) return;
    const FT_GlyphSlot s = face->glyph;
    const FT_Bitmap& b = s->bitmap;
    for (unsigned y = 0; y < b.rows; ++y) {
        // bitmap_top counts up from the baseline and rows count down: a top of 12 starts at row 3.
        // Parts outside the 16 × 18 cell are clipped.
        int row = kBaseline - s->bitmap_top + static_cast<int>(y);
        if (row < 0 || row >= kRows) continue;
        for (unsigned x = 0; x < b.width; ++x) {
            int col = s->bitmap_left + static_cast<int>(x);
            if (col < 0 || col >= kWidth) continue;
            // Both sides keep the leftmost pixel in the high bit, but bitmap_left shifts the
            // columns, so pixels move one by one. Column 9 sets 0x40 in the row's second byte.
            if (b.buffer[y * b.pitch + x / 8] & (0x80 >> (x % 8)))
                out[row * 2 + col / 8] |= static_cast<uint8_t>(0x80 >> (col % 8));
        }
    }
}

}  // namespace

int main(int argc, char** argv) {
    std::string face, out;
    bool pattern = false;
    for (int i = 1; i < argc; ++i) {
        if (!std::strcmp(argv[i], "--pattern"))
            pattern = true;
        else if (!std::strcmp(argv[i], "--face") && i + 1 < argc)
            face = argv[++i];
        else if (!std::strcmp(argv[i], "-o") && i + 1 < argc)
            out = argv[++i];
    }
    if (out.empty() || (!pattern && face.empty())) {
        std::fprintf(stderr, "usage: gbdotgen (--face F | --pattern) -o OUT\n");
        return 2;
    }
    KivGB18030FontConfig config = {kGlyphBytes, {}, nullptr};
    kivGB18030FontInit(&config);
    FT_Library lib = nullptr;
    FT_Face ft = nullptr;
    // Pattern output needs no face. lib and ft then stay null, which the clean-up after the loop
    // checks.
    if (!pattern) {
        if (FT_Init_FreeType(&lib) || !(ft = OpenFace(lib, face))) {
            std::fprintf(stderr, "gbdotgen: cannot load the face %s\n", face.c_str());
            return 1;
        }
        // A width of 0 tells FreeType to use the height for both.
        FT_Set_Pixel_Sizes(ft, 0, kWidth);
    }
    std::vector<uint8_t> bytes;
    // The counter is wider than 16 bits because a 16-bit one would wrap after 0xFFFF and never end
    // the loop.
    for (uint32_t code = 0; code <= 0xFFFF; ++code) {
        int32_t address;
        // A code the lookup refuses adds nothing to the file.
        if (kivGB18030FontGetAdrs(static_cast<uint16_t>(code), &address, nullptr) != 0) continue;
        // The buffer grows only when an address lies beyond it, so addresses may come in any
        // order. New bytes are zero, which gives RenderGlyph its blank cell and fills any gaps.
        if (bytes.size() < static_cast<size_t>(address) + kGlyphBytes)
            bytes.resize(static_cast<size_t>(address) + kGlyphBytes);
        // Taken after the resize, which may move the buffer.
        uint8_t* glyph = &bytes[static_cast<size_t>(address)];
        if (pattern) {
            // Address 3600 is glyph 100, stored high byte first as 00 64. The remaining 34 bytes
            // stay zero.
            uint32_t number = static_cast<uint32_t>(address) / kGlyphBytes;
            glyph[0] = static_cast<uint8_t>(number >> 8);
            glyph[1] = static_cast<uint8_t>(number);
        } else {
            RenderGlyph(ft, static_cast<uint16_t>(code), glyph);
        }
    }
    if (ft) FT_Done_Face(ft);
    if (lib) FT_Done_FreeType(lib);
    kivGB18030FontExit();
    std::ofstream file(out, std::ios::binary);
    file.write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
    if (!file) {
        std::fprintf(stderr, "gbdotgen: cannot write %s\n", out.c_str());
        return 1;
    }
    return 0;
}
