// Gesture listeners, their registry and the owner set.
#include "misc/inputdevice/gesture_listener.h"

#include <vector>

namespace quv::inputdevice {
namespace {

// Keeps a priority-ordered listener list for each port and a program-wide count of owner pointers.
// Detaching sets a mark; update_gesture_delete() later erases marked entries, and
// OnUpdateGesturePort() runs it before and after its pass, so the list keeps its entries while
// listeners run. The status a listener returns can mark itself or its neighbours in the same way.
// A listener's destructor lowers its owner's count, and IsValidUserData() then tells whether that
// owner is still in the set.
std::map<void*, uint32_t>& UserDataList() {
    static std::map<void*, uint32_t> s_user_data_list;
    return s_user_data_list;
}

}  // namespace

// After ForgetUserData() the pointer is null, so the owner's entry is left as it is.
GestureListener::~GestureListener() {
    if (m_user_data) DecrUserDataList(m_user_data);
}

uint32_t GestureListener::OnUpdate(const Data*) {
    m_attached_bitmap_pre = m_attached_bitmap;
    return UPDATE_NORMAL;
}

int32_t GestureListener::Attach(uint32_t port) {
    // Repeating a port must not raise the counter: one Detach() clears the bit, and the counter
    // would then stay above the number of attached ports.
    if (IsAttached(port)) return static_cast<int32_t>(m_attached_counter);
    m_attached_bitmap |= PortBit(port);
    return static_cast<int32_t>(++m_attached_counter);
}

int32_t GestureListener::Detach(uint32_t port) {
    if (!IsAttached(port)) return -1;
    m_attached_bitmap &= ~PortBit(port);
    return static_cast<int32_t>(--m_attached_counter);
}

void GestureListener::AddUserDataList(void* p) {
    // emplace() leaves an existing entry alone, so adding an owner again neither resets nor raises
    // its count.
    UserDataList().emplace(p, 1u);
}

void GestureListener::DelUserDataList(void* p) {
    // Drops the owner whatever its count; a later DecrUserDataList() for it finds nothing and
    // returns.
    UserDataList().erase(p);
}

void GestureListener::IncrUserDataList(void* p) {
    auto [it, inserted] = UserDataList().emplace(p, 1u);
    if (!inserted) ++it->second;
}

void GestureListener::DecrUserDataList(void* p) {
    auto it = UserDataList().find(p);
    if (it == UserDataList().end()) return;
    // Erased at zero because IsValidUserData() tests for presence, not for the count.
    if (--it->second == 0) UserDataList().erase(it);
}

bool GestureListener::IsValidUserData(void* p) {
    return UserDataList().count(p) != 0;
}

int32_t GestureListener::get_id_from_bitmap(uint32_t bitmap, uint32_t n) {
    for (int32_t bit = 0; bit < 32; ++bit) {
        if (!(bitmap & (1u << bit))) continue;
        // For bitmap 0x16 (bits 1, 2 and 4) and n = 1, bit 1 lowers n to 0 and bit 2 is returned.
        if (n-- == 0) return bit;
    }
    return -1;
}

InputGestureListener::~InputGestureListener() {
    for (uint32_t port = 0; port < MAX_PORTS; ++port) {
        // Marking and then cleaning up runs Detach() on the listeners; one that is also held
        // elsewhere would otherwise keep this port's bit.
        DetachGestureListener(port, -1, nullptr);
        update_gesture_delete(port);
    }
}

void InputGestureListener::Init() {
    for (auto& port : m_gesture)
        for (auto& entry : port) entry.second.gesture_listener->Init();
}

int32_t InputGestureListener::AttachGestureListener(uint32_t port, int32_t priority,
                                                    GestureListenerPtr listener) {
    // A negative priority is refused because DetachGestureListener() takes it to mean every
    // priority.
    if (port >= MAX_PORTS || priority < 0 || !listener) return -1;
    GestureListenerList& list = m_gesture[port];
    // An entry marked for removal holds its priority until the next clean-up, so attaching there
    // right after a detach still gives -1.
    if (list.count(priority)) return -1;
    for (auto& entry : list)
        if (entry.second.gesture_listener.get() == listener.get()) return -1;
    list.emplace(priority, GestureListenerPack{listener, false});
    // Set before Attach() and Init(), so that an override of either can already reach the
    // registry.
    listener->m_input = this;
    listener->Attach(port);
    listener->Init();
    return 0;
}

int32_t InputGestureListener::DetachGestureListener(uint32_t port, int32_t priority,
                                                    void* user_data) {
    if (port >= MAX_PORTS) return -1;
    GestureListenerList& list = m_gesture[port];
    if (priority < 0) {
        for (auto& entry : list)
            if (!user_data || entry.second.gesture_listener->m_user_data == user_data)
                entry.second.on_detach = true;
        // Gives 0 even when no entry matched, unlike the single-priority path below.
        return 0;
    }
    auto it = list.find(priority);
    if (it == list.end()) return -1;
    if (user_data && it->second.gesture_listener->m_user_data != user_data) return -1;
    it->second.on_detach = true;
    return 0;
}

int32_t InputGestureListener::DetachGestureListener(uint32_t port, GestureListenerPtr listener) {
    if (port >= MAX_PORTS) return -1;
    for (auto& entry : m_gesture[port])
        if (entry.second.gesture_listener.get() == listener.get()) entry.second.on_detach = true;
    return 0;
}

GestureListenerPtr InputGestureListener::GetGestureListener(uint32_t port, int32_t priority,
                                                            void* user_data) {
    if (port >= MAX_PORTS || priority < 0) return GestureListenerPtr();
    auto it = m_gesture[port].find(priority);
    if (it == m_gesture[port].end()) return GestureListenerPtr();
    if (user_data && it->second.gesture_listener->m_user_data != user_data)
        return GestureListenerPtr();
    // An entry already marked for removal is still returned until the clean-up erases it.
    return it->second.gesture_listener;
}

void InputGestureListener::ForgetUserData(void* user_data) {
    if (!user_data) return;
    // One listener may serve several ports: every entry is marked before any forgets.
    std::vector<GestureListener*> owned;
    for (GestureListenerList& list : m_gesture) {
        for (auto& entry : list) {
            if (entry.second.gesture_listener->m_user_data != user_data) continue;
            entry.second.on_detach = true;
            // A listener on two ports is listed twice, which only nulls its pointer twice. Raw
            // pointers are enough because nothing is erased before the loop below.
            owned.push_back(entry.second.gesture_listener.get());
        }
    }
    for (GestureListener* l : owned) l->m_user_data = nullptr;
}

void InputGestureListener::update_gesture_delete(uint32_t port) {
    if (port >= MAX_PORTS) return;
    GestureListenerList& list = m_gesture[port];
    for (auto it = list.begin(); it != list.end();) {
        GestureListener* l = it->second.gesture_listener.get();
        if (it->second.on_detach) {
            // Detach() comes first because the erase may drop the last reference to the listener.
            l->Detach(port);
            it = list.erase(it);
        } else if (!l->IsAttached(port)) {
            // Detach() was called on the listener directly, so its port bit is already clear and
            // only the entry is left to remove.
            it = list.erase(it);
        } else {
            ++it;
        }
    }
}

void InputGestureListener::PreUpdateGesturePort(uint32_t port) {
    if (port >= MAX_PORTS) return;
    for (auto& entry : m_gesture[port]) entry.second.gesture_listener->PreUpdate();
}

uint32_t InputGestureListener::OnUpdateGesturePort(const Data* data, uint32_t port) {
    if (port >= MAX_PORTS) return 0;
    // Entries marked since the last pass go first, so they get no further update.
    update_gesture_delete(port);
    GestureListenerList& list = m_gesture[port];
    uint32_t status = 0;
    for (auto it = list.begin(); it != list.end(); ++it) {
        // The pack keeps the listener alive across its own OnUpdate.
        GestureListenerPtr l = it->second.gesture_listener;
        // A listener with m_on_delete set is skipped but keeps its place in the list.
        if (!l->m_on_delete) status |= l->OnUpdate(data);
        // Bits are cleared as they are handled, because status carries over to the next listener
        // and would act on it too. UPDATE_FINISH_ALL_ABORT (0x71) becomes 0x70, 0x60, 0x20 and
        // then 0; UPDATE_INPUT_MASKEVENT stays and reaches the caller.
        if (status & GestureListener::UPDATE_INPUT_ABORT) {
            SetInputMask(port, 0);
            status &= ~GestureListener::UPDATE_INPUT_ABORT;
        }
        if (status & GestureListener::UPDATE_FINISH_SELF) {
            it->second.on_detach = true;
            status &= ~GestureListener::UPDATE_FINISH_SELF;
        }
        if (status & GestureListener::UPDATE_FINISH_UPPER) {
            // The map runs from high to low priority, so the entries before this one are the upper
            // ones.
            for (auto up = list.begin(); up != it; ++up) up->second.on_detach = true;
            status &= ~GestureListener::UPDATE_FINISH_UPPER;
        }
        if (status & GestureListener::UPDATE_FINISH_LOWER) {
            for (auto low = std::next(it); low != list.end(); ++low) low->second.on_detach = true;
            status &= ~GestureListener::UPDATE_FINISH_LOWER;
            // The lower listeners have just been marked, so they are not updated in this pass.
            break;
        }
    }
    update_gesture_delete(port);
    return status;
}

}  // namespace quv::inputdevice
