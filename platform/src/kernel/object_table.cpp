#include "kernel/object_table.h"

#include <kiv/kernel.h>

#include <atomic>
#include <map>
#include <mutex>
#include <shared_mutex>
#include <string>
#include <unordered_map>
#include <vector>

namespace kivhost::kernel {
namespace {

constexpr uint32_t kSlotBits = 16;
constexpr uint32_t kSlotCount = 1u << kSlotBits;
// Generations wrap below this so that every id stays positive.
constexpr uint32_t kGenerationLimit = 1u << (31 - kSlotBits);

struct Slot {
    std::shared_ptr<KernelObject> object;
    Kind kind = Kind::kThread;
    uint32_t generation = 1;
    uint32_t handles = 0;
    uint64_t serial = 0;  // creation order, so that open-by-name finds the newest
};

struct Table {
    // Lookups, by far the most frequent use, share it: threads signalling and waiting on
    // their objects do not queue behind each other.
    std::shared_mutex lock;
    std::vector<Slot> slots = std::vector<Slot>(1);  // grows up to kSlotCount
    std::vector<uint32_t> free_slots;
    uint32_t next_unused = 1;  // slot 0 is never used, so no id is 0
    uint64_t next_serial = 1;
    // The slots of the objects that can be opened, by name and then by creation order: a service
    // opens several for every client that connects, and a look through every slot grows with all
    // the process's objects. Ordered, so that an object leaves its name in a step however many
    // objects share the name.
    std::unordered_map<std::string, std::map<uint64_t, uint32_t>> named;
    // Objects that left the table so far; written under the lock, read also without it.
    std::atomic<uint64_t> departures{0};
};

Table& TheTable() {
    // Never destroyed: threads may still use kernel objects while the process exits.
    static Table* table = new Table;
    return *table;
}

KivUID MakeId(uint32_t slot, uint32_t generation) {
    return KivUID((generation << kSlotBits) | slot);
}

// The slot of a live id of the kind, or null; the table lock is held.
Slot* SlotOf(Table& t, KivUID id, Kind kind) {
    if (id <= 0) return nullptr;
    uint32_t slot = uint32_t(id) & (kSlotCount - 1);
    uint32_t generation = uint32_t(id) >> kSlotBits;
    if (slot >= t.slots.size()) return nullptr;
    Slot& s = t.slots[slot];
    if (!s.object || s.generation != generation || s.kind != kind) return nullptr;
    return &s;
}

bool OpenedByName(Kind kind) {
    return kind == Kind::kMutex || kind == Kind::kCond || kind == Kind::kSema ||
           kind == Kind::kEventFlag || kind == Kind::kMsgPipe;
}

void Unname(Table& t, const Slot& s) {
    auto named = t.named.find(s.object->name());
    if (named == t.named.end()) return;
    named->second.erase(s.serial);
    if (named->second.empty()) t.named.erase(named);
}

// Empties a slot; returns its object so that it is retired outside the lock.
std::shared_ptr<KernelObject> Empty(Table& t, Slot& s) {
    t.departures.fetch_add(1, std::memory_order_release);
    if (OpenedByName(s.kind)) Unname(t, s);
    std::shared_ptr<KernelObject> object = std::move(s.object);
    s.object.reset();
    s.generation = s.generation + 1 >= kGenerationLimit ? 1 : s.generation + 1;
    t.free_slots.push_back(uint32_t(&s - t.slots.data()));
    return object;
}

}  // namespace

KivUID Register(Kind kind, std::shared_ptr<KernelObject> object) {
    Table& t = TheTable();
    std::lock_guard<std::shared_mutex> guard(t.lock);
    uint32_t slot;
    if (!t.free_slots.empty()) {
        slot = t.free_slots.back();
        t.free_slots.pop_back();
    } else if (t.next_unused < kSlotCount) {
        slot = t.next_unused++;
        t.slots.resize(t.next_unused);
    } else {
        return KIV_KERNEL_ERROR_NO_MEMORY;
    }
    Slot& s = t.slots[slot];
    s.object = std::move(object);
    s.kind = kind;
    s.handles = 1;
    s.serial = t.next_serial++;
    if (OpenedByName(kind)) t.named[s.object->name()].emplace(s.serial, slot);
    return MakeId(slot, s.generation);
}

std::shared_ptr<KernelObject> Find(KivUID id, Kind kind) {
    Table& t = TheTable();
    std::shared_lock<std::shared_mutex> guard(t.lock);
    Slot* s = SlotOf(t, id, kind);
    return s ? s->object : nullptr;
}

namespace {

// The objects a thread looked up last, by slot. They stay valid while the table's departures
// stay what they were when they were looked up; once any object left, all are forgotten, so
// that a thread holds a removed object only until its next call.
class ThreadLookups {
public:
    ~ThreadLookups() { ended_ = true; }
    static bool Ended() { return ended_; }

