// The texture base: load state, creation steps, release.
#include "Textures/Texture.h"

#include "Fp/FwMem.h"
#include "Memory/Allocator.h"
#include "Os/Thread.h"
#include "Resources/LoadKeyTable.h"
#include "Resources/ResourceManager.h"
#include "Textures/TextureCache.h"
#include "Textures/TextureDecoder.h"

namespace {

constexpr unsigned kPollMicroseconds = 100;

LoadKeyTable<Texture>& LoadKeys() {
    static LoadKeyTable<Texture> textures;
    return textures;
}

}  // namespace

void* AllocateTextureMemory(Allocator* allocator, unsigned size, unsigned alignment) {
    return allocator ? allocator->Alloc(int(size), int(alignment))
                     : FwMem::CallAllocCallback(size, alignment, nullptr, 0);
}

void FreeTextureMemory(Allocator* allocator, void* block) {
    if (allocator)
        allocator->Free(block);
    else
        FwMem::CallFreeCallback(block);
}

Texture::~Texture() {
    if (m_loadKey) LoadKeys().Remove(m_loadKey);
    if (TextureCache* cache = TextureCache::ms_pSingleton) cache->Unregister(this);
}

void Texture::GetCoverSize(unsigned int& width, unsigned int& height) {
    width = unsigned(m_metaData.width);
    height = unsigned(m_metaData.height);
}

void Texture::WaitForLoad() const {
    for (;;) {
        if (IsCreated()) {
            int state = m_data ? m_data->GetState() : Resource::kLoaded;
            if (state != Resource::kRequested && state != Resource::kArrived) return;
        }
        Thread::Delay(kPollMicroseconds);
    }
}

unsigned Texture::GetLoadKey() {
    if (!m_loadKey) m_loadKey = LoadKeys().Enter(this);
    return m_loadKey;
}

Texture* Texture::FindByLoadKey(unsigned key) {
    return LoadKeys().Find(key);
}

void Texture::CompleteCreation(ResourcePtr data) {
    m_completing.store(true, std::memory_order_release);
    if (data.Get() != m_data.Get()) m_data = data;  // a bound load completes over its own
    bool ok = Bytes() != nullptr;
    SetOk(ok);
    if (ok && (m_containerType == kJpeg || m_containerType == kPng)) {
        TextureDecoder* decoder = TextureDecoder::ms_pSingleton;
        SetOk(decoder && decoder->Decode(this));
    }
    // Without data nothing is converted, but the texture still ends created (and failed), so
    // that waiting for it ends.
    int dropData = ok ? FinishCreate() : 0;
    if (IsOk())
        if (TextureCache* cache = TextureCache::ms_pSingleton) cache->Register(this);
    if (dropData) m_data.Reset();
    SetCreated();
    if (m_callback) m_callback(m_callbackUser);
    m_completing.store(false, std::memory_order_release);
}

bool Texture::AdoptFinishedState(Texture const& source) {
    char const* from = source.Bytes();
    char const* pixels = source.m_metaData.data;
    if (!from || !Bytes() || pixels < from || pixels >= from + source.GetSize() ||
        GetSize() != source.GetSize())
        return false;
    m_metaData = source.m_metaData;
    m_metaData.cacheId = 0;
    m_metaData.data = Bytes() + (pixels - from);
    SetOk(source.IsOk());
    return true;
}

Allocator* Texture::PixelAllocator() const {
    if (m_data && m_data->GetDataAllocator()) return m_data->GetDataAllocator();
    ResourceManager* manager = ResourceManager::ms_pSingleton;
    return manager ? manager->DataAllocators().Get() : nullptr;
}

bool Texture::ReplaceData(char* block, unsigned size) {
    ResourceManager* manager = ResourceManager::ms_pSingleton;
    ResourcePtr pixels =
        manager ? manager->Request(block, size, true, PixelAllocator()) : ResourcePtr();
    if (!pixels) return false;
    m_data = pixels;  // the file data is released
    return true;
}

void Texture::Release() {
    if (m_refCount.fetch_sub(1, std::memory_order_acq_rel) != 1) return;
    // A texture bound for a load waits for its creation; one that was never bound has nothing
    // to wait for. The data pointer itself is not looked at: the completion replaces it.
    if (!IsCreated() && m_boundForLoad.load(std::memory_order_acquire)) WaitForLoad();
    // The callback after the created flag finishes before the texture goes.
    while (m_completing.load(std::memory_order_acquire)) Thread::Delay(kPollMicroseconds);
    Allocator* allocator = m_allocator;
    this->~Texture();
    FreeTextureMemory(allocator, this);
}
