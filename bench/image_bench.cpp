// The image layer's decoders against the libraries a user would call directly: PNG through
// the PNG library's simplified API, JPEG through the JPEG library (whole and at 1/4), 24-bit
// BMP against stb_image; and the peak heap of a large PNG streamed to a small size against
// the whole-image path.
#include <cstdio>

#include <jpeglib.h>
#include <png.h>

#include <string>
#include <vector>

#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_BMP
#include <stb/stb_image.h>

#include "imggen.h"
#include "misc/allocator/heap_allocator.h"
#include "misc/image/image/image.h"
#include "ratio_reporter.h"

namespace {

using namespace quv::image;

// Images are generated on first request and kept by description, so callers fetch them before
// their timed loop. The reference points into a growing vector: asking for a new description may
// move the elements, so it shouldn't be held across such a call. Nothing here locks, which suits
// benchmarks run on one thread.
const std::vector<uint8_t>& TestImage(const std::string& description) {
    static std::vector<std::pair<std::string, imggen::Generated>> made;
    for (auto& [d, g] : made)
        if (d == description) return g.bytes;
    imggen::Generated g;
    std::string error;
    // A failure is only printed. The entry is stored all the same, so later calls get it back
    // without another attempt.
    if (!imggen::Generate(description, &g, &error)) std::fprintf(stderr, "%s\n", error.c_str());
    made.emplace_back(description, std::move(g));
    return made.back().second.bytes;
}

// Large images need more than the global heap of a test program holds.
quv::memory::HeapAllocator& BenchHeap() {
    // Built on first use and shared by the decodes here, 256 MiB in size. A 4096x4096 RGBA result
    // alone takes 64 MiB.
    static quv::memory::HeapAllocator heap(nullptr, 256u << 20, "ImageBench");
    return heap;
}

// A zero width in the extent means full size. Opening is part of the timed work, as the reference
// paths also start from the encoded bytes in each iteration.
void DecodeOurs(benchmark::State& state, const char* description, ImageExtent to) {
    const std::vector<uint8_t>& bytes = TestImage(description);
    for (auto _ : state) {
        // The cast only satisfies the parameter type. The same cached bytes are decoded again in
        // the next iteration, so they have to stay unchanged.
        ImagePtr image =
            Image::Open(const_cast<uint8_t*>(bytes.data()), bytes.size(), &BenchHeap());
        if (to.w) image->SetDecExtent(to);
        ImageBuffer b = image->ToBuffer();
        benchmark::DoNotOptimize(b.buff);
        if (!b.buff) state.SkipWithError("decode failed");
    }
}

void Png_2048_rgba_ours(benchmark::State& state) {
    DecodeOurs(state, "png 2048x2048 color=rgba", {});
}
void Png_2048_rgba_reference(benchmark::State& state) {
    const std::vector<uint8_t>& bytes = TestImage("png 2048x2048 color=rgba");
    std::vector<uint8_t> out(2048 * 2048 * 4);
    for (auto _ : state) {
        // The simplified API wants the structure zeroed and the version set before reading begins.
        png_image png{};
        png.version = PNG_IMAGE_VERSION;
        png_image_begin_read_from_memory(&png, bytes.data(), bytes.size());
        // Set between begin and finish: begin fills in the file's own format, and finish converts
        // to the one found here. The row stride of 0 then means tightly packed rows.
        png.format = PNG_FORMAT_RGBA;
        png_image_finish_read(&png, nullptr, out.data(), 0, nullptr);
        benchmark::DoNotOptimize(out.data());
    }
}

void JpegDirect(benchmark::State& state, int denom) {
    const std::vector<uint8_t>& bytes = TestImage("jpeg 4000x3000");
    // For a denominator of 4 this is 1000 * 750 * 4 = 3,000,000 bytes. Both sides of the image
    // divide evenly by 1 and 4, so the library's rounding up of scaled sizes adds no row or
    // column.
    std::vector<uint8_t> out(size_t(4000 / denom) * (3000 / denom) * 4);
    for (auto _ : state) {
        jpeg_decompress_struct cinfo;
        jpeg_error_mgr jerr;
        cinfo.err = jpeg_std_error(&jerr);
        jpeg_create_decompress(&cinfo);
        jpeg_mem_src(&cinfo, bytes.data(), bytes.size());
        jpeg_read_header(&cinfo, TRUE);
        // Reading the header resets these fields to defaults, and starting the decompression fixes
        // the output size, so they must be set between the two calls.
        cinfo.scale_num = 1;
        cinfo.scale_denom = unsigned(denom);
        cinfo.out_color_space = JCS_EXT_RGBA;
        jpeg_start_decompress(&cinfo);
        while (cinfo.output_scanline < cinfo.output_height) {
            // The library advances output_scanline as it delivers rows, so the next row's address
            // follows from it and the loop needs no counter.
            JSAMPROW row = out.data() + size_t(cinfo.output_scanline) * cinfo.output_width * 4;
            jpeg_read_scanlines(&cinfo, &row, 1);
        }
        jpeg_finish_decompress(&cinfo);
        jpeg_destroy_decompress(&cinfo);
        benchmark::DoNotOptimize(out.data());
    }
}

void Jpeg_4000x3000_whole_ours(benchmark::State& state) {
    DecodeOurs(state, "jpeg 4000x3000", {});
}
void Jpeg_4000x3000_whole_reference(benchmark::State& state) {
    JpegDirect(state, 1);
}
void Jpeg_4000x3000_quarter_ours(benchmark::State& state) {
    // 1000x750 is exactly the size the reference produces with its scale of 1/4.
    DecodeOurs(state, "jpeg 4000x3000", {1000, 750});
}
void Jpeg_4000x3000_quarter_reference(benchmark::State& state) {
    JpegDirect(state, 4);
}

void Bmp_4096_24bit_ours(benchmark::State& state) {
    DecodeOurs(state, "bmp 4096x4096 bits=24", {});
}
void Bmp_4096_24bit_reference(benchmark::State& state) {
    const std::vector<uint8_t>& bytes = TestImage("bmp 4096x4096 bits=24");
    for (auto _ : state) {
        int w, h, n;
        // The final 4 asks for four channels, so the 24-bit pixels are widened to 32 bits here.
        // The result is allocated per call, which puts allocation and release in the measured
        // time.
        stbi_uc* p = stbi_load_from_memory(bytes.data(), int(bytes.size()), &w, &h, &n, 4);
        benchmark::DoNotOptimize(p);
        stbi_image_free(p);
    }
}

// The heap in use at the decode's largest, sampled once a row through the cancel callback.
struct PeakProbe {
    quv::memory::HeapAllocator* heap;
    // Free space before the decode starts, so the heap's own bookkeeping at that point isn't
    // counted as use.
    size_t capacity;
    size_t peak = 0;
    static bool Poll(void* self) {
        auto* p = static_cast<PeakProbe*>(self);
        size_t used = p->capacity - p->heap->GetFreeSize();
        if (used > p->peak) p->peak = used;
        // False lets the decode go on; the callback serves here only as a place to measure.
        return false;
    }
};

size_t PeakOf(ImageExtent to) {
    const std::vector<uint8_t>& bytes = TestImage("png 4096x4096 color=rgba");
    constexpr size_t kHeap = 160u << 20;
    // A separate heap per call keeps blocks of other benchmarks out of the figure. It and the
    // probe are declared before the image, so they outlive it and its blocks go back to a heap
    // that still exists.
    quv::memory::HeapAllocator heap(nullptr, kHeap, "ImageBench");
    PeakProbe probe{&heap, heap.GetFreeSize()};
    ImagePtr image = Image::Open(const_cast<uint8_t*>(bytes.data()), bytes.size(), &heap);
    if (to.w) image->SetDecExtent(to, ImageResizeType_BoxFilter);
    image->SetDecodeCancelFunc(PeakProbe::Poll, &probe);
    // Zero stands for a failed decode, and the caller's ratio relies on that.
    if (!image->ToBuffer().buff) return 0;
    return probe.peak;
}

void Png_4096_streamed_to_512_peak_heap(benchmark::State& state) {
    size_t streamed = 0, whole = 0;
    for (auto _ : state) {
        streamed = PeakOf({512, 512});
        whole = PeakOf({});
    }
    state.counters["streamed_MiB"] = double(streamed) / (1 << 20);
    state.counters["whole_MiB"] = double(whole) / (1 << 20);
    // If the whole decode failed the ratio is reported as 0, which avoids dividing by zero.
    state.counters["ratio"] = whole ? double(streamed) / double(whole) : 0;
}

}  // namespace

