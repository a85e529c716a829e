// The draw log: what the facade hands it, and its replay with the fewest state changes.
#include "Graphics/DrawRecorder.h"

#include <cmath>
#include <cstring>

#include "Textures/Texture.h"

namespace {

constexpr float kDegreesToRadians = 0.017453292f;

// Names the kinds that draw with the bound texture. Apply binds a texture for these alone and
// GetTexture reports one for these alone, so a new kind that samples the bound texture must be
// added here. Tiled rectangles stay out because they carry their own tile.
bool IsTextured(DrawRecorder::Kind kind) {
    switch (kind) {
        case DrawRecorder::kTexturedRectangle:
        case DrawRecorder::kTexturedStrip:
        case DrawRecorder::kTexturedFan:
        case DrawRecorder::kTexturedFanVertices:
        case DrawRecorder::kTexturedStripVertices:
        case DrawRecorder::kTexturedRectangleVertices:
        case DrawRecorder::kRectangles:
            return true;
        default:
            return false;
    }
}

FwPoint PointOf(Graphics::Vertex const& v) {
    return FwPoint(v.x, v.y, v.z);
}

FwVector2 UvOf(Graphics::Vertex const& v) {
    return FwVector2(v.u, v.v);
}

bool SameScissor(DrawRecorder::State const& a, DrawRecorder::State const& b) {
    return std::memcmp(a.scissor, b.scissor, sizeof a.scissor) == 0;
}

// Two disabled stencils count as equal whatever their function and masks, so leftover values do
// not cause another DisableStencil.
bool SameStencil(DrawRecorder::State const& a, DrawRecorder::State const& b) {
    return a.stencil == b.stencil && (!a.stencil || (a.stencilFunction == b.stencilFunction &&
                                                     a.stencilWriteMask == b.stencilWriteMask &&
                                                     a.stencilCompareMask == b.stencilCompareMask));
}

}  // namespace

// first is compared as a pointer: two descriptions with equal contents at different addresses are
// different bindings.
bool DrawRecorder::TextureBinding::operator==(TextureBinding const& o) const {
    return source == o.source && first == o.first && second == o.second && u == o.u && v == o.v;
}

// An untextured draw still carries the binding that was current when it was recorded, so the kind
// is checked before the binding is believed.
TextureMetaData const* DrawRecorder::Draw::GetTexture() const {
    if (!IsTextured(kind)) return nullptr;
    const TextureBinding::Source source = state.texture.source;
    return source == TextureBinding::kMetaData || source == TextureBinding::kMipsPortion
               ? state.texture.first
               : nullptr;
}

// Both lists go together, because each draw refers to its vertices by index. m_state and
// m_positions are kept, so the next draws start from the state reached so far.
void DrawRecorder::Clear() {
    m_draws.clear();
    m_vertices.clear();
}

// ---- state ----

void DrawRecorder::OnTexture(TextureBinding const& binding) {
    m_state.texture = binding;
    // A new binding starts without wrap, and Apply makes the same assumption after it binds; the
    // two must agree.
    m_state.textureWrap = false;
}

void DrawRecorder::OnTextureTranslation(float u, float v) {
    m_state.textureU = u;
    m_state.textureV = v;
}

// Stores the rectangle alone. Apply sends it to the graphics when a draw has the scissor test on.
void DrawRecorder::OnScissorRegion(int x, int y, int width, int height) {
    m_state.scissor[0] = x;
    m_state.scissor[1] = y;
    m_state.scissor[2] = width;
    m_state.scissor[3] = height;
}

void DrawRecorder::OnStencil(bool on, Graphics::ComparisonFunction function,
                             unsigned char writeMask, unsigned char compareMask) {
    m_state.stencil = on;
    m_state.stencilFunction = function;
    m_state.stencilWriteMask = writeMask;
    m_state.stencilCompareMask = compareMask;
}

// Saves the whole position for the matching OnClearPosition, so pairs can nest.
void DrawRecorder::OnStartPosition() {
    m_positions.push_back(m_state.position);
    m_state.position = State::Position();  // the model starts again from the origin
}

