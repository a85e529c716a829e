// The framework's C library layer against the C library's own functions, in the same run:
// block copies and string length at three sizes, formatted output on a mix of conversions,
// and the float sine and exponential (with their largest error over a sweep).
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "ratio_reporter.h"
#include "std/stdc/kiv_quv_math.h"
#include "std/stdc/kiv_quv_stdio.h"
#include "std/stdc/kiv_quv_string.h"

namespace {

// The C library's functions through pointers, so that the compiler cannot expand or drop
// the calls it knows.
void* (*volatile libc_memcpy)(void*, const void*, size_t) = std::memcpy;
void* (*volatile libc_memmove)(void*, const void*, size_t) = std::memmove;
size_t (*volatile libc_strlen)(const char*) = std::strlen;

// A zero shift copies into the separate buffer; any other shift writes into the source buffer
// itself, that many bytes up. With n = 16 and shift 8, bytes 0 to 15 land on 8 to 23 and half of
// them overlap, so only a move function may be passed with a shift below n.
void copy_bench(benchmark::State& state, void* (*copy)(void*, const void*, size_t), size_t shift) {
    size_t n = state.range(0);
    // The 64 spare bytes keep a shifted destination inside the buffer, so the shift must not
    // exceed 64.
    std::vector<char> from(n + 64, 'x'), to(n + 64);
    for (auto _ : state) {
        copy(shift ? from.data() + shift : to.data(), from.data(), n);
        // Makes the compiler assume the copied bytes are read, so the stores cannot be dropped.
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * n);
}

void BM_memcpy_quv(benchmark::State& s) {
    copy_bench(s, kiv_quv_memcpy, 0);
}
void BM_memcpy_libc(benchmark::State& s) {
    copy_bench(s, libc_memcpy, 0);
}
// Overlapping move, destination above the source: the backward direction.
void BM_memmove_quv(benchmark::State& s) {
    copy_bench(s, kiv_quv_memmove, 8);
}
void BM_memmove_libc(benchmark::State& s) {
    copy_bench(s, libc_memmove, 8);
}

// The size argument counts the terminator: 16 gives 15 characters and the null, so the bytes
// reported are those scanned. It must be at least 1, since 0 would turn into a huge string length.
void strlen_bench(benchmark::State& state, size_t (*length)(const char*)) {
    std::string text(state.range(0) - 1, 'y');
    for (auto _ : state) benchmark::DoNotOptimize(length(text.c_str()));
    state.SetBytesProcessed(state.iterations() * state.range(0));
}

void BM_strlen_quv(benchmark::State& s) {
    strlen_bench(s, kiv_quv_strlen);
}
void BM_strlen_libc(benchmark::State& s) {
    strlen_bench(s, libc_strlen);
}

// Expands to a chain of calls on the registration before it, so both sides of a pair run at the
// same 16 bytes, 4 KiB and 1 MiB.
#define SIZES ->Arg(16)->Arg(4096)->Arg(1 << 20)
BENCHMARK(BM_memcpy_quv)->Name("memcpy/ours") SIZES;
BENCHMARK(BM_memcpy_libc)->Name("memcpy/reference") SIZES;
BENCHMARK(BM_memmove_quv)->Name("memmove/ours") SIZES;
BENCHMARK(BM_memmove_libc)->Name("memmove/reference") SIZES;
BENCHMARK(BM_strlen_quv)->Name("strlen/ours") SIZES;
BENCHMARK(BM_strlen_libc)->Name("strlen/reference") SIZES;

template <typename Format>
void format_bench(benchmark::State& state, Format format) {
    // Ample for the longest result: the two integers, the label and a quarter of an int with six
    // decimals stay well below 128 characters.
    char buf[128];
    int i = 0;
    for (auto _ : state) {
        ++i;
        // The values change every pass; i = 26 prints "26 label 6.500000 1a".
        benchmark::DoNotOptimize(format(buf, sizeof buf, "%d %s %f %x", i, "label", i * 0.25, i));
        benchmark::ClobberMemory();
    }
}

void BM_snprintf_quv(benchmark::State& s) {
    // The lambda gives the variadic function a fixed signature, which lets the template take it as
    // an ordinary callable.
    format_bench(s, [](char* b, size_t n, const char* f, int d, const char* t, double v, int x) {
        return kiv_quv_snprintf(b, n, f, d, t, v, x);
    });
}
void BM_snprintf_libc(benchmark::State& s) {
    format_bench(s, [](char* b, size_t n, const char* f, int d, const char* t, double v, int x) {
        return std::snprintf(b, n, f, d, t, v, x);
    });
}
BENCHMARK(BM_snprintf_quv)->Name("snprintf/ours");
BENCHMARK(BM_snprintf_libc)->Name("snprintf/reference");

// Arguments over [-10, 10) for the sine and [-20, 20) for the exponential.
template <typename F>
void float_bench(benchmark::State& state, F f, float low, float span) {
    float inputs[1024];
    // Inputs are prepared ahead of the timed loop. The upper end is not reached: from -10 with a
    // span of 20 the last one is about 9.98.
    for (int i = 0; i < 1024; ++i) inputs[i] = low + span * i / 1024.0f;
    for (auto _ : state)
        for (float x : inputs) benchmark::DoNotOptimize(f(x));
    state.SetItemsProcessed(state.iterations() * 1024);
}

template <typename F, typename G>
void report_error(benchmark::State& state, F ours, G reference, float low, float span,
                  bool relative) {
    // Called after the timing loop has ended, so this sweep adds nothing to the measured time.
    double worst = 0.0;
    for (int i = 0; i < 100000; ++i) {
        // Rounded to float first, so both functions get exactly the same argument and the rounding
        // does not count as error.
        float x = low + span * i / 100000.0f;
        double want = reference(x);
        double error = std::fabs(ours(x) - want);
        // Only for references that are never zero, such as the exponential. The sine sweep hits x
        // = 0 at i = 50000, where this would divide zero by zero, so it asks for the absolute
        // error.
        if (relative) error /= std::fabs(want);
        worst = std::fmax(worst, error);
    }
    state.counters[relative ? "max_rel_error" : "max_abs_error"] = worst;
}

void BM_sinf_quv(benchmark::State& s) {
    float_bench(s, kiv_quv_sinf, -10.0f, 20.0f);
    report_error(
        s, kiv_quv_sinf, [](double x) { return std::sin(x); }, -10.0f, 20.0f, false);
}
void BM_sinf_libm(benchmark::State& s) {
    // std::sin is overloaded and cannot be passed by name alone; a float parameter selects the
    // float version here, a double one the reference below.
    float_bench(
        s, [](float x) { return std::sin(x); }, -10.0f, 20.0f);
    report_error(
        s, [](float x) { return std::sin(x); }, [](double x) { return std::sin(x); }, -10.0f, 20.0f,
        false);
}
void BM_expf_quv(benchmark::State& s) {
    float_bench(s, kiv_quv_expf, -20.0f, 40.0f);
    // Relative, because results run from about 2e-9 to 5e8 and an absolute maximum would reflect
    // only the top of the range.
    report_error(
        s, kiv_quv_expf, [](double x) { return std::exp(x); }, -20.0f, 40.0f, true);
}
void BM_expf_libm(benchmark::State& s) {
    float_bench(
        s, [](float x) { return std::exp(x); }, -20.0f, 40.0f);
    report_error(
        s, [](float x) { return std::exp(x); }, [](double x) { return std::exp(x); }, -20.0f, 40.0f,
        true);
}
BENCHMARK(BM_sinf_quv)->Name("sinf/ours");
BENCHMARK(BM_sinf_libm)->Name("sinf/reference");
BENCHMARK(BM_expf_quv)->Name("expf/ours");
BENCHMARK(BM_expf_libm)->Name("expf/reference");

}  // namespace

KIV_BENCH_MAIN_WITH_RATIOS()
