// Stand-ins for the engine services the reader's renderers call, in the renderer fuzz target
// that is built without the engine: no graphics or fonts are started, no archive holds a file,
// and the application holds no bookmarks or banners.
#include "App/BookmarkManager.h"
#include "App/NetworkImageLoader.h"
#include "Archive/ArchiveManager.h"
#include "Fonts/Font.h"
#include "Graphics/Graphics.h"

const float Platform::ms_screenWidth = 480.0f;
const float Platform::ms_screenHeight = 272.0f;

// None of the drawing calls keeps state, so a position, scissor region or texture set by one
// renderer cannot carry over to the next, and a StartPosition without its ClearPosition goes
// unnoticed here.
void Graphics::ClearPosition() {}
void Graphics::DrawFilledRectangle(FwPoint const&, FwPoint const&, unsigned int, bool) {}
void Graphics::DrawFilledTriFan(Vertex const*, unsigned int, bool) {}
void Graphics::DrawTexturedTriFan(Vertex const*, unsigned int, bool) {}
void Graphics::DrawLine(FwPoint const&, FwPoint const&, unsigned int, bool) {}
void Graphics::DrawTexturedRectangle(FwPoint const&, FwPoint const&, FwVector2 const&,
                                     FwVector2 const&, unsigned int, bool) {}
void Graphics::DrawTexturedTriFan(FwPoint const*, FwVector2 const*, unsigned int, unsigned int,
                                  bool, bool) {}
void Graphics::DrawTexturedTriStrip(FwPoint const*, FwVector2 const*, unsigned int, unsigned int,
                                    bool, bool) {}
void Graphics::DrawWireframeRectangle(FwPoint const&, FwPoint const&, unsigned int, float, bool) {}
void Graphics::SetAlphaBlendState(bool) {}
void Graphics::SetPosition(float, float, float) {}
void Graphics::SetScissorRegion(int, int, int, int, bool) {}
void Graphics::SetScissorTest(bool) {}
void Graphics::SetTexture(TextureMetaData const*) {}
void Graphics::SetTextureTranslation(float, float) {}
void Graphics::SetTextureWrap(bool) {}
void Graphics::StartPosition() {}

Font::~Font() = default;
// Passes the block straight to the global operator delete, so it fits only a Font whose memory
// came from the global operator new.
void Font::operator delete(void* block) {
    ::operator delete(block);
}
// The answer never changes: WaitForLoad below returns at once and the font is still not ready
// afterwards, so code that polled this until it turned true would not finish.
bool Font::IsReady() const {
    return false;
}
void Font::WaitForLoad() const {}
// The size is assigned although nothing is measured, so a caller does not go on with an extent
// left over from earlier.
int Font::GetExtent(String const&, FwVector2& size) const {
    size = FwVector2();
    return 0;
}
void Font::PrintAt(int, int, unsigned int, String const&, FontDef::HAlign, FontDef::VAlign,
                   int) const {}
void Font::PrintWrappedAt(int, int, int, int, int, unsigned int, String const&, FontDef::HAlign,
                          FontDef::VAlign, PrintCache*) const {}
int Font::GetDepthBelowLine() const {
    return 0;
}

void Resource::WaitForLoad() const {}

// The callback is dropped with the other arguments and is not called, even to report a failure. A
// renderer learns the outcome only from the empty pointer returned.
ResourcePtr ArchiveManager::RequestResource(int, char const*, Priority, Allocator*,
                                            Resource::Callback, void*) {
    return ResourcePtr();
}
TexturePtr ArchiveManager::RequestTexture(int, char const*, Priority, Allocator*, Texture::Callback,
                                          unsigned int) {
    return TexturePtr();
}
// This is a plain null pointer, not a Font that is never ready, so a renderer has to test it
// before calling a member.
Font* ArchiveManager::RequestFont(int, char const*, char const*, Priority, Allocator*) {
    return nullptr;
}

// No bookmarks and no downloaded banners are held.
Bookmark* BookmarkManager::GetBookmark(int, int) {
    return nullptr;
}
// The loader's type information lives with its destructor.
NetworkImageLoader::~NetworkImageLoader() = default;
void NetworkImageLoader::OnDownloadComplete(uintptr_t, const uint8_t*, unsigned) {}
// The image id is not looked at, so a renderer takes its path for a missing picture whatever the
// description asks for.
TexturePtr NetworkImageLoader::GetImage(unsigned int, int, int, bool) {
    return TexturePtr();
}
