// Image operations and the remaining decoders against the references a user would pick:
// filtered resizes against stb_image_resize (same filter, clamped edges), ResizeHalf against
// the plain per-byte rule, TIFF and GIF decodes against libtiff's RGBA reader and giflib's
// slurp called directly.
#include <gif_lib.h>
#include <tiffio.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#define STB_IMAGE_RESIZE_IMPLEMENTATION
#include <stb/stb_image_resize.h>

#include "imggen.h"
#include "misc/allocator/heap_allocator.h"
#include "misc/image/filter/resize.h"
#include "misc/image/filter/zoom.h"
#include "misc/image/image/image.h"
#include "ratio_reporter.h"

namespace {

using namespace quv::image;

// Returns the cached entry for a description, generating it the first time. The reference is good
// until another new description is added, since the vector may then move its elements. Callers
// here ask once, ahead of the timed loop.
const imggen::Generated& Made(const std::string& description) {
    static std::vector<std::pair<std::string, imggen::Generated>> made;
    for (auto& [d, g] : made)
        if (d == description) return g;
    imggen::Generated g;
    std::string error;
    if (!imggen::Generate(description, &g, &error)) std::fprintf(stderr, "%s\n", error.c_str());
    made.emplace_back(description, std::move(g));
    return made.back().second;
}

quv::memory::HeapAllocator& BenchHeap() {
    static quv::memory::HeapAllocator heap(nullptr, 256u << 20, "ImageOpsBench");
    return heap;
}

std::vector<uint8_t> Pixels(int w, int h) {
    std::vector<uint8_t> p(size_t(w) * h * 4);
    // The bytes depend only on the index, so both sides of a comparison get identical input. The i
    // >> 11 term adds 1 per 2048 bytes; without it the rows would be equal, because 2048 * 7 is a
    // multiple of 256. Byte 2048 comes out as 1 where byte 0 is 0.
    for (size_t i = 0; i < p.size(); ++i) p[i] = uint8_t(i * 7 + (i >> 11));
    return p;
}

// Source and target are square RGBA images with tightly packed rows, so the strides are four times
// the side: 8192 bytes for 2048 pixels. The pixel buffers are made before the loop and stay out of
// the timing.
void ZoomOurs(benchmark::State& state, int from, int to, ImageResizeType type) {
    std::vector<uint8_t> src = Pixels(from, from), dst(size_t(to) * to * 4);
    for (auto _ : state) {
        ZoomRGBA8888(dst.data(), src.data(), to * 4, from * 4, {from, from}, ImageMode_RGBA8888,
                     {to, to}, type, &BenchHeap());
        benchmark::DoNotOptimize(dst.data());
    }
}

void ZoomReference(benchmark::State& state, int from, int to, stbir_filter filter) {
    std::vector<uint8_t> src = Pixels(from, from), dst(size_t(to) * to * 4);
    for (auto _ : state) {
        // The settings keep the filter work plain: no channel is treated as alpha, so all four are
        // filtered alike, and the linear colour space avoids sRGB conversion. The null context
        // leaves temporary memory to the default allocator.
        stbir_resize_uint8_generic(src.data(), from, from, from * 4, dst.data(), to, to, to * 4, 4,
                                   STBIR_ALPHA_CHANNEL_NONE, 0, STBIR_EDGE_CLAMP, filter,
                                   STBIR_COLORSPACE_LINEAR, nullptr);
        benchmark::DoNotOptimize(dst.data());
    }
}

void Down_linear_ours(benchmark::State& s) {
    ZoomOurs(s, 2048, 512, ImageResizeType_Linear);
}
// stb's triangle filter is the counterpart of linear interpolation.
void Down_linear_ref(benchmark::State& s) {
    ZoomReference(s, 2048, 512, STBIR_FILTER_TRIANGLE);
}
void Down_mitchell_ours(benchmark::State& s) {
    ZoomOurs(s, 2048, 512, ImageResizeType_MitchellFilter);
}
void Down_mitchell_ref(benchmark::State& s) {
    ZoomReference(s, 2048, 512, STBIR_FILTER_MITCHELL);
}
void Up_linear_ours(benchmark::State& s) {
    ZoomOurs(s, 512, 2048, ImageResizeType_Linear);
}
void Up_linear_ref(benchmark::State& s) {
    ZoomReference(s, 512, 2048, STBIR_FILTER_TRIANGLE);
}
void Up_mitchell_ours(benchmark::State& s) {
    ZoomOurs(s, 512, 2048, ImageResizeType_MitchellFilter);
}
void Up_mitchell_ref(benchmark::State& s) {
    ZoomReference(s, 512, 2048, STBIR_FILTER_MITCHELL);
}

// 16-byte aligned buffers, so that the vector path is taken.
struct Aligned {
    // The 16 extra bytes leave room for the at most 15 that get() skips.
    explicit Aligned(size_t n) : bytes(n + 16) {}
    uint8_t* get() {
        // Steps forward to the next multiple of 16. An address ending in 8 gives (16 - 8) & 15 =
        // 8; one already aligned gives 16 & 15 = 0 and stays put. The pointer is worked out on
        // each call and not stored, so it always belongs to the current buffer.
        return bytes.data() + ((16 - (reinterpret_cast<uintptr_t>(bytes.data()) & 15)) & 15);
    }
    std::vector<uint8_t> bytes;
};

void Half_ours(benchmark::State& state) {
    Aligned src(2048u * 2048 * 4), dst(1024u * 1024 * 4);
    // Pixels returns an ordinary vector without this alignment, so its content is copied over
    // before timing starts.
    std::memcpy(src.get(), Pixels(2048, 2048).data(), 2048u * 2048 * 4);
    for (auto _ : state) {
        // Both strides, 4096 and 8192 bytes, are multiples of 16, so with an aligned start each
        // row begins aligned too.
        filter::ResizeHalf(dst.get(), src.get(), 1024 * 4, 2048 * 4, 2048, 2048);
        benchmark::DoNotOptimize(dst.get());
    }
}

void Half_plain(benchmark::State& state) {
    std::vector<uint8_t> src = Pixels(2048, 2048), dst(1024u * 1024 * 4);
    for (auto _ : state) {
        for (int y = 0; y < 1024; ++y)
            for (int x = 0; x < 1024; ++x)
                for (int c = 0; c < 4; ++c) {
                    // Points at channel c of the top left pixel of a 2x2 source block. For x = 1,
                    // y = 1, c = 0 that is byte (4096 + 2) * 4 = 16392, and the result goes to
                    // byte 4100.
                    const uint8_t* p = &src[(size_t(y) * 2 * 2048 + size_t(x) * 2) * 4 + c];
                    // Averages the pixel, its right neighbour 4 bytes on, the one below 8192 bytes
                    // on, and the diagonal one. The sum is an int of at most 1020, so it can't
                    // overflow, and the division drops the remainder: 1, 2, 2, 2 gives 7 / 4 = 1.
                    dst[(size_t(y) * 1024 + x) * 4 + c] =
                        uint8_t((p[0] + p[4] + p[2048 * 4] + p[2048 * 4 + 4]) / 4);
                }
        benchmark::DoNotOptimize(dst.data());
    }
}

// Times opening and a full-size decode together, as the TIFF and GIF references also open their
// input anew in each iteration.
void DecodeOurs(benchmark::State& state, const char* description) {
    const std::vector<uint8_t>& bytes = Made(description).bytes;
    for (auto _ : state) {
        ImagePtr image =
            Image::Open(const_cast<uint8_t*>(bytes.data()), bytes.size(), &BenchHeap());
        ImageBuffer b = image->ToBuffer();
        benchmark::DoNotOptimize(b.buff);
        if (!b.buff) state.SkipWithError("decode failed");
    }
}

// Stands in for a file: the encoded bytes, not owned, and a read position that the callbacks below
// move. A fresh one per iteration starts again at 0.
struct MemoryTiff {
    const std::vector<uint8_t>* bytes;
    uint64_t at = 0;
};

void Tiff_ours(benchmark::State& state) {
    DecodeOurs(state, "tiff 2048x2048 rowsperstrip=16");
}
void Tiff_reference(benchmark::State& state) {
    const std::vector<uint8_t>& bytes = Made("tiff 2048x2048 rowsperstrip=16").bytes;
    std::vector<uint32_t> raster(2048u * 2048);
    for (auto _ : state) {
        MemoryTiff m{&bytes};
        // In the mode, "r" is for reading and "m" turns memory mapping off, so data comes through
        // the read callback and the two mapping callbacks at the end can be stubs. The handle
        // keeps the address of m, which must live until TIFFClose.
        TIFF* tif = TIFFClientOpen(
            "bench", "rm", &m,
            [](thandle_t h, void* d, tmsize_t n) -> tmsize_t {
                auto* s = static_cast<MemoryTiff*>(h);
                // Cuts the request down to what is left: with 100 bytes remaining, a request for
                // 256 copies 100 and reports 100.
                size_t left = s->bytes->size() - s->at, k = size_t(n) < left ? size_t(n) : left;
                std::memcpy(d, s->bytes->data() + s->at, k);
                s->at += k;
                return tmsize_t(k);
            },
            [](thandle_t, void*, tmsize_t) -> tmsize_t { return 0; },
            [](thandle_t h, toff_t o, int w) -> toff_t {
                auto* s = static_cast<MemoryTiff*>(h);
                // The offset type is unsigned, yet backward seeks work, because adding a wrapped
                // negative value wraps back to the right position. From the end with -8 this gives
                // the size less 8.
                s->at = w == SEEK_SET ? o : w == SEEK_CUR ? s->at + o : s->bytes->size() + o;
                return s->at;
            },
            [](thandle_t) { return 0; },
            [](thandle_t h) -> toff_t { return static_cast<MemoryTiff*>(h)->bytes->size(); },
            [](thandle_t, void**, toff_t*) { return 0; }, [](thandle_t, void*, toff_t) {});
        // The orientation is given explicitly because the plain variant of this call puts the
        // origin at the bottom left. The 0 tells libtiff not to stop at the first error.
        TIFFReadRGBAImageOriented(tif, 2048, 2048, raster.data(), ORIENTATION_TOPLEFT, 0);
        TIFFClose(tif);
        benchmark::DoNotOptimize(raster.data());
    }
}

struct MemoryGif {
    const std::vector<uint8_t>* bytes;
    size_t at = 0;
};

void Gif_ours(benchmark::State& state) {
    DecodeOurs(state, "gif 2048x2048 colors=256");
}
void Gif_reference(benchmark::State& state) {
    const std::vector<uint8_t>& bytes = Made("gif 2048x2048 colors=256").bytes;
    for (auto _ : state) {
        MemoryGif m{&bytes};
        int error = 0;
        // Opening already reads the header through the callback, so m has to be ready beforehand.
        // giflib hands &m back as UserData.
        GifFileType* gif = DGifOpen(
            &m,
            [](GifFileType* g, GifByteType* d, int n) {
                auto* s = static_cast<MemoryGif*>(g->UserData);
                size_t left = s->bytes->size() - s->at, k = size_t(n) < left ? size_t(n) : left;
                std::memcpy(d, s->bytes->data() + s->at, k);
                s->at += k;
                return int(k);
            },
            &error);
        // Slurp decodes the frames into SavedImages as palette indices. Turning those into RGBA
        // isn't part of this reference, which matters when reading the ratio.
        DGifSlurp(gif);
        benchmark::DoNotOptimize(gif->SavedImages);
        // Also frees the saved images, so their release is timed as well.
        DGifCloseFile(gif, &error);
    }
}

}  // namespace

