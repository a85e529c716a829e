// DrawRecorder: a log of the draws made through the Graphics facade while it is set on it (each
// with its kind, vertices, colour, texture and the render state it was drawn under), and the
// replay of that log through the facade.
#pragma once

#include <vector>

#include "Graphics/Graphics.h"

class Texture;
class TextureMetaData;

class DrawRecorder {
public:
    // The facade call a draw came through; screen-relative forms are logged in canvas units
    // under their plain kind.
    enum Kind {
        kFilledRectangle,     // two corners
        kTexturedRectangle,   // two corners with their texture coordinates
        kWireframeRectangle,  // two corners; lineWidth
        kFilledStrip,         // points, the call's colour
        kTexturedStrip,       // points and texture coordinates, the call's colour
        kTexturedFan,         // points and texture coordinates, the call's colour
        kTexturedFanVertices,
        kFilledFanVertices,
        kTexturedStripVertices,
        kTexturedRectangleVertices,  // two corners, drawn white
        kRectangles,                 // corner pairs: the glyph rectangles of a text print
        kLine,                       // two points
        kCircle,                     // about the model origin: radius in the first vertex's x
        kTiledRectangle,             // two corners over the first cell of `tile`
    };

    // Where the bound texture came from.
    struct TextureBinding {
        enum Source { kNone, kMetaData, kMipsPortion, kDefault };
        Source source = kNone;
        TextureMetaData const* first = nullptr;
        TextureMetaData const* second = nullptr;  // kMipsPortion
        float u = 0, v = 0;                       // kMipsPortion
        bool operator==(TextureBinding const& o) const;
    };

    // The render state a draw was made under. A log starts from the state a frame begins with:
    // no texture, blending, scissor test or stencil, no model position, no texture translation.
    struct State {
        TextureBinding texture;
        bool textureWrap = false;  // since the last binding
        float textureU = 0, textureV = 0;
        bool alphaBlend = false;
        bool scissorTest = false;
        int scissor[4] = {0, 0, 0, 0};  // x, y from the top, width, height
        bool stencil = false;
        Graphics::ComparisonFunction stencilFunction = Graphics::kAlways;
        unsigned char stencilWriteMask = 0, stencilCompareMask = 0;
        // Between StartPosition and ClearPosition: the model moved to (x, y), turned by angle.
        struct Position {
            bool positioned = false;
            float x = 0, y = 0, angleDegrees = 0;
        } position;
    };

    struct Draw {
        Kind kind;
        bool flip;
        unsigned colour;  // the call's colour; the first vertex's for the vertex forms
        float lineWidth;
        unsigned segments;  // kCircle
        Texture* tile;      // kTiledRectangle, not owned
        unsigned firstVertex, vertexCount;
        State state;
        // The texture metadata drawn with (textured kinds), else null.
        TextureMetaData const* GetTexture() const;
    };

    // Drops the draws; the render state followed so far stays.
    void Clear();
    std::vector<Draw> const& GetDraws() const { return m_draws; }
    Graphics::Vertex const* GetVertices(Draw const& draw) const {
        return m_vertices.data() + draw.firstVertex;
    }

    // Draws the log again through `graphics`, changing render state only where the next draw
    // needs another, and leaves the state a frame begins with. Allocates nothing; while this
    // recorder is set on `graphics` it does not log its own replay. Textures of the log must
    // still be alive.
    void Replay(Graphics& graphics) const;

    // ---- what the facade hands a set recorder ----
    void OnTexture(TextureBinding const& binding);
    void OnTextureWrap(bool repeat) { m_state.textureWrap = repeat; }
    void OnTextureTranslation(float u, float v);
    void OnAlphaBlend(bool on) { m_state.alphaBlend = on; }
    void OnScissorRegion(int x, int y, int width, int height);
    void OnScissorTest(bool on) { m_state.scissorTest = on; }
    void OnStencil(bool on, Graphics::ComparisonFunction function, unsigned char writeMask,
                   unsigned char compareMask);
    void OnStartPosition();
    void OnSetPosition(float x, float y, float angleDegrees);
    void OnClearPosition();

    void AddCorners(Kind kind, FwPoint const& p0, FwPoint const& p1, FwVector2 const& t0,
                    FwVector2 const& t1, unsigned colour, bool flip, float lineWidth = 0);
    void AddPoints(Kind kind, FwPoint const* points, FwVector2 const* uvs, unsigned count,
                   unsigned colour, bool flip, float scaleX = 1, float scaleY = 1);
    void AddVertices(Kind kind, Graphics::Vertex const* vertices, unsigned count, bool flip,
                     float scaleX = 1, float scaleY = 1);
    void AddCircle(float radius, unsigned segments, unsigned colour);
    void AddTiledRectangle(Texture* tile, FwPoint const& p0, FwPoint const& p1, unsigned colour,
                           bool flip);

private:
    Draw& Append(Kind kind, unsigned count, unsigned colour, bool flip);
    // Makes the replay's state that of the draw.
    void Apply(Graphics& graphics, State& current, bool& bound, Draw const& draw) const;
    void DrawOne(Graphics& graphics, Draw const& draw) const;

    State m_state;
    // Model positions saved by nested StartPosition calls.
    std::vector<State::Position> m_positions;
    std::vector<Draw> m_draws;
    std::vector<Graphics::Vertex> m_vertices;
    // The replay's argument arrays, grown while logging so that a replay allocates nothing.
    mutable std::vector<FwPoint> m_points;
    mutable std::vector<FwVector2> m_uvs;
    mutable std::vector<Graphics::Vertex> m_scratch;
};
