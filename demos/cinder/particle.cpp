/*
 * Keeps a fixed pool of shards in which the alive flags alone record what is in use. SetParticle
 * claims a group with no live shard and randomises it; DrawParticle then moves, ages and draws the
 * shards, clearing each flag as its shard expires. Motion is tied to drawing, so the speed follows
 * the number of DrawParticle calls.
 */
#include "particle.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>

#include "cinder/random.h"
#include "matrix/matrix.h"

Particle particle[kParticleGroups * kParticlesPerGroup];
const VertexPN flit[3] = {
    {1.0f, 0.0f, 0.0f, 0, 0, 1}, {-0.5f, 0.866f, 0.0f, 0, 0, 1}, {-0.5f, -0.866f, 0.0f, 0, 0, 1}};
Model particle_parts;

namespace {

constexpr double kDegree = 3.141592653589793 / 180.0;

// Steps the generator in place and returns the new state's top 28 bits.
uint32_t Next() {
    return uint32_t(cinder::random());
}
uint32_t Angle(uint32_t r) {
    return r % 360;
}
uint32_t Bits7(uint32_t r) {
    return r % 128;
}

bool GroupFree(int group) {
    const Particle* p = &particle[group * kParticlesPerGroup];
    return std::none_of(p, p + kParticlesPerGroup, [](const Particle& s) { return s.alive; });
}

// Only the low 24 bits of the colour count; maa comes from life instead, 51 giving 0.2.
void SetMaterialColor(uint32_t color, uint8_t life) {
    const float rgb[3] = {float((color >> 16) & 0xFF) / 255.0f, float((color >> 8) & 0xFF) / 255.0f,
                          float(color & 0xFF) / 255.0f};
    std::copy(rgb, rgb + 3, material.mac);
    std::copy(rgb, rgb + 3, material.mdc);
    std::copy(rgb, rgb + 3, material.msc);
    material.maa = float(life) / 255.0f;
}

}  // namespace

void InitParticle() {
    for (Particle& p : particle) p.alive = 0;
}

int CheckParticle(int group) {
    if (group < 0 || group >= kParticleGroups) return 0;
    return GroupFree(group) ? 0 : 1;
}

int CheckEmptyParticle() {
    for (int g = 0; g < kParticleGroups; ++g)
        if (GroupFree(g)) return g;
    return -1;
}

int SetParticle(float x, float y, float z, float power, uint32_t color) {
    const int group = CheckEmptyParticle();
    // Leaving before any draw keeps the random sequence unchanged when the pool is full.
    if (group < 0) return -1;
    for (int i = 0; i < kParticlesPerGroup; ++i) {
        Particle& p = particle[group * kParticlesPerGroup + i];
        uint32_t l[11];
        for (int k = 1; k <= 10; ++k) l[k] = Next();
        // Remainders 0 to 9 give full power; larger ones fall off as 10 / (r + 1), so 99 gives a
        // tenth.
        const float speed = std::min(power, 10.0f / float((l[2] % 8192) + 1) * power);
        p.alive = 1;
        p.x = x + float(int(Bits7(l[3])) - 64) * 0.02f;
        p.y = y + float(int(Bits7(l[4])) - 64) * 0.02f;
        p.z = z + float(int(Bits7(l[5])) - 64) * 0.02f;
        const double a = Angle(l[1]) * kDegree;
        p.vx = float(std::cos(a)) * speed;
        p.vy = float(std::sin(a)) * speed;
        p.rx = float(Angle(l[6]));
        p.ry = float(Angle(l[7]));
        p.rz = float(Angle(l[8]));
        p.color = color;
        // Starts at 128 to 255, which at 4 a draw lasts 24 to 56 draws unless z ends it first.
        p.life = uint8_t(Bits7(l[9]) + 128);
        p.vz = float(std::cos(Angle(l[10]) * kDegree)) * speed;
    }
    return group;
}

void DrawParticle() {
    UseShader(kShaderModelVn);
    for (Particle& p : particle) {
        if (!p.alive) continue;
        p.x += p.vx;
        p.y += p.vy;
        p.z += p.vz;
        p.vx *= 0.98f;
        p.vy *= 0.98f;
        p.vz *= 0.98f;
        for (float* r : {&p.rx, &p.ry, &p.rz}) {
            *r += 2.0f;
            if (*r > 360.0f) *r -= 360.0f;
        }
        // Cannot wrap below zero: a shard still alive has more than 32 left, since the next test
        // retires it at 32 or less.
        p.life = uint8_t(p.life - 4);
        if (p.life <= 32 || p.z >= 30.0f) p.alive = 0;  // still drawn this frame

        // Push and pop restore the field matrix, so each shard is placed from it and not from the
        // shard before.
        PushMatrix(wMatrix);
        const float position[3] = {p.x, p.y, p.z};
        Translate(wMatrix, position);
        RotateX(wMatrix, float(p.rx * kDegree));
        RotateY(wMatrix, float(p.ry * kDegree));
        RotateZ(wMatrix, float(p.rz * kDegree));
        const float scale[3] = {1.2f, 1.2f, 1.2f};
        Scale(wMatrix, scale);
        SetMaterialColor(p.color, p.life);
        SetLitUniforms();
        DrawModel(particle_parts, KIV_GXM_PRIMITIVE_TRIANGLES, 3);
        PopMatrix(wMatrix);
    }
}
