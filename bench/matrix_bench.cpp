// 4x4 matrix product and inverse: ours against straightforward reference loops over plain
// float arrays (triple-loop product, Gauss-Jordan with partial pivoting).
#include <cmath>
#include <utility>

#include "math/hux/matrix.h"
#include "ratio_reporter.h"

namespace {

using quv::math::matrix;
using quv::math::v3;

// Compares the library's 4x4 product and inverse with plain scalar loops on the same inputs.
// Sample builds the matrices, ToPlain copies them into float arrays with the same column-first
// indexing, and Multiply and Invert work on those copies. The conversion happens before the timed
// loop, so just the arithmetic is measured.
struct Plain {
    float m[4][4];  // [column][row]
};

Plain ToPlain(const matrix& source) {
    Plain p;
    for (int c = 0; c < 4; ++c)
        for (int r = 0; r < 4; ++r) p.m[c][r] = source[c].at(r);
    return p;
}

Plain Multiply(const Plain& a, const Plain& b) {
    Plain out;
    for (int c = 0; c < 4; ++c)
        for (int r = 0; r < 4; ++r) {
            float sum = 0;
            // Row r of a times column c of b; k walks a's columns and b's rows.
            for (int k = 0; k < 4; ++k) sum += a.m[k][r] * b.m[c][k];
            out.m[c][r] = sum;
        }
    return out;
}

Plain Invert(const Plain& source) {
    // Holds the source on the left and the identity on the right, indexed by row first, unlike
    // Plain, so that whole rows can be swapped and scaled.
    float a[4][8];
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c) {
            a[r][c] = source.m[c][r];
            a[r][4 + c] = r == c ? 1.0f : 0.0f;
        }
    for (int p = 0; p < 4; ++p) {
        int best = p;
        // Takes the largest remaining entry of the column as pivot, which limits rounding error
        // and avoids a zero on the diagonal. With 0, 2, -5, 1 in column 0, row 2 moves to the top.
        for (int r = p + 1; r < 4; ++r)
            if (std::fabs(a[r][p]) > std::fabs(a[best][p])) best = r;
        for (int c = 0; c < 8; ++c) std::swap(a[p][c], a[best][c]);
        // The source must be invertible, otherwise a pivot of zero ends up here. Sample qualifies:
        // rotations and translation keep the determinant at the scale's 2 * 3 * 4 = 24.
        float scale = 1.0f / a[p][p];
        for (int c = 0; c < 8; ++c) a[p][c] *= scale;
        for (int r = 0; r < 4; ++r) {
            if (r == p) continue;
            // Saved first, because the loop below overwrites a[r][p] with zero at c == p.
            float factor = a[r][p];
            for (int c = 0; c < 8; ++c) a[r][c] -= factor * a[p][c];
        }
    }
    Plain out;
    // The left half is now the identity and the right half the inverse, turned back to
    // column-first order.
    for (int c = 0; c < 4; ++c)
        for (int r = 0; r < 4; ++r) out.m[c][r] = a[r][4 + c];
    return out;
}

matrix Sample(float t) {
    return matrix::Translation(v3(1, 2, 3)) * matrix::RotationY(t) * matrix::RotationX(0.3f) *
           matrix::Scale(v3(2, 3, 4));
}

void Multiply_ours(benchmark::State& state) {
    matrix a = Sample(0.5f), b = Sample(1.5f);
    for (auto _ : state) {
        // Makes the compiler treat the input as possibly changed, so it cannot compute the product
        // once and reuse it.
        benchmark::DoNotOptimize(a);
        benchmark::DoNotOptimize(b);
        matrix product = a * b;
        benchmark::DoNotOptimize(product);
    }
}

void Multiply_reference(benchmark::State& state) {
    Plain a = ToPlain(Sample(0.5f)), b = ToPlain(Sample(1.5f));
    for (auto _ : state) {
        benchmark::DoNotOptimize(a);
        benchmark::DoNotOptimize(b);
        Plain product = Multiply(a, b);
        benchmark::DoNotOptimize(product);
    }
}

void Inverse_ours(benchmark::State& state) {
    matrix a = Sample(0.5f);
    for (auto _ : state) {
        benchmark::DoNotOptimize(a);
        matrix inverse = a.inverse();
        benchmark::DoNotOptimize(inverse);
    }
}

void Inverse_reference(benchmark::State& state) {
    Plain a = ToPlain(Sample(0.5f));
    for (auto _ : state) {
        benchmark::DoNotOptimize(a);
        Plain inverse = Invert(a);
        benchmark::DoNotOptimize(inverse);
    }
}

}  // namespace

BENCHMARK(Multiply_ours)->Name("Matrix4x4Multiply/ours");
BENCHMARK(Multiply_reference)->Name("Matrix4x4Multiply/reference");
BENCHMARK(Inverse_ours)->Name("Matrix4x4Inverse/ours");
BENCHMARK(Inverse_reference)->Name("Matrix4x4Inverse/reference");

KIV_BENCH_MAIN_WITH_RATIOS()
