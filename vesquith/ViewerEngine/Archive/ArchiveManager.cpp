// The archive manager: descriptors, synchronous operations, the request queue and its worker.
#include "Archive/ArchiveManager.h"

#include <climits>
#include <cstring>

#include "Archive/SyncLodexLoader.h"
#include "Fp/FwMem.h"
#include "Os/Mutex.h"
#include "Os/Thread.h"
#include "Resources/ResourceManager.h"
#include "Resources/SyncLoader.h"

namespace {

// Waits in microseconds: between looks for queue room, between looks at the busy flag, and a tenth
// of a second between tries in LoadFileRetry.
constexpr unsigned kRoomPollMicroseconds = 100;
constexpr unsigned kBusyPollMicroseconds = 1000;
constexpr unsigned kRetryMicroseconds = 100000;
constexpr unsigned kStackSize = 32768;
// The code relies on nesting: RequestLoadFile holds the load lock when IsRegisteredArchiveId takes
// it again.
constexpr unsigned kLockAttributes = 5;  // priority order, recursive

// Guards the priority before it is used as an index into m_lists and m_rooms.
bool IsPriority(int priority) {
    return priority >= 0 && priority < ArchiveManager::kPriorities;
}

}  // namespace

// The locks and records are made before the thread, which uses them as soon as it starts.
ArchiveManager::ArchiveManager() {
    m_loadLock = Mutex::Create("ArchiveManagerLoadLock", kLockAttributes);
    m_arcLock = Mutex::Create("ArchiveManagerArcLock", kLockAttributes);
    AllocateRecords();
    m_thread = Thread::Spawn("ArchiveManagerLoadingThread", ThreadEntry,
                             Thread::GetUserHighestPriority() + 24, kStackSize, this, 0);
}

ArchiveManager::~ArchiveManager() {
    // Quit first: the worker ends after the request it holds instead of taking the next one.
    m_quit = true;
    CancelAndFlushAllRequests();
    if (m_thread > 0) {
        // A worker asleep on empty queues sees m_quit only after it is woken. The locks and
        // records go after its end, as it uses both.
        PokeWorkerThread();
        Thread::WaitEnd(m_thread, 0);
        Thread::Destroy(m_thread);
    }
    Mutex::Delete(m_loadLock);
    Mutex::Delete(m_arcLock);
    if (m_records) FwMem::CallFreeCallback(m_records);
}

// Makes one record per place in all queues together, so rooms of 4 and 2 give 6 records, all on
// the free list. With no places or no memory the list stays empty.
bool ArchiveManager::AllocateRecords() {
    // Starts from an empty list because, after Resize, the old one would link records of the freed
    // block.
    m_free = List();
    int count = 0;
    for (int room : m_rooms) count += room;
    m_records = count > 0 ? static_cast<Request*>(FwMem::CallAllocCallback(
                                unsigned(count * sizeof(Request)), 16, nullptr, 0))
                          : nullptr;
    m_recordCount = m_records ? count : 0;
    for (int i = 0; i < m_recordCount; ++i) m_free.PushBack(new (&m_records[i]) Request{});
    return m_records != nullptr;
}

// --- Locks -------------------------------------------------------------------------------------

void ArchiveManager::LockLoad() {
    Mutex::Lock(m_loadLock);
    // The depth is changed only while the lock is held, so the lock guards its own count. Queue
    // needs it to let go of every nested hold.
    ++m_loadDepth;
}

void ArchiveManager::UnlockLoad() {
    --m_loadDepth;
    Mutex::Unlock(m_loadLock);
}

// The archive lock covers reading from archives. Where both locks are needed the load lock is
// taken first; one path doing the reverse could deadlock with the others.
void ArchiveManager::Acquire() {
    Mutex::Lock(m_arcLock);
}
void ArchiveManager::Release() {
    Mutex::Unlock(m_arcLock);
}
void ArchiveManager::AcquireLockId() {
    LockLoad();
}
void ArchiveManager::ReleaseLockId() {
    UnlockLoad();
}

// Tells code that waits for the worker whether it is itself running on the worker, as it is inside
// a request's callback.
bool ArchiveManager::IsWorkerThread() const {
    return m_thread > 0 && Thread::GetThreadHandle() == m_thread;
}

