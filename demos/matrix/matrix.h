// 4x4 single-precision matrices for the demos: column-major (row r, column c at r + 4c),
// every transform post-multiplies (M <- M x T), angles in radians, a right-handed camera
// looking down -z and clip z from -1 to 1. All functions write through caller storage.
#pragma once

#include <cstdint>

// M <- identity.
void LoadIdentity(float* m);
// M <- M x B.
void MultMatrix(float* m, const float* b);
// out <- C x B x A: called as (wvp, world, view, projection) it gives projection x view x world.
void Mult3Matrix(float* out, const float* a, const float* b, const float* c);
void CopyMatrix(float* dst, const float* src);

void RotateX(float* m, float angle);
void RotateY(float* m, float angle);
void RotateZ(float* m, float angle);
// v: x, y, z.
void Translate(float* m, const float* v);
// Scales the upper-left 3x3 block by v; equals M x S(v) for matrices whose bottom row is
// (0, 0, 0, 1).
void Scale(float* m, const float* v);

void Perspective(float* m, float fovy, float aspect, float near, float far);
void Ortho(float* m, float left, float right, float bottom, float top, float near, float far);
void Frustum(float* m, float left, float right, float bottom, float top, float near, float far);
// M <- M x R x T(-eye).
void LookAt(float* m, const float* eye, const float* centre, const float* up);

// out (x, y, z, 1) <- M v, with the homogeneous division by the result's w when it is not 0.
void MultMatrixVector(float* out, const float* m, const float* v);
// out <- v s, all four components.
void MultVectorScalar(float* out, const float* v, float s);
// out <- inverse of M by cofactors; out may be M. A singular M gives a meaningless result.
void InverseMatrix(float* out, const float* m);

// The process's one matrix stack over caller storage of `capacity` matrices; it starts empty.
void SetMatrixStack(float (*storage)[16], int32_t capacity);
// Copies M onto the stack; dropped when the stack is full.
void PushMatrix(const float* m);
// Copies the top into M and removes it; an empty stack leaves M unchanged.
void PopMatrix(float* m);
