// TextureManager: makes texture objects by extension or container type, binds them to their
// data and runs their creation steps; owns the built-in default texture.
#pragma once

#include "Fp/FwSingleton.h"
#include "Memory/Allocator.h"
#include "Resources/Resource.h"
#include "Textures/DefaultTexture.h"
#include "Textures/Texture.h"

// The manager is its own allocator stack: the current allocator holds every texture object.
class TextureManager : public FwSingleton<TextureManager>, public AllocatorStack {
public:
    TextureManager();
    ~TextureManager();

    // The type of the name's last extension, kUnknown when it has none the table knows.
    Texture::ContainerType GetContainerType(char const* name) const;
    // An empty texture of the type's class; null for GIM and unknown types.
    Texture* CreateTexture(Texture::ContainerType type) const;
    Texture* CreateTexture(char const* name) const;
    TexturePtr CreateTextureHandle(Texture* texture) { return TexturePtr(texture); }

    // Loads the file asynchronously; null (nothing requested) for GIM or an unknown extension.
    TexturePtr Request(char const* path, int priority, Texture::Callback callback,
                       unsigned int user);
    // For the archive manager: the texture and, through `resource`, the empty resource it fills
    // before it calls the completion; null with nothing obtained for a type without a class.
    TexturePtr CreateForLoad(Texture::ContainerType type, Resource**& resource,
                             Texture::Callback callback, unsigned int user);
    // Created at once from loaded data; no callback.
    TexturePtr Request(Texture::ContainerType type, ResourcePtr data);
    // Over a caller's header-less DXT1 blocks in file word order, which are exchanged in place;
    // not entered in the texture cache.
    TexturePtr RequestDxt1(unsigned int* blocks, int width, int height);
    // A texture over a loaded copy of the source's data; null when no loaded copy can be had.
    TexturePtr DuplicateTexture(TexturePtr source);
    // Fills an existing texture from a caller's memory (not copied); nothing without data.
    void Request(TexturePtr texture, void* data, int size);

    // The completion given to the resource layer: its word is the texture's load key.
    static void LoadedCallBack(unsigned int texture);

    TexturePtr const& GetDefaultTexture() const { return m_defaultTexture; }

    // The allocation functions handed to the GIM class.
    static void* PoolMalloc(unsigned int size);
    static void* PoolMalloc64(unsigned int size);
    static void PoolFree(void* block);
    static void PoolFree64(void* block);

private:
    // A writable copy of the built-in image: DXT1 creation exchanges the words in place.
    DefaultTexture::Image m_defaultImage;
    ResourcePtr m_defaultData;
    TexturePtr m_defaultTexture;
};