// Ids run from 10 to INT_MAX and then start at 10 again: 0 gives 10, 10 gives 11, INT_MAX gives
// 10. They are thus always positive and cannot be mistaken for the -1 that a refused request
// returns.
int ArchiveManager::NextId(int& counter) {
    if (counter < 10 || counter == INT_MAX) {
        counter = 10;
        return counter;
    }
    return ++counter;
}

// --- Descriptors -------------------------------------------------------------------------------

ArchiveManager::Descriptor* ArchiveManager::FindDescriptor(int id) {
    if (!IsValidArchiveId(id)) return nullptr;
    for (Descriptor& descriptor : m_descriptors)
        if (descriptor.id == id) return &descriptor;
    return nullptr;
}

// Counts the slot as used but leaves its id at -1, the mark of a free one. The caller must set the
// id before anything else takes a descriptor, or the same slot would be handed out twice.
ArchiveManager::Descriptor* ArchiveManager::TakeDescriptor() {
    if (m_used >= kMaxArchives) return nullptr;
    for (Descriptor& descriptor : m_descriptors)
        if (descriptor.id == -1) {
            ++m_used;
            return &descriptor;
        }
    return nullptr;
}

// Closes the archive through the handle's Reset. Clearing m_content here keeps it from pointing at
// a freed slot whichever way the content is closed.
void ArchiveManager::FreeDescriptor(Descriptor* descriptor) {
    descriptor->handle.Reset();
    descriptor->id = -1;
    descriptor->content = false;
    if (m_content == descriptor) m_content = nullptr;
    --m_used;
}

bool ArchiveManager::IsRegisteredArchiveId(int id) {
    // The current server has no descriptor, yet counts as registered because DoLoadFile reads from
    // it directly.
    if (id == kCurrentServer) return true;
    LockLoad();
    const bool registered = FindDescriptor(id) != nullptr;
    UnlockLoad();
    return registered;
}

// --- Operations (locks held by the caller) -------------------------------------------------------

int ArchiveManager::DoRegister(ArchiveRegisterRequest const& request, char const* path, bool open) {
    Descriptor* descriptor = TakeDescriptor();
    if (!descriptor) return ArchiveResult::kTooMany;
    descriptor->id = NextId(m_archiveCounter);
    descriptor->content = false;
    FileServerStack::FileServerType type = request.m_type;
    // A negative type stands for the current file server, looked up when the registration runs;
    // for a queued one that is when the worker reaches it.
    if (type < 0 && FileServerStack::ms_pSingleton)
        type = FileServerStack::ms_pSingleton->GetFileServerType();
    const int result = request.m_image
                           ? descriptor->handle.Initialise(
                                 path, request.m_image, request.m_imageSize, request.m_pool, open)
                           : descriptor->handle.Initialise(type, path, request.m_pool, open);
    if (result != ArchiveResult::kAllOk) {
        // Puts the slot back, or each failed registration would use one up for good.
        FreeDescriptor(descriptor);
        return result;
    }
    return descriptor->id;
}

// Sets the caller's id to -1 on success and leaves it alone when nothing is found.
int ArchiveManager::DoUnregister(int& id) {
    Descriptor* descriptor = FindDescriptor(id);
    if (!descriptor) return ArchiveResult::kNotFound;
    FreeDescriptor(descriptor);
    id = -1;
    return ArchiveResult::kAllOk;
}

int ArchiveManager::DoOpenArchive(int id) {
    Descriptor* descriptor = FindDescriptor(id);
    // The descriptor's content flag makes a reopened archive return to the section it was first
    // opened on.
    return descriptor ? descriptor->handle.Open(descriptor->content) : ArchiveResult::kNotFound;
}

int ArchiveManager::DoCloseArchive(int id) {
    Descriptor* descriptor = FindDescriptor(id);
    if (!descriptor) return ArchiveResult::kNotFound;
    descriptor->handle.Close();
    return ArchiveResult::kAllOk;
}

