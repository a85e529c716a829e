// MediaItem: registration for the length of one load, the metadata and cover loads from the
// item's own pool, and the setters the media manager fills items from database records with.
#include "App/MediaItem.h"

#include <atomic>
#include <cstdio>
#include <cstring>

#include "App/LanguageHandler.h"
#include "App/Locale.h"
#include "App/LocaleManager.h"
#include "App/MediaFileHelpers.h"
#include "App/MnbMetadataParser.h"
#include "App/QOMAMetadataInfoParserV2.h"
#include "Archive/ArchiveManager.h"
#include "Fp/FpXml/FpXmlParser.h"
#include "Fs/FileServerStack.h"
#include "Memory/Allocator.h"
#include "Memory/MemManager.h"
#include "Resources/ResourceManager.h"
#include "Textures/TextureManager.h"

namespace {

// Loads the metadata and cover of one archive and holds the results. A load registers the archive
// if it is not registered yet, requests the data with the item's allocator pushed, waits for it
// and unregisters what it registered itself. Load wraps both loads in one registration, which the
// inner calls then reuse. Each result is announced by an atomic flag stored after the data it
// covers.
const char kCoverSd[] = "cover_sd.dxt3";
const char kCoverHd[] = "cover_hd.dxt3";

// Null is copied as an empty string, and a text too long for the target is cut but still
// terminated.
void CopyText(char* target, unsigned size, const char* text) {
    std::snprintf(target, size, "%s", text ? text : "");
}

Memory::MemoryPool* SystemPool() {
    MemManager* memory = MemManager::ms_pSingleton;
    return memory ? memory->GetSystemPool() : nullptr;
}

// Directs the resource manager's records and data (and optionally the texture objects) to one
// allocator for the lifetime of the object.
class LoadAllocatorScope {
public:
    // The manager pointers are kept only when something was pushed, so the destructor pops exactly
    // those stacks. A null allocator leaves the object without effect.
    LoadAllocatorScope(Allocator* allocator, bool textures) : m_allocator(allocator) {
        if (!allocator) return;
        if (ResourceManager* resources = ResourceManager::ms_pSingleton) {
            m_resources = resources;
            resources->RecordAllocators().Push(allocator);
            resources->DataAllocators().Push(allocator);
        }
        if (textures) {
            m_textures = TextureManager::ms_pSingleton;
            if (m_textures) m_textures->Push(allocator);
        }
    }
    // Pops in the reverse order of the pushes. Scopes may nest, as when LoadCover calls
    // LoadMetadata, so each must end before the one around it.
    ~LoadAllocatorScope() {
        if (m_textures) m_textures->Pop();
        if (m_resources) {
            m_resources->DataAllocators().Pop();
            m_resources->RecordAllocators().Pop();
        }
    }
    LoadAllocatorScope(const LoadAllocatorScope&) = delete;
    LoadAllocatorScope& operator=(const LoadAllocatorScope&) = delete;

private:
    Allocator* m_allocator;
    ResourceManager* m_resources = nullptr;
    TextureManager* m_textures = nullptr;
};

// The item's load allocator: the records and data of the item's metadata and cover come from
// it. Covers are shared (the carousels' rows and the resume thumbnail keep copies) and a loader
// thread frees a record through it just after the item's wait for that load has ended, so it
// cannot go when the item lets it go: it counts the item and every block it handed out, and
// goes with the last of them.
class LoadAllocator : public Allocator {
public:
    using Allocator::Allocator;
    void* Alloc(int size, int alignment) override {
        // Counted before the allocation, so the new block's hold already exists when the block
        // does. A failed allocation gives the hold back.
        m_holds.fetch_add(1, std::memory_order_relaxed);
        void* block = Allocator::Alloc(size, alignment);
        if (!block) Drop();
        return block;
    }
    void Free(void* pointer) override {
        if (!pointer) return;
        Allocator::Free(pointer);
        // Has to be the last step, because dropping the last hold deletes this object.
        Drop();
    }
    // The item lets go; the allocator lives on while any of its blocks does.
    static void Retire(Allocator* allocator) {
        // Called once for each allocator, for the hold it was created with. With two live blocks
        // the count is 3; this makes it 2, and freeing both blocks deletes the allocator.
        if (allocator) static_cast<LoadAllocator*>(allocator)->Drop();
    }

private:
    ~LoadAllocator() override = default;
    void Drop() {
        // fetch_sub returns the count before the subtraction, so 1 means this was the last hold.
        // The acquire and release order makes the other threads' earlier work on the allocator
        // visible before it is deleted.
        if (m_holds.fetch_sub(1, std::memory_order_acq_rel) == 1) delete this;
    }

    std::atomic<int> m_holds{1};  // the item's hold and one per live block
};

}  // namespace

