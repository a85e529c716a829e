// The font manager: font requests in their three forms, the completions and the default font.
#include "Fonts/FontManager.h"

#include <cstdint>
#include <cstring>
#include <new>

#include "Resources/ResourceManager.h"
#include "Textures/TextureManager.h"

namespace {

// Makes fonts over loaded resources, from file paths, or for a loader that fills empty resources
// itself, and keeps one default font. Over loaded resources the configuration is parsed at once
// and no callback is passed. The two loading forms hand out the font's load key with each request,
// and the completion callbacks turn that key back into a font through Font::Visit. Callers get raw
// pointers; the default font is the one deleted here.
constexpr char kSheetSuffix[] = "_b.dds";
constexpr unsigned kConfigExtension = 4;

// Passing the key instead of the font's address means a completion that comes after the font is
// gone finds nothing, rather than touching freed memory.
void* KeyWord(Font& font) {
    return reinterpret_cast<void*>(uintptr_t(font.GetLoadKey()));
}

// Turns a failed allocation into null, so the callers can give up with a plain null check.
Font* NewFont() {
    try {
        return new Font;
    } catch (std::bad_alloc const&) {
        return nullptr;
    }
}

}  // namespace

FontManager::FontManager()
    : m_defaultSheet(DefaultFont::kSheet, DefaultFont::kSheet + DefaultFont::kSheetSize) {
    ResourceManager* resources = ResourceManager::ms_pSingleton;
    if (!resources) return;
    ResourcePtr config = resources->Request(
        reinterpret_cast<char*>(const_cast<unsigned char*>(DefaultFont::kConfig)),
        DefaultFont::kConfigSize, false, nullptr);
    ResourcePtr sheet =
        resources->Request(m_defaultSheet.data(), unsigned(m_defaultSheet.size()), false, nullptr);
    // The default font stays null when the resource manager or either resource is missing, so
    // GetDefaultFont can return null.
    if (config && sheet) m_defaultFont = Request(config, sheet);
}

FontManager::~FontManager() {
    // This body runs before the members are destroyed, so the writable sheet copy outlasts the
    // font that uses it.
    delete m_defaultFont;
}

bool FontManager::MakeSheetName(char const* configName, char* out, unsigned int outSize) {
    size_t length = configName ? std::strlen(configName) : 0;
    if (length < kConfigExtension) return false;
    size_t stem = length - kConfigExtension;
    // The suffix size counts its terminator. For "menu.fnt" the stem is 4 and the suffix 7, so 11
    // bytes are needed for "menu_b.dds" and its terminator.
    if (!out || stem + sizeof kSheetSuffix > outSize) return false;
    std::memcpy(out, configName, stem);
    std::memcpy(out + stem, kSheetSuffix, sizeof kSheetSuffix);
    return true;
}

Font* FontManager::Request(ResourcePtr config, ResourcePtr sheet) {
    Font* font = NewFont();
    if (!font) return nullptr;
    font->Config() = config;
    if (config && config->GetData()) font->Initialise(config->GetData(), config->GetSize());
    TextureManager* textures = TextureManager::ms_pSingleton;
    if (textures) font->SetSheet(textures->Request(Texture::kDds, sheet));
    return font;
}

Font* FontManager::Request(char const* configPath, char const* sheetPath) {
    std::vector<char> made;
    if (!sheetPath) {
        // The old length plus the suffix is always enough, as four characters are dropped. A null
        // path gives an empty buffer, and MakeSheetName then refuses it.
        made.resize(configPath ? std::strlen(configPath) + sizeof kSheetSuffix : 0);
        if (!MakeSheetName(configPath, made.data(), unsigned(made.size()))) return nullptr;
        sheetPath = made.data();
    }
    ResourceManager* resources = ResourceManager::ms_pSingleton;
    TextureManager* textures = TextureManager::ms_pSingleton;
    Font* font = NewFont();
    if (!font) return nullptr;
    // Each resource is bound to the font before its read starts.
    if (resources)
        if (Resource** holder = resources->CreateForLoad(ConfigLoadedCallBack, KeyWord(*font))) {
            font->Config() = ResourcePtr(*holder);
            resources->StartLoad(holder, configPath, 0);
        }
    if (textures)
        font->SetSheet(textures->Request(sheetPath, 0, TextureLoadedCallBack, font->GetLoadKey()));
    return font;
}

Font* FontManager::CreateForLoad(Resource**& config, Resource**& sheet, char* sheetName,
                                 unsigned int sheetNameSize, char const* configName,
                                 char const* givenSheetName) {
    // Cleared before the first check, so each early return leaves both outputs null.
    config = nullptr;
    sheet = nullptr;
    if (!sheetName || sheetNameSize == 0) return nullptr;
    if (givenSheetName) {
        // strncpy writes no terminator when the name fills the space, hence the explicit zero; a
        // longer name is cut to fit.
        std::strncpy(sheetName, givenSheetName, sheetNameSize - 1);
        sheetName[sheetNameSize - 1] = 0;
    } else if (!MakeSheetName(configName, sheetName, sheetNameSize)) {
        return nullptr;
    }
    ResourceManager* resources = ResourceManager::ms_pSingleton;
    TextureManager* textures = TextureManager::ms_pSingleton;
    // A sheet name without a texture class would leave the font without a sheet for ever.
    Texture::ContainerType sheetType =
        textures ? textures->GetContainerType(sheetName) : Texture::kUnknown;
    // Decided before the font exists, so a refusal has nothing to release. A missing texture
    // manager also shows up as kUnknown, which is why textures can be used unchecked below.
    if (!resources || sheetType == Texture::kUnknown || sheetType == Texture::kGim) return nullptr;
    Font* font = NewFont();
    if (!font) return nullptr;
    config = resources->CreateForLoad(ConfigLoadedCallBack, KeyWord(*font));
    if (config) font->Config() = ResourcePtr(*config);
    TexturePtr texture =
        textures->CreateForLoad(sheetType, sheet, TextureLoadedCallBack, font->GetLoadKey());
    font->SetSheet(texture);
    return font;
}

void FontManager::ConfigLoadedCallBack(unsigned int font) {
    Font::Visit(font, [](Font& loaded) { loaded.ConfigArrived(); });
}

void FontManager::TextureLoadedCallBack(unsigned int font) {
    Font::Visit(font, [](Font& loaded) { loaded.SheetArrived(); });
}
