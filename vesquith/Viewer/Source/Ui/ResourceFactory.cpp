// UI resources loaded synchronously from the UI archive at request priority 2.
#include "Ui/ResourceFactory.h"

#include <cstring>
#include <new>

#include "Archive/ArchiveManager.h"
#include "Fonts/Font.h"
#include "Fp/FwBaseAssert.h"
#include "Fp/FwMem.h"
#include "Ui/FrontendServices.h"

namespace {

// Gives the UI toolkit its resource objects in a chain: a factory makes a manager, the manager
// makes a reference, and the reference owns the handle that does the loading. Creating a resource
// only stores its type and path; the archive is asked when Load runs, which waits for the result
// before returning. The objects live in blocks from the FwMem callbacks, so they have to be
// destroyed through the matching functions here and not with a plain delete.
template <class T, class... Args>
T* NewAligned(Args&&... args) {
    void* block = FwMem::CallAllocCallback(sizeof(T), 16, __FILE__, __LINE__);
    return block ? new (block) T(static_cast<Args&&>(args)...) : nullptr;
}

template <class T>
void DeleteAligned(T* object) {
    if (!object) return;
    // The destructor is called by hand because placement new built the object; it must run before
    // the block is given back.
    object->~T();
    FwMem::CallFreeCallback(object);
}

constexpr auto kUiPriority = ArchiveManager::kPriority2;

}  // namespace

ViewerResourceHandle::ViewerResourceHandle(ArchiveManager* archiveManager)
    : m_archiveManager(archiveManager) {}

ViewerResourceHandle::~ViewerResourceHandle() {
    // The font is held by a raw owning pointer, so it needs an explicit delete.
    delete m_font;
}

bool ViewerResourceHandle::Set(char const* type, char const* path) {
    const size_t typeLength = type ? std::strlen(type) : 0;
    const size_t pathLength = path ? std::strlen(path) : 0;
    // Both lengths are checked before either copy, so a refused call leaves the handle unchanged.
    // The limits include the terminator: a path of 49 characters fits, one of 50 does not.
    if (typeLength >= kTypeSize || pathLength >= kPathSize) {
        FwBasePrintf(
            "ViewerResourceHandle: refused \"%s\" \"%s\": type must be under %u and path "
            "under %u characters\n",
            type ? type : "", path ? path : "", kTypeSize, kPathSize);
        return false;
    }
    if (type) std::memcpy(m_type, type, typeLength + 1);
    if (path) std::memcpy(m_path, path, pathLength + 1);
    return true;
}

bool ViewerResourceHandle::Load() {
    if (!m_archiveManager || !m_path[0]) return false;
    FrontendManager* frontend = FrontendManager::ms_pSingleton;
    const int archiveId = frontend ? frontend->GetUiArchiveId() : -1;
    if (std::strcmp(m_type, "texture") == 0) {
        m_texture =
            m_archiveManager->RequestTexture(archiveId, m_path, kUiPriority, nullptr, nullptr, 0);
        if (!m_texture) return false;
        m_texture->WaitForLoad();
        m_loaded = m_texture.Get();
        return m_texture->IsReady();
    }
    if (std::strcmp(m_type, "font") == 0) {
        // A repeated Load would otherwise lose the font of the previous one.
        delete m_font;
        m_font = m_archiveManager->RequestFont(archiveId, m_path, nullptr, kUiPriority, nullptr);
        m_loaded = m_font;
        if (!m_font) return false;
        // A font whose files never arrive is not handed out: the wait ends on a failed
        // request, and a font that is not ready then counts as missing.
        m_font->WaitForLoad();
        if (!m_font->IsReady()) {
            FwBasePrintf("ViewerResourceHandle: font \"%s\" failed to load\n", m_path);
            delete m_font;
            m_font = nullptr;
            m_loaded = nullptr;
            return false;
        }
        return true;
    }
    // A type other than "texture" or "font", including an empty one, is loaded as raw data.
    m_resource = m_archiveManager->RequestResource(archiveId, m_path, kUiPriority, nullptr, nullptr,
                                                   nullptr);
    if (!m_resource) return false;
    m_resource->WaitForLoad();
    m_loaded = m_resource->GetData();
    return m_resource->GetState() == Resource::kLoaded;
}

ViewerResourceRef::~ViewerResourceRef() {
    DeleteAligned(m_handle);
}

UiResources::IResource* ViewerResourceManager::CreateResource(char const* type, char const* path) {
    auto* handle = NewAligned<ViewerResourceHandle>(m_archiveManager);
    // When the handle cannot be allocated a reference is still made; its Load gives false and its
    // Get null.
    if (handle && !handle->Set(type, path)) {
        DeleteAligned(handle);
        return nullptr;
    }
    auto* ref = NewAligned<ViewerResourceRef>(handle);
    if (!ref) {
        // No reference owns the handle yet, so it is freed here.
        DeleteAligned(handle);
        FwBasePrintf(
            "FrontendResourceManager::CreateResource: ERROR: could not allocate a "
            "ViewerResourceRef\n");
    }
    return ref;
}

void ViewerResourceManager::DropResource(UiResources::IResource* resource) {
    DeleteAligned(static_cast<ViewerResourceRef*>(resource));
}

UiResources::IManager* ResourceFactory::CreateManager() const {
    // The archive manager is captured now; if it is null at this point, Load fails for the
    // resources of this manager.
    return NewAligned<ViewerResourceManager>(ArchiveManager::ms_pSingleton);
}

void ResourceFactory::ReleaseManager(UiResources::IManager* manager) const {
    DeleteAligned(static_cast<ViewerResourceManager*>(manager));
}
