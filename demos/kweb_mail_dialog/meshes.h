// The scene's two meshes, made by the program: vertices of position and normal drawn as
// triangle lists.
#pragma once

#include <cstdint>

struct MeshVertex {
    float x, y, z, nx, ny, nz;
};

constexpr uint32_t kUfoVertexCount = 432;
constexpr uint32_t kStarVertexCount = 60;

// A saucer of radius 1 around the y axis: 24 segments of six faceted triangles.
void MakeUfoMesh(MeshVertex* out);
// A small smooth ball: 5 segments of four triangles.
void MakeStarMesh(MeshVertex* out);
