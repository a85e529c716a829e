// Follows the contacts of one touch sensor through press, hold, move and release lists and
// turns them into touch events for one contact or for a pair of contacts.
#pragma once

#include <cstdint>

#include "Input/Touch.h"
#include "System/LinkedList.h"

class TouchTracker : public Touch::Listener {
public:
    // 0 released (not a tap, last delta zero), 1 tapped, 2 began, 3 held, 4 moved,
    // 5 released after moving.
    enum TouchEvent : int32_t {
        kReleased = 0,
        kTapped = 1,
        kBegan = 2,
        kHeld = 3,
        kMoved = 4,
        kReleasedMoving = 5,
        kNumEvents = 6
    };

    class Listener {
    public:
        virtual ~Listener() = default;
        virtual void OnSingleTouch(int32_t event, const Touch::Contact* contact) = 0;
        virtual void OnDoubleTouch(int32_t event, const Touch::Contact* contact1,
                                   const Touch::Contact* contact2) = 0;
        virtual void PreUpdate() {}
        virtual void PostUpdate() {}
    };

    class TapListener {
    public:
        virtual ~TapListener() = default;
        virtual void OnTap(const Touch::Contact*) {}
        virtual void OnDoubleTap(const Touch::Contact*, const Touch::Contact*) {}
        virtual void PreUpdate() {}
        virtual void PostUpdate() {}
    };

    struct ContactNode {
        ListLink<ContactNode> activeLink;
        ListLink<ContactNode> eventLink;
        const Touch::Contact* contact = nullptr;  // null while the node is free
    };

    TouchTracker() = default;
    TouchTracker(const TouchTracker&) = delete;
    TouchTracker& operator=(const TouchTracker&) = delete;

    void SetListener(Listener* listener) { m_listener = listener; }
    void SetTapListener(TapListener* listener) { m_tapListener = listener; }
    void SetTapFrameLimit(int32_t frames) { m_tapFrameLimit = frames; }
    void SetMoveThreshold(uint32_t threshold) { m_moveThreshold = threshold; }
    void SetIgnoreLateTouch(bool ignore) { m_ignoreLateTouch = ignore; }
    void SetSupportDoubleTouch(bool support) { m_supportDoubleTouch = support; }
    void SetMaxNumActives(uint32_t maximum) { m_maxNumActives = maximum; }
    void Reset();

    void PreUpdate() override;
    void PostUpdate() override;
    void OnNewTouch(int32_t sensor, Touch::Contact* contact) override;
    void OnEndTouch(int32_t sensor, Touch::Contact* contact) override;

    uint32_t GetNumContacts() const { return m_active.GetCount(); }
    ContactNode* GetFirstActive() const { return m_active.GetHead(); }
    ContactNode* GetLastActive() const { return m_active.GetTail(); }
    static ContactNode* GetNextActive(ContactNode* node) { return node->activeLink.next; }
    static ContactNode* GetPreviousActive(ContactNode* node) { return node->activeLink.previous; }
    bool IsListed(const Touch::Contact* contact) const;
    bool IsDoubleTouch(int32_t event) const;

    // The average of the two contacts' deltas.
    static FwVector GetTouchDelta(const Touch::Contact* c1, const Touch::Contact* c2);
    // Change of the pair's distance, measured with x / 480 and y / 272.
    static float GetTouchPinch(const Touch::Contact* c1, const Touch::Contact* c2);
    // Per axis the change of the pair's separation (integer parts) beyond the threshold, else 0.
    static FwVector GetTouchPinchVector(const Touch::Contact* c1, const Touch::Contact* c2,
                                        float threshold);

private:
    using ActiveList = LinkedList<ContactNode, &ContactNode::activeLink>;
    using EventList = LinkedList<ContactNode, &ContactNode::eventLink>;

    void LeaveEventList(ContactNode* node);
    void MoveTo(ContactNode* node, int32_t event);
    void Free(ContactNode* node);
    void FreeAll(int32_t event);
    bool Moved(const Touch::Contact* contact) const;
    void NotifySingle(int32_t event, const Touch::Contact* contact);
    void NotifyDouble(int32_t event, const Touch::Contact* c1, const Touch::Contact* c2);
    void ReleaseEnded();
    void PressBegun();
    void ClassifyHeld();

    ContactNode m_nodes[Touch::kNumContacts];
    ActiveList m_active;
    EventList m_events[kNumEvents];
    TapListener* m_tapListener = nullptr;
    Listener* m_listener = nullptr;
    int32_t m_tapFrameLimit = 20;
    uint32_t m_moveThreshold = 3;
    bool m_ignoreLateTouch = false;
    bool m_supportDoubleTouch = true;
    uint32_t m_maxNumActives = 0;  // 0: no limit
};
