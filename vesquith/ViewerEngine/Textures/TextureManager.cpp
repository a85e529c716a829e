// The texture manager: extension table, texture creation, the request forms, default texture.
#include "Textures/TextureManager.h"

#include <strings.h>

#include <cstdint>
#include <cstring>

#include "Fp/FwMem.h"
#include "Resources/ResourceManager.h"
#include "Textures/BlockTextures.h"
#include "Textures/DdsTexture.h"
#include "Textures/PixelTextures.h"
#include "Textures/TextureCache.h"

namespace {

// Turns a file extension or container type into an object of the matching texture class and joins
// it to its data. The asynchronous forms bind an empty resource first and finish in
// LoadedCallBack, which finds the texture again by its load key; the other forms run the creation
// steps before they return. The resource manager and the texture cache are singletons that may be
// absent, so they are tested before use. The constructor builds the default texture through the
// same request path, which needs the resource manager to exist by then.
struct Extension {
    char const* text;
    Texture::ContainerType type;
};

// The whole suffix is compared without regard to case, so the order of the entries does not
// matter. A ".gim" name gets a type here although CreateTexture makes no object for it.
constexpr Extension kExtensions[] = {
    {".gim", Texture::kGim},   {".dxt1", Texture::kDxt1}, {".dxt3", Texture::kDxt3},
    {".sdx1", Texture::kSdx1}, {".dds", Texture::kDds},   {".raw", Texture::kRgba8888},
    {".jpg", Texture::kJpeg},  {".jpeg", Texture::kJpeg}, {".png", Texture::kPng},
};

// A caller's or built-in block as a loaded resource that neither owns nor frees it.
ResourcePtr WrapUnowned(void* data, unsigned size) {
    // Without a resource manager the handle is empty. Callers take that as failure: the
    // constructor skips the default texture, and the fill form of Request marks its texture not
    // ok.
    ResourceManager* resources = ResourceManager::ms_pSingleton;
    return resources ? resources->Request(static_cast<char*>(data), size, false, nullptr)
                     : ResourcePtr();
}

// The completion's user word, passed where the resource layer takes a pointer-sized value.
void* LoadKeyWord(Texture& texture) {
    // The key travels through the load in place of the object's address, so a completion for a key
    // that no texture answers to does nothing.
    return reinterpret_cast<void*>(uintptr_t(texture.GetLoadKey()));
}

}  // namespace

TextureManager::TextureManager() {
    std::memcpy(m_defaultImage.data(), DefaultTexture::kFileImage, DefaultTexture::kFileSize);
    // The four functions go over as untyped pointers, so the compiler checks neither their
    // signatures nor their order. A change to one of them has to be matched in the GIM class by
    // hand.
    GimTexture::Initialise(reinterpret_cast<void*>(PoolMalloc), reinterpret_cast<void*>(PoolFree),
                           reinterpret_cast<void*>(PoolMalloc64),
                           reinterpret_cast<void*>(PoolFree64));
    m_defaultData = WrapUnowned(m_defaultImage.data(), DefaultTexture::kFileSize);
    // When the wrapping failed the handle stays empty, so GetDefaultTexture can return a null
    // texture.
    if (m_defaultData) m_defaultTexture = Request(Texture::kDxt1, m_defaultData);
}

TextureManager::~TextureManager() {
    // Texture before data, and data before m_defaultImage: the resource merely points into that
    // array, which lives until the members are destroyed after this body.
    m_defaultTexture.Reset();
    m_defaultData.Reset();
}

Texture::ContainerType TextureManager::GetContainerType(char const* name) const {
    // The last dot decides: "a.dds.png" gives ".png". A dot in a directory counts too, so
    // "dir.v2/file" looks up ".v2/file" and is unknown.
    char const* dot = name ? std::strrchr(name, '.') : nullptr;
    if (!dot) return Texture::kUnknown;
    for (Extension const& extension : kExtensions)
        if (strcasecmp(dot, extension.text) == 0) return extension.type;
    return Texture::kUnknown;
}

Texture* TextureManager::CreateTexture(Texture::ContainerType type) const {
    // Nobody pushed an allocator: FwMem, so that textures may outlive the manager.
    Allocator* allocator = Depth() > 1 ? Get() : nullptr;
    switch (type) {
        case Texture::kDxt1:
            return Dxt1Texture::Create(allocator);
        case Texture::kSdx1:
            return Sdx1Texture::Create(allocator);
        case Texture::kDxt3:
            return Dxt3Texture::Create(allocator);
        case Texture::kDds:
            return DdsTexture::Create(allocator);
        case Texture::kRgba8888:
            return RGBA8888Texture::Create(allocator);
        case Texture::kJpeg:
            return JpegTexture::Create(allocator);
        case Texture::kPng:
            return PngTexture::Create(allocator);
        default:
            return nullptr;  // GIM has no object, other values no class
    }
}

Texture* TextureManager::CreateTexture(char const* name) const {
    return CreateTexture(GetContainerType(name));
}

