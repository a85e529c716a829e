// Media item loads: one item per load, stale completions dropped, started loads waited for.
#include "Frontend/MediaitemGadget.h"

#include <cstdio>
#include <cstring>

#include "Fp/FwBaseAssert.h"
#include "Frontend/FrontendBookmarks.h"
#include "Frontend/FrontendManager.h"
#include "UiSystem/source/Renderer.h"

using namespace UiSystem;

namespace {

// Takes one comic from a path to its texts and cover, by way of m_state. SetArchive readies an
// item, Update issues its load while the gadget is visible, OnComplete marks the end, and the next
// visible Update settles on a cover or on empty. LoadThumbnail takes a shorter way, on the calling
// thread. While m_taskId is set the worker may be using m_item, so DetachLoad comes before the
// item is reset or loaded anew.
MediaItemLoader* Loader() {
    return MediaItemLoader::ms_pSingleton;
}

}  // namespace

MediaitemGadget::~MediaitemGadget() {
    MediaItemLoader* loader = Loader();
    if (!loader) return;
    // A load that has started works on its item until it ends: wait for it before freeing.
    if (m_taskId && !loader->CancelLoad(m_taskId)) loader->WaitForLoad(m_taskId);
    // These loads had started before they were retired, so there is nothing left to cancel: the
    // wait alone makes the item free to destroy.
    for (unsigned i = 0; i < m_retiredCount; ++i) {
        loader->WaitForLoad(m_retired[i].loadId);
        loader->DestroyItem(m_retired[i].item);
    }
    if (m_item) loader->DestroyItem(m_item);
}

bool MediaitemGadget::Parse(UiAttributeParser* parser) {
    GadgetBase::Parse(parser);
    m_loadType = 2;
    if (parser->FindAttribute("level")) {
        const char* level = parser->GetAttributeValue();
        if (level && std::strcmp(level, "kFull") == 0) m_loadType = 0;
    }
    return true;
}

void MediaitemGadget::Retire(DisplayMediaItem* item, unsigned loadId) {
    MediaItemLoader* loader = Loader();
    if (m_retiredCount == kMaxRetired) {
        // Too many loads outstanding: wait for the oldest rather than grow without bound.
        loader->WaitForLoad(m_retired[0].loadId);
        loader->DestroyItem(m_retired[0].item);
        std::memmove(m_retired, m_retired + 1, (kMaxRetired - 1) * sizeof(Retired));
        --m_retiredCount;
    }
    // With all 8 slots taken, the code above drops slot 0, moves the other seven down and leaves
    // the count at 7, so the new pair lands in slot 7.
    m_retired[m_retiredCount++] = {item, loadId};
}

void MediaitemGadget::DetachLoad() {
    MediaItemLoader* loader = Loader();
    if (!m_taskId || !loader) return;
    // A successful cancel also clears m_taskId, which is passed by reference, and m_item stays
    // here for reuse.
    if (loader->CancelLoad(m_taskId)) return;
    Retire(m_item, m_taskId);
    m_item = nullptr;
    m_taskId = 0;
}

bool MediaitemGadget::EnsureItem() {
    MediaItemLoader* loader = Loader();
    if (!m_item && loader) m_item = loader->CreateItem();
    return m_item != nullptr;
}

void MediaitemGadget::SetArchive(const char* path, unsigned archiveId) {
    m_state = kEmpty;
    NotifyRenderers();
    DetachLoad();
    if (m_item) m_item->Reset();
    // The limit counts the terminator: 255 characters fit m_path, 256 are refused. The state is
    // already kEmpty, so a refusal leaves nothing for Update to load.
    if (!path || std::strlen(path) >= kPathSize) {
        FwBasePrintf("[MediaitemGadget] archive path missing or too long\n");
        return;
    }
    std::strcpy(m_path, path);
    m_archiveId = archiveId;
    // DetachLoad may have given the item away with a running load, in which case a new one is made
    // here.
    if (!EnsureItem() || !m_item->Initialise(m_path)) return;
    m_state = kArchiveSet;
}

