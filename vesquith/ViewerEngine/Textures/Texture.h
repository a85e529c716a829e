// Texture: one drawable picture over a data resource, its description and its load state.
#pragma once

#include <atomic>
#include <new>

#include "Resources/IntrusivePtr.h"
#include "Resources/Resource.h"
#include "Textures/TextureMetaData.h"

class Allocator;

class Texture {
public:
    enum ContainerType {
        kUnknown = -1,
        kGim = 0,
        kDxt1 = 1,
        kSdx1 = 2,
        kDxt3 = 3,
        kDds = 4,
        kRgba8888 = 5,
        kJpeg = 6,
        kPng = 7
    };
    using Callback = void (*)(unsigned int user);

    // Side limit of every header-sized texture.
    static constexpr int kMaxSide = 4096;

    virtual ~Texture();
    virtual void GetCoverSize(unsigned int& width, unsigned int& height);
    // Non-zero when the texture no longer needs its data resource.
    virtual int FinishCreate() = 0;
    // Takes over the finished state of the source, whose data this texture holds a copy of;
    // false when the source's pixels do not lie in its data.
    virtual bool AdoptFinishedState(Texture const& source);

    bool IsReady() const { return IsCreated() && IsOk(); }
    bool HasLoadFailed() const { return IsCreated() && !IsOk(); }
    // Until created and the data resource (if any) has left the requested and arrived states.
    void WaitForLoad() const;
    unsigned GetSize() const { return m_data ? m_data->GetSize() : 0; }

    bool IsCreated() const { return m_created.load(std::memory_order_acquire); }
    bool IsOk() const { return m_ok.load(std::memory_order_acquire); }
    void SetOk(bool ok) { m_ok.store(ok, std::memory_order_release); }
    void SetCreated() { m_created.store(true, std::memory_order_release); }

    ContainerType GetContainerType() const { return m_containerType; }
    TextureMetaData const& GetMetaData() const { return m_metaData; }
    TextureMetaData& MetaData() { return m_metaData; }
    ResourcePtr& Data() { return m_data; }
    // Binds the resource a load will fill, before the load starts: the last release then waits
    // for the texture's creation.
    void BindForLoad(ResourcePtr data) {
        m_data = data;
        m_boundForLoad.store(true, std::memory_order_release);
    }
    void SetCallback(Callback callback, unsigned int user) {
        m_callback = callback;
        m_callbackUser = user;
    }

    // The creation steps once the data has come (null: none came): ok = data present, the
    // decoder for JPEG and PNG, FinishCreate, for a texture still ok its id from the texture
    // cache, the data dropped when FinishCreate asks, created, and the completion callback.
    // The created flag is published after everything else, so that a thread that sees it
    // (WaitForLoad) sees the pixels, the metadata and the cache id too.
    void CompleteCreation(ResourcePtr data);

    // The 32-bit word under which a load completion finds this texture (entered on first use).
    unsigned GetLoadKey();
    // The texture entered under the key, null when none is. A texture lives until its creation
    // steps have ended, so one found by a completion stays valid through them.
    static Texture* FindByLoadKey(unsigned key);

    void AddRef() { m_refCount.fetch_add(1, std::memory_order_relaxed); }
    // The last release waits for the creation of a texture bound for a load, destroys the
    // texture and returns its memory.
    void Release();

protected:
    Texture(ContainerType type, Allocator* allocator)
        : m_containerType(type), m_allocator(allocator) {}

    // The data bytes, or null when the resource holds none.
    char* Bytes() const { return m_data ? m_data->GetData() : nullptr; }
    // The allocator for pixels made from the data: the resource's, else the resource manager's.
    Allocator* PixelAllocator() const;
    // Makes a block taken from PixelAllocator() the texture's owned data; false (the block
    // not taken) when no resource can be made.
    bool ReplaceData(char* block, unsigned size);

    template <class T, class... Args>
    static T* Make(Allocator* allocator, Args... args);

private:
    ResourcePtr m_data;
    std::atomic<bool> m_created{false};
    std::atomic<bool> m_ok{false};
    std::atomic<bool> m_completing{false};  // inside CompleteCreation
    // Set before the load starts; unlike m_data, which the completion replaces on the loading
    // thread, it can be read while the load runs.
    std::atomic<bool> m_boundForLoad{false};
    ContainerType m_containerType;
    TextureMetaData m_metaData;
    Callback m_callback = nullptr;
    unsigned int m_callbackUser = 0;
    Allocator* m_allocator;  // null: FwMem
    std::atomic<int> m_refCount{1};
    unsigned m_loadKey = 0;
};

using TexturePtr = FwStd::IntrusivePtr<Texture>;

// From the allocator, or from FwMem without one.
void* AllocateTextureMemory(Allocator* allocator, unsigned size, unsigned alignment);
void FreeTextureMemory(Allocator* allocator, void* block);

template <class T, class... Args>
T* Texture::Make(Allocator* allocator, Args... args) {
    void* memory = AllocateTextureMemory(allocator, sizeof(T), alignof(T));
    return memory ? new (memory) T(allocator, args...) : nullptr;
}