// Content gets a second descriptor and id on the same archive, so metadata and content can be open
// side by side. Only one content is open at a time, and a second attempt is kTooMany. Since m_used
// is tested first, TakeDescriptor finds a slot here.
int ArchiveManager::DoOpenContent(int id, Memory::MemoryPool* pool) {
    if (m_content || m_used >= kMaxArchives) return ArchiveResult::kTooMany;
    Descriptor* registered = FindDescriptor(id);
    if (!registered) return ArchiveResult::kNotFound;
    Descriptor* content = TakeDescriptor();
    content->id = NextId(m_archiveCounter);
    content->content = true;
    // Copies the registered description without reading, then opens at the content offset, which
    // only that description knows.
    int result = content->handle.Initialise(registered->handle, pool, false);
    if (result == ArchiveResult::kAllOk) result = content->handle.Open(true);
    if (result != ArchiveResult::kAllOk) {
        FreeDescriptor(content);
        return result;
    }
    m_content = content;
    return content->id;
}

int ArchiveManager::DoCloseContent(int& id) {
    if (!m_content) return ArchiveResult::kInvalid;
    // Only the id that DoOpenContent returned will do; the id of the registered archive is
    // refused.
    if (id != m_content->id) return ArchiveResult::kInvalidParameter;
    const int result = DoUnregister(id);
    m_content = nullptr;
    return result;
}

// The size pointer must not be null, as it is cleared at once. The buffer comes from the given
// allocator, or the manager's default one, and belongs to the caller.
void* ArchiveManager::DoLoadFile(int id, char const* name, unsigned int* size,
                                 Allocator* allocator) {
    *size = 0;
    if (!allocator) allocator = &m_defaultAllocator;
    if (id == kCurrentServer) {
        SyncLoader* loader = SyncLoader::ms_pSingleton;
        if (!loader || !FileServerStack::ms_pSingleton) return nullptr;
        return loader->LoadFs(FileServerStack::ms_pSingleton->GetFileServerType(), name, size,
                              allocator);
    }
    Descriptor* descriptor = FindDescriptor(id);
    if (!descriptor) return nullptr;
    return SyncLodexLoader::LoadHandle(descriptor->handle.GetLodexHandle(), name, size, allocator);
}

// On entry size is the number of bytes wanted, on return the number read, and 0 after any failure.
// Works only on an archive that is open, since a closed handle gives no streamer.
void* ArchiveManager::DoLoadData(int id, unsigned int& size, unsigned int offset,
                                 IStreamer::SeekMode mode, Allocator* allocator) {
    const unsigned int wanted = size;
    size = 0;
    Descriptor* descriptor = FindDescriptor(id);
    IStreamer* streamer = descriptor ? descriptor->handle.GetStreamer() : nullptr;
    // Alloc, Seek and Read take signed ints, so anything above INT_MAX would reach them as a
    // negative number.
    if (!streamer || wanted > unsigned(INT_MAX) || offset > unsigned(INT_MAX)) return nullptr;
    if (!allocator) allocator = &m_defaultAllocator;
    char* buffer = static_cast<char*>(allocator->Alloc(int(wanted), 64));
    if (!buffer) return nullptr;
    // A seek that does not report the offset asked for counts as failed, and the buffer goes back
    // to its allocator.
    if (streamer->Seek(int(offset), mode) != int(offset)) {
        allocator->Free(buffer);
        return nullptr;
    }
    const int read = streamer->Read(buffer, int(wanted));
    if (read < 0) {
        allocator->Free(buffer);
        return nullptr;
    }
    // A short read is a success: with 4,096 bytes wanted and 1,000 read, size is 1,000 and the
    // rest of the buffer is not filled.
    size = unsigned(read);
    return buffer;
}

// --- Synchronous operations ----------------------------------------------------------------------

template <class Operation>
auto ArchiveManager::UnderBothLocks(Operation operation) {
    LockLoad();
    Acquire();
    auto result = operation();
    Release();
    UnlockLoad();
    return result;
}

int ArchiveManager::Register(ArchiveRegisterRequest const& request, bool open) {
    // An image needs a path too, as its type is told by the name's ending.
    if (!request.m_path) return ArchiveResult::kInvalidParameter;
    return UnderBothLocks([&] { return DoRegister(request, request.m_path, open); });
}

int ArchiveManager::Register(FileServerStack::FileServerType type, char const* path,
                             Memory::MemoryPool* pool, bool open) {
    ArchiveRegisterRequest request;
    request.Initialise(type, path, pool);
    return Register(request, open);
}

