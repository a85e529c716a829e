// DbObserver: the database-status events and the rebuild progress plug.
#include "App/DbObserver.h"

#include <cstdint>

#include "App/FrontendManager.h"
#include "App/Viewer.h"
#include "App/ViewerLibrary.h"
#include "UiSystem/source/DataPlug.h"
#include "UiSystem/source/HashedString.h"

// Turns database events from the library into state changes on the Viewer and a progress value in
// the rebuild popup. Initialise attaches the observer and Terminate detaches it, so the library
// has to stay alive between the two. Detaching first lets Initialise be called again without
// staying attached to the earlier library, and a repeated Terminate does nothing.
void DbObserver::Initialise(Viewer* viewer, ViewerLibrary* library) {
    Terminate();
    m_viewer = viewer;
    m_library = library;
    if (m_library) m_library->AttachObserver(this);
}

void DbObserver::Terminate() {
    if (m_library) m_library->DetachObserver(this);
    m_library = nullptr;
    m_viewer = nullptr;
}

void DbObserver::OnDatabaseStatusUpdate(Event event, void* parameter) {
    if (!m_viewer) return;
    // The pointer is never followed: the number itself travels in it, so an update of 45 items
    // arrives as the value 45.
    const unsigned value = unsigned(reinterpret_cast<uintptr_t>(parameter));
    switch (int(event)) {
        case kUpdateStarted:
            // An update counts as a check as well, so both states are set here and both are
            // cleared when it finishes.
            m_viewer->SetDbRebuildInProgress(value);
            m_viewer->SetDbCheckInProgress();
            break;
        case kUpdateFinished:
            m_viewer->SetDbRebuildDone();
            m_viewer->SetDbCheckDone();
            break;
        case kCheckStarted:
            m_viewer->SetDbCheckInProgress();
            break;
        case kCheckFinished:
            m_viewer->SetDbCheckDone();
            break;
        case kMediaChanged:
            // Before the front end is up, the event is dropped and not kept for later.
            if (m_viewer->GetState() >= Viewer::STATE_FRONTEND_UI) m_viewer->RequestDropToTopMenu();
            break;
        case kCorrupt:
            m_viewer->SetCorruptDbPending();
            break;
        case kUpdateProgress:
            SetDbUpdateProgress(value);
            break;
        default:
            break;
    }
}

void DbObserver::SetDbUpdateProgress(unsigned percentage) {
    FrontendManager* frontend = FrontendManager::ms_pSingleton;
    UiSystem::UiManager* ui = frontend ? frontend->GetUiManager() : nullptr;
    UiSystem::GadgetBase* popup = ui ? ui->FindGadget("dialogDbRebuild") : nullptr;
    UiSystem::DataPlugHelper* plug =
        popup ? popup->FindDataPlug(UiSystem::HashedString("updateDbProgress")) : nullptr;
    UiSystem::DataPlug<int>* value = plug ? plug->GetPlug<int>() : nullptr;
    // If any link in the lookup is absent, such as the popup, this progress value is dropped; the
    // next event looks everything up afresh.
    if (!value) return;
    value->SetValue(int(percentage));
    value->Commit();
}
