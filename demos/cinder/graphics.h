// The ball game's frame: GPU set-up, the five shader pairs, GPU-mapped models and textures,
// sprites, the full-screen fade, the lighting and fog blocks and the view and projection.
#pragma once

#include <kiv/gxm.h>
#include <kiv/types.h>

#include <cstdint>

constexpr int kScreenWidth = 960;
constexpr int kScreenHeight = 544;
constexpr int kSpriteMax = 32;

// Vertex attribute flags, in the order the attributes follow each other in a vertex.
constexpr uint32_t kAttrPosition3 = 0x01;
constexpr uint32_t kAttrPosition2 = 0x02;
constexpr uint32_t kAttrNormal = 0x04;
constexpr uint32_t kAttrTexCoord = 0x08;
constexpr uint32_t kAttrColor = 0x10;

// The five shader pairs.
enum ShaderIndex {
    kShaderClear,
    kShaderScreenVtc,
    kShaderScreenVc,
    kShaderModelVn,
    kShaderModelVtc
};

constexpr int kUniformMax = 32;

struct Shader {
    KivGxmShaderPatcherId vertexId;
    KivGxmShaderPatcherId fragmentId;
    KivGxmVertexProgram* vertexProgram;
    KivGxmFragmentProgram* fragmentProgram;
    const KivGxmProgramParameter* uniform[kUniformMax];
};

struct Model {
    KivUID vertexBlock;
    KivUID indexBlock;
    void* vertices;
    uint16_t* indices;
};

struct Texture {
    KivGxmTexture texture;
    KivUID block;
    void* data;
};

// Vertices of the three layouts.
struct VertexPT {  // position, texture coordinate, colour (0x19)
    float x, y, z, u, v;
    uint32_t color;
};
struct VertexPC {  // position, colour (0x11)
    float x, y, z;
    uint32_t color;
};
struct VertexPN {  // position, normal (0x05)
    float x, y, z, nx, ny, nz;
};

struct Light {
    float lpos[4], epos[4], ac[3], ldc[3], lsc[3], lka, lkb, lkc;
};
struct Material {
    float mec[3], mac[3], mdc[3], msc[3], maa, mk;
};
struct Fog {
    float fzs, fze, fc[3], fge;
};
struct Tex2d {
    float lcdw, lcdh, texw, texh;
};

// Uniform slots of each shader, in the order they are looked up.
enum ClearUniform { kUCol };
enum ScreenUniform { kULcdw, kULcdh, kUTexw, kUTexh };
enum LitUniform {
    kLWvp,
    kLLpos,
    kLEpos,
    kLAc,
    kLLdc,
    kLLsc,
    kLLka,
    kLLkb,
    kLLkc,
    kLMec,
    kLMac,
    kLMdc,
    kLMsc,
    kLMk,
    kLMaa,
    kLFzs,
    kLFze,
    kLFc,
    kLFge
};
enum TexturedUniform { kTWvp, kTFzs, kTFze, kTFc, kTFge };

extern KivGxmContext* gContext;
extern Shader shader[5];
extern Light light;
extern Material material;
extern Fog fog;
extern Tex2d tex2d;
extern float wMatrix[16], vMatrix[16], pMatrix[16];
extern int32_t exitflag;
extern int32_t vcount;

// Blocks of vertexSize * vertexCount and indexSize * indexCount bytes, GPU-mapped for
// reading; a failed step leaves its pointer null.
void SetupModel(Model* model, uint32_t vertexSize, uint32_t vertexCount, uint32_t vertexAlign,
                uint32_t indexSize, uint32_t indexCount, uint32_t indexAlign);
void TermModel(Model* model);
// A linear 32-bit texture (alpha in the top byte, then red, green, blue) of the pixels.
void SetupTexture(Texture* texture, uint32_t width, uint32_t height, const uint32_t* pixels);
void TermTexture(Texture* texture);

// Binds shader `index` and gives both stages fresh uniform buffers.
void UseShader(int index);
// Writes `count` floats into uniform `slot` of the bound shader.
void SetUniform(int index, int slot, const float* data, uint32_t count);
// The lit shader's uniforms for the world matrix wMatrix (light and eye in model space).
void SetLitUniforms();
// The textured model shader's uniforms for wMatrix, fog on or off.
void SetTexturedUniforms(float fogSwitch);
// Draws `count` indices of the model's first vertex stream.
void DrawModel(const Model& model, uint32_t primitive, uint32_t count);

void SpriteScale(int sx, int sy);
void DrawSprite(int x, int y, int w, int h, int texw, int texh, int u, int v, int alpha);

void FadeSetup(int kind, uint32_t color);
int FadeState();
void FadeDraw();

// Everything the frame needs before the first frame, and its release after the last; `term`
// (the game's own release) runs once the GPU is idle, before the frame's resources go.
void InitFunc();
void TermFunc(void (*term)());
// One frame: begins the scene, clears it, calls `draw` and flips.
void RenderFrame(void (*draw)());