int ArchiveManager::Unregister(int& id) {
    return UnderBothLocks([&] { return DoUnregister(id); });
}

int ArchiveManager::OpenArchive(int id) {
    return UnderBothLocks([&] { return DoOpenArchive(id); });
}

int ArchiveManager::CloseArchive(int id) {
    return UnderBothLocks([&] { return DoCloseArchive(id); });
}

int ArchiveManager::OpenContent(int id, Memory::MemoryPool* pool) {
    return UnderBothLocks([&] { return DoOpenContent(id, pool); });
}

int ArchiveManager::CloseContent(int& id) {
    return UnderBothLocks([&] { return DoCloseContent(id); });
}

void* ArchiveManager::LoadFile(int id, char const* name, unsigned int* size, Allocator* allocator) {
    return UnderBothLocks([&] { return DoLoadFile(id, name, size, allocator); });
}

// Returns only when a load succeeds, so it is for files that are sure to turn up: with an id or
// name that cannot load, the caller stays in this loop.
void* ArchiveManager::LoadFileRetry(int id, char const* name, unsigned int* size,
                                    Allocator* allocator) {
    // The locks are let go between tries so the worker and other callers go on meanwhile.
    for (;;) {
        if (void* data = LoadFile(id, name, size, allocator)) return data;
        Thread::Delay(kRetryMicroseconds);
    }
}

void* ArchiveManager::LoadData(int id, unsigned int& size, unsigned int offset,
                               IStreamer::SeekMode mode, Allocator* allocator) {
    return UnderBothLocks([&] { return DoLoadData(id, size, offset, mode, allocator); });
}

// The pointer leads into the descriptor table and stands for this archive only until the id is
// unregistered; the slot may then serve another one.
ArchiveHandle* ArchiveManager::GetArchiveHandle(int id) {
    LockLoad();
    Descriptor* descriptor = FindDescriptor(id);
    UnlockLoad();
    return descriptor ? &descriptor->handle : nullptr;
}

// Null both for an unknown id and for a handle without a known type.
ArchiveInfo const* ArchiveManager::GetArchiveInfo(int id) {
    ArchiveHandle* handle = GetArchiveHandle(id);
    return handle ? handle->GetArchiveInfo() : nullptr;
}

bool ArchiveManager::HasOpenedArchive() {
    LockLoad();
    Acquire();
    bool opened = false;
    for (Descriptor& descriptor : m_descriptors)
        opened |= descriptor.id != -1 && descriptor.handle.IsOpen();
    Release();
    UnlockLoad();
    return opened;
}

// --- Queue ---------------------------------------------------------------------------------------

ArchiveManager::Request* ArchiveManager::Queue(int priority, int kind, int archiveId,
                                               char const* name) {
    if (!IsPriority(priority) || (name && std::strlen(name) > kMaxName)) return nullptr;
    while (!m_free.GetTail() || m_lists[priority].GetCount() >= unsigned(m_rooms[priority])) {
        // Only the worker frees room: it must not wait for itself.
        if (IsWorkerThread() || m_rooms[priority] <= 0) return nullptr;
        // The worker needs this lock to take a request and so make room, and one unlock is not
        // enough when the lock is nested. RequestResource, for example, arrives with a depth of 2,
        // so both holds are dropped and taken again. Other threads may change the queues and
        // descriptors meanwhile, which is why the loop tests again.
        const int depth = m_loadDepth;
        for (int i = 0; i < depth; ++i) UnlockLoad();
        Thread::Delay(kRoomPollMicroseconds);
        for (int i = 0; i < depth; ++i) LockLoad();
    }
    Request* request = m_free.PopBack();
    *request = Request{};
    request->requestId = NextId(m_requestCounter);
    request->archiveId = archiveId;
    request->priority = priority;
    // Serves as the first sort key in InsertSorted.
    request->thread = Thread::GetThreadHandle();
    request->kind = kind;
    request->result = ArchiveResult::kAllOk;
    if (name) std::strcpy(request->name, name);
    return request;
}