// The graphics turn by the new angle, then move, then apply the position before: one turn by
// the sum and the new offset turned by the old angle plus the old offset.
void DrawRecorder::OnSetPosition(float x, float y, float angleDegrees) {
    // The sine and cosine must come from the old angle, before the new one is added. From (10, 0)
    // turned by 90 degrees, a move of (5, 0) leads to (10, 5).
    State::Position& p = m_state.position;
    const float c = std::cos(p.angleDegrees * kDegreesToRadians);
    const float s = std::sin(p.angleDegrees * kDegreesToRadians);
    p.x += x * c - y * s;
    p.y += x * s + y * c;
    p.angleDegrees += angleDegrees;
    // Set even when offset and angle are zero; Replay then still places the draw explicitly.
    p.positioned = true;
}

// A clear without a matching start does not fail; it goes back to the default position.
void DrawRecorder::OnClearPosition() {
    if (m_positions.empty()) {
        m_state.position = State::Position();
        return;
    }
    m_state.position = m_positions.back();
    m_positions.pop_back();
}

// ---- draws ----

DrawRecorder::Draw& DrawRecorder::Append(Kind kind, unsigned count, unsigned colour, bool flip) {
    // Copies the whole current state into the draw, so later state changes leave it alone. The
    // first vertex is the old size of the vertex list: with 6 vertices stored and a count of 4,
    // the draw owns 6 to 9. The returned reference holds until the next draw is added.
    m_draws.push_back(
        Draw{kind, flip, colour, 0.0f, 0, nullptr, unsigned(m_vertices.size()), count, m_state});
    // Growing may move the list, so callers take their vertex pointer after this call and not
    // before.
    m_vertices.resize(m_vertices.size() + count);
    // The three scratch arrays grow together to the largest count recorded, so testing one is
    // enough. DrawOne fills them without checking their size and depends on this.
    if (m_scratch.size() < count) {
        m_points.resize(count);
        m_uvs.resize(count);
        m_scratch.resize(count);
    }
    return m_draws.back();
}

void DrawRecorder::AddCorners(Kind kind, FwPoint const& p0, FwPoint const& p1, FwVector2 const& t0,
                              FwVector2 const& t1, unsigned colour, bool flip, float lineWidth) {
    Draw& draw = Append(kind, 2, colour, flip);
    draw.lineWidth = lineWidth;
    Graphics::Vertex* v = m_vertices.data() + draw.firstVertex;
    v[0] = Graphics::Vertex{t0.x, t0.y, colour, p0.X(), p0.Y(), p0.Z()};
    v[1] = Graphics::Vertex{t1.x, t1.y, colour, p1.X(), p1.Y(), p1.Z()};
}

// The scale is worked into the stored x and y, since Replay passes none on; z is left alone.
// Missing uvs are stored as 0, 0.
void DrawRecorder::AddPoints(Kind kind, FwPoint const* points, FwVector2 const* uvs, unsigned count,
                             unsigned colour, bool flip, float scaleX, float scaleY) {
    if (!points || count == 0) return;  // the graphics draw nothing
    Draw& draw = Append(kind, count, colour, flip);
    Graphics::Vertex* v = m_vertices.data() + draw.firstVertex;
    for (unsigned i = 0; i < count; ++i)
        v[i] = Graphics::Vertex{uvs ? uvs[i].x : 0.0f,  uvs ? uvs[i].y : 0.0f,  colour,
                                points[i].X() * scaleX, points[i].Y() * scaleY, points[i].Z()};
}

void DrawRecorder::AddVertices(Kind kind, Graphics::Vertex const* vertices, unsigned count,
                               bool flip, float scaleX, float scaleY) {
    // Must come before the first vertex is read for the draw's colour.
    if (!vertices || count == 0) return;
    // This kind is recorded in opaque white, both in the draw and in its vertices, whatever
    // colours the caller supplied.
    const bool white = kind == kTexturedRectangleVertices;
    Draw& draw = Append(kind, count, white ? 0xFFFFFFFFu : vertices[0].colour, flip);
    Graphics::Vertex* v = m_vertices.data() + draw.firstVertex;
    for (unsigned i = 0; i < count; ++i) {
        v[i] = vertices[i];
        v[i].x *= scaleX;
        v[i].y *= scaleY;
        if (white) v[i].colour = 0xFFFFFFFFu;
    }
}

