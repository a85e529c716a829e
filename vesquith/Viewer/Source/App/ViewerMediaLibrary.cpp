// ViewerMediaLibrary: the Viewer's library calls on the media manager and the browse model.
#include "App/ViewerMediaLibrary.h"

#include "App/MediaLoadedSet.h"
#include "App/MediaManager.h"
#include "Memory/MemManager.h"

namespace {

// Forwards the Viewer's library calls to two singletons: the media manager for the database and
// positions, and the loaded set for browsing, filtering and rebuilding. This class keeps no state
// of its own, and each call looks its target up afresh. Before Create has made them, calls are
// dropped or answer with false, 0, null, -1 or an empty report. Close ends the loaded set alone,
// so database calls still reach the manager afterwards.
MediaManager* Manager() {
    return MediaManager::ms_pSingleton;
}

MediaLoadedSet* Set() {
    return MediaLoadedSet::ms_pSingleton;
}

}  // namespace

void ViewerMediaLibrary::Create(const char* mediaDir, const char* databaseDir) {
    MemManager* memory = MemManager::ms_pSingleton;
    // The media manager is left to the end of the process.
    if (!Manager()) new MediaManager(mediaDir, memory ? memory->GetUiPool() : nullptr);
    // The new pointer is not kept here: the next line finds the object through its singleton,
    // which construction therefore has to set.
    if (!Set()) new MediaLoadedSet();
    // This runs on every Create, also when the set already existed.
    Set()->Initialise(mediaDir, databaseDir);
}

void ViewerMediaLibrary::Close() {
    // Deleting null does nothing, so closing without a set is harmless.
    delete Set();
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
    // False also stands for no manager, so a caller cannot tell that from a save that was refused.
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

bool ViewerMediaLibrary::GetLastPositionInfo(const MediaItem& item, const char*& launchData,
                                             MediaPosition& position) {
    MediaManager* manager = Manager();
    // Availability is tested first; when the database is not available, launchData and position
    // are left as the caller passed them.
    return manager && manager->IsDbAvailable() &&
           manager->GetLastPositionInfo(item, launchData, position);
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

int ViewerMediaLibrary::GetListIndex(const MediaItem& item) {
    // With the series filter on, the carousel's rows are series, so a comic's row would point at
    // the wrong entry. Without a set there is no filter to ask about, and the manager's index is
    // used.
    if (!Manager() || (Set() && Set()->IsFilteredBySeries())) return -1;
    return Manager()->GetListIndex(item);
}

int ViewerMediaLibrary::GetNumTypes() const {
    return Manager() ? Manager()->GetNumTypes() : 0;
}

const char* ViewerMediaLibrary::GetFirstTypeTag() const {
    return Manager() ? Manager()->GetFirstTypeTag() : nullptr;
}

ViewerLibrary::UpdateReport ViewerMediaLibrary::GetUpdateReport() const {
    // The report starts with nothing found, so without a manager SetDbRebuildDone shows none of
    // its dialogs.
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
    // Any nonzero pending value counts as busy; without a manager nothing can be pending.
    return Manager() && Manager()->GetTaskPending() != 0;
}

void ViewerMediaLibrary::Refresh(int mediaState, bool notify, bool reset) {
    // The cast does not check the number, so the caller must pass a valid MediaState value.
    if (MediaLoadedSet* set = Set())
        set->Refresh(LoadedSetManager::MediaState(mediaState), notify, reset);
}

void ViewerMediaLibrary::CancelLoadTasks() {
    if (MediaLoadedSet* set = Set()) set->CancelLoadTasks();
}

void ViewerMediaLibrary::ReleaseVault() {
    if (MediaLoadedSet* set = Set()) set->ReleaseVault();
}

void ViewerMediaLibrary::AcquireVault() {
    if (MediaLoadedSet* set = Set()) set->AcquireVault();
}

void ViewerMediaLibrary::ClearFilter(bool refresh) {
    if (MediaLoadedSet* set = Set()) set->ClearFilter(refresh);
}

void ViewerMediaLibrary::RebuildDb(bool clearFirst, bool clearUnread) {
    // A rebuild is started through the loaded set, not the manager.
    if (MediaLoadedSet* set = Set()) set->RebuildDb(clearFirst, clearUnread);
}

bool ViewerMediaLibrary::CheckStatus() {
    // False without a set, so CheckDatabaseStatus does not take a library that is not there for a
    // damaged one.
    return Set() && Set()->CheckStatus();
}

void ViewerMediaLibrary::OnKxEjected() {
    if (MediaLoadedSet* set = Set()) set->OnKxEjected();
}

void ViewerMediaLibrary::SetKxStatus(int status) {
    // The status is reduced to a flag: 1 and 2 both arrive as true.
    if (MediaLoadedSet* set = Set()) set->SetKxStatus(status != 0);
}

void ViewerMediaLibrary::CheckOnMediaStateChange(int state) {
    if (MediaLoadedSet* set = Set())
        set->CheckOnMediaStateChange(LoadedSetManager::MediaState(state));
}

void ViewerMediaLibrary::AttachObserver(MediaLoadedSetObserver* observer) {
    // An observer attached while there is no set is not remembered, so attaching has to come after
    // Create.
    if (MediaLoadedSet* set = Set()) set->AttachObserver(observer);
}

void ViewerMediaLibrary::DetachObserver(MediaLoadedSetObserver* observer) {
    if (MediaLoadedSet* set = Set()) set->DetachObserver(observer);
}