    KernelObject* Find(Table& t, KivUID id, Kind kind) {
        if (t.departures.load(std::memory_order_acquire) != departures_) Forget();
        Entry& e = entries_[uint32_t(id) % kEntries];
        if (e.object && e.id == id && e.kind == kind) return e.object.get();
        std::shared_ptr<KernelObject> found;
        uint64_t departures;
        {
            std::shared_lock<std::shared_mutex> guard(t.lock);
            Slot* s = SlotOf(t, id, kind);
            if (!s) return nullptr;
            found = s->object;
            departures = t.departures.load(std::memory_order_relaxed);
        }
        if (departures != departures_) {
            Forget();
            departures_ = departures;
        }
        Drop(e.object);
        e.id = id;
        e.kind = kind;
        e.object = std::move(found);
        return e.object.get();
    }

    void Enter() { ++depth_; }
    void Leave() {
        if (--depth_ == 0) dropped_.clear();
    }

private:
    struct Entry {
        KivUID id = 0;
        Kind kind = Kind::kThread;
        std::shared_ptr<KernelObject> object;
    };
    static constexpr uint32_t kEntries = 16;

    void Forget() {
        for (Entry& e : entries_) Drop(e.object);
    }
    // An object let go inside a call that calls again may be the one the outer call works on:
    // it is held until the outermost call returns.
    void Drop(std::shared_ptr<KernelObject>& object) {
        if (object && depth_ > 1)
            dropped_.push_back(std::move(object));
        else
            object.reset();
    }

    Entry entries_[kEntries];
    uint64_t departures_ = 0;
    int depth_ = 0;
    std::vector<std::shared_ptr<KernelObject>> dropped_;
    static thread_local bool ended_;
};

thread_local bool ThreadLookups::ended_ = false;
thread_local ThreadLookups lookups;

}  // namespace

ObjectForCall::ObjectForCall(KivUID id, Kind kind) : kept_(!ThreadLookups::Ended()) {
    // A thread that is ending may still call from the destructors of its other thread-locals.
    if (!kept_) {
        held_ = Find(id, kind);
        object_ = held_.get();
        return;
    }
    lookups.Enter();
    object_ = lookups.Find(TheTable(), id, kind);
}

ObjectForCall::~ObjectForCall() {
    if (kept_) lookups.Leave();
}

KivUID Open(Kind kind, const char* name) {
    if (!name) return KIV_KERNEL_ERROR_ILLEGAL_ADDR;
    Table& t = TheTable();
    std::lock_guard<std::shared_mutex> guard(t.lock);
    auto named = t.named.find(name);
    if (named == t.named.end()) return KIV_KERNEL_ERROR_UNKNOWN_NAME;
    Slot* newest = nullptr;
    for (auto i = named->second.rbegin(); i != named->second.rend() && !newest; ++i) {
        if (t.slots[i->second].kind == kind) newest = &t.slots[i->second];
    }
    if (!newest) return KIV_KERNEL_ERROR_UNKNOWN_NAME;
    ++newest->handles;
    return MakeId(uint32_t(newest - t.slots.data()), newest->generation);
}

namespace {

// Drops one handle, or every handle when `all`; the last one retires the object.
int Release(KivUID id, Kind kind, bool all) {
    Table& t = TheTable();
    std::shared_ptr<KernelObject> retired;
    {
        std::lock_guard<std::shared_mutex> guard(t.lock);
        Slot* s = SlotOf(t, id, kind);
        if (!s) return KIV_KERNEL_ERROR_UNKNOWN_UID;
        if (!all && --s->handles > 0) return 0;
        retired = Empty(t, *s);
    }
    retired->Retire();
    return 0;
}

}  // namespace

int Close(KivUID id, Kind kind) {
    return Release(id, kind, false);
}

int Remove(KivUID id, Kind kind) {
    return Release(id, kind, true);
}

}  // namespace kivhost::kernel
