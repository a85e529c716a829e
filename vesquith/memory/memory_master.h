// MemoryMaster: the registry and life-cycle driver of pagers, pools and contexts, their
// clone sources, the context stack and the statistics by object id.
#pragma once

#include "memory/memory_context.h"
#include "memory/memory_list.h"
#include "memory/memory_pool.h"

namespace Memory {

// Describes how memory objects are configured, registered and found. Plain records name the
// pagers, pools and contexts to build, and MemoryMaster takes them as arrays through Configure or
// singly through its Create methods. Each kind has a main list with companions by id and by name,
// and the lookups and per-id statistics work from that shared registry. Callers reach the one
// global master through g_pMemoryMaster, so code that merely wants to look without building it has
// to choose Peek over Get.
struct MemoryPagerConfiguration {
    const char* m_name;
    const char* m_cloneSource;
    unsigned m_id;
    unsigned m_flags;
    unsigned m_size;
    unsigned m_minimumSize;
    unsigned m_maximumSize;
    unsigned m_growthSize;
    unsigned m_pageSize;
    void* m_arena;
    unsigned m_unused[3];
};

// The field order matters to any table that fills this record by position. It differs from the
// pager record: m_defaultAlignment comes before the sizes, and there is no m_pageSize, so a pager
// row cannot be reused as a pool row.
struct MemoryPoolConfiguration {
    const char* m_name;
    const char* m_cloneSource;
    unsigned m_id;
    unsigned m_flags;
    unsigned m_defaultAlignment;
    unsigned m_size;
    unsigned m_minimumSize;
    unsigned m_maximumSize;
    unsigned m_growthSize;
    void* m_arena;
    const char* m_parent;
    unsigned m_unused;
    unsigned m_trimThresholdSize;
    unsigned m_trimRemainderSize;
};

// The slots are held by pointer with their number beside them, so m_slotCount has to match the
// array, and the array has to stay alive while the record is read.
struct MemoryContextConfiguration {
    const char* m_name;
    const char* m_cloneSource;
    unsigned m_id;
    unsigned m_flags;
    unsigned m_slotCount;
    const MemoryContextSlotConfiguration* m_slots;
};

// A clone source registers one creator per type; the creator's flag to the registration
// table says which types the master builds by default.
typedef MemoryBaseAbstract* (*MemoryCloneSourceCreator)();
// A row holds only a name and a function address, so a table of rows constructs no object until a
// creator is called. The bound of 8 on the extern table is part of its type, so adding a row means
// changing it here and at the definition.
struct MemoryCloneSourceRegistration {
    const char* m_typeName;
    MemoryCloneSourceCreator m_create;
};
// The default clone sources in creation order; later libraries add theirs by name.
extern MemoryCloneSourceRegistration g_memoryDefaultCloneSources[8];

// For contexts, pagers and pools alike, three lists describe one set of objects. Adopt and Orphan
// take all three lists together, and a change of membership has to reach all of them, or a lookup
// by name and a walk by index would disagree.
class MemoryMaster : public MemoryBaseVirtual {
public:
    MemoryMaster();
    ~MemoryMaster() override;

    const char* GetTypeName() override { return "MemoryMaster"; }
    // Returns a newly constructed master, not a copy of this one's lists. The caller receives the
    // pointer from new and with it the duty to delete the object.
    MemoryBaseAbstract* CreateInstance() override { return new MemoryMaster; }

    virtual bool Configure(const MemoryPagerConfiguration* pagers, int pagerCount,
                           const MemoryPoolConfiguration* pools, int poolCount,
                           const MemoryContextConfiguration* contexts, int contextCount);
    virtual void DefaultObjectCloneSources();
    virtual bool DefaultConfigure();
    virtual bool Clean();
    virtual bool Activate();
    virtual bool Deactivate();
    virtual bool Reset(bool full);
    virtual bool Trim();
    // The overloads share one name, so a derived class that overrides just one of them hides the
    // other from calls made through the derived type, unless it adds a using declaration.
    virtual MemoryContext* CreateMemoryContext(const char* name, const char* cloneSource,
                                               unsigned id);
    virtual MemoryContext* CreateMemoryContext(const MemoryContextConfiguration& configuration);
    virtual MemoryPager* CreateMemoryPager(const char* name, const char* cloneSource, unsigned id);
    virtual MemoryPager* CreateMemoryPager(const MemoryPagerConfiguration& configuration);
    virtual MemoryPool* CreateMemoryPool(const char* name, const char* cloneSource, unsigned id);
    virtual MemoryPool* CreateMemoryPool(const MemoryPoolConfiguration& configuration);

