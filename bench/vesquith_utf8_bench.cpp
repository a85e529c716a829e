// The reader's strict UTF-8 validator against glib's g_utf8_validate_len and against a plain
// validator, on ASCII, Latin and CJK text.
#include <benchmark/benchmark.h>
#include <glib.h>

#include <string>

#include "Fp/String.h"
#include "plain_utf8.h"
#include "ratio_reporter.h"

namespace {

// Measures validation throughput of String::IsValidUtf8, g_utf8_validate_len and PlainValidUtf8
// over the same three texts. Text() appends whole units until it reaches 256 KiB, so no character
// is cut at the end and the size may pass the limit by less than one unit; the unit must not be
// empty, or the loop would not end. Each text is a function-local static, passed to the benchmark
// templates as a function and fetched before the timed loop.
std::string Text(const char* unit) {
    std::string s;
    while (s.size() < (256u << 10)) s += unit;
    return s;
}
const std::string& Ascii() {
    static const std::string s = Text("The comic reader shows spreads. ");
    return s;
}
const std::string& Latin() {
    // The literal is split after the escapes because a hex escape takes in every hex digit that
    // follows: the e and a that come next would otherwise join the byte before them.
    static const std::string s = Text(
        "Bande dessin\xC3\xA9"
        "e \xC3\xA0 la fran\xC3\xA7"
        "aise. ");
    return s;
}
const std::string& Cjk() {
    // Five three-byte characters make a 15-byte unit, so 17,477 copies give 262,155 bytes.
    static const std::string s =
        Text("\xE6\xBC\xAB\xE7\x94\xBB\xE3\x82\x92\xE8\xAA\xAD\xE3\x82\x80");
    return s;
}

template <const std::string& (*Sample)()>
void Ours(benchmark::State& state) {
    const std::string& s = Sample();
    for (auto _ : state)
        benchmark::DoNotOptimize(String::IsValidUtf8(s.data(), unsigned(s.size())));
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(s.size()));
}
template <const std::string& (*Sample)()>
void Glib(benchmark::State& state) {
    const std::string& s = Sample();
    for (auto _ : state) benchmark::DoNotOptimize(g_utf8_validate_len(s.data(), s.size(), nullptr));
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(s.size()));
}
template <const std::string& (*Sample)()>
void Plain(benchmark::State& state) {
    const std::string& s = Sample();
    for (auto _ : state)
        benchmark::DoNotOptimize(
            PlainValidUtf8(reinterpret_cast<const unsigned char*>(s.data()), s.size()));
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(s.size()));
}

BENCHMARK(Ours<Ascii>)->Name("Utf8Ascii/ours");
BENCHMARK(Glib<Ascii>)->Name("Utf8Ascii/reference");
BENCHMARK(Ours<Latin>)->Name("Utf8Latin/ours");
BENCHMARK(Glib<Latin>)->Name("Utf8Latin/reference");
BENCHMARK(Ours<Cjk>)->Name("Utf8Cjk/ours");
BENCHMARK(Glib<Cjk>)->Name("Utf8Cjk/reference");
// Ours is registered again under a second name so that it also stands beside the plain validator.
BENCHMARK(Ours<Ascii>)->Name("Utf8AsciiPlain/ours");
BENCHMARK(Plain<Ascii>)->Name("Utf8AsciiPlain/reference");
BENCHMARK(Ours<Latin>)->Name("Utf8LatinPlain/ours");
BENCHMARK(Plain<Latin>)->Name("Utf8LatinPlain/reference");
BENCHMARK(Ours<Cjk>)->Name("Utf8CjkPlain/ours");
BENCHMARK(Plain<Cjk>)->Name("Utf8CjkPlain/reference");

}  // namespace

KIV_BENCH_MAIN_WITH_RATIOS()
