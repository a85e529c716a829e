// The comic canvas over the graphics facade; every call is dropped while graphics are down.
#include "Comic/ComicCanvas.h"

namespace {
// The singleton is looked up again on every call, so the canvas holds no pointer that could go
// stale when graphics start or stop.
Graphics* Gfx() {
    return Graphics::ms_pSingleton;
}
}  // namespace

// A dropped call is not kept for later. State set while graphics are down, such as a texture,
// blending or the scissor, has to be set again once they are up.
void ComicCanvas::Clear(unsigned colour) {
    if (Graphics* g = Gfx()) g->Clear(colour);
}
void ComicCanvas::SetTexture(TextureMetaData const* metaData) {
    if (Graphics* g = Gfx()) g->SetTexture(metaData);
}
void ComicCanvas::SetTexture(TexturePtr const& texture) {
    if (Graphics* g = Gfx()) g->SetTexture(texture);
}
void ComicCanvas::SetTextureMipsPortionDxt1(TextureMetaData const* first,
                                            TextureMetaData const* second, float u, float v) {
    if (Graphics* g = Gfx()) g->SetTextureMipsPortionDxt1(first, second, u, v);
}
void ComicCanvas::DrawTexturedRectangleScreenRelative(Vertex const* vertices, unsigned count,
                                                      bool topDown) {
    if (Graphics* g = Gfx()) g->DrawTexturedRectangleScreenRelative(vertices, count, topDown);
}
// The vertices are not const here, unlike in the fan calls, so a caller cannot pass a constant
// array.
void ComicCanvas::DrawTexturedRectangle(Vertex* vertices, unsigned count, bool flip) {
    if (Graphics* g = Gfx()) g->DrawTexturedRectangle(vertices, count, flip);
}
void ComicCanvas::DrawWireframeRectangle(FwPoint const& p0, FwPoint const& p1, unsigned colour,
                                         float lineWidth, bool flip) {
    if (Graphics* g = Gfx()) g->DrawWireframeRectangle(p0, p1, colour, lineWidth, flip);
}
void ComicCanvas::DrawTexturedTriFan(Vertex const* vertices, unsigned count, bool flip) {
    if (Graphics* g = Gfx()) g->DrawTexturedTriFan(vertices, count, flip);
}
void ComicCanvas::DrawFilledTriFan(Vertex const* vertices, unsigned count, bool flip) {
    if (Graphics* g = Gfx()) g->DrawFilledTriFan(vertices, count, flip);
}
void ComicCanvas::DrawLine(float length, unsigned colour) {
    if (Graphics* g = Gfx()) g->DrawLine(length, colour);
}
void ComicCanvas::DrawCircle(float radius, unsigned segments, unsigned colour) {
    if (Graphics* g = Gfx()) g->DrawCircle(radius, segments, colour);
}
void ComicCanvas::StartPosition() {
    if (Graphics* g = Gfx()) g->StartPosition();
}
void ComicCanvas::SetPosition(float x, float y, float angleDegrees) {
    if (Graphics* g = Gfx()) g->SetPosition(x, y, angleDegrees);
}
void ComicCanvas::ClearPosition() {
    if (Graphics* g = Gfx()) g->ClearPosition();
}
void ComicCanvas::SetAlphaBlendState(bool on) {
    if (Graphics* g = Gfx()) g->SetAlphaBlendState(on);
}
// The facade's last argument is fixed to false, so callers of the canvas cannot choose it. Setting
// the region and switching the test on are separate calls.
void ComicCanvas::SetScissorRegion(int x, int y, int width, int height) {
    if (Graphics* g = Gfx()) g->SetScissorRegion(x, y, width, height, false);
}
void ComicCanvas::SetScissorTest(bool on) {
    if (Graphics* g = Gfx()) g->SetScissorTest(on);
}

// The default canvas is built on the first call, even when another one is installed. The installed
// canvas is held as a bare pointer and never deleted here, so its owner must keep it alive while
// it is installed; installing null brings the default back. Callers that fetch the canvas anew for
// each use see such a change, while a kept reference stays with the old canvas.
ComicCanvas& ComicCanvas::Get() {
    static ComicCanvas graphicsCanvas;
    return ms_installed ? *ms_installed : graphicsCanvas;
}
