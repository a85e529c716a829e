// UI resources: the factory of per-gadget managers, the manager, the reference the toolkit
// holds and the handle that loads a texture, a font or raw data from the UI archive.
#pragma once

#include "Resources/Resource.h"
#include "Textures/Texture.h"
#include "UiSystem/source/UiResources.h"

class ArchiveManager;
class Font;

class ViewerResourceHandle {
public:
    static constexpr unsigned kTypeSize = 30;
    static constexpr unsigned kPathSize = 50;

    explicit ViewerResourceHandle(ArchiveManager* archiveManager);
    ~ViewerResourceHandle();
    ViewerResourceHandle(const ViewerResourceHandle&) = delete;
    ViewerResourceHandle& operator=(const ViewerResourceHandle&) = delete;

    // False (logged) when a text does not fit its field.
    bool Set(char const* type, char const* path);
    // Blocks until the file is loaded or failed; false on failure.
    bool Load();
    void* Get() const { return m_loaded; }
    char const* GetType() const { return m_type; }
    char const* GetPath() const { return m_path; }

private:
    ArchiveManager* m_archiveManager;
    char m_type[kTypeSize] = {};
    char m_path[kPathSize] = {};
    ResourcePtr m_resource;
    TexturePtr m_texture;
    Font* m_font = nullptr;
    void* m_loaded = nullptr;
};

class ViewerResourceRef : public UiResources::IResource {
public:
    explicit ViewerResourceRef(ViewerResourceHandle* handle) : m_handle(handle) {}
    ~ViewerResourceRef() override;
    bool Load() override { return m_handle && m_handle->Load(); }
    void Flush() override {}
    void* Get() override { return m_handle ? m_handle->Get() : nullptr; }

private:
    ViewerResourceHandle* m_handle;
};

class ViewerResourceManager : public UiResources::IManager {
public:
    explicit ViewerResourceManager(ArchiveManager* archiveManager)
        : m_archiveManager(archiveManager) {}
    UiResources::IResource* CreateResource(char const* type, char const* path) override;
    void DropResource(UiResources::IResource* resource) override;

private:
    ArchiveManager* m_archiveManager;
};

class ResourceFactory : public UiResources::IFactory {
public:
    UiResources::IManager* CreateManager() const override;
    void ReleaseManager(UiResources::IManager* manager) const override;
};
