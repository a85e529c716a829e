// ArchiveManager::RequestTexture and RequestFont: the texture and font managers make the
// objects and their empty resources, a queued load fills them. They live with the fonts, whose
// library stands on the texture and archive libraries.
#include "Archive/ArchiveManager.h"
#include "Fonts/FontManager.h"
#include "Resources/ResourceManager.h"
#include "Textures/TextureManager.h"

namespace {

constexpr unsigned kMaxSheetName = 256;

// The record's data allocator is the one the load fills it from: the given one is made current
// while the resource is created.
class DataAllocatorScope {
public:
    DataAllocatorScope(ResourceManager& resources, Allocator* allocator)
        : m_stack(resources.DataAllocators()), m_pushed(allocator != nullptr) {
        if (m_pushed) m_stack.Push(allocator);
    }
    ~DataAllocatorScope() {
        if (m_pushed) m_stack.Pop();
    }
    Allocator* Current() const { return m_stack.Get(); }

private:
    AllocatorStack& m_stack;
    bool m_pushed;
};

}  // namespace

TexturePtr ArchiveManager::MakeTexture(int id, Texture::ContainerType type, Allocator* allocator,
                                       Texture::Callback callback, unsigned int user,
                                       QueueLoad const& queueLoad) {
    ResourceManager* resources = ResourceManager::ms_pSingleton;
    TextureManager* textures = TextureManager::ms_pSingleton;
    if (!resources || !textures || !IsRegisteredArchiveId(id)) return TexturePtr();
    DataAllocatorScope data(*resources, allocator);
    Resource** holder = nullptr;
    TexturePtr texture = textures->CreateForLoad(type, holder, callback, user);
    if (holder) QueueForResource(holder, data.Current(), queueLoad);
    return texture;
}

TexturePtr ArchiveManager::RequestTexture(int id, char const* name, Priority priority,
                                          Allocator* allocator, Texture::Callback callback,
                                          unsigned int user) {
    TextureManager* textures = TextureManager::ms_pSingleton;
    Texture::ContainerType type = textures ? textures->GetContainerType(name) : Texture::kUnknown;
    return MakeTexture(id, type, allocator, callback, user,
                       [&](Allocator* chosen, Resource** holder) {
                           return RequestLoadFile(id, name, priority, chosen,
                                                  ResourceManager::LoadArcMgrCallback, holder);
                       });
}

TexturePtr ArchiveManager::RequestTexture(int id, Texture::ContainerType type, unsigned int size,
                                          unsigned int offset, IStreamer::SeekMode mode,
                                          Priority priority, Allocator* allocator,
                                          Texture::Callback callback, unsigned int user) {
    return MakeTexture(id, type, allocator, callback, user,
                       [&](Allocator* chosen, Resource** holder) {
                           return RequestLoadData(id, size, offset, mode, priority, chosen,
                                                  ResourceManager::LoadArcMgrCallback, holder);
                       });
}

Font* ArchiveManager::RequestFont(int id, char const* name, char const* sheetName,
                                  Priority priority, Allocator* allocator) {
    ResourceManager* resources = ResourceManager::ms_pSingleton;
    FontManager* fonts = FontManager::ms_pSingleton;
    if (!resources || !fonts || !IsRegisteredArchiveId(id)) return nullptr;
    DataAllocatorScope data(*resources, allocator);
    Resource** config = nullptr;
    Resource** sheet = nullptr;
    char sheetFile[kMaxSheetName];
    Font* font = fonts->CreateForLoad(config, sheet, sheetFile, sizeof sheetFile, name, sheetName);
    if (!font) return nullptr;
    if (!config || !sheet) {
        // Without both resources the font could never be finished: what was obtained ends.
        if (config) ResourceManager::LoadArcMgrCallback(-1, true, nullptr, 0, config);
        if (sheet) ResourceManager::LoadArcMgrCallback(-1, true, nullptr, 0, sheet);
        delete font;
        return nullptr;
    }
    auto loadFile = [&](char const* file) {
        return [this, id, file, priority](Allocator* chosen, Resource** holder) {
            return RequestLoadFile(id, file, priority, chosen, ResourceManager::LoadArcMgrCallback,
                                   holder);
        };
    };
    // The request ids are stored in the two resources, where the font reads them.
    QueueForResource(config, data.Current(), loadFile(name));
    QueueForResource(sheet, data.Current(), loadFile(sheetFile));
    return font;
}
