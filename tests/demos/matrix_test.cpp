// The matrix library against plain reference products (row r, column c at r + 4c).
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "matrix/matrix.h"

namespace {

using M = std::array<float, 16>;

// Sums the products directly and shares no code with the library. The result is a new matrix, so a
// and b may be the same one.
M Ref(const M& a, const M& b) {
    M out{};
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            for (int k = 0; k < 4; ++k) out[r + 4 * c] += a[r + 4 * k] * b[k + 4 * c];
    return out;
}

// Lets a matrix be written as it reads on paper and stores it by columns: the fourth number, row 0
// and column 3, goes to index 12.
M FromRows(std::initializer_list<float> rows) {
    M out{};
    int i = 0;
    for (float v : rows) {
        out[(i / 4) + 4 * (i % 4)] = v;
        ++i;
    }
    return out;
}

M Identity() {
    // Left uninitialised, so LoadIdentity has to write all 16 elements.
    M m;
    LoadIdentity(m.data());
    return m;
}

// Index i in a failure message stands for row i % 4 and column i / 4.
void ExpectNear(const M& a, const M& b, float eps = 1e-4f) {
    for (int i = 0; i < 16; ++i) EXPECT_NEAR(a[i], b[i], eps) << "element " << i;
}

// The bottom row is 0, 0, 0, 1, and the transform test needs that for Scale.
const M kA = FromRows({2, 0, 1, 3, 1, 3, 0, -1, 0, 2, 4, 1, 0, 0, 0, 1});
// The bottom row starts with 0.5, so the matrix is not affine, and the inverse test needs it to
// stay invertible.
const M kB = FromRows({1, 2, 0, 0, 0, 1, 3, 2, 4, 0, 1, -2, 0.5f, 0, 0, 1});
const M kC = FromRows({0, 1, 0, 0, -1, 0, 0, 5, 0, 0, 2, 0, 1, 0, 0, 1});

TEST(MatrixTest, TransformsPostMultiplyTheirMatrix) {
    const float c = std::cos(0.3f), s = std::sin(0.3f);
    const float v[3] = {2, -3, 4};
    // Ortho and Frustum get an off-centre box (left -2, right 4, bottom -1, top 3, near 1, far 9)
    // so that their offset terms are not zero, such as (4 - 2) / 6.
    struct Case {
        const char* name;
        void (*apply)(float*);
        M transform;
    } cases[] = {
        {"RotateX", [](float* m) { RotateX(m, 0.3f); },
         FromRows({1, 0, 0, 0, 0, c, -s, 0, 0, s, c, 0, 0, 0, 0, 1})},
        {"RotateY", [](float* m) { RotateY(m, 0.3f); },
         FromRows({c, 0, s, 0, 0, 1, 0, 0, -s, 0, c, 0, 0, 0, 0, 1})},
        {"RotateZ", [](float* m) { RotateZ(m, 0.3f); },
         FromRows({c, -s, 0, 0, s, c, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1})},
        {"Translate",
         [](float* m) {
             // A lambda converts to the plain function pointer in Case only if it captures
             // nothing, so it cannot use v; these numbers must stay equal to v's.
             const float t[3] = {2, -3, 4};
             Translate(m, t);
         },
         FromRows({1, 0, 0, v[0], 0, 1, 0, v[1], 0, 0, 1, v[2], 0, 0, 0, 1})},
        {"Scale",
         [](float* m) {
             const float t[3] = {2, -3, 4};
             Scale(m, t);
         },
         FromRows({v[0], 0, 0, 0, 0, v[1], 0, 0, 0, 0, v[2], 0, 0, 0, 0, 1})},
        {"Ortho", [](float* m) { Ortho(m, -2, 4, -1, 3, 1, 9); },
         FromRows({2.0f / 6, 0, 0, -2.0f / 6, 0, 2.0f / 4, 0, -2.0f / 4, 0, 0, -2.0f / 8,
                   -10.0f / 8, 0, 0, 0, 1})},
        {"Frustum", [](float* m) { Frustum(m, -2, 4, -1, 3, 1, 9); },
         FromRows({2.0f / 6, 0, 2.0f / 6, 0, 0, 2.0f / 4, 2.0f / 4, 0, 0, 0, -10.0f / 8, -18.0f / 8,
                   0, 0, -1, 0})},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        // Starting from the identity would not tell a product on the right from one on the left;
        // kA does.
        M m = kA;  // affine, so Scale equals the product too
        k.apply(m.data());
        ExpectNear(m, Ref(kA, k.transform));
    }
}

TEST(MatrixTest, ProductsAllowAliasedOutput) {
    M m = kA;
    MultMatrix(m.data(), kB.data());
    ExpectNear(m, Ref(kA, kB));
    M self = kA;
    // Output and both inputs are one array, so writing elements before all of them have been read
    // would give a wrong product.
    MultMatrix(self.data(), self.data());
    ExpectNear(self, Ref(kA, kA));
    M wvp;
    // The arguments come in the order they act on a vector, so the last one stands leftmost in the
    // product: kC * kB * kA.
    Mult3Matrix(wvp.data(), kA.data(), kB.data(), kC.data());
    ExpectNear(wvp, Ref(kC, Ref(kB, kA)));
}

TEST(MatrixTest, InverseGivesIdentityAlsoInPlace) {
    M inv;
    InverseMatrix(inv.data(), kB.data());
    // Multiplying back by kB checks the inverse without a stored expected matrix.
    ExpectNear(Ref(kB, inv), Identity());
    M same = kB;
    InverseMatrix(same.data(), same.data());
    ExpectNear(same, inv);
}

TEST(MatrixTest, PerspectiveAndLookAt) {
    M p = Identity();
    Perspective(p.data(), 3.14159265f / 4, 960.0f / 544.0f, 1, 1000);
    // The cotangent of half the angle, about 2.414; p[0] is that scaled by 544 / 960, about 1.368.
    const float f = 1 / std::tan(3.14159265f / 8);
    EXPECT_NEAR(p[0], f * 544 / 960, 1e-5);
    EXPECT_NEAR(p[5], f, 1e-5);
    // Row 3, column 2: with p[15] at 0 the resulting w is -z, the distance in front of the eye.
    EXPECT_FLOAT_EQ(p[11], -1.0f);
    EXPECT_FLOAT_EQ(p[15], 0.0f);
    // A camera at (0, 0, 5) looking at the origin is a translation by -5 along z.
    M v = Identity();
    const float eye[3] = {0, 0, 5}, centre[3] = {0, 0, 0}, up[3] = {0, 1, 0};
    LookAt(v.data(), eye, centre, up);
    ExpectNear(v, FromRows({1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, -5, 0, 0, 0, 1}));
}

TEST(MatrixTest, VectorProducts) {
    M m = Identity();
    // A positive quarter turn takes the x axis to the y axis.
    RotateZ(m.data(), 3.14159265f / 2);
    const float x[4] = {1, 0, 0, 1};
    float out[4];
    MultMatrixVector(out, m.data(), x);
    EXPECT_NEAR(out[0], 0, 1e-6);
    EXPECT_NEAR(out[1], 1, 1e-6);
    EXPECT_FLOAT_EQ(out[3], 1);
    // A projective row divides by the product's w.
    const M h = FromRows({1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 2});
    const float p[4] = {2, 4, 6, 1};
    // Here w comes out as 2, so (2, 4, 6) becomes (1, 2, 3).
    MultMatrixVector(out, h.data(), p);
    EXPECT_FLOAT_EQ(out[0], 1);
    EXPECT_FLOAT_EQ(out[2], 3);
    // The scalar multiplies all four components, w included, and nothing is divided.
    MultVectorScalar(out, p, 0.5f);
    EXPECT_FLOAT_EQ(out[3], 0.5f);
}

TEST(MatrixTest, ScaleLeavesANonAffineBottomRow) {
    M m = kB;  // bottom row (0.5, 0, 0, 1)
    const float s[3] = {2, 3, 4};
    Scale(m.data(), s);
    // A full product would double this element to 1; Scale changes only the upper three rows.
    EXPECT_FLOAT_EQ(m[3], 0.5f);
    EXPECT_FLOAT_EQ(m[7], 0);
    EXPECT_FLOAT_EQ(m[0], kB[0] * 2);
    EXPECT_FLOAT_EQ(m[12], kB[12]);
}

TEST(MatrixTest, StackDropsOverflowAndIgnoresEmptyPop) {
    float storage[8][16];
    SetMatrixStack(storage, 8);
    M m{};
    // Nine pushes meet eight slots, so the matrix marked 8 is dropped and the first pop returns 7.
    for (int i = 0; i < 9; ++i) {
        m[0] = float(i);
        PushMatrix(m.data());
    }
    PopMatrix(m.data());
    EXPECT_EQ(m[0], 7.0f);
    // Seven more pops return 6 down to 0 and leave the stack empty.
    for (int i = 0; i < 7; ++i) PopMatrix(m.data());
    EXPECT_EQ(m[0], 0.0f);
    m[0] = 42;
    // With nothing to pop the argument keeps what it held, so 42 survives.
    PopMatrix(m.data());
    EXPECT_EQ(m[0], 42.0f);
}

}  // namespace
