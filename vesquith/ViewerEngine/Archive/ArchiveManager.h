// ArchiveManager: up to five registered archives, synchronous operations on them, and requests
// queued at four priorities that the thread "ArchiveManagerLoadingThread" serves.
#pragma once

#include <kiv/kernel.h>

#include <atomic>
#include <functional>
#include <vector>

#include "Archive/ArchiveHandle.h"
#include "Archive/ArchiveResult.h"
#include "Fp/FwSingleton.h"
#include "Fs/Streamer.h"
#include "Memory/Allocator.h"
#include "Resources/Resource.h"
#include "System/LinkedList.h"
#include "Textures/Texture.h"

class Font;

class Bank;

struct ArchiveRegisterRequest {
    void Initialise(char const* path, Memory::MemoryPool* pool) { Initialise(-1, path, pool); }
    void Initialise(FileServerStack::FileServerType type, char const* path,
                    Memory::MemoryPool* pool) {
        m_type = type;
        m_path = path;
        m_pool = pool;
    }
    void LoadFromMemory(char* image, unsigned int size) {
        m_image = image;
        m_imageSize = size;
    }
    void CacheArchive(Memory::MemoryPool* pool) { m_cachePool = pool; }

    FileServerStack::FileServerType m_type = -1;
    char const* m_path = nullptr;
    Memory::MemoryPool* m_pool = nullptr;
    char* m_image = nullptr;
    unsigned int m_imageSize = 0;
    Memory::MemoryPool* m_cachePool = nullptr;
};

class ArchiveManager : public FwSingleton<ArchiveManager> {
public:
    enum Priority { kPriority0 = 0, kPriority1, kPriority2, kPriority3 };
    static constexpr int kPriorities = 4;
    static constexpr int kMaxArchives = 5;
    static constexpr int kCurrentServer = -9;
    static constexpr unsigned kMaxName = 255;

    using ResultCallback = void (*)(int requestId, ArchiveResult::ErrorConstants result,
                                    void* user);
    using LoadCallback = void (*)(int requestId, bool cancelled, char* data, unsigned int size,
                                  void* user);

    struct Request {
        enum Kind {
            kRegister = 0,
            kOpenArchive,
            kOpenContent,
            kCloseContent,
            kCloseArchive,
            kUnregister,
            kLoadFile,
            kLoadData
        };
        int requestId;
        int archiveId;
        int priority;
        KivUID thread;
        int kind;
        int result;
        char name[kMaxName + 1];
        ArchiveRegisterRequest registration;
        bool open;
        Memory::MemoryPool* pool;
        unsigned int size;
        unsigned int offset;
        IStreamer::SeekMode mode;
        char* data;
        Allocator* allocator;
        ResultCallback resultCallback;
        LoadCallback loadCallback;
        void* user;
        ListLink<Request> link;
    };
    using List = LinkedList<Request, &Request::link>;

    ArchiveManager();
    ~ArchiveManager();
    ArchiveManager(const ArchiveManager&) = delete;
    ArchiveManager& operator=(const ArchiveManager&) = delete;

    static bool IsValidArchiveId(int id) { return id > 0; }
    bool IsRegisteredArchiveId(int id);

    // Synchronous operations.
    int Register(ArchiveRegisterRequest const& request, bool open);
    int Register(FileServerStack::FileServerType type, char const* path, Memory::MemoryPool* pool,
                 bool open);
    int Unregister(int& id);
    int OpenArchive(int id);
    int CloseArchive(int id);
    int OpenContent(int id, Memory::MemoryPool* pool);
    int CloseContent(int& id);
    void* LoadFile(int id, char const* name, unsigned int* size, Allocator* allocator = nullptr);
    // Tries every 100 milliseconds, with no lock held between tries, until a buffer arrives.
    void* LoadFileRetry(int id, char const* name, unsigned int* size,
                        Allocator* allocator = nullptr);
    void* LoadData(int id, unsigned int& size, unsigned int offset, IStreamer::SeekMode mode,
                   Allocator* allocator = nullptr);
    ArchiveHandle* GetArchiveHandle(int id);
    ArchiveInfo const* GetArchiveInfo(int id);
    bool HasOpenedArchive();
    void Acquire();
    void Release();
    void AcquireLockId();
    void ReleaseLockId();

