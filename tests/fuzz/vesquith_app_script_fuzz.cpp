// Fuzz target of the scripted pages: any bytes as a page script through InitialiseScript,
// with a font whose glyphs are all 8 by 16, then a few frames of Update. Built by the
// application's fuzz script as one unit with the page's source and the engine calls it
// makes beyond the application's stand-ins.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "App/SimpleMediaViewer.cpp"
#include "Fp/FwMem.h"

Font::Font() = default;
Font::~Font() = default;
int Font::GetExtent(String const& text, FwVector2& size) const {
    size = FwVector2();
    size.x = float(8 * text.CountCharacters());
    size.y = 16;
    return 1;
}
int Font::WriteArrayNormalMode(int x, int y, unsigned colour, String const& text, GlyphVertex* out,
                               int maxVertices) const {
    const int glyphs = std::min(int(text.CountCharacters()), maxVertices / 2);
    for (int i = 0; i < glyphs; ++i) {
        out[2 * i] = {0, 0, colour, float(x + 8 * i), float(y), 0};
        out[2 * i + 1] = {1, 1, colour, float(x + 8 * i + 8), float(y + 16), 0};
    }
    return glyphs;
}

// Nothing is drawn: the target runs no frame's Render, and no page finds a texture.
const float Platform::ms_screenWidth = 480;
const float Platform::ms_screenHeight = 272;
void Graphics::StartPosition() {}
void Graphics::SetPosition(float, float, float) {}
void Graphics::ClearPosition() {}
void Graphics::SetAlphaBlendState(bool) {}
void Graphics::SetScissorRegion(int, int, int, int, bool) {}
void Graphics::SetScissorTest(bool) {}
void Graphics::SetTexture(FwStd::IntrusivePtr<Texture> const&) {}
void Graphics::DrawTexturedRectangle(FwPoint const&, FwPoint const&, FwVector2 const&,
                                     FwVector2 const&, unsigned, bool) {}
void Graphics::DrawTexturedRectangleVertices(Graphics::Vertex*, unsigned, bool) {}
void Texture::Release() {}
UiSystem::GadgetBase* UiSystem::UiParser::GadgetTable::FindGadgetById(char const*) const {
    return nullptr;
}

namespace {

Font& TheFont() {
    static Font font;
    return font;
}

class FontResource : public UiResources::IResource {
public:
    bool Load() override { return true; }
    void Flush() override {}
    void* Get() override { return &TheFont(); }
};

}  // namespace

// Every resource whose name starts with "fnt" is the font; there are no textures.
UiResources::IResource* UiSystem::GadgetBase::FindResource(const char* id) const {
    static FontResource font;
    return id && std::strncmp(id, "fnt", 3) == 0 ? &font : nullptr;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (!FwMem::ms_isInitialised) FwMem::Initialise(&FwMem::ms_defaultMemConfig, false);
    std::vector<char> text(data, data + size);
    text.push_back('\0');
    FpXmlParser parser;
    if (!parser.SetXmlData(text.data(), unsigned(text.size()), false)) return 0;
    SimpleMediaViewer page;
    if (!page.InitialiseRenderer(512)) return 0;
    alignas(UiSystem::GadgetBase) static char gadgetBytes[sizeof(UiSystem::GadgetBase)];
    auto* gadget =
        reinterpret_cast<UiSystem::GadgetBase*>(gadgetBytes);  // only asked for resources
    page.InitialiseScript(parser, nullptr, gadget);
    page.Begin();
    for (int frame = 0; frame < 8; ++frame) page.Update();
    page.Terminate();
    return 0;
}
