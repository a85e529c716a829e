// ComicCanvas: the drawing calls of the comic view, the page turner and the previewer, through
// the graphics facade unless another canvas is installed (tests record the calls).
#pragma once

#include "Fp/FwMath.h"
#include "Graphics/Graphics.h"
#include "Textures/Texture.h"

class TextureMetaData;

class ComicCanvas {
public:
    using Vertex = Graphics::Vertex;

    virtual ~ComicCanvas() {}
    virtual void Clear(unsigned colour);
    virtual void SetTexture(TextureMetaData const* metaData);
    virtual void SetTexture(TexturePtr const& texture);
    virtual void SetTextureMipsPortionDxt1(TextureMetaData const* first,
                                           TextureMetaData const* second, float u, float v);
    // Two corners in screen fractions, y upwards unless `topDown`.
    virtual void DrawTexturedRectangleScreenRelative(Vertex const* vertices, unsigned count,
                                                     bool topDown);
    virtual void DrawTexturedRectangle(Vertex* vertices, unsigned count, bool flip);
    virtual void DrawWireframeRectangle(FwPoint const& p0, FwPoint const& p1, unsigned colour,
                                        float lineWidth, bool flip);
    virtual void DrawTexturedTriFan(Vertex const* vertices, unsigned count, bool flip);
    virtual void DrawFilledTriFan(Vertex const* vertices, unsigned count, bool flip);
    virtual void DrawLine(float length, unsigned colour);
    virtual void DrawCircle(float radius, unsigned segments, unsigned colour);
    virtual void StartPosition();
    virtual void SetPosition(float x, float y, float angleDegrees);
    virtual void ClearPosition();
    virtual void SetAlphaBlendState(bool on);
    virtual void SetScissorRegion(int x, int y, int width, int height);
    virtual void SetScissorTest(bool on);

    static ComicCanvas& Get();
    static void Install(ComicCanvas* canvas) { ms_installed = canvas; }

private:
    static inline ComicCanvas* ms_installed = nullptr;
};
