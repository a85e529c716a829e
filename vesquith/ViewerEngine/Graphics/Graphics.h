// Graphics: the reader's one way to the GPU. A singleton that forwards to its back end: the
// frame, render state, immediate 2D drawing and texture binding.
#pragma once

#include "Fp/FwMath.h"
#include "Fp/FwSingleton.h"
#include "Resources/IntrusivePtr.h"

// Declares the interface through which drawing code reaches the GPU back end, along with the
// vertex layout and screen size both sides share. Initialise creates the back end and Terminate
// destroys it; frames, state changes and draws belong in between. State set here, such as texture,
// blending, scissor, stencil and matrices, applies to the draws that follow it. An optional
// recorder sees the same state changes and draws. Several calls are accepted and do nothing, or
// return a constant, so callers need no special case for them.
class DrawRecorder;
class GraphicsImpl;
class Texture;
class TextureMetaData;

// The screen the reader draws, in pixels.
struct Platform {
    static const float ms_screenWidth;   // 480
    static const float ms_screenHeight;  // 272
};

class Graphics : public FwSingleton<Graphics> {
public:
    // The layout the GPU reads: texture coordinate, ABGR colour, position.
    struct Vertex {
        // At byte 0 of the vertex. The order of these members is fixed by the attribute offsets in
        // LoadDefaultShader, so the two must change together.
        float u, v;
        // At byte 8, one byte for each channel.
        unsigned int colour;
        // At byte 12. Canvas units in x and y, before the model matrix is applied.
        float x, y, z;
    };

    // The test for SetupStencilForPunchout. kAlways is also what DisableStencil reports to a
    // recorder.
    enum ComparisonFunction {
        kNever = 0,
        kAlways = 1,
        kEqual = 2,
        kNotEqual = 3,
        kLess = 4,
        kLessEqual = 5,
        kGreater = 6,
        kGreaterEqual = 7
    };
    // Named by callers of the accepted no-op SetTextureBlending.
    enum BlendOperation { kBlendAdd, kBlendSubtract, kBlendReverseSubtract };
    enum BlendFunction { kBlendZero, kBlendOne, kBlendSrcAlpha, kBlendInvSrcAlpha };

    Graphics() = default;
    // Does not release the back end: only Terminate does, so it must be called before the object
    // goes away.
    ~Graphics() = default;
    // Two copies would share one m_impl, and calling Terminate on both would free it twice.
    Graphics(const Graphics&) = delete;
    Graphics& operator=(const Graphics&) = delete;

    // ---- life cycle and frame ----
    bool Initialise();
    void Terminate();
    void BeginFrame();
    void EndFrame();
    void Clear(unsigned int colour);
    void SetAutoClear(bool on);
    void UpdateTextureCache();

    // ---- render state ----
    void SetAlphaBlendState(bool on);
    // Sets the rectangle only; SetScissorTest is what switches clipping on and off.
    void SetScissorRegion(int x, int y, int width, int height, bool ignored);
    void SetScissorTest(bool on);
    void SetupStencilForPunchout(ComparisonFunction function, unsigned char writeMask,
                                 unsigned char compareMask);
    void DisableStencil();

    // ---- queries and requests ----
    float GetViewportWidth() const { return Platform::ms_screenWidth; }
    // Fixed at the canvas size, 272; draws use the same height to turn y over.
    float GetViewportHeight() const { return Platform::ms_screenHeight; }
    unsigned int GetLastFrameGpuTimeUs() const;
    // Constants: these two do not measure anything.
    unsigned int GetGpuNumFramesBehindCpu() const { return 1; }
    unsigned int GetNumVsyncsPerFrame() const { return 1; }
    void TakeScreenShot();
    bool IsDisplayEnabled() const { return true; }
    void EnableDisplay(bool) {}

    // ---- accepted, without effect ----
    void SetTextureFiltering(bool) {}
    void SetTextureBlending(BlendOperation, BlendFunction, BlendFunction) {}
    void SetTextureFormatExpansion(bool) {}
    void SetLightingState(bool) {}
    void SetAmbientColour(unsigned int) {}
    void PostEffectRegionBlur(int, int, unsigned int, unsigned int) {}
    // Reports success, but the function is neither kept nor called, so nothing may wait for the
    // signal.
    bool AddSignal(void (*)(int, unsigned int), unsigned int) { return true; }

    // ---- drawing; y from the top where `flip` is true ----
    void DrawFilledRectangle(FwPoint const& p0, FwPoint const& p1, unsigned int colour, bool flip);
    // p0 and p1 are opposite corners; t0 belongs to p0 and t1 to p1.
    void DrawTexturedRectangle(FwPoint const& p0, FwPoint const& p1, FwVector2 const& t0,
                               FwVector2 const& t1, unsigned int colour, bool flip);
    // lineWidth reaches a recorder but does not change what is drawn.
    void DrawWireframeRectangle(FwPoint const& p0, FwPoint const& p1, unsigned int colour,
                                float lineWidth, bool flip);
    // Here and in the other screen-relative forms, x and y are fractions of the screen: (1, 1) is
    // (480, 272).
    void DrawFilledRectangleScreenRelative(FwPoint const& p0, FwPoint const& p1,
                                           unsigned int colour, bool flip);
    void DrawTexturedRectangleScreenRelative(FwPoint const& p0, FwPoint const& p1,
                                             FwVector2 const& t0, FwVector2 const& t1,
                                             unsigned int colour, bool flip);
    void DrawWireframeRectangleScreenRelative(FwPoint const& p0, FwPoint const& p1,
                                              unsigned int colour, float lineWidth, bool flip);

