// The Graphics facade: the back end's life cycle, and each call forwarded to it (screen-relative
// forms scaled here) and, while a recorder is set, logged to it.
#include "Graphics/Graphics.h"

#include <new>

#include "Fp/FwMem.h"
#include "Graphics/DrawRecorder.h"
#include "Graphics/GraphicsImpl.h"
#include "Textures/Texture.h"

// Puts a thin layer between callers and GraphicsImpl. A render state, matrix, texture or drawing
// call first tells the recorder, if one is set, and then goes to the back end; the frame calls go
// to the back end alone. Screen-relative forms become canvas coordinates of 480 by 272 before or
// during that step, so a log holds one unit whichever form was called. Initialise must have
// succeeded before the other calls, because they use m_impl without testing it, and Terminate ends
// that period.
const float Platform::ms_screenWidth = 480.0f;
const float Platform::ms_screenHeight = 272.0f;

namespace {

// Scales x and y from screen fractions to canvas units and leaves z alone: (0.5, 0.25, z) becomes
// (240, 68, z).
FwPoint ScreenPoint(FwPoint const& p) {
    return FwPoint(p.X() * Platform::ms_screenWidth, p.Y() * Platform::ms_screenHeight, p.Z());
}

// Stands in for the texture coordinates that AddCorners asks for when the draw has none, as with
// filled and wireframe rectangles and lines.
const FwVector2 kNoUv(0, 0);

// Packs a texture choice into the form the recorder keeps. Only the addresses of the metadata are
// stored, so the binding does not keep a texture alive.
DrawRecorder::TextureBinding Bound(TextureMetaData const* first,
                                   DrawRecorder::TextureBinding::Source source,
                                   TextureMetaData const* second = nullptr, float u = 0,
                                   float v = 0) {
    DrawRecorder::TextureBinding binding;
    binding.source = source;
    binding.first = first;
    binding.second = second;
    binding.u = u;
    binding.v = v;
    return binding;
}

}  // namespace

// The object is built by placement new in memory from the FwMem callback, so Terminate has to undo
// both halves by hand. Returns false when there is no memory, with m_impl still null, or when the
// back end fails to start, with m_impl set; in the second case Terminate is still needed to give
// the block back. Pair each successful call with Terminate, since the old pointer is overwritten
// without being looked at.
bool Graphics::Initialise() {
    void* block = FwMem::CallAllocCallback(sizeof(GraphicsImpl), 16, nullptr, 0);
    if (!block) return false;
    m_impl = new (block) GraphicsImpl;
    return m_impl->Initialise();
}

// Does nothing without a back end, so it may be called twice or after an Initialise that got no
// memory.
void Graphics::Terminate() {
    if (!m_impl) return;
    m_impl->Terminate();
    // The destructor is called explicitly because the free callback only takes back raw memory.
    // Shut down, destroy, free is the one workable order, as each step uses what the next takes
    // away.
    m_impl->~GraphicsImpl();
    FwMem::CallFreeCallback(m_impl);
    // Makes GetImpl return null again and turns a repeated Terminate into a no-op.
    m_impl = nullptr;
}

// Frame calls are not logged: a recorder holds draws and their state, not frame boundaries.
void Graphics::BeginFrame() {
    m_impl->BeginFrame();
}
void Graphics::EndFrame() {
    m_impl->EndFrame();
}
void Graphics::Clear(unsigned int colour) {
    m_impl->Clear(colour);
}
void Graphics::SetAutoClear(bool on) {
    m_impl->SetAutoClear(on);
}
void Graphics::UpdateTextureCache() {
    m_impl->UpdateTextureCache();
}

void Graphics::SetAlphaBlendState(bool on) {
    // The recorder follows state changes as they happen, so that a later draw can be logged with
    // the state then in force. Changes made while no recorder is set do not reach it.
    if (m_recorder) m_recorder->OnAlphaBlend(on);
    m_impl->SetAlphaBlendState(on);
}
// The unnamed last argument is accepted for the callers' sake and goes neither to the log nor to
// the back end.
void Graphics::SetScissorRegion(int x, int y, int width, int height, bool) {
    if (m_recorder) m_recorder->OnScissorRegion(x, y, width, height);
    m_impl->SetScissorRegion(x, y, width, height);
}
void Graphics::SetScissorTest(bool on) {
    if (m_recorder) m_recorder->OnScissorTest(on);
    m_impl->SetScissorTest(on);
}
void Graphics::SetupStencilForPunchout(ComparisonFunction function, unsigned char writeMask,
                                       unsigned char compareMask) {
    // Setting up the stencil also turns it on in the log; DisableStencil is the matching off
    // switch.
    if (m_recorder) m_recorder->OnStencil(true, function, writeMask, compareMask);
    m_impl->SetupStencilForPunchout(function, writeMask, compareMask);
}
void Graphics::DisableStencil() {
    // kAlways and zero masks are the values a fresh DrawRecorder::State holds, so after this call
    // the logged stencil state equals the one a frame begins with.
    if (m_recorder) m_recorder->OnStencil(false, kAlways, 0, 0);
    m_impl->DisableStencil();
}
unsigned int Graphics::GetLastFrameGpuTimeUs() const {
    return m_impl->GetLastFrameGpuTimeUs();
}
void Graphics::TakeScreenShot() {
    m_impl->TakeScreenShot();
}