TexturePtr TextureManager::Request(char const* path, int priority, Texture::Callback callback,
                                   unsigned int user) {
    TexturePtr texture(CreateTexture(path), false);
    ResourceManager* resources = ResourceManager::ms_pSingleton;
    if (!texture) return texture;
    // Set before the load is prepared, so that the callback is in place whichever way creation
    // finishes.
    texture->SetCallback(callback, user);
    // The data is bound before the read starts, so that its completion finds it.
    Resource** holder =
        resources ? resources->CreateForLoad(LoadedCallBack, LoadKeyWord(*texture)) : nullptr;
    if (!holder) {
        texture->CompleteCreation(ResourcePtr());  // no record: created and failed
        return texture;
    }
    texture->BindForLoad(ResourcePtr(*holder));
    resources->StartLoad(holder, path, priority);
    return texture;
}

TexturePtr TextureManager::CreateForLoad(Texture::ContainerType type, Resource**& resource,
                                         Texture::Callback callback, unsigned int user) {
    // Cleared first, so the caller can tell from this alone whether there is anything to fill. It
    // is also null beside a valid texture when no resource could be had; that texture is already
    // completed.
    resource = nullptr;
    TexturePtr texture(CreateTexture(type), false);
    ResourceManager* resources = ResourceManager::ms_pSingleton;
    if (!texture) return texture;
    texture->SetCallback(callback, user);
    if (resources) resource = resources->CreateForLoad(LoadedCallBack, LoadKeyWord(*texture));
    if (resource)
        texture->BindForLoad(ResourcePtr(*resource));
    else
        texture->CompleteCreation(ResourcePtr());
    return texture;
}

TexturePtr TextureManager::Request(Texture::ContainerType type, ResourcePtr data) {
    TexturePtr texture(CreateTexture(type), false);
    if (texture) texture->CompleteCreation(data);
    return texture;
}

TexturePtr TextureManager::RequestDxt1(unsigned int* blocks, int width, int height) {
    Texture* made = CreateTexture(Texture::kDxt1);
    TexturePtr texture(made, false);
    if (!texture) return texture;
    bool sized =
        width >= 1 && width <= Texture::kMaxSide && height >= 1 && height <= Texture::kMaxSide;
    if (blocks && sized) {
        // Partial blocks count as whole ones, at 8 bytes each: 10 x 5 pixels give 3 * 2 * 8 = 48
        // bytes. The range test has already kept out zero and negative sides.
        unsigned size = unsigned(((width + 3) / 4) * ((height + 3) / 4) * 8);
        texture->Data() = WrapUnowned(blocks, size);
        static_cast<Dxt1Texture*>(made)->Create(blocks, width, height);
    } else {
        // Nothing to convert: created and failed.
        texture->SetOk(false);
        // The result is settled before the created mark is set, so code that waits for the mark
        // finds a final answer.
        texture->SetCreated();
    }
    return texture;
}

TexturePtr TextureManager::DuplicateTexture(TexturePtr source) {
    ResourceManager* resources = ResourceManager::ms_pSingleton;
    if (!source || !resources) return TexturePtr();
    ResourcePtr copy = resources->DuplicateResource(source->Data());
    if (!copy || copy->GetState() != Resource::kLoaded || !source->IsCreated()) return TexturePtr();
    // The source's data is already converted (pixels behind the header, or decoded): the copy
    // takes the source's finished state instead of being converted a second time.
    TexturePtr texture(CreateTexture(source->GetContainerType()), false);
    if (!texture) return texture;
    texture->Data() = copy;
    if (!texture->AdoptFinishedState(*source)) return TexturePtr();
    TextureCache* cache = TextureCache::ms_pSingleton;
    // Registration precedes the created mark, here and in the fill form of Request.
    if (texture->IsOk() && cache) cache->Register(texture.Get());
    texture->SetCreated();
    return texture;
}

void TextureManager::Request(TexturePtr texture, void* data, int size) {
    if (!texture || !data || size == 0) return;
    // An earlier request's callback is dropped; this form finishes before it returns.
    texture->SetCallback(nullptr, 0);
    texture->Data() = WrapUnowned(data, unsigned(size));
    texture->SetOk(bool(texture->Data()));
    // A true answer lets the wrapper go at once. The wrapper stays only with a texture that is ok
    // and whose FinishCreate answered false, and the caller's memory must last as long.
    if (texture->FinishCreate()) texture->Data().Reset();
    TextureCache* cache = TextureCache::ms_pSingleton;
    // A missing cache is no failure, hence the second IsOk test: a good texture keeps its data
    // without one.
    if (texture->IsOk() && cache)
        cache->Register(texture.Get());
    else if (!texture->IsOk())
        texture->Data().Reset();
    texture->SetCreated();
}

void TextureManager::LoadedCallBack(unsigned int texture) {
    if (Texture* found = Texture::FindByLoadKey(texture)) found->CompleteCreation(found->Data());
}

void* TextureManager::PoolMalloc(unsigned int size) {
    return FwMem::CallAllocCallback(size, 16, nullptr, 0);
}
void* TextureManager::PoolMalloc64(unsigned int size) {
    return FwMem::CallAllocCallback(size, 64, nullptr, 0);
}
void TextureManager::PoolFree(void* block) {
    FwMem::CallFreeCallback(block);
}
void TextureManager::PoolFree64(void* block) {
    // Alignment plays no part in freeing, so both release functions make the same call.
    FwMem::CallFreeCallback(block);
}