BENCHMARK(Png_2048_rgba_ours)->Name("png_2048_rgba/ours")->Unit(benchmark::kMillisecond);
BENCHMARK(Png_2048_rgba_reference)->Name("png_2048_rgba/reference")->Unit(benchmark::kMillisecond);
BENCHMARK(Jpeg_4000x3000_whole_ours)
    ->Name("jpeg_4000x3000_whole/ours")
    ->Unit(benchmark::kMillisecond);
BENCHMARK(Jpeg_4000x3000_whole_reference)
    ->Name("jpeg_4000x3000_whole/reference")
    ->Unit(benchmark::kMillisecond);
BENCHMARK(Jpeg_4000x3000_quarter_ours)
    ->Name("jpeg_4000x3000_quarter/ours")
    ->Unit(benchmark::kMillisecond);
BENCHMARK(Jpeg_4000x3000_quarter_reference)
    ->Name("jpeg_4000x3000_quarter/reference")
    ->Unit(benchmark::kMillisecond);
BENCHMARK(Bmp_4096_24bit_ours)->Name("bmp_4096_24bit/ours")->Unit(benchmark::kMillisecond);
BENCHMARK(Bmp_4096_24bit_reference)
    ->Name("bmp_4096_24bit/reference")
    ->Unit(benchmark::kMillisecond);
// One iteration is enough, as the result is in the counters and not in the time. There is no
// reference twin, since both paths are measured in the same run.
BENCHMARK(Png_4096_streamed_to_512_peak_heap)->Iterations(1)->Unit(benchmark::kMillisecond);

KIV_BENCH_MAIN_WITH_RATIOS()
