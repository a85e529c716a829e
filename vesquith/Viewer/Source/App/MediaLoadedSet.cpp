// MediaLoadedSet: the browse model's window, observers and answers to the screens.
#include "App/MediaLoadedSet.h"

#include <cstdint>

#include "Os/Mutex.h"

MediaLoadedSet::MediaLoadedSet() : m_lock(Mutex::Create("ComicLoadedSetLock", 6)) {
    LoadedSetManager::Initialise(kNumSlots, kStep);
    LoadedSetManager::Refresh(kUnchanged, false);
}

MediaLoadedSet::~MediaLoadedSet() {
    delete[] m_observers;
    Mutex::Delete(m_lock);
}

void MediaLoadedSet::Initialise(const char* folder, const char* path) {
    m_mediaFolder = folder;
    m_mediaPath = path;
}

// Until the library is linked to its media manager it holds no items: every answer is the
// empty library's.
void MediaLoadedSet::Refresh(MediaState state, bool notify, bool) {
    Lock();
    LoadedSetManager::Refresh(state, notify);
    Unlock();
    NotifyObservers(MediaLoadedSetObserver::kEventRefreshed,
                    reinterpret_cast<void*>(uintptr_t(notify)));
}

void MediaLoadedSet::CheckOnMediaStateChange(MediaState state) {
    if (state != kUnchanged) m_mediaState = state;
}

bool MediaLoadedSet::CheckStatus() {
    return false;
}

bool MediaLoadedSet::RebuildDb(bool, bool) {
    return false;
}

void MediaLoadedSet::RefreshIfWasCancelled() {}
void MediaLoadedSet::RefreshMedia() {}
void MediaLoadedSet::PushFilter(MetadataInfo::Element, const char*, bool) {}
void MediaLoadedSet::PopFilter(bool noRefresh) {
    if (!noRefresh) Refresh(kUnchanged, true, true);
}
void MediaLoadedSet::ClearFilter(bool refresh) {
    if (refresh) Refresh(kUnchanged, true, true);
}
void MediaLoadedSet::StoreFilters() {}
void MediaLoadedSet::RestoreFilters() {}
void MediaLoadedSet::RefreshUnread() {}

int MediaLoadedSet::GetFilterType() const {
    return 0;
}

MetadataInfo::Element MediaLoadedSet::GetFilterKeyElement() const {
    return MetadataInfo::kElementNone;
}

bool MediaLoadedSet::HasEmptyFilterValue() const {
    return true;
}

bool MediaLoadedSet::IsFilteredBySeries() const {
    return false;
}

int MediaLoadedSet::GetNumFilteredItems() const {
    return 0;
}

int MediaLoadedSet::NormaliseIndex(int index) const {
    return LoadedSetManager::NormaliseIndex(index);
}

int MediaLoadedSet::GetMediaItem(int, const MediaItem**) {
    return 0;
}

int MediaLoadedSet::GetItem(int, const MetadataInfo**, TexturePtr*) {
    return 0;
}

int MediaLoadedSet::GetDisplayItem(bool, int, const char**, TexturePtr*, unsigned int&) {
    return 0;
}

bool MediaLoadedSet::GetArchiveName(int, const char**) {
    return false;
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
    return -2;
}

const char* MediaLoadedSet::GetFilterItem(unsigned int, int* count) {
    if (count) *count = -2;
    return nullptr;
}

bool MediaLoadedSet::GetNumItemsFromVirtualFilter(int* count, MetadataInfo::Element, const char*) {
    if (count) *count = 0;
    return false;
}

bool MediaLoadedSet::IsMediaManagerReady() const {
    return false;
}

void MediaLoadedSet::PrioritizeLoadCurrentIdx(int) {}

unsigned int MediaLoadedSet::JumpToNextTag(unsigned int&, const unsigned int& fallback) {
    return fallback;
}

unsigned int MediaLoadedSet::JumpToPrevTag(unsigned int&, const unsigned int& fallback) {
    return fallback;
}

bool MediaLoadedSet::DeleteMedia(unsigned int) {
    return false;
}

void MediaLoadedSet::AcquireVault() {}
void MediaLoadedSet::ReleaseVault() {}
void MediaLoadedSet::CancelLoadTasks() {}

void MediaLoadedSet::AttachObserver(MediaLoadedSetObserver* observer) {
    Lock();
    if (m_numObservers == m_observerCapacity) {
        const int capacity = m_observerCapacity ? m_observerCapacity * 2 : 4;
        auto** grown = new MediaLoadedSetObserver*[capacity];
        for (int i = 0; i < m_numObservers; ++i) grown[i] = m_observers[i];
        delete[] m_observers;
        m_observers = grown;
        m_observerCapacity = capacity;
    }
    m_observers[m_numObservers++] = observer;
    Unlock();
}

void MediaLoadedSet::DetachObserver(MediaLoadedSetObserver* observer) {
    Lock();
    for (int i = 0; i < m_numObservers; ++i) {
        if (m_observers[i] != observer) continue;
        for (int j = i + 1; j < m_numObservers; ++j) m_observers[j - 1] = m_observers[j];
        --m_numObservers;
        break;
    }
    Unlock();
}

void MediaLoadedSet::NotifyObservers(MediaLoadedSetObserver::Event event, void* argument) {
    for (int i = 0; i < m_numObservers; ++i)
        m_observers[i]->OnDatabaseStatusUpdate(event, argument);
}

void MediaLoadedSet::OnKxEjected() {
    NotifyObservers(MediaLoadedSetObserver::kEventCardEjected, nullptr);
}

void MediaLoadedSet::Lock() {
    Mutex::Lock(m_lock);
}

void MediaLoadedSet::Unlock() {
    Mutex::Unlock(m_lock);
}

void MediaLoadedSet::Reset() {}

int MediaLoadedSet::GetSlotFromIndex(unsigned int) const {
    return -1;
}

void MediaLoadedSet::GetLowHighIndices(unsigned int& low, unsigned int& high) const {
    low = high = 0;
}

void MediaLoadedSet::RequestItems(int, int, Side) {}

void MediaLoadedSet::DebugDumpAbstractedSet() {}

void MediaLoadedSet::DebugDumpVaultContent() {}
