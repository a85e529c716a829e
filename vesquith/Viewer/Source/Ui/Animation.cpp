// Renderer animations: applying a time, stepping, resetting and cancelling handlers, the bank's
// name lookups and the command factory.
#include "Ui/Animation.h"

#include <cmath>

#include "Fp/FwMem.h"
#include "Ui/ViewerGadgetRendererBase.h"

using UiSystem::PoolDelete;
using UiSystem::PoolNew;
using UiSystem::UiPoolFinder;

// Drives timed changes to a gadget renderer. A handler advances its current time and passes it to
// its animation, which turns it into a fraction of its own window, mixes its start and end values
// and hands the result to the bound renderer. Ends and cancels travel back the same way, through
// the animation's Signal. The bank finds handlers by name and lists them on a running list that it
// only borrows. The factory takes animations from the UI pool, and groups, banks and handlers that
// do not share their animation delete into that pool.
float AnimationHandler::ms_frameSeconds = 0.0f;

namespace {

// Null when the allocation fails, so callers test before writing. The vector is built in a raw
// block, which is why FreeVector hands back the block and runs no destructor.
FwVector4* NewVector() {
    void* block = FwMem::CallAllocCallback(sizeof(FwVector4), 16, __FILE__, __LINE__);
    return block ? new (block) FwVector4(0, 0, 0, 0) : nullptr;
}

void FreeVector(FwVector4* v) {
    FwMem::CallFreeCallback(v);
}

// The fraction p is the weight of b: with a.x 100, b.x 200 and p 0.25, x becomes 200 * 0.25 + 100
// * 0.75 = 125.
inline FwVector4 Mix(FwVector4 const& a, FwVector4 const& b, float p) {
    return FwVector4(b.x * p + a.x * (1 - p), b.y * p + a.y * (1 - p), b.z * p + a.z * (1 - p),
                     b.w * p + a.w * (1 - p));
}

inline float Mix(float a, float b, float p) {
    return b * p + a * (1 - p);
}

}  // namespace

void BoundAnimation::Signal(AnimationHandler* handler, unsigned int code) {
    if (m_renderer) m_renderer->OnAnimationSignal(handler, code);
}

void AnimateAlpha::SetTarget(float start, float from, float end, float to) {
    m_start = start, m_from = from, m_end = end, m_to = to;
}
void AnimateAlpha::SetTime(float t) {
    // The fraction is clamped, so times outside the window hold an end value. With a window of 0.5
    // to 1.5 and alpha going from 0 to 1, time 0.75 gives 0.25 and time 2 gives 1.
    if (m_renderer) m_renderer->SetAlpha(Mix(m_from, m_to, AnimationFraction(t, m_start, m_end)));
}

void AnimateModify::SetTarget(float start, float from, float end, float to) {
    m_start = start, m_from = from, m_end = end, m_to = to;
}
void AnimateModify::SetTime(float t) {
    if (m_renderer)
        m_renderer->SetModification(Mix(m_from, m_to, AnimationFraction(t, m_start, m_end)));
}

void AnimateColour::SetTarget(float start, Colour const& from, float end, Colour const& to) {
    m_start = start, m_from = from, m_end = end, m_to = to;
}
void AnimateColour::SetTime(float t) {
    if (m_renderer)
        m_renderer->SetColour(MixColour(m_from, m_to, AnimationFraction(t, m_start, m_end)));
}

// Without the second block the first goes too, so that a step asks after one only.
AnimateMove::AnimateMove() : m_from(NewVector()), m_to(m_from ? NewVector() : nullptr) {
    // The initialiser of m_to reads m_from, which works because the class declares m_from first;
    // swapping the two fields would break it.
    if (m_from && !m_to) {
        FreeVector(m_from);
        m_from = nullptr;
    }
}
AnimateMove::~AnimateMove() {
    FreeVector(m_to);
    FreeVector(m_from);
}
void AnimateMove::SetTarget(float start, FwVector4 const& from, float end, FwVector4 const& to) {
    m_start = start, m_end = end;
    // Testing m_from alone covers the write through m_to, as the constructor leaves both blocks or
    // neither.
    if (m_from) *m_from = from, *m_to = to;
}
void AnimateMove::SetTime(float t) {
    if (m_renderer && m_from)
        m_renderer->SetPosition(Mix(*m_from, *m_to, AnimationFraction(t, m_start, m_end)));
}

