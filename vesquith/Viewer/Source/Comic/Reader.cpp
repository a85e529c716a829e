// Reader: lifecycle of an opened archive, the guarded public operations, the four touch
// gestures and the per-frame input hand-over.
#include "Comic/Reader.h"

#include <cstring>

#include "Archive/ArchiveManager.h"
#include "Comic/ReaderDrawing.h"
#include "Comic/ReaderHelper.h"
#include "Comic/TouchRegionAnywhere.h"
#include "Fs/FileServerStack.h"
#include "Input/TouchRegion.h"

namespace {

// May return null, so callers test the result before using it.
ArchiveManager* Archives() {
    return ArchiveManager::ms_pSingleton;
}

}  // namespace

Reader::Reader(unsigned features, MediaItem& item, Memory::MemoryPool* pool, ReaderHelper* helper)
    : m_features(features), m_mediaItem(item), m_pool(pool), m_helper(helper), m_input(helper) {
    // Filling the bytes with 0xFF makes every 32-bit slot -1, the same value the gesture queue
    // returns for "no gesture".
    std::memset(m_gestureIds, 0xFF, sizeof m_gestureIds);
}

// Opens the archive if needed, lets the subclass load its content and keeps the archive open only
// on success with keepOpen set. Otherwise the archive is closed again, and a later Open attaches
// the loaded content through DoOpen. An archive that cannot be opened ends the call before the
// launch data is stored or gestures are registered.
int Reader::Initialise(char const* launchData, bool keepOpen, MediaPosition const* position) {
    if (!launchData) launchData = "";
    if (!m_opened) {
        int opened = Open();
        if (!ArchiveResult::IsValid(opened)) return opened;
    }
    std::strncpy(m_launchData, launchData, kLaunchDataSize - 1);
    // strncpy adds no terminator when the text fills the buffer. Only this stored copy is
    // shortened; DoInitialise gets the full text.
    m_launchData[kLaunchDataSize - 1] = '\0';
    int result = DoInitialise(launchData, position);
    m_initialised = ArchiveResult::IsValid(result);
    if (m_opened && (!m_initialised || !keepOpen)) {
        if (m_initialised) DoClose();
        CloseArchive();
    }
    RegisterGestures();
    return result;
}

// The slot number decides the action: ConvertAction turns slot i into the flag 1 << i, so moving a
// gesture to another slot changes what it does. Slots not filled here stay at -1.
void Reader::RegisterGestures() {
    m_gestures.Initialise();
    std::memset(m_gestureIds, 0xFF, sizeof m_gestureIds);
    // Taps on the right and left third of the rear pad step panels; the front screen drags
    // and pinches.
    m_gestureIds[2] = m_gestures.RegisterGesture(
        TouchGestureSys::kTap, new TouchRegionHorz(TouchRegionHorz::kRight, Touch::kBack));
    m_gestureIds[3] = m_gestures.RegisterGesture(
        TouchGestureSys::kTap, new TouchRegionHorz(TouchRegionHorz::kLeft, Touch::kBack));
    m_gestureIds[6] =
        m_gestures.RegisterGesture(TouchGestureSys::kDrag, new TouchRegionAnywhere(Touch::kFront));
    m_gestureIds[9] =
        m_gestures.RegisterGesture(TouchGestureSys::kPinch, new TouchRegionAnywhere(Touch::kFront));
}

void Reader::CloseArchive() {
    if (ArchiveManager* archives = Archives()) {
        // Requests are cancelled while the id still names open content; the id is cleared
        // afterwards.
        archives->CancelAllRequestsForArchiveId(m_archiveId);
        archives->CloseContent(m_archiveId);
    }
    m_archiveId = -1;
    m_opened = false;
}

// Registers the archive, opens its content and drops the registration again whether or not that
// worked. On success it gives DoOpen's result for an initialised reader, and kAllOk for one still
// being initialised.
int Reader::Open() {
    if (m_opened) return ArchiveResult::kAllOk;
    ArchiveManager* archives = Archives();
    FileServerStack* servers = FileServerStack::ms_pSingleton;
    if (!archives || !servers) return ArchiveResult::kNotAccessible;
    int registerId = archives->Register(servers->GetFileServerType(), m_mediaItem.GetArchivePath(),
                                        m_pool, true);
    if (!ArchiveManager::IsValidArchiveId(registerId)) return registerId;
    m_archiveId = archives->OpenContent(registerId, m_pool);
    m_opened = ArchiveManager::IsValidArchiveId(m_archiveId);
    // Taken before the id is reset below, because a failed open returns its error code in place of
    // an id.
    int result = m_archiveId;
    if (m_opened) {
        if (m_helper) m_helper->InitialiseSound(m_archiveId);
        result = m_initialised ? DoOpen() : ArchiveResult::kAllOk;
    } else {
        m_archiveId = -1;
    }
    archives->Unregister(registerId);
    return result;
}

