/*
 * Checks how named kernel objects are found by name, counted by handle and retired, across
 * semaphores, event flags, message pipes, mutexes and condition variables. Creating gives an id
 * with one handle, opening by name gives the same id with one more, and closing drops one. The
 * object ends when the last handle closes or when it is deleted, after which neither its name nor
 * its id may answer. The last test repeats the id check from a second thread.
 */
#include <gtest/gtest.h>
#include <kiv/kernel.h>

#include <atomic>
#include <functional>
#include <thread>
#include <vector>

namespace {

TEST(KernelNamed, OpenOfAMissingNameFailsForEveryKind) {
    EXPECT_EQ(kivKernelOpenSema("missing"), KIV_KERNEL_ERROR_UNKNOWN_NAME);
    EXPECT_EQ(kivKernelOpenEventFlag("missing"), KIV_KERNEL_ERROR_UNKNOWN_NAME);
    EXPECT_EQ(kivKernelOpenMsgPipe("missing"), KIV_KERNEL_ERROR_UNKNOWN_NAME);
    EXPECT_EQ(kivKernelOpenMutex("missing"), KIV_KERNEL_ERROR_UNKNOWN_NAME);
    EXPECT_EQ(kivKernelOpenCond("missing"), KIV_KERNEL_ERROR_UNKNOWN_NAME);
    // A name belongs to its kind only.
    KivUID s = kivKernelCreateSema("shared", 0, 0, 1, nullptr);
    EXPECT_EQ(kivKernelOpenEventFlag("shared"), KIV_KERNEL_ERROR_UNKNOWN_NAME);
    // Ids are checked for kind as well: a live semaphore's id is unknown to the event flag calls.
    EXPECT_EQ(kivKernelSetEventFlag(s, 1), KIV_KERNEL_ERROR_UNKNOWN_UID);
    kivKernelDeleteSema(s);
}

TEST(KernelNamed, HandlesAreCountedAndDeleteRetiresTheName) {
    KivUID pipe = kivKernelCreateMsgPipe("ServerPipe", 0, 0x23, 16, nullptr);
    KivUID a = kivKernelOpenMsgPipe("ServerPipe");
    KivUID b = kivKernelOpenMsgPipe("ServerPipe");
    EXPECT_EQ(a, pipe);
    EXPECT_EQ(b, pipe);
    EXPECT_EQ(kivKernelCloseMsgPipe(a), 0);
    EXPECT_EQ(kivKernelCloseMsgPipe(b), 0);
    EXPECT_EQ(kivKernelTrySendMsgPipe(pipe, "x", 1, 0, nullptr), 0) << "creator's handle remains";
    // This open adds a second handle, which is never closed, so the delete that follows acts while
    // two are held.
    EXPECT_EQ(kivKernelOpenMsgPipe("ServerPipe"), pipe);
    // Delete ends the object whatever the handle count; the open by name and the close by id then
    // both fail.
    EXPECT_EQ(kivKernelDeleteMsgPipe(pipe), 0);
    EXPECT_EQ(kivKernelOpenMsgPipe("ServerPipe"), KIV_KERNEL_ERROR_UNKNOWN_NAME);
    EXPECT_EQ(kivKernelCloseMsgPipe(pipe), KIV_KERNEL_ERROR_UNKNOWN_UID);
}

TEST(KernelNamed, ClosingTheOnlyHandleOfASemaphoreEndsIt) {
    KivUID s = kivKernelCreateSema("alone", 0, 1, 1, nullptr);
    // Create counts as a handle, so a single close without any open brings the count to zero and
    // has the effect of a delete.
    EXPECT_EQ(kivKernelCloseSema(s), 0);
    EXPECT_EQ(kivKernelPollSema(s, 1), KIV_KERNEL_ERROR_UNKNOWN_UID);
    EXPECT_EQ(kivKernelOpenSema("alone"), KIV_KERNEL_ERROR_UNKNOWN_NAME);
}

TEST(KernelNamed, OpenFindsTheNewestOfEqualNamesAndIdsAreNotReused) {
    KivUID first = kivKernelCreateEventFlag("twin", 0, 0, nullptr);
    KivUID second = kivKernelCreateEventFlag("twin", 0, 0, nullptr);
    // A newer object of another kind under the name is not what an event flag's open finds.
    KivUID other_kind = kivKernelCreateSema("twin", 0, 0, 1, nullptr);
    EXPECT_EQ(kivKernelOpenEventFlag("twin"), second);
    EXPECT_EQ(kivKernelDeleteSema(other_kind), 0);
    // Gives back the handle from the open above; the creator's own handle keeps the object alive
    // for the delete.
    kivKernelCloseEventFlag(second);
    kivKernelDeleteEventFlag(second);
    // With the newer twin gone, the name leads to the older one again, so a newer object hides an
    // equal name without replacing it.
    EXPECT_EQ(kivKernelOpenEventFlag("twin"), first);
    kivKernelDeleteEventFlag(first);
    kivKernelDeleteEventFlag(first);
    // The slot is reused with a new generation: the old id stays dead.
    KivUID next = kivKernelCreateEventFlag("next", 0, 0, nullptr);
    EXPECT_NE(next, first);
    EXPECT_NE(next, second);
    EXPECT_EQ(kivKernelSetEventFlag(first, 1), KIV_KERNEL_ERROR_UNKNOWN_UID);
    EXPECT_EQ(kivKernelSetEventFlag(second, 1), KIV_KERNEL_ERROR_UNKNOWN_UID);
    kivKernelDeleteEventFlag(next);
}

TEST(KernelNamed, ThousandsOfObjectsLiveAtOnce) {
    std::vector<KivUID> ids;
    // All 10000 share one name, so this also shows that equal names do not limit how many objects
    // can exist.
    for (int i = 0; i < 10000; ++i) {
        KivUID id = kivKernelCreateSema("many", 0, 0, 1, nullptr);
        ASSERT_GT(id, 0) << i;
        ids.push_back(id);
    }
    for (KivUID id : ids) EXPECT_EQ(kivKernelDeleteSema(id), 0);
}

// A thread that called on an object goes on calling on it by its id; once another thread has
// deleted it, the id is unknown to that thread too, and so is it to a new object made in its
// place, which answers by its own id.
TEST(KernelNamed, AnObjectDeletedByAnotherThreadIsGoneForEveryThread) {
    // One row per kind of object, so the thread steps below are written once. A use must return 0
    // on a live object and leave it fit to be used again or removed.
    struct Kind {
        const char* name;
        std::function<KivUID()> create;
        std::function<int(KivUID)> use;
        std::function<int(KivUID)> remove;
    };
    // The condition variable row needs a mutex to be created with. It is made before the table and
    // deleted after the loop, so it outlives each condition variable.
    const KivUID mutex = kivKernelCreateMutex("condMutex", 0, 0, nullptr);
    ASSERT_GT(mutex, 0);
    const Kind kinds[] = {
        {"semaphore", [] { return kivKernelCreateSema("gone", 0, 0, 100, nullptr); },
         [](KivUID id) { return kivKernelSignalSema(id, 1); }, kivKernelDeleteSema},
        {"event flag", [] { return kivKernelCreateEventFlag("gone", 0, 0, nullptr); },
         [](KivUID id) { return kivKernelSetEventFlag(id, 1); }, kivKernelDeleteEventFlag},
        {"message pipe", [] { return kivKernelCreateMsgPipe("gone", 0, 0x23, 64, nullptr); },
         [](KivUID id) { return kivKernelTrySendMsgPipe(id, "x", 1, 0, nullptr); },
         kivKernelDeleteMsgPipe},
        {"mutex", [] { return kivKernelCreateMutex("gone", 0, 0, nullptr); },
         [](KivUID id) {
             // Locks and unlocks within one call, so that the mutex is free when the other thread
             // deletes it. A failed lock is returned as it is, which carries the unknown id error
             // to the checks.
             const int rc = kivKernelTryLockMutex(id, 1);
             return rc != 0 ? rc : kivKernelUnlockMutex(id, 1);
         },
         kivKernelDeleteMutex},
        {"condition", [&] { return kivKernelCreateCond("gone", 0, mutex, nullptr); },
         kivKernelSignalCond, kivKernelDeleteCond},
    };
    for (const Kind& kind : kinds) {
        SCOPED_TRACE(kind.name);
        const KivUID old_id = kind.create();
        ASSERT_GT(old_id, 0);
        // Stored before step becomes 2, so the user thread is sure to read the new object's id and
        // not the initial 0.
        std::atomic<KivUID> new_id{0};
        std::atomic<int> step{0};  // 1: used; 2: deleted and made again
        int before = -1, after_delete = -1, new_object = -1;
        std::thread user([&] {
            // This first use comes before the delete, so the thread has already worked with the
            // object by its id when another thread removes it.
            before = kind.use(old_id);
            step = 1;
            while (step != 2) std::this_thread::yield();
            after_delete = kind.use(old_id);
            new_object = kind.use(new_id);
        });
        while (step != 1) std::this_thread::yield();
        EXPECT_EQ(kind.remove(old_id), 0);
        new_id = kind.create();
        step = 2;
        // The three results are plain integers written by the user thread; only after the join may
        // they be read here.
        user.join();
        EXPECT_NE(new_id.load(), old_id);
        EXPECT_EQ(before, 0);
        EXPECT_EQ(after_delete, KIV_KERNEL_ERROR_UNKNOWN_UID);
        EXPECT_EQ(new_object, 0);
        EXPECT_EQ(kind.use(old_id), KIV_KERNEL_ERROR_UNKNOWN_UID);
        EXPECT_EQ(kind.remove(new_id), 0);
    }
    EXPECT_EQ(kivKernelDeleteMutex(mutex), 0);
}

}  // namespace