void AnimateSize::SetTarget(float start, FwVector4 const& from, float end, FwVector4 const& to) {
    m_start = start, m_from = from, m_end = end, m_to = to;
}
void AnimateSize::SetTime(float t) {
    if (m_renderer) m_renderer->SetSize(Mix(m_from, m_to, AnimationFraction(t, m_start, m_end)));
}

// A failed allocation may leave some corners null; SetTarget tests all twelve and refuses to go
// on.
AnimateMorph::AnimateMorph() {
    for (FwVector4*& corner : m_corners) corner = NewVector();
}
AnimateMorph::~AnimateMorph() {
    for (int i = 11; i >= 0; --i) FreeVector(m_corners[i]);
}
// Bind has to come first, as the start corners are read from the renderer. After a false result
// the animation must not be stepped: SetTime follows the corner pointers without testing them.
bool AnimateMorph::SetTarget(float start, float end, FwVector4 const& tl, FwVector4 const& tr,
                             FwVector4 const& bl, FwVector4 const& br) {
    for (FwVector4* corner : m_corners)
        if (!corner) return false;
    const ViewerGadgetRendererBase::DynamicVerts* verts =
        m_renderer ? m_renderer->GetVerts() : nullptr;
    if (!verts) return false;
    m_start = start, m_end = end;
    // Copies the values rather than the pointers, so the start stays fixed while SetTime moves the
    // renderer's corners.
    for (int i = 0; i < 4; ++i) *m_corners[i] = *verts->corner[i];
    *m_corners[4] = tl, *m_corners[5] = tr, *m_corners[6] = bl, *m_corners[7] = br;
    return true;
}
void AnimateMorph::SetTime(float t) {
    if (!m_renderer) return;
    const float p = AnimationFraction(t, m_start, m_end);
    ViewerGadgetRendererBase::DynamicVerts current;
    // Corner i is mixed from slots i and 4 + i into slot 8 + i. The pointers handed to SetVerts
    // therefore lead to blocks that live as long as this animation, while the struct holding them
    // ends with the call.
    for (int i = 0; i < 4; ++i) {
        *m_corners[8 + i] = Mix(*m_corners[i], *m_corners[4 + i], p);
        current.corner[i] = m_corners[8 + i];
    }
    m_renderer->SetVerts(&current);
}

void AnimationGroup::Initialise(ViewerGadgetRendererBase* renderer, float start, float end,
                                float current) {
    m_renderer = renderer;
    m_start = start, m_end = end, m_current = current;
}
// The group takes ownership: Clear(false) and the destructor delete each entry into the UI pool,
// so a member must come from there and be added once. Null, as from a failed CreateAnimation, is
// ignored.
void AnimationGroup::Add(IAnimation* member) {
    if (member) m_members.PushBack(member);
}
void AnimationGroup::SetTime(float t) {
    // A time outside the group's window is dropped, not clamped, so the members stay where the
    // last accepted time put them. Members receive the same t, not one counted from the group's
    // start.
    if (t < m_start || t > m_end) return;
    m_current = t;
    for (IAnimation* member : m_members) member->SetTime(t);
}
void AnimationGroup::Signal(AnimationHandler* handler, unsigned int code) {
    if (m_renderer) m_renderer->OnAnimationSignal(handler, code);
}
void AnimationGroup::Clear(bool keepMembers) {
    if (!keepMembers)
        for (IAnimation* member : m_members) PoolDelete(UiPoolFinder::GetPool(), member);
    m_members.Free();
}