    unsigned AdoptMemoryPager(MemoryPager* pager);
    unsigned AdoptMemoryPool(MemoryPool* pool);
    unsigned AdoptMemoryContext(MemoryContext* context);
    unsigned GetMemoryPagerCount() const { return m_pagers.Count(); }
    unsigned GetMemoryPoolCount() const { return m_pools.Count(); }
    unsigned GetMemoryContextCount() const { return m_contexts.Count(); }
    // An index is a position in the main list, not an object id. Walk from 0 to the matching count
    // minus 1, and do not hold an index across an adoption or removal.
    MemoryPager* GetMemoryPagerByIndex(unsigned index) { return m_pagers.At(index); }
    MemoryPool* GetMemoryPoolByIndex(unsigned index) { return m_pools.At(index); }
    MemoryContext* GetMemoryContextByIndex(unsigned index) { return m_contexts.At(index); }
    MemoryPager* GetMemoryPagerByID(unsigned id);
    MemoryPool* GetMemoryPoolByID(unsigned id);
    MemoryContext* GetMemoryContextByID(unsigned id);
    MemoryPager* GetMemoryPagerByName(const char* name);
    MemoryPool* GetMemoryPoolByName(const char* name);
    MemoryContext* GetMemoryContextByName(const char* name);
    MemoryPager* OrphanMemoryPager(MemoryPager* pager);
    MemoryPool* OrphanMemoryPool(MemoryPool* pool);
    MemoryContext* OrphanMemoryContext(MemoryContext* context);
    bool DeleteMemoryPager(MemoryPager* pager);
    bool DeleteMemoryPool(MemoryPool* pool);
    bool DeleteMemoryContext(MemoryContext* context);
    MemoryPager* GetOwningMemoryPager(const void* address);
    MemoryPool* GetOwningMemoryPool(const void* address);
    MemoryPool* GetMappedMemoryPoolByID(unsigned id);
    MemoryPool* GetMappedMemoryPoolByName(const char* name);
    unsigned GetDefaultMemoryPoolID() const { return m_defaultPoolId; }
    void SetDefaultMemoryPoolID(unsigned id);

    unsigned GetObjectCloneSourceCount() const { return m_cloneSources.Count(); }
    MemoryBaseAbstract* GetObjectCloneSourceByIndex(unsigned index);
    MemoryBaseAbstract* GetObjectCloneSourceByName(const char* name);
    int AdoptObjectCloneSource(MemoryBaseAbstract* object);
    MemoryBaseAbstract* OrphanObjectCloneSourceByIndex(unsigned index);
    MemoryBaseAbstract* OrphanObjectCloneSourceByName(const char* name);

    // A literal 0 converts equally well to a null pointer and to unsigned, so PushMemoryContext(0)
    // is ambiguous and does not compile. Write 0u to mean the id.
    bool PushMemoryContext(MemoryContext* context);
    bool PushMemoryContext(unsigned id);
    unsigned PopMemoryContext();
    unsigned GetStackMemoryContextCount() const { return m_stack.Count(); }
    MemoryContext* GetStackMemoryContextByIndex(unsigned index) { return m_stack.At(index); }