// Empties the list and refills it with the request in place. With (thread, kind) entries (5,1),
// (5,3), (8,0), a new (5,1) lands between the first two. Kind counts before age, so a thread's
// later request of a lower kind overtakes its earlier ones of a higher kind.
void ArchiveManager::InsertSorted(List& list, Request* request) {
    // Ordered by (thread, kind); a new request goes after its equals. Lists hold a few records.
    Request* kept[64];
    // The list may hold at most 64 records at this point, the size of the array.
    unsigned count = 0;
    while (Request* queued = list.PopFront()) kept[count++] = queued;
    bool inserted = false;
    for (unsigned i = 0; i < count; ++i) {
        Request* queued = kept[i];
        if (!inserted && (request->thread < queued->thread ||
                          (request->thread == queued->thread && request->kind < queued->kind))) {
            list.PushBack(request);
            inserted = true;
        }
        list.PushBack(queued);
    }
    if (!inserted) list.PushBack(request);
}

// Ends what a Request function began: it queues the record and gives up the load lock that
// function took.
int ArchiveManager::Finish(Request* request) {
    InsertSorted(m_lists[request->priority], request);
    // Read before unlocking, because the worker may then take the request and the record may be
    // reused for another.
    const int id = request->requestId;
    UnlockLoad();
    PokeWorkerThread();
    return id;
}

// Returns the request id, or -1 if nothing was queued, in which case the callback is not called.
// The new archive id comes later through the callback.
int ArchiveManager::RequestRegister(ArchiveRegisterRequest const& registration, bool open,
                                    Priority priority, ResultCallback callback, void* user) {
    if (!registration.m_path) return -1;
    LockLoad();
    Request* request = Queue(priority, Request::kRegister, -10, registration.m_path);
    if (!request) {
        UnlockLoad();
        return -1;
    }
    request->registration = registration;
    request->registration.m_path = nullptr;  // the worker reads the request's own copy
    request->open = open;
    request->resultCallback = callback;
    request->user = user;
    return Finish(request);
}

int ArchiveManager::RequestRegister(FileServerStack::FileServerType type, char const* path,
                                    Memory::MemoryPool* pool, bool open, Priority priority,
                                    ResultCallback callback, void* user) {
    ArchiveRegisterRequest registration;
    registration.Initialise(type, path, pool);
    return RequestRegister(registration, open, priority, callback, user);
}

// Shared body of the requests that need just an id and a result callback. The id is not checked
// here; one that is unknown when the worker gets to it is reported through the callback.
#define ARCHIVE_RESULT_REQUEST(Function, Kind)                                                     \
    int ArchiveManager::Function(int id, Priority priority, ResultCallback callback, void* user) { \
        LockLoad();                                                                                \
        Request* request = Queue(priority, Request::Kind, id, nullptr);                            \
        if (!request) {                                                                            \
            UnlockLoad();                                                                          \
            return -1;                                                                             \
        }                                                                                          \
        request->resultCallback = callback;                                                        \
        request->user = user;                                                                      \
        return Finish(request);                                                                    \
    }
ARCHIVE_RESULT_REQUEST(RequestOpenArchive, kOpenArchive)
ARCHIVE_RESULT_REQUEST(RequestCloseContent, kCloseContent)
ARCHIVE_RESULT_REQUEST(RequestCloseArchive, kCloseArchive)
ARCHIVE_RESULT_REQUEST(RequestUnregister, kUnregister)
#undef ARCHIVE_RESULT_REQUEST

int ArchiveManager::RequestOpenContent(int id, Memory::MemoryPool* pool, Priority priority,
                                       ResultCallback callback, void* user) {
    LockLoad();
    Request* request = Queue(priority, Request::kOpenContent, id, nullptr);
    if (!request) {
        UnlockLoad();
        return -1;
    }
    // The pool travels with the request to DoOpenContent; the callback's result is then the
    // content's own id or a failure code.
    request->pool = pool;
    request->resultCallback = callback;
    request->user = user;
    return Finish(request);
}

int ArchiveManager::RequestLoadFile(int id, char const* name, Priority priority,
                                    Allocator* allocator, LoadCallback callback, void* user) {
    if (!name) return -1;
    LockLoad();
    // Loads, unlike the other requests, are refused at once for an unregistered id. If the archive
    // goes away while the request waits, the worker's lookup finds nothing and the load ends with
    // null data.
    Request* request =
        IsRegisteredArchiveId(id) ? Queue(priority, Request::kLoadFile, id, name) : nullptr;
    if (!request) {
        UnlockLoad();
        return -1;
    }
    request->allocator = allocator;
    request->loadCallback = callback;
    request->user = user;
    return Finish(request);
}

