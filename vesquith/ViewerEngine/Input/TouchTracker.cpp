// Touch tracking: press, hold, move and release lists turned into single and pair events.
#include "Input/TouchTracker.h"

#include <cmath>
#include <cstdlib>

// Files contacts into lists as they begin and end, and turns those lists into events once per
// update. OnNewTouch and OnEndTouch only move nodes; the begin, hold, move and release events go
// out from PostUpdate, so touches that begin or end between two updates can be reported as a pair.
// A tracked node sits in the active list and in one event list. The kTapped and kReleasedMoving
// lists stay empty, since those values are only worked out while a release is reported.
void TouchTracker::Reset() {
    for (ContactNode& node : m_nodes) node = ContactNode{};
    m_active = ActiveList{};
    for (EventList& list : m_events) list = EventList{};
}

void TouchTracker::PreUpdate() {
    if (m_listener) m_listener->PreUpdate();
    if (m_tapListener) m_tapListener->PreUpdate();
}

// The contact id modulo kNumContacts picks the node. A node already in use is left alone, so a
// repeated begin cannot link it twice.
void TouchTracker::OnNewTouch(int32_t, Touch::Contact* contact) {
    ContactNode& node = m_nodes[contact->report.id % Touch::kNumContacts];
    if (node.contact) return;
    node.contact = contact;
    m_active.PushBack(&node);
    m_events[kBegan].PushBack(&node);
}

void TouchTracker::OnEndTouch(int32_t, Touch::Contact* contact) {
    ContactNode& node = m_nodes[contact->report.id % Touch::kNumContacts];
    // A contact that ends before its first PostUpdate goes straight from began to released, so it
    // gets a release or tap event but no kBegan. A contact dropped earlier by FreeAll has a null
    // node and ends silently.
    if (node.contact) MoveTo(&node, kReleased);
}

void TouchTracker::LeaveEventList(ContactNode* node) {
    for (EventList& list : m_events) list.Remove(node);  // only its own list holds it
}

void TouchTracker::MoveTo(ContactNode* node, int32_t event) {
    LeaveEventList(node);
    m_events[event].PushBack(node);
}

void TouchTracker::Free(ContactNode* node) {
    // Both lists must be left before the node is reset, because the reset wipes the links that
    // hold its neighbours together.
    LeaveEventList(node);
    m_active.Remove(node);
    *node = ContactNode{};
}

void TouchTracker::FreeAll(int32_t event) {
    while (ContactNode* node = m_events[event].GetHead()) Free(node);
}

bool TouchTracker::Moved(const Touch::Contact* contact) const {
    const FwVector delta = contact->GetDelta();
    // The fraction is cut off and the comparison is strict, each axis on its own. With the default
    // threshold of 3, a delta of 3.9 counts as 3 and is no move, 4.0 is one, and (3, 3) is none.
    return uint32_t(std::abs(int32_t(delta.X()))) > m_moveThreshold ||
           uint32_t(std::abs(int32_t(delta.Y()))) > m_moveThreshold;
}

bool TouchTracker::IsListed(const Touch::Contact* contact) const {
    return contact && m_nodes[contact->report.id % Touch::kNumContacts].contact == contact;
}

bool TouchTracker::IsDoubleTouch(int32_t event) const {
    // Exactly two: with three contacts in a list, each is reported singly.
    return m_supportDoubleTouch && event >= 0 && event < kNumEvents &&
           m_events[event].GetCount() == 2;
}

void TouchTracker::PostUpdate() {
    // Releases go first so that ended contacts no longer count towards the limit in PressBegun.
    // Moved nodes then return to the hold list and are judged afresh, so a contact that has just
    // begun also gets a held or moved event in the same update.
    ReleaseEnded();
    PressBegun();
    while (ContactNode* node = m_events[kMoved].GetHead()) MoveTo(node, kHeld);
    ClassifyHeld();
    if (m_listener) m_listener->PostUpdate();
    if (m_tapListener) m_tapListener->PostUpdate();
}

void TouchTracker::ReleaseEnded() {
    EventList& released = m_events[kReleased];
    if (IsDoubleTouch(kReleased)) {
        ContactNode* first = released.GetHead();
        // The second node is fetched before either is freed, since Free clears the links. The
        // events also come before Free, which clears the contact pointer.
        ContactNode* second = EventList::GetNext(first);
        NotifyDouble(kReleased, first->contact, second->contact);
        Free(first);
        Free(second);
        return;
    }
    while (ContactNode* node = released.GetHead()) {
        NotifySingle(kReleased, node->contact);
        Free(node);
    }
}

void TouchTracker::PressBegun() {
    EventList& pressed = m_events[kBegan];
    // Last update's movers are still in the moved list at this point, so both lists have to be
    // counted.
    const bool othersDown = m_events[kHeld].GetCount() || m_events[kMoved].GetCount();
    if (m_ignoreLateTouch && othersDown) FreeAll(kBegan);
    // The count includes the new contacts, and all of them are dropped together: with a limit of
    // 2, one held and two new make 3, and both new ones go without an event.
    if (m_maxNumActives && m_active.GetCount() > m_maxNumActives) FreeAll(kBegan);
    if (IsDoubleTouch(kBegan)) {
        ContactNode* first = pressed.GetHead();
        ContactNode* second = EventList::GetNext(first);
        NotifyDouble(kBegan, first->contact, second->contact);
        MoveTo(first, kHeld);
        MoveTo(second, kHeld);
        return;
    }
    while (ContactNode* node = pressed.GetHead()) {
        NotifySingle(kBegan, node->contact);
        MoveTo(node, kHeld);
    }
}