    unsigned MemoryPoolGetStatistic(unsigned id, MemoryStatistic statistic);
    unsigned MemoryPagerGetStatistic(unsigned id, MemoryStatistic statistic);
// Pastes Kind and Name into a method name and forwards to that kind's GetStatistic. For example,
// (Pool, Size, kMemoryStatisticSize) yields MemoryPoolGetSize(id), which returns
// MemoryPoolGetStatistic(id, kMemoryStatisticSize). Kind has to be Pool or Pager, as only those
// have a GetStatistic to call.
#define KIV_MEMORY_STATISTIC_BY_ID(Kind, Name, Value) \
    unsigned Memory##Kind##Get##Name(unsigned id) {   \
        return Memory##Kind##GetStatistic(id, Value); \
    }
    // Pools get the full set. The pager rows further down leave out the allocation counts and the
    // overhead sizes, so there is no MemoryPagerGetAllocatedCount, for instance.
    KIV_MEMORY_STATISTIC_BY_ID(Pool, Size, kMemoryStatisticSize)
    KIV_MEMORY_STATISTIC_BY_ID(Pool, AllocatedCount, kMemoryStatisticAllocatedCount)
    KIV_MEMORY_STATISTIC_BY_ID(Pool, DeallocatedCount, kMemoryStatisticDeallocatedCount)
    KIV_MEMORY_STATISTIC_BY_ID(Pool, NetAllocatedCount, kMemoryStatisticNetAllocatedCount)
    KIV_MEMORY_STATISTIC_BY_ID(Pool, NetAllocatedCountHigh, kMemoryStatisticNetAllocatedCountHigh)
    KIV_MEMORY_STATISTIC_BY_ID(Pool, AllocatedSize, kMemoryStatisticAllocatedSize)
    KIV_MEMORY_STATISTIC_BY_ID(Pool, DeallocatedSize, kMemoryStatisticDeallocatedSize)
    KIV_MEMORY_STATISTIC_BY_ID(Pool, NetAllocatedSize, kMemoryStatisticNetAllocatedSize)
    KIV_MEMORY_STATISTIC_BY_ID(Pool, NetAllocatedSizeHigh, kMemoryStatisticNetAllocatedSizeHigh)
    KIV_MEMORY_STATISTIC_BY_ID(Pool, AllocatedOverheadSize, kMemoryStatisticAllocatedOverheadSize)
    KIV_MEMORY_STATISTIC_BY_ID(Pool, DeallocatedOverheadSize,
                               kMemoryStatisticDeallocatedOverheadSize)
    KIV_MEMORY_STATISTIC_BY_ID(Pool, NetAllocatedOverheadSize,
                               kMemoryStatisticNetAllocatedOverheadSize)
    KIV_MEMORY_STATISTIC_BY_ID(Pool, NetAllocatedOverheadSizeHigh,
                               kMemoryStatisticNetAllocatedOverheadSizeHigh)
    KIV_MEMORY_STATISTIC_BY_ID(Pool, FragmentationSize, kMemoryStatisticFragmentationSize)
    KIV_MEMORY_STATISTIC_BY_ID(Pool, UnusedSize, kMemoryStatisticUnusedSize)
    KIV_MEMORY_STATISTIC_BY_ID(Pool, UnallocatedSize, kMemoryStatisticUnallocatedSize)
    KIV_MEMORY_STATISTIC_BY_ID(Pool, LargestAvailableBlockSize,
                               kMemoryStatisticLargestAvailableBlockSize)
    KIV_MEMORY_STATISTIC_BY_ID(Pager, Size, kMemoryStatisticSize)
    KIV_MEMORY_STATISTIC_BY_ID(Pager, AllocatedSize, kMemoryStatisticAllocatedSize)
    KIV_MEMORY_STATISTIC_BY_ID(Pager, DeallocatedSize, kMemoryStatisticDeallocatedSize)
    KIV_MEMORY_STATISTIC_BY_ID(Pager, NetAllocatedSize, kMemoryStatisticNetAllocatedSize)
    KIV_MEMORY_STATISTIC_BY_ID(Pager, NetAllocatedSizeHigh, kMemoryStatisticNetAllocatedSizeHigh)
    KIV_MEMORY_STATISTIC_BY_ID(Pager, FragmentationSize, kMemoryStatisticFragmentationSize)
    KIV_MEMORY_STATISTIC_BY_ID(Pager, UnusedSize, kMemoryStatisticUnusedSize)
    KIV_MEMORY_STATISTIC_BY_ID(Pager, UnallocatedSize, kMemoryStatisticUnallocatedSize)
    KIV_MEMORY_STATISTIC_BY_ID(Pager, LargestAvailableBlockSize,
                               kMemoryStatisticLargestAvailableBlockSize)
#undef KIV_MEMORY_STATISTIC_BY_ID
    bool MemoryPoolDisplayStatisticsShort(unsigned id, bool heading);
    bool MemoryPoolDisplayStatisticsLong(unsigned id, const char* title);
    bool MemoryPagerDisplayStatisticsShort(unsigned id, bool heading);
    bool MemoryPagerDisplayStatisticsLong(unsigned id, const char* title);
    bool MemoryPagerDisplayMemoryInformation(unsigned id, const MemoryCriteria& criteria,
                                             const char* format);

private:
    // These templates are only declared here, so their bodies have to be visible wherever a member
    // function uses them.
    template <typename T>
    unsigned Adopt(MemoryList<T>& list, MemoryList<T>& byId, MemoryList<T>& byName, T* object);
    template <typename T>
    T* Orphan(MemoryList<T>& list, MemoryList<T>& byId, MemoryList<T>& byName, T* object);
    [[gnu::noinline]] MemoryPool* MappedThroughContexts(unsigned id);
    MemoryPager* PagerForStatistics(unsigned id);
    template <typename T, typename Each>
    bool ForAll(MemoryList<T>& byId, Each each);