// A shared animation belongs to someone else and is left alone.
AnimationHandler::~AnimationHandler() {
    if (!m_shared) PoolDelete(UiPoolFinder::GetPool(), m_animation);
}
void AnimationHandler::Initialise(FwHashedString name, eMode mode, unsigned int flags,
                                  IAnimation* animation, float start, float end, bool shared) {
    m_name = m_trigger = name;
    m_mode = mode;
    m_flags = flags;
    m_animation = animation;
    m_start = start, m_end = end, m_current = start;
    m_shared = shared;
}
void AnimationHandler::SetTriggerId(char const* trigger) {
    m_trigger = trigger ? FwHashedString(trigger) : m_name;
}
// Play and Rewind clamp the time to the end value itself, so their exact comparison is enough to
// get here. Reset runs before the flags are tested because repeating and ping-pong runs need it to
// set up their next pass; those never send code 1.
bool AnimationHandler::Ended() {
    Reset(false);
    if (m_flags & (kRepeat | kPingPong)) return false;
    if (m_animation) m_animation->Signal(this, 1);
    return true;
}

void AnimationHandler::Reset(bool force) {
    if (!(m_flags & kPingPong)) {
        if (m_mode == kForward)
            m_current = m_start;
        else if (m_mode == kReverse)
            m_current = m_end;
    } else if (m_mode == kForward) {
        // A ping-pong turns round where it stands: after a forward run from 0 to 2 the mode is
        // reverse and the time stays 2, so the next steps lead back to 0 without a jump.
        m_mode = kReverse;
        m_current = m_end;
    } else {
        m_mode = kForward;
        m_current = m_start;
    }
    // The time has moved in any case, but the renderer is touched only with kReset or force. A
    // one-shot without kReset thus keeps its final look although its time is back at the
    // beginning.
    if (m_animation && ((m_flags & kReset) || force)) m_animation->SetTime(m_current);
}
// Code 0 tells the renderer of a cancel, where Ended sends 1.
void AnimationHandler::Cancel(bool force) {
    Reset(force);
    if (m_animation) m_animation->Signal(this, 0);
}
// This is the plain time, not a fraction of the window: it reads as progress for a handler running
// from 0 to 1, where reverse at time 0.25 gives 0.75.
float AnimationHandler::GetProgress() const {
    if (m_mode == kForward) return m_current;
    if (m_mode == kReverse) return 1 - m_current;
    return 0;
}
void AnimationHandler::Callback() {
    if (m_callback) m_callback->Call();
}