// The single vertex holds no point: its x is the radius, which DrawOne reads back. The centre
// comes from the recorded position.
void DrawRecorder::AddCircle(float radius, unsigned segments, unsigned colour) {
    Draw& draw = Append(kCircle, 1, colour, false);
    draw.segments = segments;
    m_vertices[draw.firstVertex] = Graphics::Vertex{0, 0, colour, radius, 0, 0};
}

void DrawRecorder::AddTiledRectangle(Texture* tile, FwPoint const& p0, FwPoint const& p1,
                                     unsigned colour, bool flip) {
    // The texture coordinates are placeholders for the record; the replay call for tiles takes
    // none.
    AddCorners(kTiledRectangle, p0, p1, FwVector2(0, 0), FwVector2(1, 1), colour, flip);
    m_draws.back().tile = tile;
    OnTexture(TextureBinding());  // the cell's binding cannot be named again
}

// ---- replay ----

void DrawRecorder::Apply(Graphics& g, State& current, bool& bound, Draw const& draw) const {
    // current mirrors what the graphics were last told. Each group of settings is sent just when
    // it differs and is then copied into current; without the copy, later comparisons would skip
    // needed calls or repeat others.
    State const& wanted = draw.state;
    // Untextured draws leave the binding as it is, so texture A, a plain fill and A again bind A
    // once. An unbound state forces a bind even when the bindings are equal, while source kNone
    // names nothing to bind and is passed over.
    if (IsTextured(draw.kind)) {
        if ((!bound || !(wanted.texture == current.texture)) &&
            wanted.texture.source != TextureBinding::kNone) {
            if (current.textureWrap) g.SetTextureWrap(false);  // the old texture's own mode
            TextureBinding const& t = wanted.texture;
            if (t.source == TextureBinding::kMetaData)
                g.SetTexture(t.first);
            else if (t.source == TextureBinding::kMipsPortion)
                g.SetTextureMipsPortionDxt1(t.first, t.second, t.u, t.v);
            else
                g.SetDefaultTex();
            current.texture = t;
            current.textureWrap = false;
            bound = true;
        }
        // Runs after any bind, which has set the mirrored wrap to false, so a wrapped draw turns
        // wrap on again for its new texture.
        if (wanted.textureWrap != current.textureWrap) g.SetTextureWrap(wanted.textureWrap);
        current.textureWrap = wanted.textureWrap;
    }
    if (wanted.textureU != current.textureU || wanted.textureV != current.textureV)
        g.SetTextureTranslation(wanted.textureU, wanted.textureV);
    current.textureU = wanted.textureU;
    current.textureV = wanted.textureV;
    if (wanted.alphaBlend != current.alphaBlend) g.SetAlphaBlendState(wanted.alphaBlend);
    current.alphaBlend = wanted.alphaBlend;
    // The region is sent when the test goes on or when the rectangle changes while it is on. A
    // change while the test is off sends nothing.
    if (wanted.scissorTest && (!current.scissorTest || !SameScissor(wanted, current))) {
        g.SetScissorRegion(wanted.scissor[0], wanted.scissor[1], wanted.scissor[2],
                           wanted.scissor[3], false);
        g.SetScissorTest(true);
    } else if (!wanted.scissorTest && current.scissorTest) {
        g.SetScissorTest(false);
    }
    current.scissorTest = wanted.scissorTest;
    // May record a region that was never sent. That does no harm, because switching the test on
    // sends the region without comparing it.
    std::memcpy(current.scissor, wanted.scissor, sizeof current.scissor);
    // The same holds here: masks copied while the stencil is off are sent once it goes on, since
    // the on flag itself then differs.
    if (!SameStencil(wanted, current)) {
        if (wanted.stencil)
            g.SetupStencilForPunchout(wanted.stencilFunction, wanted.stencilWriteMask,
                                      wanted.stencilCompareMask);
        else
            g.DisableStencil();
    }
    current.stencil = wanted.stencil;
    current.stencilFunction = wanted.stencilFunction;
    current.stencilWriteMask = wanted.stencilWriteMask;
    current.stencilCompareMask = wanted.stencilCompareMask;
}

