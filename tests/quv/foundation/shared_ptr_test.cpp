/*
 * Checks two kinds of shared ownership: SharedPtr with WeakPtr, whose record outlives the object
 * while weak owners remain, and intrusive_ptr, which uses the count inside a RefObj. The test
 * objects add to counters that live outside them, so a test can still read how often a destructor
 * ran once the object is gone. The cases centre on the moment the last owner goes: on assignment,
 * on leaving a scope, or on another thread.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <thread>
#include <vector>

#include "common/intrusive_ptr.h"
#include "common/ref_obj.h"
#include "common/shared_ptr.h"

using quv::intrusive_ptr;
using quv::common::RefObj;
using quv::common::SharedPtr;
using quv::common::WeakPtr;

namespace {

struct Counted {
    explicit Counted(int* destroyed) : destroyed(destroyed) {}
    virtual ~Counted() { ++*destroyed; }
    int* destroyed;
};

// Two counters, so a test can tell whether the derived destructor ran as well as the base one.
struct Derived : Counted {
    Derived(int* destroyed, int* derived_destroyed)
        : Counted(destroyed), derived_destroyed(derived_destroyed) {}
    ~Derived() override { ++*derived_destroyed; }
    int* derived_destroyed;
};

// A node that owns its successor, for assignments whose source lives in the released object.
struct SharedNode {
    explicit SharedNode(int* destroyed) : destroyed(destroyed) {}
    ~SharedNode() { ++*destroyed; }
    int* destroyed;
    int value = 0;
    SharedPtr<SharedNode> next;
};

// The overriding destructor lets RefObj destroy the whole node when its count reaches zero.
struct IntrusiveNode : RefObj {
    explicit IntrusiveNode(int* destroyed) : destroyed(destroyed) {}
    ~IntrusiveNode() override { ++*destroyed; }
    int* destroyed;
    int value = 0;
    intrusive_ptr<IntrusiveNode> next;
};

// None of the assignments may let the count touch zero on the way, as that would destroy an object
// still in use. After a.reset() the object lives on through b alone.
TEST(SharedPtr, AssignmentBetweenOwnersOfOneObjectChangesNoCount) {
    int destroyed = 0;
    SharedPtr<Counted> a(new Counted(&destroyed));
    SharedPtr<Counted> b(a);
    WeakPtr<Counted> watch(a);
    a = a;
    a = b;
    b = a;
    a.reset();
    EXPECT_FALSE(watch.expired());
    b.reset();
    EXPECT_TRUE(watch.expired());
    EXPECT_EQ(destroyed, 1);
}

// A null raw pointer behaves as no owner at all: a weak pointer made from it is expired from the
// start.
TEST(SharedPtr, NullRawPointerGivesEmptyPointer) {
    SharedPtr<Counted> p(static_cast<Counted*>(nullptr));
    EXPECT_FALSE(p);
    EXPECT_EQ(p.get(), nullptr);
    WeakPtr<Counted> watch(p);
    EXPECT_TRUE(watch.expired());
    EXPECT_FALSE(watch.lock());
}

TEST(SharedPtr, WeakPtrOutlivesTheObject) {
    int destroyed = 0;
    WeakPtr<Counted> watch;
    {
        SharedPtr<Counted> owner(new Counted(&destroyed));
        watch = owner;
        WeakPtr<Counted> copy(watch);
        // lock() yields a second strong owner, so the object lives until both locked and owner
        // leave the scope.
        SharedPtr<Counted> locked = copy.lock();
        ASSERT_TRUE(locked);
        EXPECT_EQ(locked.get(), owner.get());
    }
    EXPECT_EQ(destroyed, 1);
    // The object is gone but its record is still there, kept by watch; expired() and lock() depend
    // on that.
    EXPECT_TRUE(watch.expired());
    EXPECT_FALSE(watch.lock());
    // Dropping the last weak owner frees the record (the sanitizer build checks for leaks).
}

TEST(SharedPtr, BasePointerDeletesThroughTheTypeItWasMadeFrom) {
    int destroyed = 0, derived_destroyed = 0;
    {
        // Made from a Derived pointer and held as Counted; when the last copy goes, each
        // destructor must run once.
        SharedPtr<Counted> base(new Derived(&destroyed, &derived_destroyed));
        SharedPtr<Counted> copy = base;
    }
    EXPECT_EQ(destroyed, 1);
    EXPECT_EQ(derived_destroyed, 1);
}

TEST(SharedPtr, ConstObjectsAreDeletedThroughTheirMadeType) {
    int destroyed = 0, derived_destroyed = 0;
    { SharedPtr<const Counted> p(new Derived(&destroyed, &derived_destroyed)); }
    EXPECT_EQ(derived_destroyed, 1);
}

TEST(SharedPtr, AssigningFromInsideTheReleasedObjectIsSafe) {
    int destroyed = 0;
    SharedPtr<SharedNode> head(new SharedNode(&destroyed));
    // The second node has one owner, the next field of the first. Assigning head->next to head
    // must take a reference to the second node before letting the first go: its count goes 1, 2,
    // then 1 again as the first node dies with its field. Releasing first would destroy both nodes
    // and leave the source dangling.
    head->next = SharedPtr<SharedNode>(new SharedNode(&destroyed));
    head->next->value = 2;
    // The only owner of the first node is replaced by a pointer that lives in that node.
    head = head->next;
    EXPECT_EQ(destroyed, 1);
    ASSERT_TRUE(head);
    EXPECT_EQ(head->value, 2);
}

TEST(SharedPtr, CopiesDroppedOnManyThreadsDestroyTheObjectOnce) {
    // A plain int will do: one thread at most adds to it, and it is read after all threads are
    // joined.
    int destroyed = 0;
    std::atomic<std::thread::id> destroyer;
    struct Probe : Counted {
        Probe(int* d, std::atomic<std::thread::id>* who) : Counted(d), who(who) {}
        ~Probe() override { who->store(std::this_thread::get_id()); }
        std::atomic<std::thread::id>* who;
    };
    SharedPtr<Counted> owner(new Probe(&destroyed, &destroyer));
    WeakPtr<Counted> watch(owner);
    std::atomic<bool> released{false};
    std::vector<std::thread> threads;
    std::vector<std::thread::id> ids;
    for (int t = 0; t < 4; ++t) {
        // Each thread owns a strong and a weak copy. The flag is captured by reference and must
        // outlive the threads, which the joins ensure.
        threads.emplace_back([copy = SharedPtr<Counted>(owner), watch, &released] {
            // Start once the main thread has let go, so that a worker drops the last owner.
            while (!released.load()) std::this_thread::yield();
            // Raises and drops the count on all threads at once. lock() must succeed each time,
            // because copy keeps the object alive throughout.
            for (int i = 0; i < 2000; ++i) {
                SharedPtr<Counted> local = copy;
                SharedPtr<Counted> again = watch.lock();
                EXPECT_TRUE(again);
            }
        });
    }
    // Letting go before the flag is set ensures that the main thread is not the last owner.
    owner.reset();
    released.store(true);
    for (auto& t : threads) {
        // Must come before the join, after which get_id() returns the id of no thread.
        ids.push_back(t.get_id());
        t.join();
    }
    EXPECT_EQ(destroyed, 1);
    EXPECT_TRUE(watch.expired());
    EXPECT_NE(std::find(ids.begin(), ids.end(), destroyer.load()), ids.end())
        << "the last strong owner was dropped on a worker thread";
}

// The count starts at 0, so a new object belongs to nobody until the first AddRef. The Release
// that returns 0 has deleted the object, and node must not be used after it.
TEST(RefObj, CountsItsOwnReferences) {
    int destroyed = 0;
    IntrusiveNode* node = new IntrusiveNode(&destroyed);
    EXPECT_EQ(node->AddRef(), 1);
    EXPECT_EQ(node->AddRef(), 2);
    EXPECT_EQ(node->Release(), 1);
    EXPECT_EQ(destroyed, 0);
    EXPECT_EQ(node->Release(), 0);
    EXPECT_EQ(destroyed, 1);
}

TEST(IntrusivePtr, TakesOrAdoptsAReference) {
    int destroyed = 0;
    IntrusiveNode* node = new IntrusiveNode(&destroyed);
    {
        intrusive_ptr<IntrusiveNode> first(node);
        intrusive_ptr<IntrusiveNode> second = first;
        // The two pointers hold 2 references and this call makes 3. The adopting pointer below
        // takes over the third without counting again, so three releases at the end of the scope
        // reach 0 and destroy the node once.
        EXPECT_EQ(node->AddRef(), 3);
        // Adopts the reference just taken: no AddRef, but a Release when it goes.
        intrusive_ptr<IntrusiveNode> adopted(node, false);
        first = second;
        EXPECT_EQ(destroyed, 0);
    }
    EXPECT_EQ(destroyed, 1);
}

TEST(IntrusivePtr, AssigningFromInsideTheReleasedObjectIsSafe) {
    int destroyed = 0;
    intrusive_ptr<IntrusiveNode> head(new IntrusiveNode(&destroyed));
    head->next = intrusive_ptr<IntrusiveNode>(new IntrusiveNode(&destroyed));
    head->next->value = 2;
    // The source lives in the node being released, as in the SharedPtr test, so the new reference
    // must again come first. The second node's count goes 1, 2, 1 and just the first node is
    // destroyed.
    head = head->next;
    EXPECT_EQ(destroyed, 1);
    EXPECT_EQ(head->value, 2);
}

}  // namespace
