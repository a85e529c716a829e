// The reader's strict UTF-8 validator against glib's g_utf8_validate_len and against a plain
// validator, on ASCII, Latin and CJK text.
#include <benchmark/benchmark.h>
#include <glib.h>

#include <string>

#include "Fp/String.h"
#include "ratio_reporter.h"

namespace {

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
    static const std::string s = Text(
        "Bande dessin\xC3\xA9"
        "e \xC3\xA0 la fran\xC3\xA7"
        "aise. ");
    return s;
}
const std::string& Cjk() {
    static const std::string s =
        Text("\xE6\xBC\xAB\xE7\x94\xBB\xE3\x82\x92\xE8\xAA\xAD\xE3\x82\x80");
    return s;
}

// One sequence at a time with the range checks written out.
bool PlainValid(const unsigned char* p, size_t n) {
    for (size_t i = 0; i < n;) {
        const unsigned c = p[i];
        if (c < 0x80) {
            ++i;
            continue;
        }
        size_t length;
        unsigned min, cp;
        if ((c & 0xE0) == 0xC0)
            length = 2, min = 0x80, cp = c & 0x1F;
        else if ((c & 0xF0) == 0xE0)
            length = 3, min = 0x800, cp = c & 0x0F;
        else if ((c & 0xF8) == 0xF0)
            length = 4, min = 0x10000, cp = c & 0x07;
        else
            return false;
        if (i + length > n) return false;
        for (size_t k = 1; k < length; ++k) {
            if ((p[i + k] & 0xC0) != 0x80) return false;
            cp = (cp << 6) | (p[i + k] & 0x3F);
        }
        if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return false;
        i += length;
    }
    return true;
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
            PlainValid(reinterpret_cast<const unsigned char*>(s.data()), s.size()));
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(s.size()));
}

BENCHMARK(Ours<Ascii>)->Name("Utf8Ascii/ours");
BENCHMARK(Glib<Ascii>)->Name("Utf8Ascii/reference");
BENCHMARK(Ours<Latin>)->Name("Utf8Latin/ours");
BENCHMARK(Glib<Latin>)->Name("Utf8Latin/reference");
BENCHMARK(Ours<Cjk>)->Name("Utf8Cjk/ours");
BENCHMARK(Glib<Cjk>)->Name("Utf8Cjk/reference");
BENCHMARK(Ours<Ascii>)->Name("Utf8AsciiPlain/ours");
BENCHMARK(Plain<Ascii>)->Name("Utf8AsciiPlain/reference");
BENCHMARK(Ours<Latin>)->Name("Utf8LatinPlain/ours");
BENCHMARK(Plain<Latin>)->Name("Utf8LatinPlain/reference");
BENCHMARK(Ours<Cjk>)->Name("Utf8CjkPlain/ours");
BENCHMARK(Plain<Cjk>)->Name("Utf8CjkPlain/reference");

}  // namespace

KIV_BENCH_MAIN_WITH_RATIOS()