void DrawRecorder::DrawOne(Graphics& g, Draw const& draw) const {
    Graphics::Vertex const* v = GetVertices(draw);
    const unsigned n = draw.vertexCount;
    // Splits the stored vertices into the separate point and coordinate arrays that the strip and
    // fan calls take.
    auto points = [&] {
        for (unsigned i = 0; i < n; ++i) {
            m_points[i] = PointOf(v[i]);
            m_uvs[i] = UvOf(v[i]);
        }
    };
    switch (draw.kind) {
        case kFilledRectangle:
            g.DrawFilledRectangle(PointOf(v[0]), PointOf(v[1]), draw.colour, draw.flip);
            break;
        case kTexturedRectangle:
            g.DrawTexturedRectangle(PointOf(v[0]), PointOf(v[1]), UvOf(v[0]), UvOf(v[1]),
                                    draw.colour, draw.flip);
            break;
        case kWireframeRectangle:
            g.DrawWireframeRectangle(PointOf(v[0]), PointOf(v[1]), draw.colour, draw.lineWidth,
                                     draw.flip);
            break;
        case kFilledStrip:
            points();
            g.DrawFilledTriStrip(m_points.data(), n, draw.colour, draw.flip, false);
            break;
        case kTexturedStrip:
            points();
            g.DrawTexturedTriStrip(m_points.data(), m_uvs.data(), n, draw.colour, draw.flip, false);
            break;
        case kTexturedFan:
            points();
            g.DrawTexturedTriFan(m_points.data(), m_uvs.data(), n, draw.colour, draw.flip, false);
            break;
        case kTexturedFanVertices:
            g.DrawTexturedTriFan(v, n, draw.flip);
            break;
        case kFilledFanVertices:
            g.DrawFilledTriFan(v, n, draw.flip);
            break;
        case kTexturedStripVertices:
            g.DrawTexturedTriStrip(v, n, draw.flip);
            break;
        case kTexturedRectangleVertices: {
            // Passes a copy, so whatever the call does to its array, the log stays as recorded and
            // can be replayed again.
            Graphics::Vertex corners[2] = {v[0], v[1]};
            g.DrawTexturedRectangle(corners, 2, draw.flip);
            break;
        }
        case kRectangles:
            // Copied for the same reason; Append has made the scratch array large enough.
            std::memcpy(m_scratch.data(), v, n * sizeof *v);
            g.DrawTexturedRectangleVertices(m_scratch.data(), n, draw.flip);
            break;
        case kLine:
            g.DrawLine(PointOf(v[0]), PointOf(v[1]), draw.colour, false);
            break;
        case kCircle:
            g.DrawCircle(v[0].x, draw.segments, draw.colour);
            break;
        case kTiledRectangle: {
            FwStd::IntrusivePtr<Texture> tile(draw.tile);
            g.DrawSdx1TexturedRectangleHelper(tile, PointOf(v[0]), PointOf(v[1]), draw.colour,
                                              draw.flip);
            break;
        }
    }
}

void DrawRecorder::Replay(Graphics& graphics) const {
    DrawRecorder* const attached = graphics.GetDrawRecorder();
    // While attached, this recorder would log its own replay and grow m_draws during the loop over
    // it. A different recorder stays attached throughout.
    if (attached == this) graphics.SetDrawRecorder(nullptr);
    // Starts from the default state without sending it, so the graphics must be in that state
    // already; a setting that equals its default is not sent for the first draw.
    State current;
    bool bound = false;
    for (Draw const& draw : m_draws) {
        Apply(graphics, current, bound, draw);
        State::Position const& at = draw.state.position;
        // The recorded position already sums up all nested moves, so one start, set and clear
        // around the draw is enough, and nothing carries over to the next draw.
        if (at.positioned) {
            graphics.StartPosition();
            graphics.SetPosition(at.x, at.y, at.angleDegrees);
        }
        DrawOne(graphics, draw);
        if (at.positioned) graphics.ClearPosition();
        if (draw.kind == kTiledRectangle) bound = false;  // the cell is bound now
    }
    // A default state that returns blending, scissor, stencil, translation and wrap to their
    // defaults, as the next replay expects. It keeps the current texture, so a rebind happens just
    // when a tile has displaced it.
    Draw last{};
    last.kind = kTexturedRectangle;  // so that the texture state is restored too
    last.state.texture = current.texture;
    Apply(graphics, current, bound, last);
    graphics.SetDrawRecorder(attached);
}