MediaItem::MediaItem() {
    m_archivePath[0] = '\0';
}

MediaItem::~MediaItem() {
    Reset();
    m_cover.Reset();
    // Gives up only the item's own hold; a cover that others still share keeps the allocator
    // alive.
    LoadAllocator::Retire(m_loadAllocator);
}

// Needs m_pool to be set already, since the new allocator is built on it. The old allocator
// survives until its last block is freed.
void MediaItem::ReplaceAllocator(const char* name) {
    LoadAllocator::Retire(m_loadAllocator);
    m_loadAllocator = new LoadAllocator(name, m_pool);
}

void MediaItem::Initialise(const char* path, Memory::MemoryPool* pool) {
    CopyText(m_archivePath, kPathSize, path);
    m_pool = pool ? pool : SystemPool();
    ReplaceAllocator(pool ? "MediaItemLoadAlloc" : "MediaItemLoadDefaultAlloc");
    m_archiveInfo.Reset();
}

// Returns 0 or a negative error. `registered` becomes true only when this very call did the
// registering, so a nested load that finds a valid id leaves the unregistering to the outer one.
int MediaItem::Register(bool& registered) {
    registered = false;
    if (!HasArchiveName()) return -1;
    ArchiveManager* archives = ArchiveManager::ms_pSingleton;
    if (!archives) return -1;
    if (!ArchiveManager::IsValidArchiveId(m_archiveId)) {
        FileServerStack* servers = FileServerStack::ms_pSingleton;
        FileServerStack::FileServerType type =
            servers ? servers->GetFileServerType() : FileServerStack::FileServerType(0);
        m_archiveId = archives->Register(type, m_archivePath, m_pool, true);
        registered = ArchiveManager::IsValidArchiveId(m_archiveId);
    }
    // A negative id is passed on as the error code. Any other invalid id becomes -1, so a failure
    // cannot be read as the 0 of success.
    if (!ArchiveManager::IsValidArchiveId(m_archiveId)) return m_archiveId < 0 ? m_archiveId : -1;
    // Fetched while the archive is registered; the item keeps its own copy.
    RetrieveMediaInfo();
    return 0;
}

// Takes the flag filled by the matching Register call and does nothing when it is false.
void MediaItem::UnregisterIfRegistered(bool registered) {
    ArchiveManager* archives = ArchiveManager::ms_pSingleton;
    if (registered && archives && ArchiveManager::IsValidArchiveId(m_archiveId))
        archives->Unregister(m_archiveId);
}

int MediaItem::Open() {
    bool registered = false;
    return Register(registered);
}

// Takes over an archive that is already registered: the path comes from its handle, or is empty if
// there is none. Clearing m_hasArchiveInfo makes RetrieveMediaInfo fetch the new archive's record
// instead of keeping the last one.
void MediaItem::Open(int archiveId) {
    ArchiveManager* archives = ArchiveManager::ms_pSingleton;
    m_archiveId = archiveId;
    ArchiveHandle* handle = archives ? archives->GetArchiveHandle(archiveId) : nullptr;
    CopyText(m_archivePath, kPathSize, handle ? handle->GetPath() : "");
    m_pool = SystemPool();
    ReplaceAllocator("MediaItemLoadDefaultAlloc");
    m_archiveInfo.Reset();
    m_hasArchiveInfo = false;
    RetrieveMediaInfo();
}

// Returns 0 when there is nothing to close, otherwise the result of unregistering.
int MediaItem::Close() {
    ArchiveManager* archives = ArchiveManager::ms_pSingleton;
    if (!archives || !ArchiveManager::IsValidArchiveId(m_archiveId)) return 0;
    return archives->Unregister(m_archiveId);
}

bool MediaItem::IsOpened() const {
    return ArchiveManager::IsValidArchiveId(m_archiveId);
}

void MediaItem::Reset() {
    Close();
    m_archiveId = -1;
    m_archivePath[0] = '\0';
    // A relaxed store orders nothing for other threads, so none may be reading the metadata or
    // cover during a reset.
    m_metadataLoaded.store(false, std::memory_order_relaxed);
    // m_pool is left set by the reset, because the metadata was parsed with that pool and is
    // cleared with it.
    m_metadata.Clear(m_pool);
    ReleaseCover();
    m_archiveInfo.Reset();
    m_hasArchiveInfo = false;
    m_useHdCover = false;
}

// Copies the record once and then answers from the copy. A failed fetch is not remembered, so the
// next call tries again.
bool MediaItem::RetrieveMediaInfo() {
    if (!m_hasArchiveInfo) {
        ArchiveManager* archives = ArchiveManager::ms_pSingleton;
        const ArchiveInfo* info = archives ? archives->GetArchiveInfo(m_archiveId) : nullptr;
        if (info) {
            m_archiveInfo = *info;
            m_hasArchiveInfo = true;
        }
    }
    return m_hasArchiveInfo;
}