// ---- drawing ----

void Graphics::DrawFilledRectangle(FwPoint const& p0, FwPoint const& p1, unsigned int colour,
                                   bool flip) {
    // Logged before it is drawn, and whatever the outcome: the back end drops a rectangle when it
    // can reserve no vertices, but the log still holds it.
    if (m_recorder)
        m_recorder->AddCorners(DrawRecorder::kFilledRectangle, p0, p1, kNoUv, kNoUv, colour, flip);
    m_impl->DrawFilledRectangle(p0, p1, colour, flip);
}
void Graphics::DrawTexturedRectangle(FwPoint const& p0, FwPoint const& p1, FwVector2 const& t0,
                                     FwVector2 const& t1, unsigned int colour, bool flip) {
    if (m_recorder)
        m_recorder->AddCorners(DrawRecorder::kTexturedRectangle, p0, p1, t0, t1, colour, flip);
    m_impl->DrawTexturedRectangle(p0, p1, t0, t1, colour, flip);
}
void Graphics::DrawWireframeRectangle(FwPoint const& p0, FwPoint const& p1, unsigned int colour,
                                      float lineWidth, bool flip) {
    // The line width goes into the log only; the back end's wireframe call takes none.
    if (m_recorder)
        m_recorder->AddCorners(DrawRecorder::kWireframeRectangle, p0, p1, kNoUv, kNoUv, colour,
                               flip, lineWidth);
    m_impl->DrawWireframeRectangle(p0, p1, colour, flip);
}
void Graphics::DrawFilledRectangleScreenRelative(FwPoint const& p0, FwPoint const& p1,
                                                 unsigned int colour, bool flip) {
    // Calls the plain form above instead of the back end, so the draw is logged there, once, in
    // canvas units. The other screen-relative rectangle and line forms work the same way.
    DrawFilledRectangle(ScreenPoint(p0), ScreenPoint(p1), colour, flip);
}
void Graphics::DrawTexturedRectangleScreenRelative(FwPoint const& p0, FwPoint const& p1,
                                                   FwVector2 const& t0, FwVector2 const& t1,
                                                   unsigned int colour, bool flip) {
    DrawTexturedRectangle(ScreenPoint(p0), ScreenPoint(p1), t0, t1, colour, flip);
}
void Graphics::DrawWireframeRectangleScreenRelative(FwPoint const& p0, FwPoint const& p1,
                                                    unsigned int colour, float lineWidth,
                                                    bool flip) {
    DrawWireframeRectangle(ScreenPoint(p0), ScreenPoint(p1), colour, lineWidth, flip);
}

namespace {

// Factors for the recorder's copy of a point array. The back end receives the unscaled points with
// the screenRelative flag and multiplies by its own constants, so the two sets of numbers must
// agree or a replay would differ from the first drawing. With the flag off the factor is 1 and
// points pass unchanged.
float ScaleX(bool screenRelative) {
    return screenRelative ? Platform::ms_screenWidth : 1.0f;
}
float ScaleY(bool screenRelative) {
    return screenRelative ? Platform::ms_screenHeight : 1.0f;
}

}  // namespace

