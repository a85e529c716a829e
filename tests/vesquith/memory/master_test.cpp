// The memory master (lists, look-ups, configuration, life cycle, statistics by id), memory
// contexts and their stack, and pool handles.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "memory_test_support.h"

namespace {

using namespace Memory;
using memory_test::LowArena;
using memory_test::MemoryLibraryTest;
using memory_test::Recorder;

class MemoryMasterTest : public MemoryLibraryTest {
protected:
    void SetUp() override {
        MemoryLibraryTest::SetUp();
        master = new MemoryMaster;
        master->SetMemoryErrorCallback(Recorder::Callback);
    }
    void TearDown() override {
        master->DecrementReference();
        MemoryLibraryTest::TearDown();
    }
    MemoryPool* Pool(unsigned id, const char* name) {
        auto* pool = new MemoryPoolDefault;
        pool->SetObjectID(id);
        pool->SetName(name);
        master->AdoptMemoryPool(pool);
        return pool;
    }
    MemoryContext* Context(unsigned id, unsigned slots) {
        auto* context = new MemoryContext;
        context->SetObjectID(id);
        context->SetSlotCount(slots);
        master->AdoptMemoryContext(context);
        return context;
    }
    MemoryMaster* master = nullptr;
};

TEST_F(MemoryMasterTest, AdoptionPositionsLookUpsAndOrphans) {
    EXPECT_EQ(g_pDefaultErrorReportingObject, master);
    EXPECT_EQ(master->GetFlags(), 0x41000u);
    MemoryPool* a = Pool(5, "e");
    MemoryPool* b = Pool(2, "b");
    MemoryPool* c = Pool(9, "c");
    EXPECT_EQ(a->GetObjectIndex(), 0u);
    EXPECT_EQ(b->GetObjectIndex(), 1u);
    EXPECT_EQ(c->GetObjectIndex(), 2u);
    EXPECT_EQ(master->GetMemoryPoolByID(2), b);
    EXPECT_EQ(master->GetMemoryPoolByID(9), c);
    EXPECT_EQ(master->GetMemoryPoolByID(4), nullptr);
    EXPECT_EQ(master->GetMemoryPoolByName("c"), c);
    EXPECT_EQ(master->GetMemoryPoolByName("x"), nullptr);
    EXPECT_EQ(master->GetMemoryPoolByID(0), MemoryGetBootstrapMemoryPool());
    for (unsigned reserved : {0xFFFFFFFCu, 0xFFFFFFFEu, 0xFFFFFFFFu})
        EXPECT_EQ(master->GetMemoryPoolByID(reserved), nullptr);
    EXPECT_EQ(master->OrphanMemoryPool(a), a);
    EXPECT_EQ(master->GetMemoryPoolByIndex(0), nullptr);
    EXPECT_EQ(master->GetMemoryPoolByID(5), nullptr);
    EXPECT_EQ(master->GetMemoryPoolByName("e"), nullptr);
    EXPECT_EQ(master->OrphanMemoryPool(a), nullptr);
    MemoryPool* d = Pool(5, "d");
    EXPECT_EQ(d->GetObjectIndex(), 0u) << "the hole is taken again";
    a->DecrementReference();
    master->SetDefaultMemoryPoolID(9);
    EXPECT_EQ(master->GetMemoryPoolByID(0xFFFFFFFDu), c);
    EXPECT_TRUE(master->DeleteMemoryPool(b));
    EXPECT_FALSE(master->DeleteMemoryPool(b));
}

TEST_F(MemoryMasterTest, EqualIdsKeepEachObjectFindable) {
    MemoryPool* first = Pool(3, "one");
    MemoryPool* second = Pool(3, "two");
    EXPECT_EQ(master->OrphanMemoryPool(second), second);
    EXPECT_EQ(master->GetMemoryPoolByID(3), first) << "the other pool of the same id stays";
    second->DecrementReference();
}

TEST_F(MemoryMasterTest, OwningPoolsAndPagers) {
    LowArena one(0x10000), two(0x10000);
    auto* a = static_cast<MemoryPoolDefault*>(Pool(1, "a"));
    auto* b = static_cast<MemoryPoolDefault*>(Pool(2, "b"));
    a->AddArena(one.Base(), one.Size(), 0);
    b->AddArena(two.Base(), two.Size(), 0);
    a->Activate();
    b->Activate();
    void* pa = a->MemoryAllocate(10);
    void* pb = b->MemoryAllocate(10);
    EXPECT_EQ(master->GetOwningMemoryPool(pb), b);
    EXPECT_EQ(master->GetOwningMemoryPool(pa), a);
    EXPECT_EQ(master->GetOwningMemoryPool(pb), b);
    EXPECT_EQ(master->GetOwningMemoryPool(&one), nullptr);
    a->MemoryDeallocate(pa);
    b->MemoryDeallocate(pb);
    auto* pager = new MemoryPagerDefault;
    pager->AddArena(one.Base(), one.Size(), 0);
    master->AdoptMemoryPager(pager);
    EXPECT_EQ(master->GetOwningMemoryPager(one.Base()), pager);
    EXPECT_EQ(master->GetOwningMemoryPager(two.Base()), nullptr);
}

TEST_F(MemoryMasterTest, ConfigureFromRecords) {
    LowArena arena(0x10000);
    const MemoryPagerConfiguration pagers[] = {
        {"Pages", "MemoryPagerDefault", 1, 0x41004, 0, 0, 0, 0, 0x1000, nullptr, {}},
        {nullptr, nullptr, 0, 0, 0, 0, 0, 0, 0, nullptr, {}},
    };
    const MemoryPoolConfiguration pools[] = {
        {"Fixed", "MemoryPoolDefault", 10, 0x41004, 8, 0x10000, 0, 0, 0, arena.Base(), nullptr, 0,
         0, 0},
        {"Child", "MemoryPoolDefault", 11, 0x41004, 8, 0x2000, 0, 0, 0, nullptr, "Fixed", 0, 0, 0},
        {"Paged", "MemoryPoolDefault", 12, 0x41004, 8, 0, 0, 0, 0, nullptr, "Pages", 0, 0, 0},
        {"Loose", "MemoryPoolDefault", 13, 0x41004, 16, 0, 0, 0, 0, nullptr, nullptr, 0, 0, 0},
    };
    const MemoryContextSlotConfiguration slots[] = {
        {3, "name", 10}, {0xFFFFFFFCu, nullptr, 0}, {4, nullptr, 11}};
    const MemoryContextConfiguration contexts[] = {{"Ctx", nullptr, 20, 0, 4, slots}};
    EXPECT_TRUE(master->Configure(pagers, -1, pools, 4, contexts, 1));
    EXPECT_EQ(master->GetObjectCloneSourceCount(), 8u);
    EXPECT_STREQ(master->GetObjectCloneSourceByIndex(0)->GetName(), "MemoryContext");
    MemoryPool* fixed = master->GetMemoryPoolByName("Fixed");
    MemoryPool* child = master->GetMemoryPoolByName("Child");
    ASSERT_TRUE(fixed && child);
    EXPECT_EQ(master->GetMemoryPoolByName("Loose")->GetDefaultAlignment(), 16u);
    EXPECT_TRUE(fixed->IsFlag(kMemoryPoolFixedSize));
    EXPECT_EQ(child->GetParentPool(), fixed);
    EXPECT_EQ(fixed->GetIndexedChildPool(0), child);
    EXPECT_EQ(master->GetMemoryPoolByName("Paged")->GetPager(),
              master->GetMemoryPagerByName("Pages"));
    EXPECT_EQ(master->GetMemoryPoolByName("Loose")->GetPager(), master->GetMemoryPagerByIndex(0));
    MemoryContext* context = master->GetMemoryContextByID(20);
    ASSERT_NE(context, nullptr);
    EXPECT_EQ(context->GetIDFromID(3), 10u);
    EXPECT_EQ(context->GetIDFromName("name"), 10u);
    EXPECT_EQ(context->GetIDFromID(4), 0xFFFFFFFCu) << "slots stop at an empty record";

    // A record without a clone-source name asks for "MemoryPool", which is not a source.
    const MemoryPoolConfiguration unnamed[] = {
        {"X", nullptr, 30, 0, 8, 0, 0, 0, 0, nullptr, nullptr, 0, 0, 0}};
    EXPECT_FALSE(master->Configure(nullptr, 0, unnamed, 1, nullptr, 0));
    EXPECT_EQ(master->GetMemoryPoolByName("X"), nullptr);

    EXPECT_TRUE(master->Activate()) << Recorder::Texts();
    EXPECT_TRUE(fixed->IsFlag(kMemoryPoolActivated));
    EXPECT_TRUE(child->IsFlag(kMemoryPoolActivated));
    EXPECT_EQ(g_pDefaultPager, master->GetMemoryPagerByIndex(0));
    EXPECT_EQ(master->GetDefaultMemoryPoolID(), 10u) << "the first pool became the default";
    void* p = child->MemoryAllocate(100);
    EXPECT_EQ(master->GetOwningMemoryPool(p), child);
    child->MemoryDeallocate(p);
    EXPECT_TRUE(master->Deactivate());
    EXPECT_EQ(g_pDefaultPager, nullptr);
    EXPECT_TRUE(master->Clean());
    EXPECT_EQ(master->GetMemoryPoolCount(), 0u);
}

TEST_F(MemoryMasterTest, EmptyPagerListStillCreatesTheCloneSources) {
    const MemoryPagerConfiguration none[] = {{nullptr, nullptr, 0, 0, 0, 0, 0, 0, 0, nullptr, {}}};
    EXPECT_TRUE(master->Configure(none, -1, nullptr, 0, nullptr, 0));
    EXPECT_EQ(master->GetMemoryPagerCount(), 0u);
    EXPECT_EQ(master->GetObjectCloneSourceCount(), 8u);
    EXPECT_NE(master->GetObjectCloneSourceByName("MemoryPoolDefault"), nullptr);
    MemoryBaseAbstract* source = master->OrphanObjectCloneSourceByName("MemoryPoolDefault");
    ASSERT_NE(source, nullptr);
    EXPECT_EQ(master->CreateMemoryPool("p", "MemoryPoolDefault", 1), nullptr);
    EXPECT_EQ(master->AdoptObjectCloneSource(source), 7);
    MemoryPool* plain = master->CreateMemoryPool("n", "MemoryPoolDefaultNoDebug", 2);
    ASSERT_NE(plain, nullptr);
    EXPECT_STREQ(plain->GetTypeName(), "MemoryPoolDefaultNoDebug");
    EXPECT_NE(master->CreateMemoryPool("p", "MemoryPoolDefault", 1), nullptr);
}

TEST_F(MemoryMasterTest, ContextStackMapsIdsAndNames) {
    MemoryPool* three = Pool(3, "three");
    MemoryPool* five = Pool(5, "five");
    Pool(7, "seven");
    MemoryContext* lower = Context(100, 4);
    MemoryContext* upper = Context(101, 4);
    lower->SetSlot(7, nullptr, 3);
    upper->SetSlot(3, "alias", 5);
    EXPECT_EQ(master->GetMappedMemoryPoolByID(7)->GetObjectID(), 7u);
    ASSERT_TRUE(master->PushMemoryContext(100u));
    ASSERT_TRUE(master->PushMemoryContext(upper));
    EXPECT_EQ(master->GetStackMemoryContextCount(), 2u);
    EXPECT_EQ(master->GetMappedMemoryPoolByID(7), five);
    EXPECT_EQ(master->GetMappedMemoryPoolByName("alias"), five);
    EXPECT_EQ(master->GetMappedMemoryPoolByName("three"), three);
    // A cycle 3 -> 5 -> 3 answers null instead of looping.
    lower->SetSlot(5, nullptr, 3);
    EXPECT_EQ(master->GetMappedMemoryPoolByID(7), nullptr);
    EXPECT_EQ(master->GetMappedMemoryPoolByID(0xFFFFFFFCu), nullptr);
    EXPECT_EQ(master->PopMemoryContext(), 101u);
    EXPECT_EQ(master->PopMemoryContext(), 100u);
    EXPECT_EQ(master->PopMemoryContext(), 0xFFFFFFFCu);
    EXPECT_FALSE(master->PushMemoryContext(999u));
}

TEST_F(MemoryMasterTest, OrphaningTheDefaultPagerClearsIt) {
    auto* pager = new MemoryPagerDefault;
    master->AdoptMemoryPager(pager);
    master->Activate();
    ASSERT_EQ(g_pDefaultPager, pager);
    EXPECT_EQ(master->OrphanMemoryPager(pager), pager);
    EXPECT_EQ(g_pDefaultPager, nullptr);
    pager->DecrementReference();
}

TEST_F(MemoryMasterTest, StatisticsById) {
    LowArena a(0x10000), b(0x10000);
    auto* p1 = static_cast<MemoryPoolDefault*>(Pool(1, "one"));
    auto* p2 = static_cast<MemoryPoolDefault*>(Pool(2, "two"));
    Pool(0,
         "bootstrap id");  // pools answering -1 do not spoil the sums: id 0 maps to the bootstrap
    p1->AddArena(a.Base(), 0x10000, 0);
    p2->AddArena(b.Base(), 0x8000, 0);
    master->Activate();
    void* x = p1->MemoryAllocate(100);
    void* y = p2->MemoryAllocate(50);
    EXPECT_EQ(master->MemoryPoolGetSize(1), 0x10000u);
    EXPECT_EQ(master->MemoryPoolGetNetAllocatedSize(0xFFFFFFFF), 150u);
    EXPECT_EQ(master->MemoryPoolGetSize(0xFFFFFFFF), 0x18000u) << "the pool of id 0 adds 0";
    EXPECT_EQ(master->MemoryPoolGetLargestAvailableBlockSize(0xFFFFFFFF),
              p1->GetLargestAvailableBlockSize());
    EXPECT_EQ(master->MemoryPoolGetStatistic(1, 17), 0u);
    EXPECT_EQ(master->MemoryPoolGetSize(42), 0u);
    EXPECT_EQ(master->MemoryPoolGetSize(0), 0xFFFFFFFFu) << "id 0 is the bootstrap pool";
    EXPECT_EQ(master->MemoryPagerGetStatistic(0xFFFFFFFF, kMemoryStatisticAllocatedCount), 0u);
    Recorder::Reset();
    EXPECT_TRUE(master->MemoryPoolDisplayStatisticsShort(0xFFFFFFFF, true));
    size_t headings = 0;
    for (const auto& m : Recorder::Messages()) headings += m.text.rfind("Name", 0) == 0;
    EXPECT_EQ(headings, 1u);
    EXPECT_FALSE(master->MemoryPoolDisplayStatisticsShort(42, true));
    p1->MemoryDeallocate(x);
    p2->MemoryDeallocate(y);
}

std::string ReadGolden(const char* name) {
    std::ifstream in(std::string(KIV_MEMORY_GOLDEN) + "/" + name);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

TEST_F(MemoryMasterTest, DeactivationReportsMatchTheGoldenText) {
    LowArena arena(0x10000);
    master->DefaultConfigure();
    auto* pool = static_cast<MemoryPoolDefault*>(Pool(4, "Arena"));
    pool->AddArena(arena.Base(), arena.Size(), 0);
    ASSERT_TRUE(master->Activate());
    void* left = pool->MemoryAllocate(64);
    master->SetFlag(kMemoryPoolStatisticsShortOnDeactivate, true);
    Recorder::Reset();
    EXPECT_FALSE(master->Deactivate()) << "a block is still out";
    EXPECT_EQ(Recorder::Texts(), ReadGolden("master_deactivate.txt"));
    (void)left;
}

TEST_F(MemoryMasterTest, PoolHandlesResolveThroughTheMaster) {
    master->DecrementReference();
    MemoryLibraryTest::ResetGlobals();
    MemoryPoolID none;
    EXPECT_EQ(none.GetPoolID(), 0xFFFFFFFCu);
    EXPECT_EQ(none.GetPool(), nullptr);
    MemoryPoolID defaultPool(0xFFFFFFFDu);
    MemoryPool* resolved = defaultPool.GetPool();
    ASSERT_NE(resolved, nullptr) << "the master is created, configured and activated on first use";
    EXPECT_STREQ(resolved->GetName(), "Default");
    EXPECT_EQ(MemoryPoolID(0u).GetPool(), MemoryGetBootstrapMemoryPool());
    MemoryPoolID byName;
    EXPECT_TRUE(byName.SetPool("Default"));
    EXPECT_EQ(byName, 0u);
    EXPECT_FALSE(byName.SetPool("nothing"));
    EXPECT_EQ(byName.GetPoolID(), 0xFFFFFFFCu);
    EXPECT_FALSE(byName.SetPool(static_cast<MemoryPool*>(nullptr)));
    EXPECT_TRUE(byName.SetPool(resolved));
    EXPECT_EQ(byName.GetPoolID(), 0u);
    EXPECT_EQ(byName.GetPool(), MemoryGetBootstrapMemoryPool())
        << "id 0 stands for the bootstrap pool";
    // The default pool draws from the default pager, which hands out no pages yet.
    EXPECT_EQ(resolved->GetPager(), g_pDefaultPager);
    master = new MemoryMaster;  // for TearDown
}

using MemoryContextTest = MemoryLibraryTest;

TEST_F(MemoryContextTest, SlotsDirectHashedAndByName) {
    MemoryContext context;
    EXPECT_STREQ(context.GetTypeName(), "MemoryContext");
    EXPECT_EQ(context.GetIDFromID(1), 0xFFFFFFFCu);
    ASSERT_TRUE(context.SetSlotCount(4));
    EXPECT_TRUE(context.SetSlot(2, nullptr, 7));
    EXPECT_EQ(context.GetIDFromID(2), 7u);
    EXPECT_EQ(context.GetIDFromID(3), 0xFFFFFFFCu);
    EXPECT_TRUE(context.SetSlot(20, nullptr, 1));
    EXPECT_TRUE(context.SetSlot(36, "pool", 2));  // both hash to bucket 4 of 16
    EXPECT_EQ(context.GetIDFromID(36), 2u);
    EXPECT_EQ(context.GetIDFromID(20), 1u);
    EXPECT_EQ(context.GetIDFromName("pool"), 2u);
    EXPECT_EQ(context.GetIDFromName(nullptr), 0xFFFFFFFCu);
    EXPECT_TRUE(context.SetSlot(0xFFFFFFFDu, nullptr, 5));
    EXPECT_EQ(context.GetIDFromID(0xFFFFFFFDu), 5u);
    EXPECT_FALSE(context.SetSlot(9, nullptr, 1)) << "all four slots are used";
    EXPECT_TRUE(context.SetSlot(2, nullptr, 8)) << "replaces the slot of the same id";
    EXPECT_EQ(context.GetIDFromID(2), 8u);
    EXPECT_TRUE(context.ClearSlot(20));
    EXPECT_FALSE(context.ClearSlot(20));
    EXPECT_EQ(context.GetIDFromID(36), 2u) << "found again after the rehash";
    EXPECT_TRUE(context.SetSlotTarget(1, 9)) << "creates the slot";
    EXPECT_EQ(context.GetIDFromID(1), 9u);
    EXPECT_TRUE(context.ClearAllSlots());
    EXPECT_EQ(context.GetIDFromID(1), 0xFFFFFFFCu);
    EXPECT_EQ(context.GetIDFromName("pool"), 0xFFFFFFFCu);
}

TEST_F(MemoryContextTest, RangeTargetsAndGrowth) {
    MemoryContext context;
    ASSERT_TRUE(context.SetSlotCount(8));
    EXPECT_TRUE(context.SetSlotRangeTarget(1, 3, 9));
    for (unsigned id : {1u, 2u, 3u}) EXPECT_EQ(context.GetIDFromID(id), 9u);
    EXPECT_TRUE(context.SetSlotRangeTarget(3, 1, 9)) << "an empty range";
    // A range that ends at 0xFFFFFFFF ends too (the counter does not wrap).
    EXPECT_FALSE(context.SetSlotRangeTarget(0xFFFFFFF0u, 0xFFFFFFFFu, 4)) << "more ids than slots";
    EXPECT_EQ(context.GetIDFromID(0xFFFFFFF0u), 4u);
    ASSERT_TRUE(context.SetSlotCount(16));
    EXPECT_EQ(context.GetIDFromID(2), 9u) << "slots survive growth";
    EXPECT_EQ(context.GetIDFromID(0xFFFFFFF0u), 4u);
    EXPECT_TRUE(context.SetSlotCount(0));
    EXPECT_EQ(context.GetSlotCount(), 0u);
}

int g_allocationsLeft = 0;
void* CountedAllocate(unsigned size) {
    return g_allocationsLeft-- > 0 ? std::malloc(size) : nullptr;
}

TEST_F(MemoryContextTest, FailedGrowthKeepsTheOldSlotsAndHashSize) {
    MemoryContext context;
    ASSERT_TRUE(context.SetSlotCount(2));
    context.SetSlot(9, "n", 3);
    MemorySetBootstrapCallbacks(CountedAllocate, nullptr, nullptr);
    g_allocationsLeft = 2;
    EXPECT_FALSE(context.SetSlotCount(8));
    MemorySetBootstrapCallbacks(nullptr, nullptr, nullptr);
    EXPECT_EQ(context.GetSlotCount(), 2u);
    EXPECT_EQ(context.GetIDFromID(9), 3u);
    EXPECT_EQ(context.GetIDFromName("n"), 3u);
}

}  // namespace
