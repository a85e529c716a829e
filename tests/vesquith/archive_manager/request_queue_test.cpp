// Queued requests: the worker's order, rooms, priority changes, cancels and their notices,
// callbacks that queue, resources, and destruction with requests still queued.
#include <mutex>

#include "Archive/ArchiveResult.h"
#include "archive_fixture.h"

namespace archive_manager_test {
namespace {

// What the callbacks saw, in order; the first load callback waits while the gate is shut.
struct Log {
    // Callbacks add entries on the worker thread while the test thread reads them, hence the lock.
    void Add(const std::string& entry) {
        std::lock_guard<std::mutex> lock(mutex);
        entries.push_back(entry);
    }
    // Returns a copy, so the caller can compare it while more entries arrive.
    std::vector<std::string> Entries() {
        std::lock_guard<std::mutex> lock(mutex);
        return entries;
    }
    // Polls for about five seconds and then returns without an error; the comparison that follows
    // in the test reports what is missing. The lock is not held during the sleep, so callbacks can
    // go on adding.
    void WaitFor(size_t count) {
        for (int i = 0; i < 5000 && Entries().size() < count; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    std::mutex mutex;
    std::vector<std::string> entries;
    // True means open, so callbacks pass straight through unless a test shuts it.
    std::atomic<bool> gate{true};
    // Set while a callback waits at the gate, which tells the test that the worker is occupied.
    std::atomic<bool> holding{false};
};

// Records a finished or cancelled load, such as "load 11 3000" or "load 12 cancelled 0", and takes
// over the data block. user must be a Log that outlives the request.
void Loaded(int requestId, bool cancelled, char* data, unsigned int size, void* user) {
    Log* log = static_cast<Log*>(user);
    if (!log->gate) {
        log->holding = true;
        while (!log->gate) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        log->holding = false;
    }
    log->Add("load " + std::to_string(requestId) + (cancelled ? " cancelled" : "") + " " +
             std::to_string(size));
    // The block belongs to the callback; it is null for a failed or cancelled load.
    if (data) FwMem::CallFreeCallback(data);
}

// The number is not always an error code: a successful registration passes the new archive id
// here.
void Result(int requestId, ArchiveResult::ErrorConstants result, void* user) {
    static_cast<Log*>(user)->Add("result " + std::to_string(requestId) + " " +
                                 std::to_string(int(result)));
}

class RequestQueueTest : public ArchiveFixture {
protected:
    // Each test starts with one open archive and an idle worker.
    void SetUp() override {
        ArchiveFixture::SetUp();
        id = manager->Register(0, Write("plain.lodex", ComicArchive(false)).c_str(), nullptr, true);
        ASSERT_GT(id, 0);
    }
    // Queues a load whose callback holds the worker until the gate opens.
    int HoldWorker() {
        // The gate is shut before the request is queued; the other way round the callback could
        // run straight through and holding might never be seen.
        log.gate = false;
        const int held = manager->RequestLoadFile(id, "stored.bin", ArchiveManager::kPriority3,
                                                  nullptr, Loaded, &log);
        while (!log.holding) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        // On return the worker is stuck inside this callback, so whatever is queued next stays
        // queued until the gate opens.
        return held;
    }
    // From the test thread this call blocks while the priority is full.
    int Load(const char* name, ArchiveManager::Priority priority) {
        return manager->RequestLoadFile(id, name, priority, nullptr, Loaded, &log);
    }
    // The entry Loaded writes for a load that was not cancelled.
    static std::string L(int request, int size) {
        return "load " + std::to_string(request) + " " + std::to_string(size);
    }
    int id = -1;
    // The manager is destroyed in TearDown, before this member, so notices sent during its
    // destruction still have a log to write to.
    Log log;
};

TEST_F(RequestQueueTest, ServedByPriorityThenKindThenQueueOrder) {
    const int held = HoldWorker();
    EXPECT_EQ(held, 11);  // the request counter starts like the archive counter
    const int low = Load("stored.bin", ArchiveManager::kPriority2);
    const int first = Load("packed.bin", ArchiveManager::kPriority1);
    // Queued after the first load of the same priority but served before it: within a priority,
    // opening an archive goes ahead of loading.
    const int opened = manager->RequestOpenArchive(id, ArchiveManager::kPriority1, Result, &log);
    const int second = Load("stored.bin", ArchiveManager::kPriority1);
    // A missing file is not a cancel; it completes in its turn with size 0.
    const int missing = Load("missing.bin", ArchiveManager::kPriority1);
    log.gate = true;
    // Six requests in all, the held one included. The low one was queued first but is served last,
    // because its priority is 2 and the others have 1.
    log.WaitFor(6);
    EXPECT_EQ(log.Entries(), (std::vector<std::string>{
                                 L(held, 3000), "result " + std::to_string(opened) + " 0",
                                 L(first, 5000), L(second, 3000), L(missing, 0), L(low, 3000)}));
}

TEST_F(RequestQueueTest, AFullPriorityBlocksUntilTheWorkerTakesOne) {
    const int held = HoldWorker();
    // The worker is held and takes nothing, so three requests fill this priority.
    for (int i = 0; i < 3; ++i) EXPECT_GT(Load("stored.bin", ArchiveManager::kPriority0), 0);
    EXPECT_FALSE(manager->IsRoomForLoad(ArchiveManager::kPriority0));
    EXPECT_TRUE(manager->IsRoomForLoad(ArchiveManager::kPriority1));
    // Stays 0 until Load returns, which shows whether the thread is still blocked.
    std::atomic<int> fourth{0};
    std::thread blocked([&] { fourth = Load("packed.bin", ArchiveManager::kPriority0); });
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    EXPECT_EQ(fourth.load(), 0);
    // A request already taken cannot be cancelled; its completion still arrives.
    EXPECT_EQ(manager->CancelRequest(held), ArchiveResult::kNotFound);
    log.gate = true;
    // The fourth request gets in only after the open gate lets the worker take one of the three.
    blocked.join();
    EXPECT_GT(fourth.load(), 0);
    log.WaitFor(5);
    EXPECT_EQ(log.Entries().front(), L(held, 3000));
    // The fourth was queued last within its priority, so it is also served last.
    EXPECT_EQ(log.Entries().back(), L(fourth, 5000));
}

TEST_F(RequestQueueTest, PriorityChangesAndCancelNotices) {
    // Holding the load lock keeps the worker from taking anything (and from being busy, which
    // the group cancels wait for).
    const int other =
        manager->Register(0, Write("other.lodex", ComicArchive(true)).c_str(), nullptr, true);
    // Everything from here to ReleaseLockId stays queued, so the cancels meet a known set of
    // requests.
    manager->AcquireLockId();
    const int late = Load("stored.bin", ArchiveManager::kPriority3);
    // Queued behind late at the same priority; the move to priority 0 further down makes it
    // overtake.
    const int moved = Load("packed.bin", ArchiveManager::kPriority3);
    // 4 is one past the last priority, kPriority3, and is refused before anything moves.
    EXPECT_EQ(manager->ChangeRequestPriority(moved, ArchiveManager::Priority(4)),
              ArchiveResult::kInvalidParameter);
    EXPECT_EQ(manager->ChangeRequestPriority(999, ArchiveManager::kPriority0),
              ArchiveResult::kNotFound);
    EXPECT_EQ(manager->ChangeRequestPriority(moved, ArchiveManager::kPriority0), 0);
    const int load = Load("stored.bin", ArchiveManager::kPriority2);
    const int reg = manager->RequestRegister(0, "x.lodex", nullptr, true,
                                             ArchiveManager::kPriority2, Result, &log);
    const int unreg = manager->RequestUnregister(id, ArchiveManager::kPriority2, Result, &log);
    // Aimed at the second archive, so cancelling by archive id has to leave the loads from the
    // first one alone.
    const int open =
        manager->RequestOpenContent(other, nullptr, ArchiveManager::kPriority1, Result, &log);
    EXPECT_EQ(manager->CancelRequest(0), ArchiveResult::kNotFound);
    EXPECT_EQ(manager->CancelRequest(load), 0);
    EXPECT_EQ(manager->CancelRequest(load), ArchiveResult::kNotFound);
    EXPECT_EQ(manager->CancelUnstartedRequestsOfPriority(ArchiveManager::Priority(7)), 0);
    // Counts the register and unregister requests; the load of the same priority was cancelled
    // above.
    EXPECT_EQ(manager->CancelUnstartedRequestsOfPriority(ArchiveManager::kPriority2), 2);
    EXPECT_EQ(manager->CancelAllRequestsForArchiveId(other), 1);  // the content request
    const auto s = [](int n) { return std::to_string(n); };
    std::vector<std::string> expected = {"load " + s(load) + " cancelled 0",
                                         "result " + s(reg) + " -8", "result " + s(unreg) + " -8",
                                         "result " + s(open) + " -8"};
    // Compared without waiting: the notices have arrived by the time the cancel calls return, in
    // the order of the cancels.
    EXPECT_EQ(log.Entries(), expected);
    manager->ReleaseLockId();
    // The lock is released first, so the woken worker can take the two remaining loads.
    manager->PokeWorkerThread();
    // Four cancel notices and two loads.
    log.WaitFor(6);
    expected.insert(expected.end(), {L(moved, 5000), L(late, 3000)});
    EXPECT_EQ(log.Entries(), expected);
}

// What the queueing callback needs, passed as its user pointer. It lives on the test's stack, so
// the test waits for the callback's work before leaving.
struct Chain {
    ArchiveManager* manager;
    int id;
    Log* log;
    std::atomic<int> queued{0};
};

void QueueFromWorker(int, bool, char* data, unsigned int, void* user) {
    Chain* chain = static_cast<Chain*>(user);
    if (data) FwMem::CallFreeCallback(data);
    // A full priority seen from the worker is refused; room is taken as usual.
    int refused = 0;
    // Three of the four requests fit. The fourth gets -1 instead of blocking, since the worker
    // would be waiting for room that only it can make.
    for (int i = 0; i < 4; ++i)
        refused +=
            chain->manager->RequestLoadFile(chain->id, "stored.bin", ArchiveManager::kPriority0,
                                            nullptr, Loaded, chain->log) == -1;
    chain->queued = 4 - refused;
}

TEST_F(RequestQueueTest, CallbacksThatQueueAndQueuedRegistrations) {
    Chain chain{manager.get(), id, &log};
    manager->RequestLoadFile(id, "packed.bin", ArchiveManager::kPriority1, nullptr, QueueFromWorker,
                             &chain);
    // QueueFromWorker logs nothing itself, so the three entries are the loads it queued. They run
    // after it returns, so queued is already set.
    log.WaitFor(3);
    EXPECT_EQ(chain.queued.load(), 3);
    EXPECT_EQ(log.Entries().size(), 3u);

    const std::string path = Write("late.lodex", ComicArchive(true));
    Log results;
    const int closed = manager->RequestRegister(0, path.c_str(), nullptr, false,
                                                ArchiveManager::kPriority0, Result, &results);
    const int missing = manager->RequestRegister(0, "missing.lodex", nullptr, true,
                                                 ArchiveManager::kPriority0, Result, &results);
    results.WaitFor(2);
    // The fixture's archive has the latest id, so the next registration gets the one after it.
    const int registered = id + 1;
    // The successful registration reports the archive id and the failed one -2, both through the
    // same callback.
    EXPECT_EQ(results.Entries(),
              (std::vector<std::string>{
                  "result " + std::to_string(closed) + " " + std::to_string(registered),
                  "result " + std::to_string(missing) + " -2"}));
    ASSERT_NE(manager->GetArchiveHandle(registered), nullptr);
    EXPECT_FALSE(manager->GetArchiveHandle(registered)->IsOpen());  // the open flag is honoured
    // An unknown archive id is refused when the request is made, with -1 in place of a request id.
    EXPECT_EQ(manager->RequestLoadFile(55, "stored.bin", ArchiveManager::kPriority0, nullptr,
                                       Loaded, &log),
              -1);
}

TEST_F(RequestQueueTest, ResourcesFromQueuedLoads) {
    const kivlodex::Bytes archive = ComicArchive(false);
    struct Case {
        const char* what;
        bool range;
        const char* name;
        int state;
        unsigned size;
    } cases[] = {{"file", false, "stored.bin", Resource::kLoaded, 3000},
                 {"missing file", false, "none.bin", Resource::kLoaded, 0},
                 {"byte range", true, nullptr, Resource::kLoaded, 64}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The range form asks for 64 bytes from byte 8 of the archive file; the other form names a
        // file packed in it.
        ResourcePtr resource =
            c.range
                ? manager->RequestResource(id, 64, 8, IStreamer::kSeekBegin,
                                           ArchiveManager::kPriority1, nullptr, nullptr, nullptr)
                : manager->RequestResource(id, c.name, ArchiveManager::kPriority1, nullptr, nullptr,
                                           nullptr);
        ASSERT_TRUE(resource);
        resource->WaitForLoad();
        // A missing file still gives a resource and ends the wait; its size of 0 is the sign of
        // failure.
        EXPECT_EQ(resource->GetSize(), c.size);
        if (c.range) {
            EXPECT_TRUE(std::memcmp(resource->GetData(), archive.data() + 8, 64) == 0);
        }
    }
    // For an archive that is not registered there is no resource at all, just an empty pointer.
    EXPECT_FALSE(manager->RequestResource(42, "stored.bin", ArchiveManager::kPriority1, nullptr,
                                          nullptr, nullptr));
}

TEST_F(RequestQueueTest, DestructionNotifiesWhatIsStillQueued) {
    const int held = HoldWorker();
    const int queued = Load("stored.bin", ArchiveManager::kPriority1);
    // The gate must be opened from another thread, because the main thread is inside the manager's
    // destructor, which waits for the held callback.
    std::thread opener([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        log.gate = true;
    });
    // Ends with both callbacks done, so the log is read without waiting. The reset in TearDown
    // then finds an empty pointer and does nothing.
    manager.reset();
    opener.join();
    std::vector<std::string> entries = log.Entries();
    ASSERT_EQ(entries.size(), 2u);
    // The load already taken completes as usual; the one still queued is reported as cancelled
    // after it.
    EXPECT_EQ(entries[0], L(held, 3000));
    EXPECT_EQ(entries[1], "load " + std::to_string(queued) + " cancelled 0");
}

}  // namespace
}  // namespace archive_manager_test