    // Queued operations: the request id, or -1 (no record, an id neither -9 nor registered for
    // loads, a name over 255 characters, or a full list seen from the worker itself).
    int RequestRegister(ArchiveRegisterRequest const& request, bool open, Priority priority,
                        ResultCallback callback, void* user);
    int RequestRegister(FileServerStack::FileServerType type, char const* path,
                        Memory::MemoryPool* pool, bool open, Priority priority,
                        ResultCallback callback, void* user);
    int RequestOpenArchive(int id, Priority priority, ResultCallback callback, void* user);
    int RequestOpenContent(int id, Memory::MemoryPool* pool, Priority priority,
                           ResultCallback callback, void* user);
    int RequestCloseContent(int id, Priority priority, ResultCallback callback, void* user);
    int RequestCloseArchive(int id, Priority priority, ResultCallback callback, void* user);
    int RequestUnregister(int id, Priority priority, ResultCallback callback, void* user);
    int RequestLoadFile(int id, char const* name, Priority priority, Allocator* allocator,
                        LoadCallback callback, void* user);
    int RequestLoadData(int id, unsigned int size, unsigned int offset, IStreamer::SeekMode mode,
                        Priority priority, Allocator* allocator, LoadCallback callback, void* user);
    // A resource waiting for the file (or byte range); null for an id neither -9 nor registered.
    ResourcePtr RequestResource(int id, char const* name, Priority priority, Allocator* allocator,
                                Resource::Callback callback, void* user);
    ResourcePtr RequestResource(int id, unsigned int size, unsigned int offset,
                                IStreamer::SeekMode mode, Priority priority, Allocator* allocator,
                                Resource::Callback callback, void* user);
    // A sound manager's bank waiting for the file (defined with the sound manager); null for an id
    // neither -9 nor registered, or when no resource can be made for it.
    Bank* RequestSoundBank(int id, char const* name, Priority priority, Allocator* allocator);
    // A texture of the name's extension (or the type) waiting for the file (or byte range);
    // null for an id neither -9 nor registered or a type without a class.
    TexturePtr RequestTexture(int id, char const* name, Priority priority, Allocator* allocator,
                              Texture::Callback callback, unsigned int user);
    TexturePtr RequestTexture(int id, Texture::ContainerType type, unsigned int size,
                              unsigned int offset, IStreamer::SeekMode mode, Priority priority,
                              Allocator* allocator, Texture::Callback callback, unsigned int user);
    // A font waiting for its configuration and its sheet (`sheetName`, or the name made from
    // the configuration's); null for an unregistered id or when no font can be made.
    Font* RequestFont(int id, char const* name, char const* sheetName, Priority priority,
                      Allocator* allocator);

    bool IsRoomForLoad(Priority priority);
    int ChangeRequestPriority(int requestId, Priority priority);
    int CancelRequest(int requestId);
    int CancelAllRequestsForArchiveId(int id);
    int CancelUnstartedRequestsOfPriority(Priority priority);
    int CancelAndFlushAllRequests();
    void Resize(int rooms[kPriorities]);
    void WaitWhileBusy();
    void PokeWorkerThread();
    // A request is carried out or waits to be: one made counts from the moment it is queued,
    // before the worker has woken for it.
    bool HasWorkInHand();

private:
    struct Descriptor {
        int id = -1;
        ArchiveHandle handle;
        bool content = false;
    };

    static int ThreadEntry(void* self);
    void Serve();
    void Process(Request& request);
    static void Complete(Request const& request);
    static void NotifyCancelled(Request const& request);

    void LockLoad();
    void UnlockLoad();
    bool IsWorkerThread() const;
    static int NextId(int& counter);
    Descriptor* FindDescriptor(int id);
    Descriptor* TakeDescriptor();
    void FreeDescriptor(Descriptor* descriptor);
    // The operations themselves; the caller holds the locks they need.
    int DoRegister(ArchiveRegisterRequest const& request, char const* path, bool open);
    int DoUnregister(int& id);
    int DoOpenArchive(int id);
    int DoCloseArchive(int id);
    int DoOpenContent(int id, Memory::MemoryPool* pool);
    int DoCloseContent(int& id);
    void* DoLoadFile(int id, char const* name, unsigned int* size, Allocator* allocator);
    void* DoLoadData(int id, unsigned int& size, unsigned int offset, IStreamer::SeekMode mode,
                     Allocator* allocator);

    template <class Operation>
    auto UnderBothLocks(Operation operation);
    Request* Queue(int priority, int kind, int archiveId, char const* name);
    int Finish(Request* request);
    void InsertSorted(List& list, Request* request);
    Request* FindQueued(int requestId, int* priority);
    bool AllocateRecords();
    // Takes the matching queued requests out; their notices run after the locks are released.
    using Match = bool (*)(Request const& request, int value);
    void TakeQueued(Match match, int value, std::vector<Request>& taken);
    int CancelMatching(Match match, int value);
    // Queues the load that fills a resource waiting for data (a null allocator: the resource
    // manager's data allocator) and stores its id in the resource; a refused queueing completes
    // the resource as failed. The request id, or -1.
    using QueueLoad = std::function<int(Allocator* allocator, Resource** holder)>;
    int QueueForResource(Resource** holder, Allocator* allocator, QueueLoad const& queueLoad);
    TexturePtr MakeTexture(int id, Texture::ContainerType type, Allocator* allocator,
                           Texture::Callback callback, unsigned int user,
                           QueueLoad const& queueLoad);
    ResourcePtr MakeResource(int id, Allocator* allocator, Resource::Callback callback, void* user,
                             QueueLoad const& queueLoad);

    std::atomic<bool> m_quit{false};
    std::atomic<bool> m_busy{false};
    KivUID m_thread = -1;
    KivUID m_loadLock = -1;
    KivUID m_arcLock = -1;
    int m_loadDepth = 0;  // of the load lock's owner, so the room wait can let it go wholly
    Allocator m_defaultAllocator{"DefaultLoadAllocator"};
    int m_archiveCounter = 10;
    int m_requestCounter = 10;
    Descriptor m_descriptors[kMaxArchives];
    int m_used = 0;
    Descriptor* m_content = nullptr;
    int m_rooms[kPriorities] = {3, 5, 5, 5};
    Request* m_records = nullptr;
    int m_recordCount = 0;
    List m_lists[kPriorities];
    List m_free;
};
