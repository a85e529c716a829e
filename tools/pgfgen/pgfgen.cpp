// pgfgen: renders the system's bitmap font files from outline faces and reads every glyph back
// through the font library before it keeps a file.
//   pgfgen --out DIR --sans F --sans-bold F --serif F --serif-bold F --japanese F
// or writes one exact test font from a text description (font_description.h):
//   pgfgen --describe FILE -o OUT
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "font_description.h"
#include "glyph_check.h"
#include "pgf_writer.h"

namespace {

// Both ends belong to the range, and MakeFont's loop tests c <= last.
struct Range {
    uint32_t first, last;
};

// One outline face at one size, optionally sheared into an oblique.
class Face {
public:
    // Walks the faces of a font file or collection and keeps the first one whose family name
    // contains familyHint; a null hint takes face 0. If nothing matches or opening fails, face_
    // stays null, so callers must test ok() before Render.
    Face(FT_Library lib, const std::string& path, const char* familyHint, double points,
         bool oblique) {
        // The real count is known only after a face has been opened, so 1 lets the loop reach face
        // 0 and num_faces then widens it.
        FT_Long count = 1;
        for (FT_Long i = 0; i < count; ++i) {
            FT_Face f;
            if (FT_New_Face(lib, path.c_str(), i, &f)) break;
            count = f->num_faces;
            if (!familyHint || (f->family_name && std::strstr(f->family_name, familyHint))) {
                face_ = f;
                break;
            }
            // A rejected face is released here, since the destructor frees only the one kept in
            // face_.
            FT_Done_Face(f);
        }
        if (!face_) return;
        // Sizes are 26.6 points at 128 dpi: 10.125 points gives 648, and 648 * 128 / 72 = 1152,
        // which is 18 pixels.
        FT_Set_Char_Size(face_, std::lround(points * 64), std::lround(points * 64), 128, 128);
        if (oblique) {
            // The xy term 0x366A / 0x10000 is about 0.21, so a point moves right by that share of
            // its height while the baseline stays put.
            FT_Matrix shear = {0x10000, 0x0366A, 0, 0x10000};  // about 12 degrees
            FT_Set_Transform(face_, &shear, nullptr);
        }
    }
    ~Face() {
        if (face_) FT_Done_Face(face_);
    }
    bool ok() const { return face_ != nullptr; }