int ArchiveManager::RequestLoadData(int id, unsigned int size, unsigned int offset,
                                    IStreamer::SeekMode mode, Priority priority,
                                    Allocator* allocator, LoadCallback callback, void* user) {
    // Size, offset and mode are kept in the record for DoLoadData. The size passed to the callback
    // is the number of bytes read, which can be smaller than the one asked for.
    LockLoad();
    Request* request =
        IsRegisteredArchiveId(id) ? Queue(priority, Request::kLoadData, id, nullptr) : nullptr;
    if (!request) {
        UnlockLoad();
        return -1;
    }
    request->size = size;
    request->offset = offset;
    request->mode = mode;
    request->allocator = allocator;
    request->loadCallback = callback;
    request->user = user;
    return Finish(request);
}

ResourcePtr ArchiveManager::MakeResource(int id, Allocator* allocator, Resource::Callback callback,
                                         void* user, QueueLoad const& queueLoad) {
    ResourceManager* resources = ResourceManager::ms_pSingleton;
    if (!resources || !IsRegisteredArchiveId(id)) return ResourcePtr();
    Resource** holder = resources->CreateForLoad(callback, user);
    if (!holder) return ResourcePtr();
    // Taken before queueing, since the load callback may already have run on the holder by the
    // time QueueForResource returns.
    ResourcePtr resource(*holder);
    QueueForResource(holder, allocator, queueLoad);
    return resource;
}

int ArchiveManager::QueueForResource(Resource** holder, Allocator* allocator,
                                     QueueLoad const& queueLoad) {
    if (!allocator) allocator = ResourceManager::ms_pSingleton->DataAllocators().Get();
    // Held so the worker cannot complete the request before its id is stored.
    LockLoad();
    // The request function takes the load lock a second time, so the unlock in its Finish still
    // leaves this outer hold in place.
    const int requestId = queueLoad(allocator, holder);
    if (requestId > 0) (*holder)->SetArchiveRequestId(requestId);
    UnlockLoad();
    // A request that was not queued gets no callback from the worker, so the holder is told here,
    // as if cancelled, after the lock is dropped.
    if (requestId <= 0) ResourceManager::LoadArcMgrCallback(requestId, true, nullptr, 0, holder);
    return requestId;
}

ResourcePtr ArchiveManager::RequestResource(int id, char const* name, Priority priority,
                                            Allocator* allocator, Resource::Callback callback,
                                            void* user) {
    // The resource's own callback went to CreateForLoad; the request reports to LoadArcMgrCallback
    // with the holder as its user pointer.
    return MakeResource(id, allocator, callback, user, [&](Allocator* chosen, Resource** holder) {
        return RequestLoadFile(id, name, priority, chosen, ResourceManager::LoadArcMgrCallback,
                               holder);
    });
}

ResourcePtr ArchiveManager::RequestResource(int id, unsigned int size, unsigned int offset,
                                            IStreamer::SeekMode mode, Priority priority,
                                            Allocator* allocator, Resource::Callback callback,
                                            void* user) {
    return MakeResource(id, allocator, callback, user, [&](Allocator* chosen, Resource** holder) {
        return RequestLoadData(id, size, offset, mode, priority, chosen,
                               ResourceManager::LoadArcMgrCallback, holder);
    });
}

// --- Request control -----------------------------------------------------------------------------

bool ArchiveManager::IsRoomForLoad(Priority priority) {
    if (!IsPriority(priority)) return false;
    LockLoad();
    const bool room =
        m_free.GetTail() && m_lists[priority].GetCount() < unsigned(m_rooms[priority]);
    UnlockLoad();
    return room;
}

// Needs the load lock. A request the worker has already taken is in no list and so is not found,
// which is why it can be neither moved nor cancelled.
ArchiveManager::Request* ArchiveManager::FindQueued(int requestId, int* priority) {
    for (int p = 0; p < kPriorities; ++p)
        for (Request* request = m_lists[p].GetHead(); request; request = List::GetNext(request))
            if (request->requestId == requestId) {
                *priority = p;
                return request;
            }
    return nullptr;
}