AnimationBank::~AnimationBank() {
    Clear();
}
// Compares hashed names in the order of adding, so the first of two handlers with one name is
// found.
AnimationHandler* AnimationBank::GetHandler(char const* name) const {
    const FwHashedString key(name);
    for (AnimationHandler* handler : m_handlers)
        if (handler->GetName() == key) return handler;
    return nullptr;
}
bool AnimationBank::IsRunning(AnimationHandler* handler) const {
    return m_running && m_running->IndexOf(handler) >= 0;
}
void AnimationBank::Unlist(AnimationHandler* handler) {
    if (m_running)
        while (m_running->EraseFirst(handler)) {
        }
}
bool AnimationBank::TriggerAnimation(char const* name, IFunctor* callback, char const* trigger) {
    AnimationHandler* handler = GetHandler(name);
    if (!handler) return false;
    handler->SetTriggerId(trigger);
    handler->SetCallback(callback);
    // Pushed without a look for an earlier entry, so a second trigger lists the handler twice;
    // Unlist loops for that reason.
    if (m_running) m_running->PushBack(handler);
    return true;
}
bool AnimationBank::CancelAnimation(char const* name) {
    AnimationHandler* handler = GetHandler(name);
    if (!handler) return false;
    // Happens even when the handler is not running; the result only says whether it was listed.
    handler->Cancel(true);
    // Every entry goes: a handler triggered twice must not step on after its cancel.
    const bool listed = IsRunning(handler);
    Unlist(handler);
    return listed;
}
AnimationHandler* AnimationBank::DropAnimation(char const* name) {
    AnimationHandler* handler = GetHandler(name);
    if (!handler) return nullptr;
    // Must come before the erase, as it looks the handler up by name again. The handler is not
    // deleted: the caller owns it from here on.
    CancelAnimation(name);
    m_handlers.EraseFirst(handler);
    return handler;
}
bool AnimationBank::IsAnimating(char const* name) const {
    // Without a name the question is whether anything at all is on the running list.
    if (!name) return m_running && !m_running->Empty();
    AnimationHandler* handler = GetHandler(name);
    return handler && IsRunning(handler);
}
float AnimationBank::GetAnimationProgress(char const* name) const {
    AnimationHandler* handler = GetHandler(name);
    return handler && IsRunning(handler) ? handler->GetProgress() : 0.0f;
}
bool AnimationBank::SetAnimationMode(char const* name, AnimationHandler::eMode mode) {
    AnimationHandler* handler = GetHandler(name);
    if (!handler) return false;
    handler->SetMode(mode);
    handler->Reset(false);
    return true;
}
void AnimationBank::Clear() {
    for (AnimationHandler* handler : m_handlers) {
        // The running list outlives this loop, so a handler left on it would be a dangling
        // pointer.
        Unlist(handler);
        PoolDelete(UiPoolFinder::GetPool(), handler);
    }
    m_handlers.Free();
    m_running = nullptr;
}

namespace {

template <class T>
T* Bound(ViewerGadgetRendererBase* renderer) {
    T* animation = PoolNew<T>(UiPoolFinder::GetPool());
    // Bound before it is returned, because the morph's SetTarget needs the renderer.
    if (animation) animation->Bind(renderer);
    return animation;
}

FwVector4 Vec(float x, float y) {
    return FwVector4(x, y, 0, 0);
}

}  // namespace

// Modify and alpha read two values, move and size two x, y pairs, morph four pairs for its end
// corners, and colour the two colour words; t1 and t2 are the window. The caller owns the result.
IAnimation* AnimationFactory::CreateAnimation(Cmd const& c, ViewerGadgetRendererBase* renderer) {
    const float* v = c.values;
    switch (c.kind) {
        case kModify:
            if (auto* a = Bound<AnimateModify>(renderer)) {
                a->SetTarget(c.t1, v[0], c.t2, v[1]);
                return a;
            }
            return nullptr;
        case kAlpha:
            if (auto* a = Bound<AnimateAlpha>(renderer)) {
                a->SetTarget(c.t1, v[0], c.t2, v[1]);
                return a;
            }
            return nullptr;
        case kColour:
            if (auto* a = Bound<AnimateColour>(renderer)) {
                a->SetTarget(c.t1, c.colour1, c.t2, c.colour2);
                return a;
            }
            return nullptr;
        case kMove:
            if (auto* a = Bound<AnimateMove>(renderer)) {
                a->SetTarget(c.t1, Vec(v[0], v[1]), c.t2, Vec(v[2], v[3]));
                return a;
            }
            return nullptr;
        case kSize:
            if (auto* a = Bound<AnimateSize>(renderer)) {
                a->SetTarget(c.t1, Vec(v[0], v[1]), c.t2, Vec(v[2], v[3]));
                return a;
            }
            return nullptr;
        case kMorph:
            if (auto* a = Bound<AnimateMorph>(renderer)) {
                if (a->SetTarget(c.t1, c.t2, Vec(v[0], v[1]), Vec(v[2], v[3]), Vec(v[4], v[5]),
                                 Vec(v[6], v[7])))
                    return a;
                // A morph without start corners cannot be stepped, so it goes back to the pool.
                PoolDelete(UiPoolFinder::GetPool(), a);
            }
            return nullptr;
        default:
            return nullptr;
    }
}
