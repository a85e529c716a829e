// The library as the screens' and renderers' fuzz targets link it: an inert browse model that
// the targets' own doubles derive from, without the media manager, tasks, archives or vault it
// drives in the program (the doubles answer every call the screens make).
#include <cstring>

#include "App/ArchiveVault.h"
#include "App/FilterStack.h"
#include "App/MediaItem.h"
#include "App/MediaLoadedSet.h"

// The slots' items are never opened: their archive description stays empty.
void ArchiveInfo::Reset() {
    // Overwrites the whole object at once, which holds only while ArchiveInfo is plain data: a
    // member with its own constructor, or a virtual function, would be wiped too.
    std::memset(this, 0, sizeof *this);
}
MediaItem::MediaItem() {
    // Only the first byte is set, which is enough for GetArchiveName to return an empty,
    // terminated string and never null.
    m_archivePath[0] = '\0';
}
MediaItem::~MediaItem() = default;
const char* MediaItem::GetArchiveName() const {
    return m_archivePath;
}
ArchiveVault::ArchiveVault() : m_lock(-1), m_tree(&VaultEntry::node, nullptr, nullptr) {}
ArchiveVault::~ArchiveVault() = default;
FilterStack::~FilterStack() = default;

MediaLoadedSet::MediaLoadedSet(Memory::MemoryPool* pool) : m_lock(-1), m_pool(pool) {
    // Named with its class, so the base's version runs whatever a subclass overrides. It sets up
    // the slots before any double's constructor body runs.
    LoadedSetManager::Initialise(kNumSlots, kStep);
}
MediaLoadedSet::~MediaLoadedSet() = default;
void MediaLoadedSet::Refresh(MediaState, bool, bool) {}
bool MediaLoadedSet::RebuildDb(bool, bool) {
    return false;
}
void MediaLoadedSet::RefreshIfWasCancelled() {}
void MediaLoadedSet::RefreshMedia() {}
void MediaLoadedSet::PushFilter(MetadataInfo::Element, const char*, bool) {}
void MediaLoadedSet::PopFilter(bool) {}
void MediaLoadedSet::ClearFilter(bool) {}
int MediaLoadedSet::GetFilterType() const {
    return 0;
}
MetadataInfo::Element MediaLoadedSet::GetFilterKeyElement() const {
    return MetadataInfo::kElementNone;
}
bool MediaLoadedSet::HasEmptyFilterValue() const {
    // The one yes among the boolean answers here; the others report false.
    return true;
}
bool MediaLoadedSet::IsFilteredBySeries() const {
    return false;
}
int MediaLoadedSet::GetNumFilteredItems() const {
    return 0;
}
int MediaLoadedSet::NormaliseIndex(int) const {
    // With no items there is nothing to wrap around, so each index becomes 0 and no remainder by
    // zero is taken.
    return 0;
}
int MediaLoadedSet::GetMediaItem(int, const MediaItem**) {
    // The item pointer is left unwritten, here and in the two calls below, so callers have to test
    // the result before using it.
    return 0;
}
int MediaLoadedSet::GetItem(int, const MetadataInfo**, TexturePtr*) {
    return 0;
}
int MediaLoadedSet::GetDisplayItem(bool, int, const char**, TexturePtr*, unsigned int&) {
    return 0;
}
int MediaLoadedSet::GetNumRepositoryItems() const {
    return 0;
}
int MediaLoadedSet::GetNumRecentItems() const {
    return 0;
}
int MediaLoadedSet::GetNumUnreadItems() const {
    return 0;
}
int MediaLoadedSet::GetFilterItemCount(unsigned int) const {
    // Negative, unlike the other counts, so a caller must not use it as a number of items.
    return -2;
}
const char* MediaLoadedSet::GetFilterItem(unsigned int, int*) {
    return nullptr;
}
bool MediaLoadedSet::GetNumItemsFromVirtualFilter(int*, MetadataInfo::Element, const char*) {
    return false;
}
bool MediaLoadedSet::IsMediaManagerReady() const {
    return false;
}
unsigned int MediaLoadedSet::JumpToNextTag(unsigned int&, const unsigned int& fallback) {
    // The row stays where it is and the caller's own fallback comes back: a fallback of 5 returns
    // 5.
    return fallback;
}
unsigned int MediaLoadedSet::JumpToPrevTag(unsigned int&, const unsigned int& fallback) {
    return fallback;
}
bool MediaLoadedSet::DeleteMedia(unsigned int) {
    return false;
}
// The observer is neither stored nor called, so its lifetime does not matter to this set.
void MediaLoadedSet::AttachObserver(MediaLoadedSetObserver*) {}
void MediaLoadedSet::DetachObserver(MediaLoadedSetObserver*) {}
void MediaLoadedSet::OnComplete(const TaskMediaItemLoad&) {}
void MediaLoadedSet::OnComplete(const TaskDbCheck&) {}
void MediaLoadedSet::OnComplete(const TaskDbUpdate&) {}
int MediaLoadedSet::GetSlotFromIndex(unsigned int) const {
    return -1;
}
void MediaLoadedSet::GetLowHighIndices(unsigned int& low, unsigned int& high) const {
    // Both are written, so a caller never computes with unset bounds.
    low = high = 0;
}
void MediaLoadedSet::RequestItems(int, int, Side) {}
void MediaLoadedSet::DebugDumpAbstractedSet() {}
