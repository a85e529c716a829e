// QOMAReader: binary loading and checking, comic view lifecycle, action and gesture routing
// and reading positions (stored ones repaired before they reach the view).
#include "Comic/QOMAReader.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <new>

#include "Archive/ArchiveManager.h"
#include "Comic/CodedStringParser.h"
#include "Comic/ComicHeaderHelpers.h"
#include "Comic/ReaderDrawing.h"
#include "Comic/ReaderHelper.h"
#include "Input/Input.h"
#include "Resources/ResourceManager.h"

namespace {

// Applied to touch drags alone, as the third argument of HandlePan; stick and arrow panning leave
// that argument out.
constexpr float kDragScale = 2.0f;
constexpr float kDragAspect = 272.0f / 480.0f;  // both axes in screen-height units

// Exchanges the two panel-step flags and returns other values as they came. The whole value is
// compared, so a mask with several bits set passes unchanged. Applying it twice gives back the
// first flag, which lets the same function serve both directions of the mapping.
uint32_t SwapPanelSteps(uint32_t flag) {
    if (flag == ReaderInput::kNextAnim) return ReaderInput::kPrevAnim;
    if (flag == ReaderInput::kPrevAnim) return ReaderInput::kNextAnim;
    return flag;
}

}  // namespace

QOMAReader::QOMAReader(MediaItem& item, Memory::MemoryPool* pool, ReaderHelper* helper)
    : Reader(kFeatures, item, pool, helper) {}

// Runs the same two steps as DoTerminate. After a normal termination the pointers are already
// null, so the second run finds nothing to free.
QOMAReader::~QOMAReader() {
    // A failed initialisation is never terminated: its allocator is freed here.
    TerminateComic();
    // Must follow TerminateComic: the comic binary was requested with this allocator, so the
    // binary has to be released first.
    ReleaseAllocators();
}

// Places the allocator in memory taken from the reader's pool. A repeated call keeps the existing
// one; a missing pool or a failed allocation both give kOutOfMemory.
int QOMAReader::InitialiseAllocators() {
    if (m_allocator) return ArchiveResult::kAllOk;
    void* memory = GetPool() ? GetPool()->MemoryAllocate(sizeof(Allocator)) : nullptr;
    if (!memory) return ArchiveResult::kOutOfMemory;
    m_allocator = new (memory) Allocator("QOMAReaderResourceAllocator", GetPool());
    return ArchiveResult::kAllOk;
}

int QOMAReader::ReleaseAllocators() {
    if (m_allocator) {
        // The object was built with placement new, so its destructor is called by hand before the
        // raw memory goes back to the pool.
        m_allocator->~Allocator();
        GetPool()->MemoryDeallocate(m_allocator);
        m_allocator = nullptr;
    }
    return ArchiveResult::kAllOk;
}

// Runs the start-up chain: allocator, binary name, binary, then the comic over the binary. Each
// step needs the one before it, and the first failure ends the chain with its own code. What is
// left standing then, such as the allocator, is freed by the destructor.
int QOMAReader::DoInitialise(char const* launchData, MediaPosition const* position) {
    int result = InitialiseAllocators();
    if (!ArchiveResult::IsValid(result)) return result;
    // The name returned by ContentBinaryName may point into this parser, so the parser must stay
    // alive until LoadMediaBinary has used it.
    CodedStringParser parser;
    char const* name = ContentBinaryName(launchData, parser);
    if (!name) return ArchiveResult::kInvalid;
    result = LoadMediaBinary(name);
    if (!ArchiveResult::IsValid(result)) return result;
    result = InitialiseComic(0, 0, 0);
    // Set here, ahead of the same assignment in Reader::Initialise, because SetCurrentPosition
    // below refuses to work while the reader is not marked initialised. Without it a start
    // position would be rejected every time.
    SetInitialised(ArchiveResult::IsValid(result));
    if (position && ArchiveResult::IsValid(result) && !SetCurrentPosition(*position))
        result = ArchiveResult::kInvalidParameter;
    return result;
}

// Missing or empty launch text selects kDefaultBinary, and text that does not parse gives null.
// The archive extension is searched anywhere in the parsed name, not just at its end.
char const* QOMAReader::ContentBinaryName(char const* launchData, CodedStringParser& parser) {
    if (!launchData || !*launchData) return kDefaultBinary;
    CodedStringParser::LaunchParams* params = nullptr;
    if (!parser.ParseLaunchData(launchData, params)) return nullptr;
    // A binary inside an inner packed archive has the fixed name.
    return std::strstr(params->binaryName, ".lodex") ? kInnerBinary : params->binaryName;
}

