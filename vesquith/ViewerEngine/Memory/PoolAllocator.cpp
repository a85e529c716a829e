// Fixed-size item pools: constant-time take and return on a stack of item pointers.
#include "Memory/PoolAllocator.h"

#include "Fp/FwBaseAssert.h"
#include "Fp/FwMem.h"
#include "Memory/MemManager.h"

// Carves one block into equal items followed by a stack of pointers to them, so taking or
// returning an item only moves m_handedOut. Stack slots from m_handedOut up to m_count hold the
// free items. Requests that are too big, too strictly aligned or beyond the count go to the
// source, and Free tells the two kinds apart by address. Alloc and Free lock only for thread type
// 0; Resize never locks.
PoolAllocator::PoolAllocator(const char* name, int count, int itemSize, int alignment, bool flag,
                             AllowedThreadType threadType, Memory::MemoryPool* source)
    : Allocator(name, nullptr),
      m_threadType(threadType),
      m_creatingThread(kivKernelGetThreadId()),
      m_mutex(),
      m_source(source) {
    if (m_threadType == 0) kivKernelCreateLwMutex(&m_mutex, "PoolAllocatorLwMut", 1, 0, nullptr);
    Resize(count, itemSize, alignment, flag);
}

PoolAllocator::~PoolAllocator() {
    if (m_threadType == 0) kivKernelDeleteLwMutex(&m_mutex);
    if (m_items) ReleaseRawMemory(m_items);
}

void* PoolAllocator::AcquireRawMemory(int size, int alignment, const char*, short) {
    return EngineAllocate(m_source, unsigned(size), unsigned(alignment));
}

void PoolAllocator::ReleaseRawMemory(void* pointer) {
    EngineFree(m_source, pointer);
}

// Drops the old block, so items handed out earlier become invalid. Returns the item count, or 0
// when the pool is left empty and every Alloc goes to the source.
int PoolAllocator::Resize(int count, int itemSize, int alignment, bool flag) {
    if (m_items) ReleaseRawMemory(m_items);
    m_count = count;
    m_itemSize = itemSize;
    m_alignment = alignment;
    m_flag = flag;
    m_handedOut = 0;
    m_items = nullptr;
    m_stack = nullptr;
    if (count < 1 || itemSize < 0 || alignment < 0) {
        m_count = 0;
        return 0;
    }
    // Item and stack bytes in 64 bits: a block that does not fit the 32-bit size fails.
    const uint64_t unit = alignment > 0 ? uint64_t(alignment) : 1;
    // Rounds the item area up to the alignment: 3 items of 10 bytes at alignment 8 take 30,
    // rounded to 32, and the stack starts there. ItemsBytes reads m_count and m_itemSize, so both
    // must be set already.
    const uint64_t itemsBytes = (ItemsBytes() + unit - 1) / unit * unit;
    const uint64_t total = itemsBytes + uint64_t(count) * sizeof(void*);
    void* block =
        total <= 0x7FFFFFFFu ? AcquireRawMemory(int(total), alignment, nullptr, 0) : nullptr;
    if (!block) {
        FwBasePrintf("PoolAllocator %s: no block for %d items of %d bytes.\n", m_name ? m_name : "",
                     count, itemSize);
        m_count = 0;
        return 0;
    }
    m_items = static_cast<char*>(block);
    m_stack = reinterpret_cast<void**>(m_items + itemsBytes);
    // Items are spaced by itemSize without padding, so it must be a multiple of the alignment for
    // every item to be aligned.
    for (int i = 0; i < count; ++i) m_stack[i] = m_items + uint64_t(i) * uint64_t(itemSize);
    return count;
}

void* PoolAllocator::Alloc(int size, int alignment) {
    if (m_threadType == 0) Lock();
    void* item;
    // A request that an item cannot hold is an overflow allocation of its own size.
    const bool fits = size <= m_itemSize && (alignment <= m_alignment || alignment <= 1);
    if (fits && m_handedOut < m_count) {
        item = m_stack[m_handedOut++];
    } else {
        ++m_overflowCount;
        // A fitting request that finds the pool used up still gets a full item's size.
        item = AcquireRawMemory(fits ? m_itemSize : size, alignment, nullptr, 0);
        if (!item) --m_overflowCount;
    }
    if (m_threadType == 0) Unlock();
    return item;
}

void PoolAllocator::Free(void* pointer) {
    if (!pointer) return;
    if (m_threadType == 0) Lock();
    // The last item returned is the next taken: with A and B out, freeing A puts it in slot 1,
    // where the next Alloc finds it.
    if (IsFromPool(pointer)) {
        // Nothing handed out: a stray free is ignored instead of writing below the stack.
        if (m_handedOut > 0) m_stack[--m_handedOut] = pointer;
    } else {
        --m_overflowCount;
        ReleaseRawMemory(pointer);
    }
    if (m_threadType == 0) Unlock();
}

bool PoolAllocator::IsFromPool(const void* pointer) const {
    const char* p = static_cast<const char*>(pointer);
    return m_items && p >= m_items && uint64_t(p - m_items) < ItemsBytes();
}

void* PoolAllocator::GetPoolItem(int index) const {
    return m_items + int64_t(index) * m_itemSize;
}

// Rounds down, so a pointer inside an item gives that item: offset 40 with 16-byte items is index
// 2.
int PoolAllocator::GetPoolIndex(const void* pointer) const {
    return int((static_cast<const char*>(pointer) - m_items) / m_itemSize);
}

void PoolAllocator::Lock() {
    kivKernelLockLwMutex(&m_mutex, 1, nullptr);
}

void PoolAllocator::Unlock() {
    kivKernelUnlockLwMutex(&m_mutex, 1);
}