void TouchTracker::ClassifyHeld() {
    EventList& held = m_events[kHeld];
    if (IsDoubleTouch(kHeld)) {
        ContactNode* first = held.GetHead();
        ContactNode* second = EventList::GetNext(first);
        // One moving contact is enough to make the pair move, and both nodes change list together.
        const bool moved = Moved(first->contact) || Moved(second->contact);
        if (moved) {
            MoveTo(first, kMoved);
            MoveTo(second, kMoved);
        }
        NotifyDouble(moved ? kMoved : kHeld, first->contact, second->contact);
        return;
    }
    // Walk a snapshot: moved nodes leave the hold list while it is walked.
    ContactNode* node = held.GetHead();
    while (node) {
        ContactNode* next = EventList::GetNext(node);
        if (Moved(node->contact)) {
            MoveTo(node, kMoved);
            NotifySingle(kMoved, node->contact);
        } else {
            NotifySingle(kHeld, node->contact);
        }
        node = next;
    }
}

namespace {
bool LastDeltaNonZero(const Touch::Contact* contact) {
    const FwVector delta = contact->GetDelta();
    // No threshold applies here: a last delta of 1 makes the release a moving one, though Moved
    // would ignore it.
    return int32_t(delta.X()) != 0 || int32_t(delta.Y()) != 0;
}
}  // namespace

void TouchTracker::NotifySingle(int32_t event, const Touch::Contact* contact) {
    if (event == kReleased) {
        // The tap test comes first and includes the limit, so by default a contact of 20 frames is
        // a tap even if it was moving. The tap listener hears of it before the general listener,
        // which still receives kTapped.
        const bool tap = contact->framesActive <= m_tapFrameLimit;
        if (tap && m_tapListener) m_tapListener->OnTap(contact);
        event = tap ? kTapped : LastDeltaNonZero(contact) ? kReleasedMoving : kReleased;
    } else if (event != kBegan && event != kHeld && event != kMoved) {
        return;
    }
    if (m_listener) m_listener->OnSingleTouch(event, contact);
}

void TouchTracker::NotifyDouble(int32_t event, const Touch::Contact* c1, const Touch::Contact* c2) {
    if (!c1 || !c2) return;
    if (event == kReleased) {
        const bool tap = c1->framesActive <= m_tapFrameLimit;
        if (tap && m_tapListener) m_tapListener->OnDoubleTap(c1, c2);
        event = tap                                            ? kTapped
                : LastDeltaNonZero(c1) || LastDeltaNonZero(c2) ? kReleasedMoving
                                                               : kReleased;
    } else if (event != kBegan && event != kHeld && event != kMoved) {
        return;
    }
    if (m_listener) m_listener->OnDoubleTouch(event, c1, c2);
}

FwVector TouchTracker::GetTouchDelta(const Touch::Contact* c1, const Touch::Contact* c2) {
    const FwVector d1 = c1->GetDelta(), d2 = c2->GetDelta();
    // Opposite movements cancel out: deltas of +10 and -10 average to 0, so an even pinch gives no
    // shift.
    return FwVector((d1.X() + d2.X()) * 0.5f, (d1.Y() + d2.Y()) * 0.5f, 0.0f);
}

float TouchTracker::GetTouchPinch(const Touch::Contact* c1, const Touch::Contact* c2) {
    auto distance = [](const FwVector& a, const FwVector& b) {
        const float dx = (a.X() - b.X()) / Touch::kWidth;
        const float dy = (a.Y() - b.Y()) / Touch::kHeight;
        return std::sqrt(dx * dx + dy * dy);
    };
    // Positive when the contacts move apart. On a width of 480, a level pair going from 96 to 144
    // units apart gives 0.3 - 0.2 = 0.1.
    return distance(c1->GetPosition(), c2->GetPosition()) - distance(c1->previous, c2->previous);
}

FwVector TouchTracker::GetTouchPinchVector(const Touch::Contact* c1, const Touch::Contact* c2,
                                           float threshold) {
    auto change = [threshold](float now1, float now2, float before1, float before2) {
        const int32_t d =
            std::abs(int32_t(now1) - int32_t(now2)) - std::abs(int32_t(before1) - int32_t(before2));
        // A change past the threshold is returned whole, not reduced by it: a separation going
        // from 80 to 100 with a threshold of 5 gives 20, and a change of exactly 5 gives 0.
        return std::fabs(float(d)) > threshold ? float(d) : 0.0f;
    };
    const FwVector p1 = c1->GetPosition(), p2 = c2->GetPosition();
    return FwVector(change(p1.X(), p2.X(), c1->previous.X(), c2->previous.X()),
                    change(p1.Y(), p2.Y(), c1->previous.Y(), c2->previous.Y()), 0.0f);
}