// Requests the binary, blocks until it has loaded, then has it validated and converted. On success
// m_binary holds it; on failure m_binary is empty. InitialiseAllocators must have run, since
// m_allocator is used for the request and for both allocator stacks.
int QOMAReader::LoadMediaBinary(char const* name) {
    ResourceManager* resources = ResourceManager::ms_pSingleton;
    ArchiveManager* archives = ArchiveManager::ms_pSingleton;
    if (!resources || !archives) return ArchiveResult::kInvalid;
    // These pushes are paired with the two pops at the end, in reverse order. Do not add a return
    // in between: the resource manager would keep using this reader's allocator for other loads.
    resources->DataAllocators().Push(m_allocator);
    resources->RecordAllocators().Push(m_allocator);
    m_binary = archives->RequestResource(GetArchiveId(), name, ArchiveManager::kPriority2,
                                         m_allocator, nullptr, nullptr);
    int result = ArchiveResult::kInvalid;
    if (m_binary) {
        m_binary->WaitForLoad();
        bool valid = false;
        if (ComicHeaderHelpers::ValidateAndConvert(&m_binary, GetPool(), valid)) {
            result = ArchiveResult::kAllOk;
        } else {
            m_binary.Reset();
            // A refused binary that was still recognised as valid is reported as kNotSupported;
            // one that was not is kInvalid.
            result = valid ? ArchiveResult::kNotSupported : ArchiveResult::kInvalid;
        }
    }
    resources->RecordAllocators().Pop();
    resources->DataAllocators().Pop();
    return result;
}

// Builds the comic over the data in m_binary, so LoadMediaBinary must have succeeded. The
// controller is attached only once the comic has initialised. Every failure path also releases the
// binary, so a retry has to load it again.
int QOMAReader::InitialiseComic(unsigned startSpread, unsigned anim, unsigned sample) {
    m_comic = Comic::Make(GetHelper(), GetPool());
    if (!m_comic) {
        m_binary.Reset();
        return ArchiveResult::kOutOfMemory;
    }
    auto const* header = reinterpret_cast<ComicHeader const*>(m_binary->GetData());
    if (m_comic->Initialise(GetArchiveId(), "", header, m_binary->GetSize(), startSpread, anim,
                            sample, 0)) {
        m_controller.SetComic(m_comic);
        m_controller.SetReaderHelper(GetHelper());
        // The callback is a static function, so the reader travels along as the untyped context
        // that EndOfComicCb casts back.
        m_controller.SetEndCallback(EndOfComicCb, this);
        return ArchiveResult::kAllOk;
    }
    // The header must be asked before TerminateComic, which destroys the comic and clears m_comic.
    int result = m_comic->IsHeaderValid() ? ArchiveResult::kInvalid : ArchiveResult::kNotSupported;
    TerminateComic();
    return result;
}

// Takes things down from the user to the data: the controller lets go of the comic, the animation
// stops, the comic is destroyed, and last the binary it was initialised over is released. Can be
// called again, or with no comic, when it just resets the binary.
void QOMAReader::TerminateComic() {
    if (m_comic) {
        m_controller.SetComic(nullptr);
        m_comic->StopAnimation();
        m_comic->~Comic();
        GetPool()->MemoryDeallocate(m_comic);
        m_comic = nullptr;
    }
    m_binary.Reset();
}

bool QOMAReader::DoTerminate() {
    TerminateComic();
    ReleaseAllocators();
    return true;
}

// Reader::Open calls this when an initialised reader is opened again. The content may have a new
// archive id by then, so the comic is given the current one before it is told that it is present.
int QOMAReader::DoOpen() {
    if (!m_comic) return ArchiveResult::kNotAccessible;
    m_comic->SetMediaArchiveId(GetArchiveId());
    m_comic->NotifyTavrinPresentState(true);
    return ArchiveResult::kAllOk;
}

// The mirror of DoOpen: presence is withdrawn first, then the archive id is replaced by -1.
// Reader::Terminate calls it after DoTerminate, when the comic is gone, hence the null check.
void QOMAReader::DoClose() {
    if (!m_comic) return;
    m_comic->NotifyTavrinPresentState(false);
    m_comic->SetMediaArchiveId(-1);
}

bool QOMAReader::DoPause() {
    if (m_comic) m_comic->Pause();
    return m_comic != nullptr;
}