int ArchiveManager::ChangeRequestPriority(int requestId, Priority priority) {
    if (!IsPriority(priority)) return ArchiveResult::kInvalidParameter;
    LockLoad();
    int from = 0;
    Request* request = FindQueued(requestId, &from);
    if (request) {
        // Moving needs no free record, and the target's room is not checked, so a list can for a
        // time hold more than its room; Queue's >= test allows for that.
        m_lists[from].Remove(request);
        request->priority = priority;
        InsertSorted(m_lists[priority], request);
    }
    UnlockLoad();
    return request ? ArchiveResult::kAllOk : ArchiveResult::kNotFound;
}

// Gives a cancelled request the one callback it would have had from Complete: a load gets true
// with no data, the others kCancelled. The cancelling functions call it after releasing their own
// locks, so a callback may use the manager.
void ArchiveManager::NotifyCancelled(Request const& request) {
    if (request.kind == Request::kLoadFile || request.kind == Request::kLoadData) {
        if (request.loadCallback)
            request.loadCallback(request.requestId, true, nullptr, 0, request.user);
    } else if (request.resultCallback) {
        request.resultCallback(request.requestId, ArchiveResult::kCancelled, request.user);
    }
}

int ArchiveManager::CancelRequest(int requestId) {
    if (requestId < 1) return ArchiveResult::kNotFound;
    LockLoad();
    // Waits for a read in progress to end before the queues are searched.
    Acquire();
    int priority = 0;
    Request* queued = FindQueued(requestId, &priority);
    Request cancelled{};
    if (queued) {
        m_lists[priority].Remove(queued);
        // Copied before the record returns to the free list, where it could be reused before the
        // callback is made.
        cancelled = *queued;
        m_free.PushBack(queued);
    }
    Release();
    UnlockLoad();
    if (!queued) return ArchiveResult::kNotFound;
    NotifyCancelled(cancelled);
    return ArchiveResult::kAllOk;
}

void ArchiveManager::TakeQueued(Match match, int value, std::vector<Request>& taken) {
    for (List& list : m_lists) {
        Request* request = list.GetHead();
        while (request) {
            // Read ahead of the removal: once the record is on the free list its link leads there
            // and the walk would leave this queue.
            Request* next = List::GetNext(request);
            if (match(*request, value)) {
                list.Remove(request);
                taken.push_back(*request);
                m_free.PushBack(request);
            }
            request = next;
        }
    }
}

// Lets the worker finish its current request first, then drops the matching queued ones. Returns
// the number cancelled, which leaves out the one that was finished.
int ArchiveManager::CancelMatching(Match match, int value) {
    // Inside a callback on the worker the busy flag is still set, so waiting there would not end.
    if (!IsWorkerThread()) WaitWhileBusy();
    std::vector<Request> cancelled;
    LockLoad();
    TakeQueued(match, value, cancelled);
    UnlockLoad();
    for (Request const& request : cancelled) NotifyCancelled(request);
    return int(cancelled.size());
}

int ArchiveManager::CancelAllRequestsForArchiveId(int id) {
    return CancelMatching([](Request const& r, int value) { return r.archiveId == value; }, id);
}

int ArchiveManager::CancelUnstartedRequestsOfPriority(Priority priority) {
    if (!IsPriority(priority)) return 0;
    return CancelMatching([](Request const& r, int value) { return r.priority == value; },
                          priority);
}

int ArchiveManager::CancelAndFlushAllRequests() {
    return CancelMatching([](Request const&, int) { return true; }, 0);
}

// Cancels all queued requests, because their records are about to be freed, and makes a new block
// to fit the new rooms. The callbacks come last, when the new queues are ready for use.
void ArchiveManager::Resize(int rooms[kPriorities]) {
    std::vector<Request> cancelled;
    LockLoad();
    TakeQueued([](Request const&, int) { return true; }, 0, cancelled);
    // A negative room becomes 0, and with 0 Queue refuses requests of that priority at once
    // instead of waiting.
    for (int p = 0; p < kPriorities; ++p) m_rooms[p] = rooms[p] > 0 ? rooms[p] : 0;
    // The worker copies the request it takes, so no record is in use.
    if (m_records) FwMem::CallFreeCallback(m_records);
    m_records = nullptr;
    AllocateRecords();
    UnlockLoad();
    for (Request const& request : cancelled) NotifyCancelled(request);
}