// Unlike CloseArchive, it tells the subclass first and passes on the result of closing the
// content. The reader stays initialised, so Open can bring it back.
int Reader::Close() {
    if (!m_opened) return ArchiveResult::kAllOk;
    if (m_initialised) DoClose();
    ArchiveManager* archives = Archives();
    int result = ArchiveResult::kAllOk;
    if (archives) {
        archives->CancelAllRequestsForArchiveId(m_archiveId);
        result = archives->CloseContent(m_archiveId);
    }
    m_archiveId = -1;
    m_opened = false;
    return result;
}

// Pending requests are cancelled before DoTerminate frees the memory that content was loaded into.
// DoClose comes after DoTerminate, so a subclass must accept it with its content already gone.
void Reader::Terminate() {
    if (!m_initialised) return;
    m_gestures.Terminate(true);
    ArchiveManager* archives = Archives();
    if (m_opened && archives) archives->CancelAllRequestsForArchiveId(m_archiveId);
    DoTerminate();
    if (m_opened) {
        DoClose();
        CloseArchive();
    }
    m_initialised = false;
}

void Reader::Pause() {
    if (!m_initialised || m_paused) return;
    DoPause();
    m_paused = true;
}

void Reader::Resume() {
    if (!m_initialised || !m_paused) return;
    DoResume();
    m_paused = false;
}

// Runs one frame: input, animation, then the general update. Pausing skips the first two but not
// DoUpdate. A failed step skips those after it and its code is returned.
int Reader::Update(Input* input) {
    if (!m_initialised || !m_opened) return ArchiveResult::kNotAccessible;
    int result = ArchiveResult::kAllOk;
    // Lent to the subclass for this call and cleared before DoUpdate, so the pointer is not kept
    // past the frame.
    m_frameInput = input;
    if (!m_paused) {
        // Parsing comes first and on every unpaused frame with input; a waiting gesture alone is
        // also enough to call DoHandleInput.
        bool parsed = input && m_input.ParseInput(*input);
        bool gesture = m_gestures.PeekFirstGesture() != -1;
        if (parsed || gesture) {
            result = DoHandleInput();
            m_input.ClearActionList();
        }
        if (ArchiveResult::IsValid(result)) result = DoUpdateAnimation();
    }
    m_frameInput = nullptr;
    return ArchiveResult::IsValid(result) ? DoUpdate() : result;
}

int Reader::Render(bool clear) {
    if (!m_initialised) return ArchiveResult::kNotAccessible;
    if (clear) ReaderDrawing::ClearScreen(0);
    return DoRender();
}

bool Reader::GetCurrentPosition(MediaPosition& position) const {
    return m_initialised && IsFeatureSupported(kPositions) && DoGetCurrentPosition(position);
}

bool Reader::SetCurrentPosition(MediaPosition const& position) {
    return m_initialised && IsFeatureSupported(kPositions) && DoSetCurrentPosition(position);
}

// Builds a position that carries just the spread index. The range check is left to the subclass.
bool Reader::GotoPositionIndex(unsigned index) {
    if (!m_initialised || !IsFeatureSupported(kPositions)) return false;
    MediaPosition position;
    position.ClearData();
    position.kind = MediaPosition::kSpreadOnly;
    position.spreadIndex = index;
    return DoSetCurrentPosition(position);
}

// Before initialisation the three outputs are left as the caller set them.
void Reader::GetCurrentPositionPageInfo(bool& isCover, unsigned& firstPage,
                                        unsigned& pageCount) const {
    if (m_initialised) DoGetCurrentPositionPageInfo(isCover, firstPage, pageCount);
}

unsigned Reader::GetTOCNumberOfItems() const {
    return m_initialised && IsFeatureSupported(kTableOfContents) ? DoGetTOCNumberOfItems() : 0;
}

bool Reader::GetTOCItemName(unsigned item, char* text, unsigned size) const {
    if (!m_initialised || !IsFeatureSupported(kTableOfContents) || item >= DoGetTOCNumberOfItems())
        return false;
    return DoGetTOCItemName(item, text, size);
}

// Needs both features: the table of contents to find the position and kPositions to go there.
bool Reader::GotoTOCItem(unsigned item) {
    if (!m_initialised || !IsFeatureSupported(kTableOfContents) || item >= DoGetTOCNumberOfItems())
        return false;
    MediaPosition position;
    // Fields the subclass does not fill in reach DoSetCurrentPosition as zero.
    std::memset(&position, 0, sizeof position);
    if (!DoGetTOCItemPosition(item, position) || !IsFeatureSupported(kPositions)) return false;
    return DoSetCurrentPosition(position);
}

void Reader::ShowDetails() const {
    if (m_initialised && m_helper && m_helper->GetShowDetails()) DoShowDetails();
}

// Finds the slot holding this id: slot 6 gives 1 << 6 = 64, and an unknown id gives 0. Do not pass
// -1, which would match the first unused slot; the gesture loops stop at that value.
uint32_t Reader::ConvertAction(unsigned gestureId) const {
    for (unsigned i = 0; i < kGestureSlots; ++i)
        if (m_gestureIds[i] == int32_t(gestureId)) return 1u << i;
    return 0;
}
