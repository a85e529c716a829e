// The reader's texture decoding against its references: DXT block decompression against the
// reference decompressor, JPEG and PNG texture creation against libjpeg-turbo and libpng's
// simplified interface decoding the same files to RGBA.
#include <benchmark/benchmark.h>
#include <jpeglib.h>
#include <png.h>
#include <squish.h>

#include <cstring>
#include <random>
#include <vector>

#include "Fp/FwMem.h"
#include "Memory/Allocator.h"
#include "Os/Thread.h"
#include "Resources/ResourceManager.h"
#include "Textures/DxtDecompressor.h"
#include "Textures/PixelTextures.h"
#include "Textures/TextureDecoder.h"
#include "imggen.h"
#include "ratio_reporter.h"

extern "C" KivUInt32 kivLibcHeapSize;
KivUInt32 kivLibcHeapSize = 0x4000000;

namespace {

constexpr int kDxtSide = 2048;

// The reference spreads a picture over OpenMP threads; ours decodes on the loader's one
// thread: both are measured on one.
extern "C" void omp_set_num_threads(int count);
// The comma expression makes the call during static initialisation, before a benchmark runs, and
// stores true.
const bool kOneThread = (omp_set_num_threads(1), true);

// A DXT block covers 4 x 4 pixels, so there are 512 * 512 = 262,144 blocks: 2 MiB at 8 bytes each,
// 4 MiB at 16. The fixed seed gives both decoders the same data, and random colour endpoints reach
// both of DXT1's block modes.
std::vector<uint8_t> RandomBlocks(int blockBytes) {
    std::vector<uint8_t> blocks(size_t(kDxtSide / 4) * (kDxtSide / 4) * blockBytes);
    std::mt19937 random(3);
    for (uint8_t& b : blocks) b = uint8_t(random());
    return blocks;
}

// Takes the format flags of both decoders, but a run uses just the one that measureOurs selects.
// blockBytes must fit the format: 8 for DXT1, 16 for DXT5.
void Dxt(benchmark::State& state, bool measureOurs, int ours, int reference, int blockBytes) {
    if (!kOneThread) state.SkipWithError("threads");
    std::vector<uint8_t> blocks = RandomBlocks(blockBytes);
    std::vector<uint8_t> rgba(size_t(kDxtSide) * kDxtSide * 4);
    for (auto _ : state) {
        if (measureOurs)
            DxtDecompressor::Decompress(ours | DxtDecompressor::kRgba, blocks.data(), kDxtSide,
                                        kDxtSide, rgba.data());
        else
            squish::DecompressImage(rgba.data(), kDxtSide, kDxtSide, blocks.data(), reference);
        benchmark::DoNotOptimize(rgba.data());
    }
}
BENCHMARK_CAPTURE(Dxt, dxt1_2048_ours, true, DxtDecompressor::kDxt1, squish::kDxt1, 8)
    ->Name("dxt1_2048x2048/ours");
BENCHMARK_CAPTURE(Dxt, dxt1_2048_reference, false, DxtDecompressor::kDxt1, squish::kDxt1, 8)
    ->Name("dxt1_2048x2048/reference");
BENCHMARK_CAPTURE(Dxt, dxt5_2048_ours, true, DxtDecompressor::kDxt5, squish::kDxt5, 16)
    ->Name("dxt5_2048x2048/ours");
BENCHMARK_CAPTURE(Dxt, dxt5_2048_reference, false, DxtDecompressor::kDxt5, squish::kDxt5, 16)
    ->Name("dxt5_2048x2048/reference");

// The engine pieces a texture's creation needs, made once.
struct Engine {
    // The members are constructed before this body runs, so their constructors come ahead of
    // FwMem::Initialise. The decoder is initialised last, once memory and the thread environment
    // are up.
    Engine() {
        FwMem::Initialise(nullptr, true);
        Thread::InitialiseEnvironment();
        decoder.Initialise();
    }
    ResourceManager resources;
    TextureDecoder decoder;
    Allocator allocator{"TextureBench"};
};
// Built on first use and kept for the process. CreateTexture asks for it before its timed loop, so
// the start-up is not measured.
Engine& TheEngine() {
    static Engine engine;
    return engine;
}

// Turns a short description into the bytes of an encoded picture. A failure aborts the whole
// program, as there would be nothing to decode.
std::vector<uint8_t> Picture(const char* description) {
    imggen::Generated generated;
    std::string error;
    if (!imggen::Generate(description, &generated, &error)) std::abort();
    return generated.bytes;
}

// Creates the texture over a fresh copy of the file, as a completed load does.
template <class T>
void CreateTexture(benchmark::State& state, const std::vector<uint8_t>& file) {
    Engine& engine = TheEngine();
    for (auto _ : state) {
        // The buffer is not freed here: it is handed to Request together with the allocator it
        // came from, which is why each iteration needs a new one.
        char* data = static_cast<char*>(engine.allocator.Alloc(int(file.size()), 64));
        std::memcpy(data, file.data(), file.size());
        T* texture = T::Create(&engine.allocator);
        // Goes out of scope at the end of each iteration, so releasing the texture is part of the
        // measured time.
        FwStd::IntrusivePtr<T> held(texture, false);
        texture->CompleteCreation(
            engine.resources.Request(data, unsigned(file.size()), true, &engine.allocator));
        // Tested right after CompleteCreation, so the decoding is expected to be finished when
        // that call returns.
        if (!texture->IsReady()) state.SkipWithError("the texture failed");
        benchmark::DoNotOptimize(texture->GetMetaData().data);
    }
}

// Generated once and used by both JPEG benchmarks, so they decode identical bytes.
const std::vector<uint8_t>& JpegFile() {
    static const std::vector<uint8_t> file = Picture("jpeg 704x480");
    return file;
}
const std::vector<uint8_t>& PngFile() {
    static const std::vector<uint8_t> file = Picture("png 1024x1024 color=rgb");
    return file;
}

void Jpeg_704x480_ours(benchmark::State& state) {
    CreateTexture<JpegTexture>(state, JpegFile());
}
BENCHMARK(Jpeg_704x480_ours)->Name("jpeg_704x480/ours");

void Jpeg_704x480_reference(benchmark::State& state) {
    const std::vector<uint8_t>& file = JpegFile();
    std::vector<uint8_t> rgba;
    for (auto _ : state) {
        jpeg_decompress_struct info;
        jpeg_error_mgr errors;
        info.err = jpeg_std_error(&errors);
        jpeg_create_decompress(&info);
        std::vector<uint8_t> copy(file);  // the same copy the texture's load makes
        jpeg_mem_src(&info, copy.data(), copy.size());
        jpeg_read_header(&info, TRUE);
        // Has to stand between reading the header, which sets a default colour space, and starting
        // the decompression, which fixes it. JCS_EXT_RGBA is a libjpeg-turbo extension that writes
        // four bytes per pixel.
        info.out_color_space = JCS_EXT_RGBA;
        jpeg_start_decompress(&info);
        // The output size is known once decompression has started. The vector lives outside the
        // loop, so it allocates in the first iteration and is reused afterwards: 704 * 480 * 4 =
        // 1,351,680 bytes.
        rgba.resize(size_t(info.output_width) * info.output_height * 4);
        // The library advances output_scanline itself, so it serves both as loop counter and as
        // the index of the next row.
        while (info.output_scanline < info.output_height) {
            JSAMPROW row = &rgba[size_t(info.output_scanline) * info.output_width * 4];
            jpeg_read_scanlines(&info, &row, 1);
        }
        jpeg_finish_decompress(&info);
        jpeg_destroy_decompress(&info);
        benchmark::DoNotOptimize(rgba.data());
    }
}
BENCHMARK(Jpeg_704x480_reference)->Name("jpeg_704x480/reference");

void Png_1024_ours(benchmark::State& state) {
    CreateTexture<PngTexture>(state, PngFile());
}
BENCHMARK(Png_1024_ours)->Name("png_1024x1024/ours");

void Png_1024_reference(benchmark::State& state) {
    const std::vector<uint8_t>& file = PngFile();
    std::vector<uint8_t> rgba;
    for (auto _ : state) {
        std::vector<uint8_t> copy(file);
        // The simplified interface requires a zeroed structure with the version filled in before
        // the first call.
        png_image image{};
        image.version = PNG_IMAGE_VERSION;
        png_image_begin_read_from_memory(&image, copy.data(), copy.size());
        // Beginning the read stores the file's own format here. Overwriting it makes the finishing
        // call convert RGB to RGBA with opaque alpha, and it must come before PNG_IMAGE_SIZE,
        // which depends on it: 1024 * 1024 * 4 bytes is 4 MiB.
        image.format = PNG_FORMAT_RGBA;
        rgba.resize(PNG_IMAGE_SIZE(image));
        // A row stride of 0 means tightly packed rows. No background colour is needed because the
        // alpha channel is kept.
        png_image_finish_read(&image, nullptr, rgba.data(), 0, nullptr);
        benchmark::DoNotOptimize(rgba.data());
    }
}
BENCHMARK(Png_1024_reference)->Name("png_1024x1024/reference");

}  // namespace

KIV_BENCH_MAIN_WITH_RATIOS()