bool QOMAReader::DoResume() {
    if (m_comic) m_comic->Resume();
    return m_comic != nullptr;
}

int QOMAReader::DoUpdateAnimation() {
    if (!m_comic) return 0;
    // The arrows pan before the controller updates, so a held direction counts in the same frame.
    // They are read here and not in DoHandleInput, which Reader::Update skips in frames without a
    // parsed action or gesture.
    if (Input const* pad = GetFrameInput()) PanWithArrows(*pad);
    m_controller.Update();
    return 1;  // kept: callers read 1 as "a comic is animated"
}

namespace {

// Input ids 2 to 5: up, right, down, left; the scheme tables hold masks of the ids.
constexpr int32_t kUpId = 2, kRightId = 3, kDownId = 4, kLeftId = 5;
// One bit for each id: 4 + 8 + 16 + 32 = 60.
constexpr uint32_t kArrowMasks = 1u << kUpId | 1u << kRightId | 1u << kDownId | 1u << kLeftId;
// A view this much closer than the whole page counts as zoomed in.
constexpr float kZoomedInShare = 0.98f;

}  // namespace

// True only in manual mode with no page turning. The view height shrinks as the user zooms in, so
// it is compared with the height that shows the whole page: if that is 100, a view of 97 is zoomed
// in and one of 99 is not. The margin keeps small differences from counting as zoom.
bool QOMAReader::ZoomedIn() const {
    AnimationController* anim = m_comic ? m_comic->GetAnimationController() : nullptr;
    if (!anim || anim->GetMode() != AnimationController::Manual || anim->IsPageTurning())
        return false;
    FreeNavController& nav = m_comic->GetFreeNavController();
    float x = 0.0f, y = 0.0f, whole = 1.0f;
    nav.GetFullScreenParamsAsPosAndHeight(x, y, whole);
    return nav.GetHeight() < whole * kZoomedInShare;
}

// Clears from the pending input each page or panel action whose control mask contains an arrow;
// actions bound to other buttons stay. It has to run before the controller and the action loop in
// DoHandleInput see the input.
void QOMAReader::DropArrowTurns() {
    if (!ZoomedIn()) return;
    ReaderInput& input = GetInput();
    unsigned keep = ~0u;
    for (ReaderInput::ControlActionFlag flag : {ReaderInput::kNextPage, ReaderInput::kPrevPage,
                                                ReaderInput::kNextAnim, ReaderInput::kPrevAnim})
        if (input.GetControlInput(flag) & kArrowMasks) keep &= ~unsigned(flag);
    input.Filter(keep);
}

// Opposite arrows cancel out, since each axis is the difference of two held states: right and left
// together give 0, and with both axes at 0 no pan is sent.
void QOMAReader::PanWithArrows(Input const& pad) {
    if (!ZoomedIn()) return;
    // As the stick does: x grows to the right, y downwards, one unit a held direction.
    const float x = (pad.IsHeld(kRightId) ? 1.0f : 0.0f) - (pad.IsHeld(kLeftId) ? 1.0f : 0.0f);
    const float y = (pad.IsHeld(kDownId) ? 1.0f : 0.0f) - (pad.IsHeld(kUpId) ? 1.0f : 0.0f);
    if (x != 0.0f || y != 0.0f) m_controller.HandlePan(x, y);
}

// The comic's Update runs in the render pass, not in DoUpdate. Reader::Render does not test for
// pause, so this goes on while the reader is paused.
int QOMAReader::DoRender() {
    if (!m_comic) return ArchiveResult::kNotAccessible;
    m_comic->Update();
    return ArchiveResult::kAllOk;
}

// Looks through the waiting gestures without taking them, then decides who may act. A drag (slot
// 6) or pinch (slot 9) shuts out the pad actions for the frame and, through suppressButtons, the
// gestures that act as buttons. The gestures are then fetched a second time, with their
// parameters, and handled.
int QOMAReader::DoHandleInput() {
    if (!m_comic) return ArchiveResult::kNotAccessible;
    TouchGestureSys& gestures = GetGestures();
    int32_t first = gestures.PeekFirstGesture();
    bool touchNavigating = false;
    for (int32_t id = first; id != -1; id = gestures.PeekNextGesture())
        if (id == GetGestureId(6) || id == GetGestureId(9)) touchNavigating = true;
    if (first == -1 || !touchNavigating) {
        DropArrowTurns();
        m_controller.HandleInput();
        bool rightToLeft = RightToLeft();
        // Actions left unread during touch navigation do not carry over: Reader::Update clears the
        // list after this call.
        while (ReaderInput::ReaderAction const* action = GetInput().GetNextAction())
            HandleAction(rightToLeft ? SwapPanelSteps(action->flag) : action->flag, action);
    }
    TouchGestureSys::GestureParams params;
    for (int32_t id = gestures.GetFirstGesture(params); id != -1;
         id = gestures.GetNextGesture(params))
        HandleAction(unsigned(id), params, touchNavigating);
    return ArchiveResult::kAllOk;
}