void Graphics::DrawFilledTriStrip(FwPoint const* points, unsigned int count, unsigned int colour,
                                  bool flip, bool screenRelative) {
    // A filled strip has no texture coordinates, so null is handed to both the recorder and the
    // back end.
    if (m_recorder)
        m_recorder->AddPoints(DrawRecorder::kFilledStrip, points, nullptr, count, colour, flip,
                              ScaleX(screenRelative), ScaleY(screenRelative));
    m_impl->DrawPointArray(GraphicsImpl::kFilled, GraphicsImpl::kTriangleStrip, points, nullptr,
                           count, colour, flip, screenRelative);
}
void Graphics::DrawTexturedTriStrip(FwPoint const* points, FwVector2 const* uvs, unsigned int count,
                                    unsigned int colour, bool flip, bool screenRelative) {
    // The points and coordinates are parallel arrays: uvs needs as many entries as points.
    if (m_recorder)
        m_recorder->AddPoints(DrawRecorder::kTexturedStrip, points, uvs, count, colour, flip,
                              ScaleX(screenRelative), ScaleY(screenRelative));
    m_impl->DrawPointArray(GraphicsImpl::kTextured, GraphicsImpl::kTriangleStrip, points, uvs,
                           count, colour, flip, screenRelative);
}
void Graphics::DrawTexturedTriFan(FwPoint const* points, FwVector2 const* uvs, unsigned int count,
                                  unsigned int colour, bool flip, bool screenRelative) {
    if (m_recorder)
        m_recorder->AddPoints(DrawRecorder::kTexturedFan, points, uvs, count, colour, flip,
                              ScaleX(screenRelative), ScaleY(screenRelative));
    m_impl->DrawPointArray(GraphicsImpl::kTextured, GraphicsImpl::kTriangleFan, points, uvs, count,
                           colour, flip, screenRelative);
}

// In the vertex forms each vertex carries its own colour and texture coordinate, so there is no
// colour argument, and positions are taken as canvas units.
void Graphics::DrawTexturedTriFan(Vertex const* vertices, unsigned int count, bool flip) {
    if (m_recorder)
        m_recorder->AddVertices(DrawRecorder::kTexturedFanVertices, vertices, count, flip);
    m_impl->DrawVertexArray(GraphicsImpl::kTextured, GraphicsImpl::kTriangleFan, vertices, count,
                            flip);
}
void Graphics::DrawFilledTriFan(Vertex const* vertices, unsigned int count, bool flip) {
    if (m_recorder)
        m_recorder->AddVertices(DrawRecorder::kFilledFanVertices, vertices, count, flip);
    m_impl->DrawVertexArray(GraphicsImpl::kFilled, GraphicsImpl::kTriangleFan, vertices, count,
                            flip);
}
void Graphics::DrawTexturedTriStrip(Vertex const* vertices, unsigned int count, bool flip) {
    if (m_recorder)
        m_recorder->AddVertices(DrawRecorder::kTexturedStripVertices, vertices, count, flip);
    m_impl->DrawVertexArray(GraphicsImpl::kTextured, GraphicsImpl::kTriangleStrip, vertices, count,
                            flip);
}
// The count argument is ignored: exactly two vertices, opposite corners, are read and logged.
void Graphics::DrawTexturedRectangle(Vertex* vertices, unsigned int, bool flip) {
    if (m_recorder)
        m_recorder->AddVertices(DrawRecorder::kTexturedRectangleVertices, vertices, 2, flip);
    m_impl->DrawTexturedRectangle(vertices, flip);
}
void Graphics::DrawTexturedRectangleScreenRelative(Vertex const* vertices, unsigned int,
                                                   bool flip) {
    // Tested here because the next line reads two vertices, whatever count the caller passed.
    if (!vertices) return;
    // The corners are scaled in a local copy, since the caller's array is const and must not be
    // changed. A corner at (1, 1) becomes (480, 272).
    Vertex corners[2] = {vertices[0], vertices[1]};
    for (Vertex& corner : corners) {
        corner.x *= Platform::ms_screenWidth;
        corner.y *= Platform::ms_screenHeight;
    }
    DrawTexturedRectangle(corners, 2, flip);
}
// The count is of vertices, two for each rectangle: six vertices make three rectangles.
void Graphics::DrawTexturedRectangleVertices(Vertex* vertices, unsigned int count, bool flip) {
    if (m_recorder) m_recorder->AddVertices(DrawRecorder::kRectangles, vertices, count, flip);
    m_impl->DrawTexturedRectangleVertices(vertices, count, flip);
}

