// Explosion shards: 32 groups of 32; a burst fills the lowest free group and every shard
// flies, spins, slows and fades on its own.
#pragma once

#include <cstdint>

#include "cinder/graphics.h"

constexpr int kParticleGroups = 32;
constexpr int kParticlesPerGroup = 32;

struct Particle {
    int32_t alive;
    float x, y, z;
    float vx, vy, vz;
    float rx, ry, rz;
    uint32_t color;
    uint8_t life;
};

extern Particle particle[kParticleGroups * kParticlesPerGroup];
// The shard's mesh and its GPU model (made by the game).
extern const VertexPN flit[3];
extern Model particle_parts;

void InitParticle();
// 0 when the group is negative or all its shards are free, else 1.
int CheckParticle(int group);
// The lowest group whose shards are all free, or -1.
int CheckEmptyParticle();
// Starts a burst; the group's index, or -1 (and nothing changes) when none is free.
int SetParticle(float x, float y, float z, float power, uint32_t color);
// Advances and draws every live shard with the lit shader, in field space (wMatrix).
void DrawParticle();
