// The launch listener's open and previous/next walk.
#include "Frontend/ComicLaunchListener.h"

#include <cstring>

#include "Fp/FwBaseAssert.h"
#include "UiSystem/source/DataPlug.h"

using namespace UiSystem;

void ComicLaunchListener::Init(FrontendViewer* viewer, UiManager* manager, const char*) {
    m_viewer = viewer;
    m_uiManager = manager;
    m_launchOverride[0] = '\0';
    for (const char* id : {"tabs", "extrasmenu", "chaptersmenu"}) {
        GadgetBase* gadget = manager ? manager->FindGadget(id) : nullptr;
        if (!gadget) continue;
        AddSubject(gadget);
        gadget->AddListener(this);
    }
    for (EventType event : {kActionPrimary, kActionSecondaryLeft, kActionSecondaryRight}) {
        if (auto* rule = PoolNew<EventListenerRule>(UiPoolFinder::GetPool())) {
            rule->eventType = event;
            AddRule(rule);
        }
    }
}

void ComicLaunchListener::SetLaunchOverride(const char* launchText) {
    m_launchOverride[0] = '\0';
    if (launchText && std::strlen(launchText) < kLaunchTextSize)
        std::strcpy(m_launchOverride, launchText);
}

bool ComicLaunchListener::OnEvent(IGadget* source, EventType event) {
    if (event != kActionPrimary && event != kActionSecondaryLeft && event != kActionSecondaryRight)
        return false;
    DataPlugHelper* plug = m_uiManager
                               ? m_uiManager->CreateDataPlug(UiPoolFinder::GetPool(),
                                                             "selectorindex", nullptr, nullptr)
                               : nullptr;
    DataPlug<int>* selection = plug ? plug->GetPlug<int>() : nullptr;
    if (selection) {
        const int row = selection->GetValue();
        ReleaseDataPlugHelper(plug);
        plug = nullptr;
        if (event == kActionPrimary)
            Open(row);
        else
            Step(source, row, event == kActionSecondaryLeft ? -1 : 1);
    }
    if (plug) ReleaseDataPlugHelper(plug);
    // A chosen chapter or extra belongs to the comic it was chosen for only.
    m_launchOverride[0] = '\0';
    return true;
}

void ComicLaunchListener::Open(int row) {
    MediaLoadedSet* set = MediaLoadedSet::ms_pSingleton;
    FrontendManager* manager = FrontendManager::ms_pSingleton;
    const MediaItem* item = nullptr;
    if (!set || !manager || !m_viewer || set->GetMediaItem(row, &item) != 2 || !item) return;
    const char* text = GetLaunchOverride() ? GetLaunchOverride() : item->GetMetadata().m_launchData;
    FrontendReader::Position position;
    const bool resume = manager->GetLastPositionInfo(*item, text, position);
    const unsigned launchId = item->GetMetadata().GetLaunchDataId(text);
    const int result =
        m_viewer->InitReader(item->GetArchiveName(), launchId, resume ? &position : nullptr);
    m_launchOverride[0] = '\0';
    if (result != 0) return;
    FrontendManager::PlaySound("Accept");
    if (m_uiManager) manager->SetReaderReturnGadget(m_uiManager->FindGadget("browserCarousel"));
}

void ComicLaunchListener::Step(IGadget* source, int start, int direction) {
    FrontendManager::PlaySound("CarouselScroll");
    MediaLoadedSet* set = MediaLoadedSet::ms_pSingleton;
    FrontendManager* manager = FrontendManager::ms_pSingleton;
    int row = start;
    if (set) {
        for (int candidate = set->NormaliseIndex(start + direction); candidate != start;
             candidate = set->NormaliseIndex(candidate + direction)) {
            const MetadataInfo* metadata = nullptr;
            int state = set->GetItem(candidate, &metadata);
            for (unsigned waited = 0; state == 1 && waited < kMaxRowWait; waited += kWaitStep) {
                if (manager) manager->Delay(kWaitStep);
                state = set->GetItem(candidate, &metadata);
            }
            if (state == 1) {
                FwBasePrintf("[ComicLaunchListener] row %d still loading: skipped\n", candidate);
                continue;
            }
            if (state != 2 || (metadata && metadata->HasFormatVersion())) {
                row = candidate;
                break;
            }
        }
    }
    if (m_uiManager) {
        DataPlugHelper* plug =
            m_uiManager->CreateDataPlug(UiPoolFinder::GetPool(), "selectorindex", nullptr, nullptr);
        if (DataPlug<int>* selection = plug ? plug->GetPlug<int>() : nullptr) {
            selection->SetValue(row);
            selection->Commit();
        }
        if (plug) ReleaseDataPlugHelper(plug);
    }
    if (auto* gadget = dynamic_cast<GadgetBase*>(source))
        if (gadget->Find<IFocusableAbility>()) {
            gadget->HandoffEvent(gadget, kBlur);
            gadget->HandoffEvent(gadget, kFocus);
        }
}
