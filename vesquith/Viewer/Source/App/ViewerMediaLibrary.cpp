// ViewerMediaLibrary: the Viewer's library calls on the media manager, and the database status
// its check and rebuild tasks report.
#include "App/ViewerMediaLibrary.h"

#include <algorithm>
#include <cstdint>

#include "App/DbObserver.h"
#include "App/MediaManager.h"
#include "Memory/MemManager.h"

namespace {

MediaManager* Manager() {
    return MediaManager::ms_pSingleton;
}

}  // namespace

void ViewerMediaLibrary::Create(const char* mediaDir, const char*) {
    if (Manager()) return;
    MemManager* memory = MemManager::ms_pSingleton;
    // Left to the end of the process, as the program's other engine singletons.
    new MediaManager(mediaDir, memory ? memory->GetUiPool() : nullptr);
}

void ViewerMediaLibrary::Initialise(const char* dbFolder, SduHandler* handler, ResourcePtr icon,
                                    ResourcePtr picture) {
    if (MediaManager* manager = Manager()) manager->Initialise(dbFolder, handler, icon, picture);
}

bool ViewerMediaLibrary::IsDbInitialised() const {
    return Manager() && Manager()->IsInitialised();
}

void ViewerMediaLibrary::Update() {
    if (MediaManager* manager = Manager()) manager->Update();
}

void ViewerMediaLibrary::LoadDb() {
    if (MediaManager* manager = Manager()) manager->LoadDb();
}

bool ViewerMediaLibrary::SaveDb(bool synchronous) {
    return Manager() && Manager()->SaveDb(synchronous);
}

unsigned ViewerMediaLibrary::GetDbSaveSize() const {
    return Manager() ? Manager()->GetDbSaveSize() : 0;
}

void ViewerMediaLibrary::RefreshLanguage() {
    if (MediaManager* manager = Manager()) manager->Refresh();
}

void ViewerMediaLibrary::RemoveFromUnreadList(const MediaItem& item) {
    if (MediaManager* manager = Manager()) manager->RemoveFromUnreadList(item);
}

void ViewerMediaLibrary::SetLastPositionInfo(MediaItem& item, const char* launchData,
                                             const MediaPosition& position) {
    if (MediaManager* manager = Manager()) manager->SetLastPositionInfo(item, launchData, position);
}

void ViewerMediaLibrary::ClearLastPositionInfo(MediaItem& item) {
    if (MediaManager* manager = Manager()) manager->ClearLastPositionInfo(item);
}

void ViewerMediaLibrary::ClearLastReadMedia() {
    if (MediaManager* manager = Manager()) manager->ClearLastReadMedia();
}

bool ViewerMediaLibrary::GetLastReadMedia(MediaItem& item, Memory::MemoryPool* pool) {
    return Manager() && Manager()->GetLastReadMedia(item, pool);
}

bool ViewerMediaLibrary::HasNextIssue(const MediaItem& item, MediaItem& next,
                                      Memory::MemoryPool* pool) {
    return Manager() && Manager()->HasNextIssue(item, next, pool);
}

int ViewerMediaLibrary::GetNumTypes() const {
    return Manager() ? Manager()->GetNumTypes() : 0;
}

const char* ViewerMediaLibrary::GetFirstTypeTag() const {
    return Manager() ? Manager()->GetFirstTypeTag() : nullptr;
}

ViewerLibrary::UpdateReport ViewerMediaLibrary::GetUpdateReport() const {
    UpdateReport report;
    if (const MediaManager* manager = Manager()) {
        const DbUpdateReport& found = manager->GetReport();
        report.unsupportedFound = found.m_foundUnsupportedMedia != 0;
        report.maxCapacityReached = found.m_reachedMaxCapacity != 0;
        report.corruptedCount = found.m_corruptedCount;
    }
    return report;
}

bool ViewerMediaLibrary::IsBusy() const {
    return Manager() && Manager()->GetTaskPending() != 0;
}

void ViewerMediaLibrary::RebuildDb(bool clearFirst, bool clearUnread) {
    MediaManager* manager = Manager();
    if (!manager) return;
    const int items = std::max(manager->GetTotalNumItems(), 0);
    if (manager->RequestUpdateDb(unsigned(items), this, clearFirst, clearUnread))
        Tell(DbObserver::kUpdateStarted, unsigned(items));
}

void ViewerMediaLibrary::CheckOnMediaStateChange(int) {
    MediaManager* manager = Manager();
    if (manager && manager->RequestCheckDb(this) != 0) Tell(DbObserver::kCheckStarted);
}

void ViewerMediaLibrary::OnComplete(const TaskDbCheck& task) {
    Tell(DbObserver::kCheckFinished);
    if (task.DbNeedUpdate()) {
        Tell(DbObserver::kMediaChanged);
        RebuildDb(false, false);
    }
}

void ViewerMediaLibrary::OnComplete(const TaskDbUpdate&) {
    Tell(DbObserver::kUpdateFinished);
}

void ViewerMediaLibrary::AttachObserver(LoadedSetObserver* observer) {
    if (observer &&
        std::find(m_observers.begin(), m_observers.end(), observer) == m_observers.end())
        m_observers.push_back(observer);
}

void ViewerMediaLibrary::DetachObserver(LoadedSetObserver* observer) {
    m_observers.erase(std::remove(m_observers.begin(), m_observers.end(), observer),
                      m_observers.end());
}

void ViewerMediaLibrary::Tell(int event, unsigned value) {
    for (LoadedSetObserver* observer : std::vector<LoadedSetObserver*>(m_observers))
        observer->OnDatabaseStatusUpdate(event, reinterpret_cast<void*>(uintptr_t(value)));
}
