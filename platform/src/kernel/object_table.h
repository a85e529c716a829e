// The process-wide table of kernel objects. An id is generation << 16 | slot, so a lookup
// is an index plus a generation check and a stale id never reaches a reused slot. Named
// kinds are found by name; open and close count handles, and an object leaves the table
// when it is deleted or its last handle is closed.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include <kiv/kernel.h>

namespace kivhost::kernel {

enum class Kind {
    kThread,
    kLwMutex,
    kLwCond,
    kMutex,
    kCond,
    kSema,
    kEventFlag,
    kMsgPipe,
    kMemBlock,
    kAsyncOp,
    kModule,
};

// Base of every kernel object; each kind derives from it.
class KernelObject {
public:
    explicit KernelObject(const char* name) : name_(name ? name : "") {}
    virtual ~KernelObject() = default;
    const std::string& name() const { return name_; }
    // Called once when the object leaves the table, to release its waiters.
    virtual void Retire() {}

private:
    std::string name_;
};

// Enters the object; returns its id, or KIV_KERNEL_ERROR_NO_MEMORY when the table is full.
KivUID Register(Kind kind, std::shared_ptr<KernelObject> object);

// The object with the id and kind, or null.
std::shared_ptr<KernelObject> Find(KivUID id, Kind kind);

template <typename T>
std::shared_ptr<T> FindAs(KivUID id, Kind kind) {
    return std::static_pointer_cast<T>(Find(id, kind));
}

// The object with the id and kind, or null, kept for the calling thread while it lasts. Each
// thread keeps the objects it looked up last, valid while no object has left the table since,
// so that a thread calling on the same objects again and again writes nothing that other
// threads share: the table's lock and an object's use count are written by every thread that
// looks it up, and two threads answering each other would pass those back and forth on every
// call.
class ObjectForCall {
public:
    ObjectForCall(KivUID id, Kind kind);
    ~ObjectForCall();
    ObjectForCall(const ObjectForCall&) = delete;
    ObjectForCall& operator=(const ObjectForCall&) = delete;

    KernelObject* get() const { return object_; }

private:
    const bool kept_;  // the thread keeps its lookups (false once it is ending)
    KernelObject* object_ = nullptr;
    std::shared_ptr<KernelObject> held_;  // the object, when the thread does not keep it
};

// Calls `call(object)` on the object with the id and kind; KIV_KERNEL_ERROR_UNKNOWN_UID
// when there is none.
template <typename T, typename Call>
int WithObject(KivUID id, Kind kind, Call call) {
    const ObjectForCall object(id, kind);
    return object.get() ? call(*static_cast<T*>(object.get())) : KIV_KERNEL_ERROR_UNKNOWN_UID;
}

// The id of the newest live object of the kind with the name, counting one more handle;
// KIV_KERNEL_ERROR_UNKNOWN_NAME when there is none.
KivUID Open(Kind kind, const char* name);

// Drops one handle; the last one removes the object. 0 or KIV_KERNEL_ERROR_UNKNOWN_UID.
int Close(KivUID id, Kind kind);

// Removes the object whatever its handle count. 0 or KIV_KERNEL_ERROR_UNKNOWN_UID.
int Remove(KivUID id, Kind kind);

}  // namespace kivhost::kernel
