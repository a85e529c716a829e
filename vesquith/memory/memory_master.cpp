// The memory master: adoption into sorted lists, look-ups, cloning, life cycle, the context
// stack and mapped pool look-ups.
#include "memory/memory_master.h"

#include <cstring>

#include "memory/memory_pager_default.h"
#include "memory/memory_pool_bootstrap.h"
#include "memory/memory_pool_chunky.h"
#include "memory/memory_pool_chunky_debug.h"
#include "memory/memory_pool_default_debug.h"
#include "memory/memory_statistics.h"

namespace Memory {

namespace {

MemoryBaseAbstract* CreatePagerDefault() {
    return new MemoryPagerDefault;
}
MemoryBaseAbstract* CreatePoolDefault() {
    return new MemoryPoolDefault;
}
MemoryBaseAbstract* CreatePoolDefaultNoDebug() {
    return new MemoryPoolDefaultNoDebug;
}
MemoryBaseAbstract* CreatePoolDefaultDebug() {
    return new MemoryPoolDefaultDebug;
}
MemoryBaseAbstract* CreatePoolChunky() {
    return new MemoryPoolChunky;
}
MemoryBaseAbstract* CreatePoolChunkyDebug() {
    return new MemoryPoolChunkyDebug;
}
MemoryBaseAbstract* CreatePoolChunkyNoDebug() {
    return new MemoryPoolChunkyNoDebug;
}
MemoryBaseAbstract* CreateContext() {
    return new MemoryContext;
}

bool IdBefore(unsigned a, unsigned b) {
    return int32_t(a - b) < 0;
}

// The first position whose entry is not before `object` (by id or by name).
// Inline, as every pool handle resolves its pool through it at every use.
template <typename T>
[[gnu::always_inline]] inline unsigned LowerBoundById(const MemoryList<T>& list, unsigned id) {
    unsigned low = 0, high = list.Count();
    while (low < high) {
        const unsigned mid = (low + high) / 2;
        if (IdBefore(list.At(mid)->GetObjectID(), id))
            low = mid + 1;
        else
            high = mid;
    }
    return low;
}

template <typename T>
unsigned LowerBoundByName(const MemoryList<T>& list, const char* name) {
    unsigned low = 0, high = list.Count();
    while (low < high) {
        const unsigned mid = (low + high) / 2;
        if (std::strcmp(list.At(mid)->GetName(), name) < 0)
            low = mid + 1;
        else
            high = mid;
    }
    return low;
}

template <typename T>
[[gnu::always_inline]] inline T* FindById(const MemoryList<T>& list, unsigned id) {
    const unsigned at = LowerBoundById(list, id);
    return at < list.Count() && list.At(at)->GetObjectID() == id ? list.At(at) : nullptr;
}

template <typename T>
T* FindByName(const MemoryList<T>& list, const char* name) {
    if (!name) return nullptr;
    const unsigned at = LowerBoundByName(list, name);
    return at < list.Count() && std::strcmp(list.At(at)->GetName(), name) == 0 ? list.At(at)
                                                                               : nullptr;
}

// Removes the object itself from a sorted list: among its equals first, else anywhere.
template <typename T>
void RemoveSorted(MemoryList<T>& list, T* object, unsigned start) {
    for (unsigned i = start; i < list.Count(); ++i)
        if (list.At(i) == object) {
            list.RemoveAt(i);
            return;
        }
    for (unsigned i = 0; i < start && i < list.Count(); ++i)
        if (list.At(i) == object) {
            list.RemoveAt(i);
            return;
        }
}

}  // namespace

MemoryCloneSourceRegistration g_memoryDefaultCloneSources[8] = {
    {"MemoryPagerDefault", CreatePagerDefault},
    {"MemoryPoolDefault", CreatePoolDefault},
    {"MemoryPoolDefaultDebug", CreatePoolDefaultDebug},
    {"MemoryPoolDefaultNoDebug", CreatePoolDefaultNoDebug},
    {"MemoryPoolChunky", CreatePoolChunky},
    {"MemoryPoolChunkyDebug", CreatePoolChunkyDebug},
    {"MemoryPoolChunkyNoDebug", CreatePoolChunkyNoDebug},
    {"MemoryContext", CreateContext},
};

MemoryMasterPointer g_pMemoryMaster;

MemoryMasterPointer::~MemoryMasterPointer() {
    // The master stays reachable while it deactivates its pools (their reports look pools up
    // through it); it clears this pointer itself at the end of its destructor.
    m_destroyed = true;
    if (MemoryMaster* master = m_master) master->DecrementReference();
    m_master = nullptr;
}

MemoryMaster* MemoryMasterPointer::Create() {
    if (!m_destroyed) {
        m_master = new MemoryMaster;
        if (m_master) {
            m_master->DefaultConfigure();
            m_master->Activate();
        }
    }
    return m_master;
}

MemoryMaster::MemoryMaster() {
    m_flags = kMemoryPoolErrorMessages | kMemoryPoolUpdateStatistics;
    g_pDefaultErrorReportingObject = this;
}

MemoryMaster::~MemoryMaster() {
    Deactivate();
    Clean();
    if (g_pMemoryMaster.Peek() == this) g_pMemoryMaster.Set(nullptr);
}

// ---- Adoption and look-ups -----------------------------------------------------------------

template <typename T>
unsigned MemoryMaster::Adopt(MemoryList<T>& list, MemoryList<T>& byId, MemoryList<T>& byName,
                             T* object) {
    const unsigned position = list.FirstFree();
    list.Put(position, object);
    object->SetObjectIndex(position);
    byId.InsertAt(LowerBoundById(byId, object->GetObjectID()), object);
    byName.InsertAt(LowerBoundByName(byName, object->GetName()), object);
    return position;
}

unsigned MemoryMaster::AdoptMemoryPager(MemoryPager* pager) {
    return Adopt(m_pagers, m_pagersById, m_pagersByName, pager);
}
unsigned MemoryMaster::AdoptMemoryPool(MemoryPool* pool) {
    return Adopt(m_pools, m_poolsById, m_poolsByName, pool);
}
unsigned MemoryMaster::AdoptMemoryContext(MemoryContext* context) {
    return Adopt(m_contexts, m_contextsById, m_contextsByName, context);
}

MemoryPager* MemoryMaster::GetMemoryPagerByID(unsigned id) {
    return FindById(m_pagersById, id);
}
MemoryContext* MemoryMaster::GetMemoryContextByID(unsigned id) {
    return FindById(m_contextsById, id);
}
MemoryPool* MemoryMaster::GetMemoryPoolByID(unsigned id) {
    switch (id) {
        case kMemoryNoID:
        case 0xFFFFFFFEu:
        case kMemoryAllID:
            return nullptr;
        case kMemoryDefaultPoolID:
            return m_pools.At(m_defaultPoolIndex);
        case 0:
            return MemoryGetBootstrapMemoryPool();
        default:
            return FindById(m_poolsById, id);
    }
}
MemoryPager* MemoryMaster::GetMemoryPagerByName(const char* name) {
    return FindByName(m_pagersByName, name);
}
MemoryPool* MemoryMaster::GetMemoryPoolByName(const char* name) {
    return FindByName(m_poolsByName, name);
}
MemoryContext* MemoryMaster::GetMemoryContextByName(const char* name) {
    return FindByName(m_contextsByName, name);
}

template <typename T>
T* MemoryMaster::Orphan(MemoryList<T>& list, MemoryList<T>& byId, MemoryList<T>& byName,
                        T* object) {
    unsigned position;
    if (!object || !list.GetIndexOf(object, position)) return nullptr;
    list.Clear(position);
    RemoveSorted(byId, object, LowerBoundById(byId, object->GetObjectID()));
    RemoveSorted(byName, object, LowerBoundByName(byName, object->GetName()));
    return object;
}

MemoryPager* MemoryMaster::OrphanMemoryPager(MemoryPager* pager) {
    MemoryPager* orphan = Orphan(m_pagers, m_pagersById, m_pagersByName, pager);
    // The default pager must not outlive its registration.
    if (orphan && g_pDefaultPager == orphan) g_pDefaultPager = nullptr;
    return orphan;
}
MemoryPool* MemoryMaster::OrphanMemoryPool(MemoryPool* pool) {
    return Orphan(m_pools, m_poolsById, m_poolsByName, pool);
}
MemoryContext* MemoryMaster::OrphanMemoryContext(MemoryContext* context) {
    return Orphan(m_contexts, m_contextsById, m_contextsByName, context);
}

bool MemoryMaster::DeleteMemoryPager(MemoryPager* pager) {
    if (!OrphanMemoryPager(pager)) return false;
    pager->DecrementReference();
    return true;
}
bool MemoryMaster::DeleteMemoryPool(MemoryPool* pool) {
    if (!OrphanMemoryPool(pool)) return false;
    pool->DecrementReference();
    return true;
}
bool MemoryMaster::DeleteMemoryContext(MemoryContext* context) {
    if (!OrphanMemoryContext(context)) return false;
    context->DecrementReference();
    return true;
}

MemoryPager* MemoryMaster::GetOwningMemoryPager(const void* address) {
    for (unsigned i = 0; i < m_pagers.Count(); ++i)
        if (MemoryPager* pager = m_pagers.At(i))
            if (pager->IsMemoryOwner(address)) return pager;
    return nullptr;
}

MemoryPool* MemoryMaster::GetOwningMemoryPool(const void* address) {
    if (MemoryPool* cached = m_pools.At(m_owningPoolCache))
        if (cached->IsMemoryOwner(address)) return cached;
    for (unsigned i = 0; i < m_pools.Count(); ++i)
        if (MemoryPool* pool = m_pools.At(i))
            if (pool->IsMemoryOwner(address)) {
                m_owningPoolCache = pool->GetObjectIndex();
                return pool;
            }
    return nullptr;
}

MemoryPool* MemoryMaster::GetMappedMemoryPoolByID(unsigned id) {
    // Mostly no context is pushed, and no id is mapped: the pool is the one of the id itself
    // (the ids with reserved meanings, 0 and those from kMemoryNoID up, take the whole way).
    if (m_stack.Count() == 0) {
        if (id == kMemoryDefaultPoolID) return FindById(m_poolsById, m_defaultPoolId);
        if (id != 0 && id < kMemoryNoID) return FindById(m_poolsById, id);
    }
    return MappedThroughContexts(id);
}

MemoryPool* MemoryMaster::MappedThroughContexts(unsigned id) {
    // The ids already on the mapping chain: one that comes round again ends it with null.
    unsigned chain[64];
    unsigned length = 0;
    bool reservedIds = true;
    for (;;) {
        // The default pool's id is looked up as it is, without the reserved meanings.
        if (reservedIds) switch (id) {
                case kMemoryNoID:
                case 0xFFFFFFFEu:
                case kMemoryAllID:
                    return nullptr;
                case 0:
                    return MemoryGetBootstrapMemoryPool();
                case kMemoryDefaultPoolID:
                    id = m_defaultPoolId;
                    reservedIds = false;
                    continue;
                default:
                    break;
            }
        reservedIds = true;
        for (unsigned i = 0; i < length; ++i)
            if (chain[i] == id) return nullptr;
        if (length == 64) return nullptr;
        chain[length++] = id;
        unsigned mapped = kMemoryNoID;
        for (unsigned i = m_stack.Count(); i-- > 0 && mapped == kMemoryNoID;)
            if (MemoryContext* context = m_stack.At(i)) mapped = context->GetIDFromID(id);
        if (mapped == kMemoryNoID || mapped == id) return FindById(m_poolsById, id);
        id = mapped;
    }
}

MemoryPool* MemoryMaster::GetMappedMemoryPoolByName(const char* name) {
    for (unsigned i = m_stack.Count(); i-- > 0;)
        if (MemoryContext* context = m_stack.At(i)) {
            const unsigned id = context->GetIDFromName(name);
            if (id != kMemoryNoID) return FindById(m_poolsById, id);
        }
    return FindByName(m_poolsByName, name);
}

void MemoryMaster::SetDefaultMemoryPoolID(unsigned id) {
    m_defaultPoolId = id;
    if (MemoryPool* pool = GetMemoryPoolByID(id)) m_defaultPoolIndex = pool->GetObjectIndex();
}

// ---- Clone sources and creation --------------------------------------------------------------

void MemoryMaster::DefaultObjectCloneSources() {
    if (m_cloneSources.Count()) return;
    for (const MemoryCloneSourceRegistration& r : g_memoryDefaultCloneSources)
        if (r.m_create)
            if (MemoryBaseAbstract* source = r.m_create())
                if (AdoptObjectCloneSource(source) < 0) source->DecrementReference();
}

int MemoryMaster::AdoptObjectCloneSource(MemoryBaseAbstract* object) {
    if (!object->GetName()[0]) object->SetName(object->GetTypeName());
    const unsigned before = m_cloneSources.Count();
    if (!m_cloneSources.InsertAt(LowerBoundByName(m_cloneSources, object->GetName()), object))
        return -1;
    return int(before);
}

MemoryBaseAbstract* MemoryMaster::GetObjectCloneSourceByIndex(unsigned index) {
    DefaultObjectCloneSources();
    return m_cloneSources.At(index);
}

MemoryBaseAbstract* MemoryMaster::GetObjectCloneSourceByName(const char* name) {
    DefaultObjectCloneSources();
    return FindByName(m_cloneSources, name);
}

MemoryBaseAbstract* MemoryMaster::OrphanObjectCloneSourceByIndex(unsigned index) {
    return m_cloneSources.RemoveAt(index);
}

MemoryBaseAbstract* MemoryMaster::OrphanObjectCloneSourceByName(const char* name) {
    if (!name) return nullptr;
    const unsigned at = LowerBoundByName(m_cloneSources, name);
    if (at >= m_cloneSources.Count() || std::strcmp(m_cloneSources.At(at)->GetName(), name) != 0)
        return nullptr;
    return m_cloneSources.RemoveAt(at);
}

namespace {

// A clone of the named source, or null when there is none or it is of another kind.
template <typename T>
T* Clone(MemoryMaster& master, const char* name, const char* cloneSource, unsigned id) {
    MemoryBaseAbstract* source = master.GetObjectCloneSourceByName(cloneSource);
    if (!source) return nullptr;
    MemoryBaseAbstract* object = source->CreateInstance();
    if (!object) return nullptr;
    T* typed = dynamic_cast<T*>(object);
    if (!typed) {
        object->DecrementReference();
        return nullptr;
    }
    typed->SetName(name);
    typed->SetObjectID(id);
    return typed;
}

}  // namespace

MemoryContext* MemoryMaster::CreateMemoryContext(const char* name, const char* cloneSource,
                                                 unsigned id) {
    MemoryContext* context = Clone<MemoryContext>(*this, name, cloneSource, id);
    if (context) AdoptMemoryContext(context);
    return context;
}

MemoryPager* MemoryMaster::CreateMemoryPager(const char* name, const char* cloneSource,
                                             unsigned id) {
    MemoryPager* pager = Clone<MemoryPager>(*this, name, cloneSource, id);
    if (pager) AdoptMemoryPager(pager);
    return pager;
}

MemoryPool* MemoryMaster::CreateMemoryPool(const char* name, const char* cloneSource, unsigned id) {
    MemoryPool* pool = Clone<MemoryPool>(*this, name, cloneSource, id);
    if (pool) AdoptMemoryPool(pool);
    return pool;
}

MemoryPager* MemoryMaster::CreateMemoryPager(const MemoryPagerConfiguration& c) {
    MemoryPager* pager =
        CreateMemoryPager(c.m_name, c.m_cloneSource ? c.m_cloneSource : "MemoryPager", c.m_id);
    if (!pager) return nullptr;
    pager->SetFlags(c.m_flags);
    pager->SetSize(c.m_size);
    pager->SetMinimumSize(c.m_minimumSize);
    pager->SetMaximumSize(c.m_maximumSize);
    pager->SetGrowthSize(c.m_growthSize);
    pager->SetPageSize(c.m_pageSize);
    if (c.m_arena) pager->AddArena(c.m_arena, c.m_size, 0);
    return pager;
}

MemoryPool* MemoryMaster::CreateMemoryPool(const MemoryPoolConfiguration& c) {
    MemoryPool* pool =
        CreateMemoryPool(c.m_name, c.m_cloneSource ? c.m_cloneSource : "MemoryPool", c.m_id);
    if (!pool) return nullptr;
    pool->SetFlags(c.m_flags);
    pool->SetDefaultAlignment(c.m_defaultAlignment);
    pool->SetSize(c.m_size);
    pool->SetMinimumSize(c.m_minimumSize);
    pool->SetMaximumSize(c.m_maximumSize);
    pool->SetGrowthSize(c.m_growthSize);
    pool->SetTrimThresholdSize(c.m_trimThresholdSize);
    pool->SetTrimRemainderSize(c.m_trimRemainderSize);
    if (c.m_arena) pool->AddArena(c.m_arena, c.m_size, 0);
    if (c.m_parent) {
        if (MemoryPager* pager = GetMemoryPagerByName(c.m_parent)) {
            pool->SetPager(pager);
        } else if (MemoryPool* parent = GetMemoryPoolByName(c.m_parent)) {
            pool->SetParentPool(parent);
            parent->AddChildPool(pool);
        }
    } else if (pool->GetArenaCount() == 0) {
        pool->SetPager(GetMemoryPagerByIndex(0));
    }
    return pool;
}

MemoryContext* MemoryMaster::CreateMemoryContext(const MemoryContextConfiguration& c) {
    MemoryContext* context =
        CreateMemoryContext(c.m_name, c.m_cloneSource ? c.m_cloneSource : "MemoryContext", c.m_id);
    if (!context) return nullptr;
    context->SetFlags(c.m_flags);
    context->SetSlotCount(c.m_slotCount);
    for (unsigned i = 0; c.m_slots && i < c.m_slotCount; ++i) {
        const MemoryContextSlotConfiguration& slot = c.m_slots[i];
        if (slot.m_id == kMemoryNoID) break;
        context->SetSlot(slot.m_id, slot.m_name, slot.m_target);
    }
    return context;
}

bool MemoryMaster::Configure(const MemoryPagerConfiguration* pagers, int pagerCount,
                             const MemoryPoolConfiguration* pools, int poolCount,
                             const MemoryContextConfiguration* contexts, int contextCount) {
    DefaultObjectCloneSources();
    bool all = true;
    for (int i = 0; pagers && (pagerCount < 0 ? pagers[i].m_name != nullptr : i < pagerCount); ++i)
        if (!CreateMemoryPager(pagers[i])) all = false;
    for (int i = 0; pools && (poolCount < 0 ? pools[i].m_name != nullptr : i < poolCount); ++i)
        if (!CreateMemoryPool(pools[i])) all = false;
    for (int i = 0;
         contexts && (contextCount < 0 ? contexts[i].m_name != nullptr : i < contextCount); ++i)
        if (!CreateMemoryContext(contexts[i])) all = false;
    return all;
}

bool MemoryMaster::DefaultConfigure() {
    if (m_pagers.Count() == 0) {
        MemoryPager* pager = new MemoryPagerDefault;
        if (pager) {
            pager->SetObjectID(0);
            pager->SetName("Default");
            AdoptMemoryPager(pager);
        }
    }
    if (m_pools.Count() == 0) {
        MemoryPool* pool = new MemoryPoolDefault;
        if (pool) {
            pool->SetObjectID(0);
            m_defaultPoolId = 0;
            m_defaultPoolIndex = m_owningPoolCache = 0;
            pool->SetName("Default");
            pool->SetPager(GetMemoryPagerByIndex(0));
            AdoptMemoryPool(pool);
        }
    }
    return true;
}

// ---- Life cycle ------------------------------------------------------------------------------

bool MemoryMaster::Activate() {
    if (!g_pDefaultPager) g_pDefaultPager = m_pagers.At(0);
    bool all = true;
    for (unsigned i = 0; i < m_pagers.Count(); ++i)
        if (MemoryPager* p = m_pagers.At(i))
            if (!p->Activate()) all = false;
    for (unsigned i = 0; i < m_pools.Count(); ++i)
        if (MemoryPool* p = m_pools.At(i))
            if (!p->Activate()) all = false;
    for (unsigned i = 0; i < m_contexts.Count(); ++i)
        if (MemoryContext* c = m_contexts.At(i))
            if (!c->Activate()) all = false;
    if (!FindById(m_poolsById, m_defaultPoolId) && m_pools.Count())
        if (MemoryPool* first = m_pools.At(0)) {
            m_defaultPoolId = first->GetObjectID();
            m_defaultPoolIndex = first->GetObjectIndex();
        }
    return all;
}

bool MemoryMaster::Deactivate() {
    if (m_flags & kMemoryPoolStatisticsShortOnDeactivate)
        MemoryPagerDisplayStatisticsShort(kMemoryAllID, true);
    if (m_flags & kMemoryPoolStatisticsLongOnDeactivate)
        MemoryPagerDisplayStatisticsLong(kMemoryAllID, nullptr);
    if (m_flags & kMemoryPoolStatisticsShortOnDeactivate)
        MemoryPoolDisplayStatisticsShort(kMemoryAllID, true);
    if (m_flags & kMemoryPoolStatisticsLongOnDeactivate)
        MemoryPoolDisplayStatisticsLong(kMemoryAllID, nullptr);
    bool all = true;
    for (unsigned i = m_contexts.Count(); i-- > 0;)
        if (MemoryContext* c = m_contexts.At(i))
            if (!c->Deactivate()) all = false;
    for (unsigned i = m_pools.Count(); i-- > 0;)
        if (MemoryPool* p = m_pools.At(i))
            if (!p->Deactivate()) all = false;
    if (g_pDefaultPager && g_pDefaultPager == m_pagers.At(0)) g_pDefaultPager = nullptr;
    for (unsigned i = m_pagers.Count(); i-- > 0;)
        if (MemoryPager* p = m_pagers.At(i))
            if (!p->Deactivate()) all = false;
    return all;
}

bool MemoryMaster::Reset(bool full) {
    bool all = true;
    for (unsigned i = m_pools.Count(); i-- > 0;)
        if (MemoryPool* p = m_pools.At(i))
            if (!p->Reset(full)) all = false;
    if (full)
        for (unsigned i = m_pagers.Count(); i-- > 0;)
            if (MemoryPager* p = m_pagers.At(i))
                if (!p->Reset(full)) all = false;
    return all;
}

bool MemoryMaster::Trim() {
    bool any = false;
    for (unsigned i = m_pools.Count(); i-- > 0;)
        if (MemoryPool* p = m_pools.At(i))
            if (p->Trim()) any = true;
    for (unsigned i = m_pagers.Count(); i-- > 0;)
        if (MemoryPager* p = m_pagers.At(i))
            if (p->Trim()) any = true;
    return any;
}

bool MemoryMaster::Clean() {
    bool all = true;
    for (unsigned i = m_contexts.Count(); i-- > 0;)
        if (MemoryContext* c = m_contexts.At(i))
            if (!c->Clean()) all = false;
    for (unsigned i = m_pools.Count(); i-- > 0;)
        if (MemoryPool* p = m_pools.At(i))
            if (!p->Clean()) all = false;
    for (unsigned i = m_pagers.Count(); i-- > 0;)
        if (MemoryPager* p = m_pagers.At(i))
            if (!p->Clean()) all = false;
    m_defaultPoolId = kMemoryNoID;
    m_defaultPoolIndex = m_owningPoolCache = 0xFFFFFFFFu;
    m_cloneSources.Free(true);
    m_contextsById.Free();
    m_contextsByName.Free();
    m_stack.Free(true);
    m_contexts.Free(true);
    m_poolsById.Free();
    m_poolsByName.Free();
    m_pools.Free(true);
    m_pagersById.Free();
    m_pagersByName.Free();
    if (g_pDefaultPager)
        for (unsigned i = 0; i < m_pagers.Capacity(); ++i)
            if (m_pagers.At(i) == g_pDefaultPager) g_pDefaultPager = nullptr;
    m_pagers.Free(true);
    return all;
}

// ---- Context stack ------------------------------------------------------------------------------

bool MemoryMaster::PushMemoryContext(MemoryContext* context) {
    const unsigned position = m_stack.Count();
    if (MemoryContext* leftover = m_stack.At(position)) leftover->DecrementReference();
    if (!m_stack.Put(position, context)) return false;
    context->IncrementReference();
    return true;
}

bool MemoryMaster::PushMemoryContext(unsigned id) {
    MemoryContext* context = GetMemoryContextByID(id);
    return context && PushMemoryContext(context);
}

unsigned MemoryMaster::PopMemoryContext() {
    const unsigned count = m_stack.Count();
    if (count == 0) return kMemoryNoID;
    MemoryContext* top = m_stack.At(count - 1);
    m_stack.Items()[count - 1] = nullptr;
    m_stack.SetCount(count - 1);
    if (!top) return kMemoryNoID;
    const unsigned id = top->GetObjectID();
    top->DecrementReference();
    return id;
}

// ---- Statistics and reports by id ---------------------------------------------------------------

template <typename T, typename Each>
bool MemoryMaster::ForAll(MemoryList<T>& byId, Each each) {
    bool all = true;
    for (unsigned i = 0; i < byId.Count(); ++i)
        if (!each(byId.At(i), i == 0)) all = false;
    return all;
}

unsigned MemoryMaster::MemoryPoolGetStatistic(unsigned id, MemoryStatistic statistic) {
    if (id != kMemoryAllID) {
        MemoryPool* pool = GetMappedMemoryPoolByID(id);
        return pool ? GetMemoryPoolStatistic(pool, statistic) : 0;
    }
    unsigned total = 0;
    for (unsigned i = 0; i < m_poolsById.Count(); ++i) {
        const unsigned v = GetMemoryPoolStatistic(m_poolsById.At(i), statistic);
        if (v == kMemoryNotProvided) continue;
        if (statistic == kMemoryStatisticLargestAvailableBlockSize)
            total = v > total ? v : total;
        else
            total += v;
    }
    return total;
}

MemoryPager* MemoryMaster::PagerForStatistics(unsigned id) {
    if (id == kMemoryDefaultPoolID) return m_pagers.At(0);
    return FindById(m_pagersById, id);
}

unsigned MemoryMaster::MemoryPagerGetStatistic(unsigned id, MemoryStatistic statistic) {
    if (id != kMemoryAllID) {
        MemoryPager* pager = PagerForStatistics(id);
        return pager ? GetMemoryPagerStatistic(pager, statistic) : 0;
    }
    unsigned total = 0;
    for (unsigned i = 0; i < m_pagersById.Count(); ++i) {
        const unsigned v = GetMemoryPagerStatistic(m_pagersById.At(i), statistic);
        if (v == kMemoryNotProvided) continue;
        if (statistic == kMemoryStatisticLargestAvailableBlockSize)
            total = v > total ? v : total;
        else
            total += v;
    }
    return total;
}

bool MemoryMaster::MemoryPoolDisplayStatisticsShort(unsigned id, bool heading) {
    if (id != kMemoryAllID) {
        MemoryPool* pool = GetMappedMemoryPoolByID(id);
        return pool && pool->DisplayStatisticsShort(heading);
    }
    return ForAll(m_poolsById, [&](MemoryPool* p, bool first) {
        return p->DisplayStatisticsShort(first && heading);
    });
}

bool MemoryMaster::MemoryPoolDisplayStatisticsLong(unsigned id, const char* title) {
    if (id != kMemoryAllID) {
        MemoryPool* pool = GetMappedMemoryPoolByID(id);
        return pool && pool->DisplayStatisticsLong(title);
    }
    return ForAll(m_poolsById,
                  [&](MemoryPool* p, bool) { return p->DisplayStatisticsLong(title); });
}

bool MemoryMaster::MemoryPagerDisplayStatisticsShort(unsigned id, bool heading) {
    if (id != kMemoryAllID) {
        MemoryPager* pager = PagerForStatistics(id);
        return pager && pager->DisplayStatisticsShort(heading);
    }
    return ForAll(m_pagersById, [&](MemoryPager* p, bool first) {
        return p->DisplayStatisticsShort(first && heading);
    });
}

bool MemoryMaster::MemoryPagerDisplayStatisticsLong(unsigned id, const char* title) {
    if (id != kMemoryAllID) {
        MemoryPager* pager = PagerForStatistics(id);
        return pager && pager->DisplayStatisticsLong(title);
    }
    return ForAll(m_pagersById,
                  [&](MemoryPager* p, bool) { return p->DisplayStatisticsLong(title); });
}

bool MemoryMaster::MemoryPagerDisplayMemoryInformation(unsigned id, const MemoryCriteria& criteria,
                                                       const char* format) {
    if (id != kMemoryAllID) {
        MemoryPager* pager = PagerForStatistics(id);
        return pager && pager->DisplayMemoryInformation(criteria, format);
    }
    return ForAll(m_pagersById, [&](MemoryPager* p, bool) {
        return p->DisplayMemoryInformation(criteria, format);
    });
}

// ---- Pool handles ----------------------------------------------------------------------------

MemoryPool* MemoryPoolID::GetPool() const {
    MemoryMaster* master = g_pMemoryMaster.Get();
    return master ? master->GetMappedMemoryPoolByID(m_id) : nullptr;
}

bool MemoryPoolID::SetPool(MemoryPool* pool) {
    m_id = pool ? pool->GetObjectID() : kMemoryNoID;
    return pool != nullptr;
}

bool MemoryPoolID::SetPool(const char* name) {
    MemoryMaster* master = name ? g_pMemoryMaster.Get() : nullptr;
    MemoryPool* pool = master ? master->GetMappedMemoryPoolByName(name) : nullptr;
    m_id = pool ? pool->GetObjectID() : kMemoryNoID;
    return pool != nullptr;
}

}  // namespace Memory
