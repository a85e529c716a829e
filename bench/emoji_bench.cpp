// Emoji pictures: 50 emoji decoded by the emoji rasteriser from the run root's image font
// against libpng decoding the same images stored as palette PNGs.
#include <png.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "graphics/text/emoji_rasterizer.h"
#include "ratio_reporter.h"

namespace {

constexpr int kEmoji = 50;
constexpr int kSize = 24;

std::string FontPath() {
    return "vs0:data/font/emoji/imagefont.bin";
}

// The reference's input: each emoji's indices and palette written as a palette PNG.
struct PngSet {
    std::vector<std::vector<uint8_t>> files;
};

// libpng's write callback: it is called with successive pieces of the encoded stream, so each
// piece goes on the end of the vector that png_set_write_fn was given as its user pointer.
void Append(png_structp png, png_bytep data, png_size_t n) {
    auto* out = static_cast<std::vector<uint8_t>*>(png_get_io_ptr(png));
    out->insert(out->end(), data, data + n);
}

std::vector<uint8_t> EncodePng(const quv::graph::EmojiPicture& picture) {
    std::vector<uint8_t> out;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    png_set_write_fn(png, &out, Append, nullptr);
    png_set_IHDR(png, info, kSize, kSize, 8, PNG_COLOR_TYPE_PALETTE, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_color colors[256];
    png_byte alpha[256];
    for (int i = 0; i < 256; ++i) {
        // A palette word holds red in its lowest byte and alpha in its highest: 0x80FF2010 gives
        // red 0x10, green 0x20, blue 0xFF and alpha 0x80. PNG keeps alpha apart from the colours,
        // in tRNS, hence the two arrays.
        uint32_t w = picture.clut[i];
        colors[i] = {static_cast<png_byte>(w), static_cast<png_byte>(w >> 8),
                     static_cast<png_byte>(w >> 16)};
        alpha[i] = static_cast<png_byte>(w >> 24);
    }
    // Palette and alpha must be set before png_write_info, which writes the header chunks ahead of
    // the pixels. All 256 entries are stored, so no index byte can fall outside the palette.
    png_set_PLTE(png, info, colors, 256);
    png_set_tRNS(png, info, alpha, 256, nullptr);
    png_write_info(png, info);
    // Rows are packed with no padding, one index byte per pixel, so row 2 starts at byte 48.
    for (int y = 0; y < kSize; ++y)
        png_write_row(png, const_cast<png_bytep>(&picture.pages[0].rows[y * kSize]));
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    return out;
}

struct Reader {
    const std::vector<uint8_t>* data;
    size_t at;
};

void ReadBytes(png_structp png, png_bytep out, png_size_t n) {
    auto* r = static_cast<Reader*>(png_get_io_ptr(png));
    // Checked before the copy, because png_error does not return: a read past the end of the
    // vector never reaches memcpy.
    if (r->at + n > r->data->size()) png_error(png, "short");
    std::memcpy(out, r->data->data() + r->at, n);
    r->at += n;
}

void Ours(benchmark::State& state) {
    quv::graph::EmojiRasterizer ras("", FontPath(), true);
    quv::graph::EmojiPicture picture;
    // One load outside the timed loop tells whether the font is there; the results inside the loop
    // are not checked.
    if (ras.LoadPicture(0xF000, kSize, kSize, &picture) != 0)
        return state.SkipWithError("the run root's emoji font is missing");
    for (auto _ : state)
        for (int i = 0; i < kEmoji; ++i) {
            // The codes run without gaps from 0xF000 to 0xF031, the same 50 that Reference
            // encodes. One picture object is reused for all of them.
            ras.LoadPicture(static_cast<char16_t>(0xF000 + i), kSize, kSize, &picture);
            benchmark::DoNotOptimize(picture.pages.data());
        }
    state.SetItemsProcessed(state.iterations() * kEmoji);
}

void Reference(benchmark::State& state) {
    quv::graph::EmojiRasterizer ras("", FontPath(), true);
    PngSet set;
    quv::graph::EmojiPicture picture;
    for (int i = 0; i < kEmoji; ++i) {
        if (ras.LoadPicture(static_cast<char16_t>(0xF000 + i), kSize, kSize, &picture) != 0)
            return state.SkipWithError("the run root's emoji font is missing");
        // The PNGs are made before the timed loop, so neither the rasteriser nor the encoder
        // counts towards the reference's time.
        set.files.push_back(EncodePng(picture));
    }
    std::vector<uint8_t> rows(kSize * kSize);
    for (auto _ : state)
        for (const auto& file : set.files) {
            // A libpng read struct serves a single image, so setting it up and tearing it down is
            // part of the cost of each picture.
            png_structp png =
                png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
            png_infop info = png_create_info_struct(png);
            // libpng keeps only the address of this reader, so it has to live until the last row
            // is read. The offset starts at 0 for each file.
            Reader reader{&file, 0};
            png_set_read_fn(png, &reader, ReadBytes);
            png_read_info(png, info);
            png_colorp palette;
            int count;
            // Palette and alpha are fetched but not applied. With no transformation asked for,
            // rows stay 24 index bytes wide and fill the 576-byte buffer exactly.
            png_get_PLTE(png, info, &palette, &count);
            png_bytep alpha;
            int alphas;
            png_get_tRNS(png, info, &alpha, &alphas, nullptr);
            for (int y = 0; y < kSize; ++y) png_read_row(png, &rows[y * kSize], nullptr);
            png_destroy_read_struct(&png, &info, nullptr);
            benchmark::DoNotOptimize(rows.data());
        }
    state.SetItemsProcessed(state.iterations() * kEmoji);
}

}  // namespace

BENCHMARK(Ours)->Name("Emoji_50_Pictures/ours");
BENCHMARK(Reference)->Name("Emoji_50_Pictures/reference");

int main(int argc, char** argv) {
    // The rasteriser reads the run root through the host layer's devices.
    setenv("KIV_ROOT", KIV_BENCH_RUN_ROOT, 0);
    return kiv_bench::RunWithRatios(argc, argv);
}
