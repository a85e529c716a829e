// Fuzz target of the bitmap fonts: any bytes read as a font configuration, then the same bytes
// measured, written as glyph vertices in every form and laid out wrapped (trims, colour
// escapes, the line limit), over a stand-in sheet; never a crash or a read outside the bytes.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "Fonts/Font.h"
#include "Fonts/FontManager.h"
#include "Os/Thread.h"

// Stand-ins for what the font reaches outside its own files.
void* FwMem::CallAllocCallback(unsigned size, unsigned alignment, const char*, short) {
    size_t align = alignment < 16 ? 16 : alignment;
    return std::aligned_alloc(align, (size_t(size) + align - 1) / align * align + align);
}
void FwMem::CallFreeCallback(void* block) {
    std::free(block);
}
bool Thread::Delay(unsigned) {
    return true;
}
void Resource::Release() {}
void Resource::WaitForLoad() const {}
Texture::~Texture() {}
void Texture::GetCoverSize(unsigned int&, unsigned int&) {}
bool Texture::AdoptFinishedState(Texture const&) {
    return false;
}
void Texture::WaitForLoad() const {}
void Texture::Release() {}

namespace {

// A ready 64 x 32 sheet that holds no pixels.
class Sheet : public Texture {
public:
    Sheet() : Texture(kDds, nullptr) {
        MetaData().Set(64, 32, TextureMetaData::kRgba8888, 0, nullptr);
        SetOk(true);
        SetCreated();
    }
    int FinishCreate() override { return 0; }
};

class Canvas : public GlyphCanvas {
public:
    GlyphVertex* AllocVertices(unsigned count) override {
        return count > 4096 ? nullptr : new GlyphVertex[count];
    }
    void FreeVertices(GlyphVertex* vertices) override { delete[] vertices; }
    void DrawGlyphs(Texture*, GlyphVertex* vertices, unsigned count) override {
        for (unsigned i = 0; i < count; ++i) sum += vertices[i].x;  // every vertex was written
    }
    float sum = 0;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static Sheet sheet;
    static Canvas canvas;
    GlyphCanvas::ms_current = &canvas;
    Font font;
    font.Initialise(data, unsigned(size));
    font.SetSheet(TexturePtr(&sheet));
    font.PatchCoordinates();
    // The same bytes as text, bounded by their size.
    std::vector<char> bytes(data, data + size);
    String text(bytes.data(), unsigned(bytes.size()));
    FwVector2 extent;
    font.GetExtent(text, extent);
    GlyphVertex vertices[64];
    font.WriteArray(3, 5, 0, text, vertices, 64);
    font.WriteArrayNormalMode(3, 5, 0, text, vertices, 64);
    font.WriteArrayDownward(3, 5, 0, text, vertices, 64);
    font.PrintAt(0, 0, 1, text, FontDef::kCentre, FontDef::kMiddle, -1);
    Font::PrintCache cache;
    int width = size ? data[0] * 4 : 100;
    font.PrintWrappedAt(0, 200, width, 1, 50, 2, text, FontDef::kLeft, FontDef::kTop, &cache);
    font.SetSheet(TexturePtr());
    return 0;
}