bool ArchiveManager::HasWorkInHand() {
    LockLoad();
    // The worker takes a request and marks itself busy under the same lock.
    bool inHand = m_busy.load();
    for (const List& list : m_lists) inHand = inHand || list.GetCount() != 0;
    UnlockLoad();
    return inHand;
}

// Waits for the request in hand only; others may still be queued afterwards. Must not be called on
// the worker.
void ArchiveManager::WaitWhileBusy() {
    while (m_busy) Thread::Delay(kBusyPollMicroseconds);
}

void ArchiveManager::PokeWorkerThread() {
    if (m_thread > 0) Thread::WakeUp(m_thread);
}

// --- Worker --------------------------------------------------------------------------------------

int ArchiveManager::ThreadEntry(void* self) {
    static_cast<ArchiveManager*>(self)->Serve();
    return 0;
}

// Takes the first request of the lowest-numbered queue that has one, so priority 0 goes before all
// others. A request already in hand is not interrupted by a more urgent one.
void ArchiveManager::Serve() {
    while (!m_quit) {
        LockLoad();
        Request* taken = nullptr;
        for (int p = 0; p < kPriorities && !taken; ++p) taken = m_lists[p].PopFront();
        if (!taken) {
            // Unlocked before sleeping, or no thread could queue the request that is to wake the
            // worker.
            UnlockLoad();
            Thread::Sleep();
            continue;
        }
        // Working on a copy lets the record go back at once: its place is free during a long load,
        // and Resize may free the block meanwhile.
        Request job = *taken;
        m_free.PushBack(taken);
        m_busy = true;
        UnlockLoad();
        Process(job);
        Complete(job);
        // Cleared only after Complete, so WaitWhileBusy covers the callback as well as the work.
        m_busy = false;
    }
}

void ArchiveManager::Process(Request& job) {
    if (job.kind == Request::kLoadFile || job.kind == Request::kLoadData) {
        // A load takes the archive lock alone, so other threads can go on queueing during a long
        // read. That is enough to read the descriptors, since they change only under both locks.
        Acquire();
        if (job.kind == Request::kLoadFile)
            job.data =
                static_cast<char*>(DoLoadFile(job.archiveId, job.name, &job.size, job.allocator));
        else
            job.data = static_cast<char*>(
                DoLoadData(job.archiveId, job.size, job.offset, job.mode, job.allocator));
        Release();
        return;
    }
    // Descriptor changes take both locks in their order: readers of the descriptors hold the
    // load lock only.
    LockLoad();
    Acquire();
    switch (job.kind) {
        case Request::kRegister:
            // The path is the record's own copy, as RequestRegister cleared the one in the
            // registration.
            job.result = DoRegister(job.registration, job.name, job.open);
            break;
        case Request::kOpenArchive:
            job.result = DoOpenArchive(job.archiveId);
            break;
        case Request::kOpenContent:
            job.result = DoOpenContent(job.archiveId, job.pool);
            break;
        case Request::kCloseContent:
            job.result = DoCloseContent(job.archiveId);
            break;
        case Request::kCloseArchive:
            job.result = DoCloseArchive(job.archiveId);
            break;
        case Request::kUnregister:
            job.result = DoUnregister(job.archiveId);
            break;
        default:
            break;
    }
    Release();
    UnlockLoad();
}

// Runs on the worker with neither lock held, so callbacks may queue further requests; with the
// queue full these are refused rather than made to wait. A load that failed arrives as not
// cancelled, with null data and size 0.
void ArchiveManager::Complete(Request const& job) {
    if (job.kind == Request::kLoadFile || job.kind == Request::kLoadData) {
        if (job.loadCallback)
            job.loadCallback(job.requestId, false, job.data, job.data ? job.size : 0, job.user);
    } else if (job.kind <= Request::kUnregister && job.resultCallback) {
        // For kRegister and kOpenContent a successful result is the new id, such as 10, passed
        // through the error type; callbacks should read it as a number and not only compare it
        // with the named codes.
        job.resultCallback(job.requestId, ArchiveResult::ErrorConstants(job.result), job.user);
    }
}