// The flip argument is dropped for the log as well, so that a replay draws the line just as the
// back end does now.
void Graphics::DrawLine(FwPoint const& p0, FwPoint const& p1, unsigned int colour, bool) {
    if (m_recorder)
        m_recorder->AddCorners(DrawRecorder::kLine, p0, p1, kNoUv, kNoUv, colour, false);
    m_impl->DrawLine(p0, p1, colour);  // drawn unflipped, as the reader's callers expect
}
void Graphics::DrawLineScreenRelative(FwPoint const& p0, FwPoint const& p1, unsigned int colour,
                                      bool flip) {
    DrawLine(ScreenPoint(p0), ScreenPoint(p1), colour, flip);
}
// Runs from the model origin along the x axis, so SetPosition decides where it starts and which
// way it points. Going through the two-point form gets it logged as an ordinary kLine.
void Graphics::DrawLine(float length, unsigned int colour) {
    DrawLine(FwPoint(0, 0, 0), FwPoint(length, 0, 0), colour, false);
}
void Graphics::DrawCircle(float radius, unsigned int segments, unsigned int colour) {
    // Circles have no position argument; the centre comes from the model position, which the
    // recorder follows through the three calls below.
    if (m_recorder) m_recorder->AddCircle(radius, segments, colour);
    m_impl->DrawCircle(radius, segments, colour);
}

// ---- matrices ----

void Graphics::StartPosition() {
    // The recorder must see each start, set and clear in the same order as the back end, because
    // both keep a stack of saved positions.
    if (m_recorder) m_recorder->OnStartPosition();
    m_impl->StartPosition();
}
void Graphics::SetPosition(float x, float y, float angleDegrees) {
    if (m_recorder) m_recorder->OnSetPosition(x, y, angleDegrees);
    m_impl->SetPosition(x, y, angleDegrees);
}
void Graphics::ClearPosition() {
    if (m_recorder) m_recorder->OnClearPosition();
    m_impl->ClearPosition();
}
void Graphics::SetTextureTranslation(float u, float v) {
    // Kept apart from the model position: StartPosition and ClearPosition do not restore an
    // earlier translation.
    if (m_recorder) m_recorder->OnTextureTranslation(u, v);
    m_impl->SetTextureTranslation(u, v);
}

// ---- textures ----

void Graphics::SetTexture(TextureMetaData const* metaData) {
    // Without metadata the binding stays.
    if (m_recorder && metaData)
        m_recorder->OnTexture(Bound(metaData, DrawRecorder::TextureBinding::kMetaData));
    m_impl->SetTexture(metaData);
}
// An empty pointer turns into null metadata, which the overload above does not log. The binding
// takes no share in the texture, so the caller must keep it alive while it is in use.
void Graphics::SetTexture(FwStd::IntrusivePtr<Texture> const& texture) {
    SetTexture(texture ? &texture->GetMetaData() : nullptr);
}
void Graphics::SetTextureMipsPortionDxt1(TextureMetaData const* first,
                                         TextureMetaData const* second, float u, float v) {
    // The log depends on the first texture alone; a null second one is recorded as it is.
    if (m_recorder && first)
        m_recorder->OnTexture(
            Bound(first, DrawRecorder::TextureBinding::kMipsPortion, second, u, v));
    m_impl->SetTextureMipsPortionDxt1(first, second, u, v);
}
void Graphics::SetTextureMipsPortionDxt1(FwStd::IntrusivePtr<Texture> const& first,
                                         FwStd::IntrusivePtr<Texture> const& second, float u,
                                         float v) {
    SetTextureMipsPortionDxt1(first ? &first->GetMetaData() : nullptr,
                              second ? &second->GetMetaData() : nullptr, u, v);
}
void Graphics::SetDefaultTex() {
    // There is no metadata to point at here, so the source value alone tells this binding from
    // having no texture.
    if (m_recorder) m_recorder->OnTexture(Bound(nullptr, DrawRecorder::TextureBinding::kDefault));
    m_impl->SetDefaultTex();
}
void Graphics::SetTextureWrap(bool repeat) {
    if (m_recorder) m_recorder->OnTextureWrap(repeat);
    m_impl->SetTextureWrap(repeat);
}
void Graphics::DrawSdx1TexturedRectangleHelper(FwStd::IntrusivePtr<Texture>& texture,
                                               FwPoint const& p0, FwPoint const& p1,
                                               unsigned int colour, bool flip) {
    // The recorder gets the bare pointer and does not own it, so the texture has to outlive the
    // log.
    if (m_recorder) m_recorder->AddTiledRectangle(texture.Get(), p0, p1, colour, flip);
    m_impl->DrawSdx1TexturedRectangleHelper(texture, p0, p1, colour, flip);
}
void Graphics::DrawSdx1TexturedRectangleHelperScreenRelative(FwStd::IntrusivePtr<Texture>& texture,
                                                             FwPoint const& p0, FwPoint const& p1,
                                                             unsigned int colour, bool flip) {
    // Only the corners are scaled; the texture is passed through to the plain form, which logs the
    // draw.
    DrawSdx1TexturedRectangleHelper(texture, ScreenPoint(p0), ScreenPoint(p1), colour, flip);
}