void MediaitemGadget::Invalidate() {
    m_state = kEmpty;
    NotifyRenderers();
    DetachLoad();
    if (m_item) m_item->Reset();
}

bool MediaitemGadget::LoadThumbnail() {
    DetachLoad();
    if (!m_item) return false;
    m_item->ReleaseCover();
    m_item->Load();
    // Set whatever Load returned; the next visible Update looks at the cover and picks the final
    // state.
    m_state = kLoaded;
    return m_item->HasCover();
}

void MediaitemGadget::OnComplete(DisplayMediaItem* item, unsigned loadId) {
    if (item == m_item && loadId == m_taskId) {
        m_taskId = 0;
        m_state = kLoaded;
        return;
    }
    // A load of an archive that was replaced meanwhile: its item goes, its result is dropped.
    for (unsigned i = 0; i < m_retiredCount; ++i)
        if (m_retired[i].item == item && m_retired[i].loadId == loadId) {
            if (MediaItemLoader* loader = Loader()) loader->DestroyItem(item);
            // The last entry fills the gap, which keeps the used slots contiguous.
            m_retired[i] = m_retired[--m_retiredCount];
            return;
        }
}

bool MediaitemGadget::Update() {
    if (!IsVisible()) return true;
    MediaItemLoader* loader = Loader();
    if (m_state == kArchiveSet && loader && m_item) {
        // SetArchive has already parted the item from any earlier load.
        m_item->ReleaseCover();
        m_taskId = loader->IssueLoad(m_item, m_loadType, this);
        // An id of 0 means that the load was not issued: the state stays kArchiveSet and the next
        // visible Update tries again.
        if (m_taskId) m_state = kLoading;
    } else if (m_state == kLoaded) {
        m_state = m_item && m_item->HasCover() ? kLoadedWithCover : kEmpty;
        NotifyRenderers();
    }
    return true;
}

bool MediaitemGadget::HandoffEvent(IGadget* source, EventType event) {
    if (event == kPreShow && m_state == kLoadedWithCover && m_item) {
        MediaItemLoader* loader = Loader();
        // The file can disappear after its load, so it is looked for again before showing.
        if (loader && !loader->FileExists(m_item->GetPath())) m_state = kEmpty;
    }
    return GadgetBase::HandoffEvent(source, event);
}

bool MediaitemGadget::GetDisplayName(char* out, unsigned size) const {
    return HasTexts() && m_item->GetDisplayName(out, size);
}

bool MediaitemGadget::GetPublisherName(char* out, unsigned size) const {
    return HasTexts() && m_item->GetPublisherName(out, size);
}

bool MediaitemGadget::GetSummary(char* out, unsigned size) const {
    return HasTexts() && m_item->GetSummary(out, size);
}

bool MediaitemGadget::IsLocked() const {
    return m_item && m_item->IsLocked();
}

bool ResumeThumbnailGadget::Update() {
    // The base step runs first, so a load found to have no cover is already kEmpty when the state
    // is tested below.
    MediaitemGadget::Update();
    if (!IsVisible() || GetMediaState() != kEmpty) return true;
    // Nothing to resume: the thumbnail and the home screen's room for it go.
    HandoffEvent(this, kHide);
    if (FrontendBookmarks* bookmarks = FrontendBookmarks::ms_pSingleton)
        bookmarks->GetResumeBookmark().Clear();
    FrontendManager* manager = FrontendManager::ms_pSingleton;
    UiManager* ui = manager ? manager->GetUiManager() : nullptr;
    GadgetBase* top = ui ? ui->FindGadget("screenTop") : nullptr;
    if (top && !top->Renderers().Empty())
        top->Renderers()[0]->CancelAnimation(const_cast<char*>("OffsetLeft"));
    return true;
}