// The pairs below use the same sizes and matching filters on both sides, and share a name up to
// the slash. Keep the two prefixes equal when renaming one.
BENCHMARK(Down_linear_ours)->Name("resize_2048_to_512_linear/ours")->Unit(benchmark::kMillisecond);
BENCHMARK(Down_linear_ref)
    ->Name("resize_2048_to_512_linear/reference")
    ->Unit(benchmark::kMillisecond);
BENCHMARK(Down_mitchell_ours)
    ->Name("resize_2048_to_512_mitchell/ours")
    ->Unit(benchmark::kMillisecond);
BENCHMARK(Down_mitchell_ref)
    ->Name("resize_2048_to_512_mitchell/reference")
    ->Unit(benchmark::kMillisecond);
BENCHMARK(Up_linear_ours)->Name("resize_512_to_2048_linear/ours")->Unit(benchmark::kMillisecond);
BENCHMARK(Up_linear_ref)
    ->Name("resize_512_to_2048_linear/reference")
    ->Unit(benchmark::kMillisecond);
BENCHMARK(Up_mitchell_ours)
    ->Name("resize_512_to_2048_mitchell/ours")
    ->Unit(benchmark::kMillisecond);
BENCHMARK(Up_mitchell_ref)
    ->Name("resize_512_to_2048_mitchell/reference")
    ->Unit(benchmark::kMillisecond);
// The reference here is the scalar loop in this file, not a library.
BENCHMARK(Half_ours)->Name("resize_half_2048/ours")->Unit(benchmark::kMillisecond);
BENCHMARK(Half_plain)->Name("resize_half_2048/reference")->Unit(benchmark::kMillisecond);
BENCHMARK(Tiff_ours)->Name("tiff_2048/ours")->Unit(benchmark::kMillisecond);
BENCHMARK(Tiff_reference)->Name("tiff_2048/reference")->Unit(benchmark::kMillisecond);
BENCHMARK(Gif_ours)->Name("gif_2048/ours")->Unit(benchmark::kMillisecond);
BENCHMARK(Gif_reference)->Name("gif_2048/reference")->Unit(benchmark::kMillisecond);

KIV_BENCH_MAIN_WITH_RATIOS()