void QOMAReader::HandleAction(uint32_t flag, ReaderInput::ReaderAction const* action) {
    switch (flag) {
        case ReaderInput::kNextPage:
            m_controller.HandleNextPage();
            break;
        case ReaderInput::kPrevPage:
            m_controller.HandlePrevPage();
            break;
        case ReaderInput::kNextAnim:
            m_controller.HandleNextAnim();
            break;
        case ReaderInput::kPrevAnim:
            m_controller.HandlePrevAnim();
            break;
        case ReaderInput::kZoomIn:
            m_controller.HandleZoomIn();
            break;
        case ReaderInput::kZoomOut:
            m_controller.HandleZoomOut();
            break;
        case ReaderInput::kPan:
            // Panning needs the action's two values. A gesture routed here passes null, and then
            // nothing moves.
            if (action) m_controller.HandlePan(action->x, action->y);
            break;
        case ReaderInput::kResetView:
            m_controller.HandleResetView();
            break;
        case ReaderInput::kSoundtrackTrigger:
            m_controller.HandleSoundTrackTrigger();
            break;
        default:
            break;
    }
}

// Turns the gesture id into an action flag and handles pinch and drag here, because they need the
// gesture's parameters. The rest goes to the other overload with no action. An id that belongs to
// no slot converts to 0, which that overload ignores.
void QOMAReader::HandleAction(unsigned gestureId, TouchGestureSys::GestureParams const& params,
                              bool suppressButtons) {
    uint32_t flag = ConvertAction(gestureId);
    switch (flag) {
        case ReaderInput::kPinchZoom:
            // The gesture value is added to the zoom held at the start, not to the current zoom,
            // so steps do not pile up. With a base of 1.5, values of 0.25 and then 0.4 give 1.75
            // and 1.9, not 2.15.
            if (params.value[1].i != 0) m_pinchBaseZoom = m_controller.GetZoom();
            m_controller.HandleZoom(m_pinchBaseZoom + params.value[0].f, params.position);
            break;
        case ReaderInput::kPan: {
            float dx = params.value[0].f * (1.0f / 480.0f);
            float dy = params.value[1].f * (1.0f / 272.0f);
            // The aspect factor brings both axes to the same scale: 48 sideways is 48 / 480 = 0.1,
            // and 48 vertically is 48 / 272 * 272 / 480 = 0.1. Only x is negated.
            m_controller.HandlePan(-dx, kDragAspect * dy, kDragScale);
            break;
        }
        case ReaderInput::kNextPage:
        case ReaderInput::kPrevPage:
        case ReaderInput::kNextAnim:
        case ReaderInput::kPrevAnim:
        case ReaderInput::kZoomIn:
        case ReaderInput::kZoomOut:
        case ReaderInput::kResetView:
            // Rear taps are not swapped for right-to-left comics.
            if (!suppressButtons) HandleAction(flag, nullptr);
            break;
        default:
            HandleAction(flag, nullptr);
            break;
    }
}

// Applies the same right-to-left exchange as DoHandleInput, so a caller asking about a flag gets
// the one that matches the action carried out.
uint32_t QOMAReader::GetControlInput(uint32_t flag) const {
    return RightToLeft() ? SwapPanelSteps(flag) : flag;
}

void QOMAReader::EndOfComicCb(ComicDirection direction, void* reader) {
    ReaderHelper* helper = static_cast<QOMAReader*>(reader)->GetHelper();
    if (!helper) return;
    if (direction == kComicForward)
        helper->OnReachedEnd();
    else
        helper->OnReachedStart();
}