void MediaItem::ReleaseCover() {
    m_coverPublished.store(false, std::memory_order_relaxed);
    m_cover.Reset();
}

const TexturePtr& MediaItem::GetCover() const {
    // The function returns a reference, so the empty result has to be an object that outlives the
    // call.
    static const TexturePtr kNoCover;
    return HasCoverTexture() ? m_cover : kNoCover;
}

// "comics/one.mnb" gives "one.mnb", and a path without a slash is returned whole. The pointer
// leads into m_archivePath, so it follows any change of that path.
const char* MediaItem::GetArchiveName() const {
    const char* slash = std::strrchr(m_archivePath, '/');
    return slash ? slash + 1 : m_archivePath;
}

void MediaItem::SetArchiveInfo(const ArchiveInfo& info) {
    m_archiveInfo = info;
    // A record of unknown type does not count as present, so RetrieveMediaInfo will still ask the
    // archive manager for one.
    m_hasArchiveInfo = info.m_type != ArchiveInfo::kTypeUnknown;
}

void MediaItem::SetSeries(const char* name, unsigned int number) {
    CopyText(m_metadata.m_seriesName, sizeof m_metadata.m_seriesName, name);
    m_metadata.m_seriesNumber = int32_t(number);
}

void MediaItem::SetLanguage(const char* code) {
    CopyText(m_metadata.m_language, sizeof m_metadata.m_language, code);
}

void MediaItem::SetDefaultLanguage() {
    SetLanguage(LanguageHandler::GetDefaultLanguage().code);
}

// Kept in the item as well as in the metadata, because LoadMetadata writes the item's value back
// after parsing.
void MediaItem::SetShowLanguage(bool show) {
    m_showLanguage = show;
    m_metadata.m_showLanguage = show;
}

// A comic's metadata is requested by name, any other format's by the offset and size in the
// archive info, so Register must have run first. Blocks until the load has ended; the caller still
// has to check the state.
ResourcePtr MediaItem::RetrieveMetadata() {
    ArchiveManager* archives = ArchiveManager::ms_pSingleton;
    if (!archives) return ResourcePtr();
    ResourcePtr resource;
    {
        // Covers the request alone and ends before the wait, so the allocator is not left pushed
        // while this thread blocks.
        LoadAllocatorScope scope(m_loadAllocator, false);
        if (m_archiveInfo.m_format == ArchiveInfo::kFormatComic)
            resource = archives->RequestResource(
                m_archiveId, "metadata.xml", ArchiveManager::kPriority2, nullptr, nullptr, nullptr);
        else
            resource = archives->RequestResource(
                m_archiveId, m_archiveInfo.m_metadataSize, m_archiveInfo.m_metadataOffset,
                IStreamer::kSeekBegin, ArchiveManager::kPriority2, nullptr, nullptr, nullptr);
    }
    if (resource) resource->WaitForLoad();
    return resource;
}

bool MediaItem::ParseQOMAMetadataInfo(char* data, unsigned int size) {
    return QOMAMetadataInfoParserV2::ParseDocument(data, size, m_metadata, m_pool);
}

bool MediaItem::ParseMnbMetadataInfo(char* data, unsigned int size) {
    FpXmlParser xml;
    MnbMetadataParser parser(xml, data, int(size));
    if (!parser.Parse(m_metadata, m_pool)) return false;
    // For "comics/one.mnb" the launch data becomes "mnb:one.mnb".
    std::snprintf(m_metadata.m_launchData, sizeof m_metadata.m_launchData, "mnb:%s",
                  GetArchiveName());
    // The locale needs exactly one owner from here on. If the manager accepts it, m_ownsLocale is
    // false; if Add refuses it, the metadata owns it; without a manager it is destroyed at once.
    if (Locale* locale = parser.TakeLocale()) {
        if (LocaleManager* locales = LocaleManager::ms_pSingleton) {
            // Read on another thread than the manager's, the record keeps the locale itself.
            m_metadata.m_ownsLocale = !locales->Add(LocaleManager::kTransient, locale);
            m_metadata.SetLocale(static_cast<TransientLocale*>(locale));
        } else {
            LocaleManager::Destroy(locale);
        }
    }
    return true;
}

bool MediaItem::ParseMetadataInfo(char* data, unsigned int size) {
    bool parsed = m_archiveInfo.m_format == ArchiveInfo::kFormatComic
                      ? ParseQOMAMetadataInfo(data, size)
                      : ParseMnbMetadataInfo(data, size);
    // The default language fills in only after a successful parse that left the language empty.
    if (parsed && m_metadata.m_language[0] == '\0') SetDefaultLanguage();
    return parsed;
}

