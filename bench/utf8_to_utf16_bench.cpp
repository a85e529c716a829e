// UTF-8 to UTF-16 of 1 MiB of mixed text (ASCII, accented Latin, CJK, emoji): the framework's
// whole-text conversion against iconv.
#include <iconv.h>

#include <string>

#include "common/utf_conversion.h"
#include "ratio_reporter.h"

namespace {

// Feeds one shared UTF-8 string to both converters, each writing into an output that outlives the
// loop. Throughput is counted in UTF-8 input bytes on both sides, so the two rates compare
// directly.
const std::string& MixedText() {
    static const std::string text = [] {
        // The final e of the accented piece is written \x65 because a plain e would be read as
        // another digit of the hex escape before it.
        const char* pieces[] = {"The quick brown fox jumps over the lazy dog. ",
                                "Caf\xC3\xA9 cr\xC3\xA8me br\xC3\xBBl\xC3\xA9\x65 ",
                                "\xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E\xE3\x81\xAE\xE6\x96\x87 ",
                                "\xF0\x9F\x98\x80\xF0\x9F\x8E\x89 ", "0123456789\n"};
        std::string out;
        // Whole pieces are appended, so no character is cut; the text ends at 1,048,585 bytes, 9
        // past 1 MiB.
        for (size_t i = 0; out.size() < (1u << 20); ++i) out += pieces[i % 5];
        return out;
    }();
    return text;
}

void Utf8ToUtf16_ours(benchmark::State& state) {
    const std::string& text = MixedText();
    quv::wstring out;
    for (auto _ : state) {
        quv::common::Utf8ToUtf16(text, &out);
        benchmark::DoNotOptimize(out.data());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(text.size()));
}

void Utf8ToUtf16_reference(benchmark::State& state) {
    const std::string& text = MixedText();
    iconv_t converter = iconv_open("UTF-16LE", "UTF-8");
    // UTF-16 never needs more units than UTF-8 has bytes, so this size always suffices.
    std::u16string out(text.size() + 1, u'\0');
    for (auto _ : state) {
        // iconv advances both pointers and lowers both counts, so all four are set again on each
        // pass.
        char* in = const_cast<char*>(text.data());
        size_t in_left = text.size();
        char* dst = reinterpret_cast<char*>(out.data());
        size_t out_left = out.size() * 2;
        iconv(converter, nullptr, nullptr, nullptr, nullptr);
        iconv(converter, &in, &in_left, &dst, &out_left);
        benchmark::DoNotOptimize(out.data());
    }
    iconv_close(converter);
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(text.size()));
}

}  // namespace

BENCHMARK(Utf8ToUtf16_ours)->Name("Utf8ToUtf16_1MiB/ours");
BENCHMARK(Utf8ToUtf16_reference)->Name("Utf8ToUtf16_1MiB/reference");

KIV_BENCH_MAIN_WITH_RATIOS()