    // With screenRelative true the points are fractions of the screen, otherwise canvas units.
    void DrawFilledTriStrip(FwPoint const* points, unsigned int count, unsigned int colour,
                            bool flip, bool screenRelative);
    void DrawTexturedTriStrip(FwPoint const* points, FwVector2 const* uvs, unsigned int count,
                              unsigned int colour, bool flip, bool screenRelative);
    void DrawTexturedTriFan(FwPoint const* points, FwVector2 const* uvs, unsigned int count,
                            unsigned int colour, bool flip, bool screenRelative);

    void DrawTexturedTriFan(Vertex const* vertices, unsigned int count, bool flip);
    void DrawFilledTriFan(Vertex const* vertices, unsigned int count, bool flip);
    void DrawTexturedTriStrip(Vertex const* vertices, unsigned int count, bool flip);
    // Takes two opposite corners; the count is not looked at and the vertex colours give way to
    // white.
    void DrawTexturedRectangle(Vertex* vertices, unsigned int count, bool flip);
    void DrawTexturedRectangleScreenRelative(Vertex const* vertices, unsigned int count, bool flip);
    // Many rectangles in one call, two corner vertices each, drawn in the corners' own colours.
    void DrawTexturedRectangleVertices(Vertex* vertices, unsigned int count, bool flip);
    // Returns null when the size in bytes would not fit in 32 bits. The caller owns the block and
    // gives it back with FreeVertices, as the draw calls copy vertices and do not free them.
    static Vertex* AllocVertices(unsigned int count);
    static void FreeVertices(Vertex* vertices);

    // flip has no effect on lines, so y is measured from the bottom.
    void DrawLine(FwPoint const& p0, FwPoint const& p1, unsigned int colour, bool flip);
    void DrawLineScreenRelative(FwPoint const& p0, FwPoint const& p1, unsigned int colour,
                                bool flip);
    void DrawLine(float length, unsigned int colour);
    void DrawCircle(float radius, unsigned int segments, unsigned int colour);

    // ---- model and texture matrices ----
    void StartPosition();
    // Positive angles turn the x axis towards the y axis. A second call inside the same
    // StartPosition adds to the first and does not replace it.
    void SetPosition(float x, float y, float angleDegrees);
    // Ends the innermost StartPosition; the two must be paired.
    void ClearPosition();
    // Replaces the previous offset and does not add to it; (0, 0) puts it back to none.
    void SetTextureTranslation(float u, float v);

    // ---- textures ----
    void SetTexture(TextureMetaData const* metaData);
    void SetTexture(FwStd::IntrusivePtr<Texture> const& texture);
    void SetTextureMipsPortionDxt1(TextureMetaData const* first, TextureMetaData const* second,
                                   float u, float v);
    void SetTextureMipsPortionDxt1(FwStd::IntrusivePtr<Texture> const& first,
                                   FwStd::IntrusivePtr<Texture> const& second, float u, float v);
    void SetDefaultTex();
    void SetTextureWrap(bool repeat);
    // Neither form binds anything or tells the recorder, so the earlier texture stays bound.
    void SetTextureMips(TextureMetaData const*, unsigned int) {}
    void SetTextureMips(FwStd::IntrusivePtr<Texture> const**, unsigned int) {}
    void DrawSdx1TexturedRectangleHelper(FwStd::IntrusivePtr<Texture>& texture, FwPoint const& p0,
                                         FwPoint const& p1, unsigned int colour, bool flip);
    void DrawSdx1TexturedRectangleHelperScreenRelative(FwStd::IntrusivePtr<Texture>& texture,
                                                       FwPoint const& p0, FwPoint const& p1,
                                                       unsigned int colour, bool flip);

    // The back end, null outside Initialise .. Terminate.
    GraphicsImpl* GetImpl() const { return m_impl; }

    // While a recorder is set, every draw and the state it is drawn under are also logged to
    // it (Graphics/DrawRecorder.h); null, the default, logs nothing.
    void SetDrawRecorder(DrawRecorder* recorder) { m_recorder = recorder; }
    DrawRecorder* GetDrawRecorder() const { return m_recorder; }

private:
    // Owned: made in Initialise, freed in Terminate.
    GraphicsImpl* m_impl = nullptr;
    // Not owned. Set it back to null before the recorder is destroyed.
    DrawRecorder* m_recorder = nullptr;
};

// 8 bytes of texture coordinate, 4 of colour and 12 of position. The check stops the build if a
// new member or padding changes the stride.
static_assert(sizeof(Graphics::Vertex) == 24, "the GPU reads 24-byte vertices");