    // The getter returns this id unchecked, so callers have to be ready to receive kMemoryNoID.
    unsigned m_defaultPoolId = kMemoryNoID;
    unsigned m_defaultPoolIndex = 0xFFFFFFFFu;
    unsigned m_owningPoolCache = 0xFFFFFFFFu;
    MemoryList<MemoryContext> m_contexts;
    MemoryList<MemoryContext> m_contextsById;
    MemoryList<MemoryContext> m_contextsByName;
    // A context can stand here as well as in the three lists above, so removing one from the
    // registry has to take this list into account too.
    MemoryList<MemoryContext> m_stack;
    MemoryList<MemoryPager> m_pagers;
    MemoryList<MemoryPager> m_pagersById;
    MemoryList<MemoryPager> m_pagersByName;
    MemoryList<MemoryPool> m_pools;
    MemoryList<MemoryPool> m_poolsById;
    MemoryList<MemoryPool> m_poolsByName;
    // One list serves every kind of clone source, so names have to be distinct across pagers,
    // pools and contexts. Lookups return the common base type, which leaves it to the caller to
    // know the kind.
    MemoryList<MemoryBaseAbstract> m_cloneSources;
};

// The master's smart pointer: created, configured and activated on first use. Once destroyed
// at exit it answers null rather than create a master again.
class MemoryMasterPointer {
public:
    ~MemoryMasterPointer();
    // The usual path costs one null test. This test does not look at m_destroyed, so refusing a
    // new master after destruction is left to Create.
    MemoryMaster* Get() { return m_master ? m_master : Create(); }
    // Never creates a master, so null here can mean that none has been built yet.
    MemoryMaster* Peek() const { return m_master; }
    // Replaces the pointer without deleting the former master, so the caller has to deal with that
    // one first. After Set(nullptr) the next Get goes to Create again.
    void Set(MemoryMaster* master) { m_master = master; }
    // Uses the result of Get without a test. Code that can run during exit should call Get and
    // check for null instead.
    MemoryMaster* operator->() { return Get(); }

private:
    MemoryMaster* Create();

    MemoryMaster* m_master = nullptr;
    // Separates the two meanings of a null m_master: not created yet, and already gone.
    bool m_destroyed = false;
};

extern MemoryMasterPointer g_pMemoryMaster;

// Pool handle: an object id resolved afresh through the master at every use.
class MemoryPoolID {
public:
    MemoryPoolID() = default;
    // Left implicit, so a plain unsigned id can be passed wherever a handle is expected.
    MemoryPoolID(unsigned id) : m_id(id) {}
    MemoryPoolID& operator=(unsigned id) {
        m_id = id;
        return *this;
    }
    // Compares ids alone, with no lookup, so two handles that both hold kMemoryNoID are equal.
    bool operator==(const MemoryPoolID& other) const { return m_id == other.m_id; }
    bool operator!=(const MemoryPoolID& other) const { return m_id != other.m_id; }
    bool operator==(unsigned id) const { return m_id == id; }
    bool operator!=(unsigned id) const { return m_id != id; }
    unsigned GetPoolID() const { return m_id; }
    void SetPoolID(unsigned id) { m_id = id; }
    MemoryPool* GetPool() const;
    // Each conversion calls GetPool again. In a tight loop, fetch the pointer once, but do not
    // keep it beyond the life of the pool; the handle is the thing to store.
    operator MemoryPool*() const { return GetPool(); }
    // The pool is not tested for null here, so check GetPool first when the id may not be
    // registered.
    MemoryPool* operator->() const { return GetPool(); }
    bool SetPool(MemoryPool* pool);
    // Both overloads take a pointer, so SetPool(nullptr) is ambiguous and needs a cast to one of
    // the types.
    bool SetPool(const char* name);

private:
    unsigned m_id = kMemoryNoID;
};

}  // namespace Memory
