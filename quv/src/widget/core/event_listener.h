// Event listeners and the per-callback-id list a handler runs them from.
#pragma once

#include <cstdint>

namespace quv::ui {

class Handler;
class Event;

using HandlerCB = void (*)(int32_t id, Handler* self, Event* e, void* data);

class EventListener {
public:
    EventListener() : m_killed(0), m_autodelete(0) {}
    virtual ~EventListener() = default;
    EventListener(const EventListener&) = delete;
    EventListener& operator=(const EventListener&) = delete;

    virtual int32_t Do(int32_t id, Handler* self, Event* e) { return 0; }
    virtual HandlerCB GetFunc() const { return nullptr; }

    bool IsKilled() const { return m_killed != 0; }
    void Kill() { m_killed = 1; }
    bool IsAutoDelete() const { return m_autodelete != 0; }
    void SetAutoDelete(bool on) { m_autodelete = on ? 1 : 0; }

    uint8_t m_killed : 1;
    uint8_t m_autodelete : 1;
};

// Calls a plain function with its user data; always auto-delete.
class EventCBListener : public EventListener {
public:
    EventCBListener(HandlerCB func, void* data) : m_func(func), m_data(data) {
        SetAutoDelete(true);
    }
    int32_t Do(int32_t id, Handler* self, Event* e) override;
    HandlerCB GetFunc() const override { return m_func; }

    HandlerCB m_func;
    void* m_data;
};

// The listeners of one callback id, in call order. Removal while the list runs only marks the
// listener killed; the marked are freed when the outermost run ends, so a callback may remove
// itself or others, or run the same list again, without losing its place. The first few
// entries, and one callback listener it makes, are kept in the list itself: most lists hold
// one listener.
class EventListenerList {
public:
    EventListenerList() = default;
    virtual ~EventListenerList();
    EventListenerList(const EventListenerList&) = delete;
    EventListenerList& operator=(const EventListenerList&) = delete;

    // -1 when `l` is already in the list (null may be added any number of times).
    int Add(EventListener* l);
    int AddFront(EventListener* l);
    // An auto-delete listener calling `func`, for this list only: made in the room the list
    // keeps for one while that is free.
    EventListener* MakeCallback(HandlerCB func, void* data);
    int Do(int32_t id, Handler* self, Event* e);
    int Del(EventListener* l);
    int DelAll();
    EventListener* Find(EventListener* l) const;
    EventListener* Find(HandlerCB func) const;
    // Drops null and killed entries (freeing the killed auto-delete ones); true when the list
    // is now empty.
    bool UpdateKill();
    // Frees every listener as if no run were active.
    void Reset();

    int Size() const { return static_cast<int>(m_size); }
    bool IsOnExec() const { return m_on_exec != 0; }

    // The running part of Do, shared with Handler::DoEvent: depth counting and the final
    // clean-up of the outermost run.
    void BeginExec() { ++m_on_exec; }
    void EndExec();
    void RunListeners(int32_t id, Handler* self, Event* e);

private:
    static constexpr uint32_t kKeptInside = 2;

    void Destroy(EventListener* l);
    // Room for one more entry at `at`, the entries from there on moved up by one.
    void Open(uint32_t at);
    EventListener** begin() const { return m_items; }
    EventListener** end() const { return m_items + m_size; }

    EventListener** m_items = m_inside;
    uint32_t m_size = 0;
    uint32_t m_capacity = kKeptInside;
    int32_t m_on_exec = 0;  // depth of nested runs
    uint32_t m_fronts = 0;  // entries ever put in front, so that running walks keep their place
    EventListener* m_inside[kKeptInside] = {};
    bool m_callback_room_taken = false;
    alignas(EventCBListener) unsigned char m_callback_room[sizeof(EventCBListener)];
};

}  // namespace quv::ui