// Fills the position from the comic's present state, and leaves it untouched when there is no
// comic. Any mode other than free navigation is stored as kAnimation.
bool QOMAReader::DoGetCurrentPosition(MediaPosition& position) const {
    if (!m_comic) return false;
    position.kind = m_comic->GetMode() == Comic::kFreeNavigation ? MediaPosition::kFreeNavigation
                                                                 : MediaPosition::kAnimation;
    position.spreadIndex = m_comic->GetCurrentSpreadIndex();
    bool isCover = false;
    unsigned firstPage = 0, pageCount = 0;
    m_comic->GetCurrentSpreadPageNumbers(isCover, firstPage, pageCount);
    position.isCover = isCover ? 1 : 0;
    position.firstPage = firstPage;
    position.pageCount = pageCount;
    position.reserved = 0;
    m_comic->GetViewFrame().GetAsPosAndHeight(position.x, position.y, position.height);
    AnimationController::AnimState state = m_comic->GetAnimationController()->GetAnimState();
    position.animIndex = state.animIndex;
    position.animAtEnd = state.atEnd ? 1 : 0;
    position.animMode = state.mode;
    return true;
}

// The spread is set first because the panel index is checked against that spread's animCount. A
// spread index out of range is refused before anything changes; later values are repaired instead.
// A kind other than the three tested leaves the mode as it is.
bool QOMAReader::DoSetCurrentPosition(MediaPosition const& stored) {
    if (!m_comic || stored.spreadIndex >= DoGetMaxPositionIndex()) return false;
    m_comic->SetSpread(stored.spreadIndex, true, false, false);
    if (stored.kind == MediaPosition::kAnimation || stored.kind == MediaPosition::kSpreadOnly)
        m_comic->SetMode(Comic::kPanelAnimation);
    else if (stored.kind == MediaPosition::kFreeNavigation)
        m_comic->SetMode(Comic::kFreeNavigation);
    // Stored positions come from save data: values the spread cannot show are repaired.
    Spread const* spread = m_comic->GetCurrentSpread();
    int32_t animIndex = stored.animIndex;
    // With an animCount of 5, index 4 is kept and 5 becomes 0. The sign is tested before the cast,
    // which would turn a negative index into a huge one.
    if (!spread || animIndex < 0 || uint32_t(animIndex) >= spread->animCount) animIndex = 0;
    int32_t animMode = stored.animMode >= 0 && stored.animMode <= 2 ? stored.animMode : 1;
    m_comic->GetAnimationController()->SetAnimState(animIndex, stored.animAtEnd != 0, animMode);
    float x = stored.x, y = stored.y, height = stored.height;
    FreeNavController& nav = m_comic->GetFreeNavController();
    // One bad value replaces all three, so the view falls back to the whole page. A zeroed
    // position, with height 0, takes this path too.
    if (!std::isfinite(x) || !std::isfinite(y) || !std::isfinite(height) || height <= 0.0f)
        nav.GetFullScreenParamsAsPosAndHeight(x, y, height);
    ViewFrame& frame = m_comic->GetViewFrame();
    frame.SetFromPosAndHeight(x, y, height);
    nav.Set(&frame);
    return true;
}

// Returns the number of spreads, so valid indexes run from 0 to one less than this. Without a
// comic it is 0, which makes DoSetCurrentPosition refuse every index.
unsigned QOMAReader::DoGetMaxPositionIndex() const {
    if (!m_comic || !m_binary) return 0;
    return reinterpret_cast<ComicHeader const*>(m_binary->GetData())->spreadCount;
}

void QOMAReader::DoGetCurrentPositionPageInfo(bool& isCover, unsigned& firstPage,
                                              unsigned& pageCount) const {
    if (m_comic) {
        m_comic->GetCurrentSpreadPageNumbers(isCover, firstPage, pageCount);
        return;
    }
    isCover = false;
    firstPage = 0;
    pageCount = 0;
}

void QOMAReader::DoShowDetails() const {
    ArchiveManager* archives = ArchiveManager::ms_pSingleton;
    ArchiveInfo const* info = archives ? archives->GetArchiveInfo(GetArchiveId()) : nullptr;
    unsigned spreads = DoGetMaxPositionIndex(), pages = DoGetNumPages();
    // Both counts are divisors below, so nothing is printed when either is 0. An archive of 50 MB
    // with 20 spreads and 40 pages shows 2.50 and 1.25.
    if (info && spreads && pages) {
        char text[128];
        double megabytes = double(info->m_size) / double(1 << 20);
        std::snprintf(text, sizeof text,
                      "Average compressed file size: %.2f MB / spread -- %.2f MB / page",
                      megabytes / spreads, megabytes / pages);
        ReaderDrawing::PrintAt(0.025f, 0.85f, 0xFFFFFFFFu, text);
    }
    if (m_comic) m_comic->PrintDetails();
}