bool MediaItem::LoadMetadata() {
    if (!HasArchiveName()) return false;
    if (IsPopulated()) return true;
    RealProfilerTimer timer;
    bool registered = false;
    if (Register(registered) != 0) {
        timer.Report("MediaItem::LoadMetadata: ");
        return false;
    }
    ResourcePtr resource = RetrieveMetadata();
    // The resource keeps the loaded bytes, so the archive is no longer needed for the parsing
    // below.
    UnregisterIfRegistered(registered);
    bool parsed = false;
    if (resource && resource->GetState() == Resource::kLoaded && resource->GetData()) {
        parsed = ParseMetadataInfo(resource->GetData(), resource->GetSize());
        m_metadata.m_showLanguage = m_showLanguage;
    }
    // Stored last and with release order, so a thread that reads true with acquire order also sees
    // the finished metadata.
    m_metadataLoaded.store(parsed, std::memory_order_release);
    timer.Report("MediaItem::LoadMetadata: ");
    return parsed;
}

bool MediaItem::LoadCover() {
    if (!HasArchiveName()) return false;
    if (m_cover) return true;
    RealProfilerTimer timer;
    bool registered = false;
    if (Register(registered) != 0) {
        timer.Report("MediaItem::LoadCover: ");
        return false;
    }
    ArchiveManager* archives = ArchiveManager::ms_pSingleton;
    TexturePtr cover;
    {
        LoadAllocatorScope scope(m_loadAllocator, true);
        if (m_archiveInfo.m_format == ArchiveInfo::kFormatComic) {
            const char* name = m_useHdCover ? kCoverHd : kCoverSd;
            // The first thumb's name replaces the SD or HD default, but only if the metadata is
            // already loaded; a comic's cover does not trigger that load.
            if (IsPopulated() && m_metadata.m_thumbs) name = m_metadata.m_thumbs->name;
            cover = archives->RequestTexture(m_archiveId, name, ArchiveManager::kPriority2, nullptr,
                                             nullptr, 0);
        } else if (LoadMetadata() && m_metadata.m_thumbs) {
            // Outside the comic format the cover is located by the metadata, so LoadMetadata has
            // to succeed first. Its nested Register finds the id set here and leaves the
            // registration alone.
            const MetadataInfo::Thumb& thumb = *m_metadata.m_thumbs;
            // A range outside the covers section or the file would read other data as a cover.
            const uint64_t end = uint64_t(thumb.offset) + thumb.size;
            // Offset 4096 and size 1024 end at 5120, which fits a covers section of 8192; with the
            // section at 65536 the file must hold at least 70656 bytes. The sums are made in 64
            // bits so that a large offset cannot wrap to a small end and pass.
            const bool inside =
                end <= m_archiveInfo.m_coversSize &&
                uint64_t(m_archiveInfo.m_coversOffset) + end <= m_archiveInfo.m_size;
            TextureManager* textures = TextureManager::ms_pSingleton;
            Texture::ContainerType type =
                textures ? textures->GetContainerType(thumb.name) : Texture::kUnknown;
            if (inside)
                cover = archives->RequestTexture(
                    m_archiveId, type, thumb.size, m_archiveInfo.m_coversOffset + thumb.offset,
                    IStreamer::kSeekBegin, ArchiveManager::kPriority2, nullptr, nullptr, 0);
        }
    }
    // The archive stays registered until this wait is over, because the load still reads from it.
    if (cover) cover->WaitForLoad();
    m_cover = cover;
    // Follows the assignment of m_cover, so a thread that sees the flag with acquire order also
    // sees the texture.
    m_coverPublished.store(bool(m_cover), std::memory_order_release);
    UnregisterIfRegistered(registered);
    timer.Report("MediaItem::LoadCover: ");
    return bool(m_cover);
}

bool MediaItem::Load() {
    RealProfilerTimer timer;
    bool registered = false;
    if (Register(registered) != 0) {
        timer.Report("MediaItem::Load: ");
        return false;
    }
    // The cover is not tried when the metadata fails. The registration made above spans both
    // calls, so neither registers the archive again.
    bool loaded = LoadMetadata() && LoadCover();
    UnregisterIfRegistered(registered);
    timer.Report("MediaItem::Load: ");
    return loaded;
}

bool MediaItem::LoadMediaInfo() {
    if (!HasArchiveName()) return false;
    if (IsOpened()) return true;
    RealProfilerTimer timer;
    bool registered = false;
    // The result is not checked here: Register fills the archive info on success, and
    // m_hasArchiveInfo below tells whether there is any, including a record from earlier.
    Register(registered);
    UnregisterIfRegistered(registered);
    timer.Report("MediaItem::LoadMediaInfo: ");
    return m_hasArchiveInfo;
}
