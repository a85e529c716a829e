// Viewer dialogs and database status: the pending dialog, the activity icon during checks,
// the rebuild popup and its end, and the recovery from a corrupt database.
#include "App/FrontendManager.h"
#include "App/Viewer.h"
#include "App/ViewerLibrary.h"
#include "Comic/Reader.h"
#include "Os/Thread.h"
#include "System/CallbackMgr.h"

void Viewer::ShowDialog(int id, const char* heading, const char* body) {
    if (id < 0 || id >= ViewerDialogs::kNumDialogs) return;
    m_dialogs.ShowDialog(ViewerDialogs::DialogId(id), heading, body);
}

void Viewer::DoShowDialog() {
    m_dialogs.DoShowDialog();
}

void Viewer::SetDbCheckInProgress() {
    m_dbChecking = true;
    if (FrontendManager* frontend = FrontendManager::ms_pSingleton) frontend->ShowActivityIcon();
}

void Viewer::SetDbCheckDone() {
    if (!m_dbChecking) return;
    m_dbChecking = false;
    if (FrontendManager* frontend = FrontendManager::ms_pSingleton) frontend->HideActivityIcon();
}

void Viewer::SetDbRebuildInProgress(unsigned itemCount) {
    if (!m_readerClosedForRebuild) JumpToTopMenu(true);
    m_dbRebuilding = true;
    if (itemCount > DbObserver::kRebuildPopupItems)
        if (FrontendManager* frontend = FrontendManager::ms_pSingleton)
            frontend->ShowDbRebuildPopup();
}

void Viewer::SetDbRebuildDone() {
    if (m_dbRebuilding) {
        if (FrontendManager* frontend = FrontendManager::ms_pSingleton)
            frontend->HideDbRebuildPopup();
        m_dbRebuilding = false;
        if (m_readerClosedForRebuild) {
            m_readerClosedForRebuild = false;
            const int result = m_reader ? m_reader->Open() : -1;
            if (result < 0)
                JumpToTopMenu(true);
            else
                m_readerReopenedAfterRebuild = true;
        } else {
            // The top menu was shown when the rebuild began, while the library could not say
            // which comic was read last: it offers that comic now.
            SetTopMenuState();
        }
        if (!m_cardEjectedDuringRebuild && m_library) {
            const ViewerLibrary::UpdateReport report = m_library->GetUpdateReport();
            // Archives the update could not read are left out of the library: the user is told.
            if (report.maxCapacityReached)
                ShowDialog(ViewerDialogs::kDbMaxCapacity, nullptr, nullptr);
            else if (report.corruptedCount > 0)
                ShowDialog(ViewerDialogs::kDbCorruptedMedia, nullptr, nullptr);
            else if (report.unsupportedFound)
                ShowDialog(ViewerDialogs::kUnsupportedVersion, nullptr, nullptr);
        }
    }
    m_cardEjectedDuringRebuild = false;
}

bool Viewer::HandleCorruptDb() {
    if (m_dbRebuilding) return false;
    DropReader(true, true);
    JumpToTopMenu(true);
    HandOff("thumbResume", UiSystem::kHide);
    if (!IsCardPresent() || !IsSduIdle() || !m_library) return false;
    m_library->RebuildDb(true, true);
    if (FrontendManager* frontend = FrontendManager::ms_pSingleton) frontend->ShowDbRebuildPopup();
    ShowDialog(ViewerDialogs::kDbCorrupt, nullptr, nullptr);
    return true;
}

void Viewer::CheckDatabaseStatus() {
    if (m_dbRebuildDoneRequest) {
        SetDbRebuildDone();
        m_dbRebuildDoneRequest = false;
    }
    if (m_library && m_library->CheckStatus()) {
        Thread::Delay(30000);
        // A card notification on its way is delivered before the card is trusted.
        if (CallbackMgr* callbacks = CallbackMgr::ms_pSingleton) callbacks->Update();
        if (IsCardPresent()) m_corruptDbPending = true;
    }
    if (m_corruptDbPending && !m_dbRebuilding && HandleCorruptDb()) m_corruptDbPending = false;
}