    // The glyph of a code, false when the face has none.
    bool Render(uint32_t code, pgfgen::Glyph* g) {
        // FT_Load_Char falls back to glyph 0, the missing-glyph shape, for an unmapped code, so
        // such codes are turned away first. The two space characters skip this test and are kept
        // even when the face does not map them.
        if (code != 0x20 && code != 0x3000 && FT_Get_Char_Index(face_, code) == 0) return false;
        // Embedded bitmaps are refused because the shear set in the constructor works on outlines
        // only.
        if (FT_Load_Char(face_, code, FT_LOAD_DEFAULT | FT_LOAD_NO_BITMAP)) return false;
        FT_GlyphSlot s = face_->glyph;
        if (FT_Render_Glyph(s, FT_RENDER_MODE_NORMAL)) return false;
        const FT_Bitmap& b = s->bitmap;
        g->code = static_cast<uint16_t>(code);
        // Sides are cut to 127 pixels, which fit in seven bits; a larger bitmap keeps its top left
        // part. The offsets below are clamped to -64 to 63, the signed seven-bit range.
        uint32_t w = std::min<uint32_t>(b.width, 127), h = std::min<uint32_t>(b.rows, 127);
        g->image.width = w;
        g->image.height = h;
        g->image.left = std::max(-64, std::min(63, s->bitmap_left));
        g->image.top = std::max(-64, std::min(63, s->bitmap_top));
        g->image.pixels.assign(w * h, 0);
        // Scales coverage 0 to 255 down to levels 0 to 15 with rounding: 8 gives 247 / 255 = 0, 9
        // gives 262 / 255 = 1, 128 gives 8 and 255 gives 15. Source rows are pitch bytes apart,
        // which may be more than the width.
        for (uint32_t y = 0; y < h; ++y)
            for (uint32_t x = 0; x < w; ++x)
                g->image.pixels[y * w + x] =
                    static_cast<uint8_t>((b.buffer[y * b.pitch + x] * 15 + 127) / 255);
        // The rectangle and horizontal bearings come from the clipped bitmap, not the outline, so
        // they agree with the stored pixels; times 64 turns pixels into 26.6.
        g->rect[0] = static_cast<int32_t>(w * 64);
        g->rect[1] = static_cast<int32_t>(h * 64);
        g->bearingX[0] = g->image.left * 64;
        g->bearingX[1] = static_cast<int32_t>(s->metrics.vertBearingX);
        g->bearingY[0] = g->image.top * 64;
        g->bearingY[1] = static_cast<int32_t>(s->metrics.vertBearingY);
        // FreeType applies the face's transform to slot advance but not to the values in metrics,
        // which the vertical fields use.
        g->advance[0] = static_cast<int32_t>(s->advance.x);
        g->advance[1] = static_cast<int32_t>(s->metrics.vertAdvance);
        return true;
    }

private:
    FT_Face face_ = nullptr;
};

bool WriteFile(const std::string& path, const std::vector<uint8_t>& bytes) {
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(out);
}

// Packing regions over the codes present (for version 3 files).
std::vector<pgfgen::Region> Regions(const std::vector<pgfgen::Glyph>& glyphs) {
    // Merging looks only at the last region, so glyphs must come in ascending code order. Codes
    // 0x3041, 0x3042 and 0x3044 give {0x3041, 2} and {0x3044, 1}.
    std::vector<pgfgen::Region> regions;
    for (const pgfgen::Glyph& g : glyphs) {
        if (!regions.empty() && regions.back().start + regions.back().num == g.code &&
            regions.back().num < 0xFFFF)
            ++regions.back().num;
        else
            regions.push_back({g.code, 1});
    }
    return regions;
}

// Builds the font in memory and writes the file only after the size test and the read-back have
// passed, so a failure in either leaves an existing output untouched. A limit of 0 means no limit.
bool MakeFont(FT_Library lib, const std::string& out, const std::string& facePath, const char* hint,
              double points, bool oblique, uint16_t version, const std::vector<Range>& ranges,
              size_t limit) {
    Face face(lib, facePath, hint, points, oblique);
    if (!face.ok()) {
        std::fprintf(stderr, "pgfgen: cannot load the face %s\n", facePath.c_str());
        return false;
    }
    pgfgen::Font font;
    font.version = version;
    font.charSizeH64 = font.charSizeV64 = static_cast<uint32_t>(std::lround(points * 64));
    font.hResolution64 = font.vResolution64 = 128 * 64;
    // Codes the face cannot supply are skipped silently. The ranges must be ascending and
    // disjoint, because glyphs are appended in this order and Regions depends on it.
    for (const Range& r : ranges)
        for (uint32_t c = r.first; c <= r.last; ++c) {
            pgfgen::Glyph g;
            if (face.Render(c, &g)) font.glyphs.push_back(std::move(g));
        }
    if (version == 3) font.packing = Regions(font.glyphs);
    pgfgen::Written w = pgfgen::Write(font);
    // The limit itself is already too large: with 256 * 1024, the biggest accepted file is 262143
    // bytes.
    if (limit && w.bytes.size() >= limit) {
        std::fprintf(stderr, "pgfgen: %s would be %zu bytes, above %zu\n", out.c_str(),
                     w.bytes.size(), limit);
        return false;
    }
    std::string problem = pgfgen::CheckGlyphs(font, w.bytes);
    if (!problem.empty()) {
        std::fprintf(stderr, "pgfgen: %s does not read back: %s\n", out.c_str(), problem.c_str());
        return false;
    }
    if (!WriteFile(out, w.bytes)) {
        std::fprintf(stderr, "pgfgen: cannot write %s\n", out.c_str());
        return false;
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    std::map<std::string, std::string> args;
    // Arguments are taken as name and value pairs; a last name without a value is dropped, and a
    // repeated name keeps its last value.
    for (int i = 1; i + 1 < argc; i += 2) args[argv[i]] = argv[i + 1];
    if (args.count("--describe") && args.count("-o")) {
        std::ifstream in(args["--describe"]);
        std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        std::string error;
        // The iterators read the stream's buffer directly and leave its state flags alone, so `in`
        // still tells whether the file opened. An empty result counts as failure and picks the
        // message below.
        std::vector<uint8_t> bytes =
            in ? pgfgen::WriteDescribedFont(text, &error) : std::vector<uint8_t>();
        if (bytes.empty()) {
            std::fprintf(stderr, "pgfgen: %s: %s\n", args["--describe"].c_str(),
                         in ? error.c_str() : "cannot read the description");
            return 1;
        }
        if (!WriteFile(args["-o"], bytes)) {
            std::fprintf(stderr, "pgfgen: cannot write %s\n", args["-o"].c_str());
            return 1;
        }
        return 0;
    }
    for (const char* need :
         {"--out", "--sans", "--sans-bold", "--serif", "--serif-bold", "--japanese"})
        if (!args.count(need)) {
            std::fprintf(stderr,
                         "usage: pgfgen --out DIR --sans F --sans-bold F --serif F "
                         "--serif-bold F --japanese F\n       pgfgen --describe FILE -o OUT\n");
            return 2;
        }
    FT_Library lib;
    if (FT_Init_FreeType(&lib)) {
        std::fprintf(stderr, "pgfgen: FreeType did not start\n");
        return 1;
    }
    const std::string dir = args["--out"] + "/";
    bool ok = MakeFont(
        lib, dir + "jpn0.pgf", args["--japanese"], "JP", 10.125, false, 3,
        {{0x0391, 0x03C9}, {0x3000, 0x303F}, {0x3041, 0x30FF}, {0x4E00, 0x9FA5}, {0xFF01, 0xFF9F}},
        0);
    // ltn0 to ltn15: sizes 10.125 and 7.0; sans and serif; regular, oblique, bold, bold oblique.
    const char* keys[] = {"--sans", "--serif"};
    const char* boldKeys[] = {"--sans-bold", "--serif-bold"};
    int n = 0;
    // The loop order fixes the file numbers: 8 * size + 2 * style + family. For example, ltn5 is
    // 10.125 points, style 2 (bold, upright), serif.
    for (double size : {10.125, 7.0})
        for (int style = 0; style < 4; ++style)
            for (int family = 0; family < 2; ++family) {
                bool bold = style >= 2, oblique = style % 2 == 1;
                std::string face = args[bold ? boldKeys[family] : keys[family]];
                // After the first failure && skips the call and also n++, so no further font is
                // made and the exit code becomes 1.
                ok = ok &&
                     MakeFont(lib, dir + "ltn" + std::to_string(n++) + ".pgf", face, nullptr, size,
                              oblique, 2, {{0x0020, 0x00FF}, {0x0400, 0x04FF}}, 256 * 1024);
            }
    FT_Done_FreeType(lib);
    return ok ? 0 : 1;
}
