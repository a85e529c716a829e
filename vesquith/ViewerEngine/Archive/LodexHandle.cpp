// The counted archive handle; counts change atomically so handles cross threads freely.
#include "Archive/LodexHandle.h"

#include <new>

#include "Archive/Lodex.h"
#include "Fp/FwMem.h"
#include "Memory/MemManager.h"

// Starts, shares and ends the counted hold on an archive. The first handle allocates the count and
// tells the archive about it, so later handles can join; if that allocation fails, the handle
// stays empty. The last release destroys archive and count.
LodexHandle::LodexHandle(NUK::Lodex::Lodex* archive) {
    if (!archive) return;
    void* record = FwMem::CallAllocCallback(sizeof(int), 16, nullptr, 0);
    if (!record) return;
    m_archive = archive;
    m_count = new (record) int(1);
    archive->SetSharedCount(m_count);
}

LodexHandle::LodexHandle(NUK::Lodex::Lodex* archive, int* count)
    : m_archive(archive), m_count(count) {
    if (m_count) __atomic_add_fetch(m_count, 1, __ATOMIC_RELAXED);
}

LodexHandle::LodexHandle(const LodexHandle& other) : LodexHandle(other.m_archive, other.m_count) {}

LodexHandle& LodexHandle::operator=(const LodexHandle& other) {
    if (this != &other) {
        // The new hold is taken before the old one goes, because releasing may destroy the archive
        // that contains other.
        LodexHandle copy(other);
        Release();
        m_archive = copy.m_archive;
        m_count = copy.m_count;
        copy.m_archive = nullptr;
        copy.m_count = nullptr;
    }
    return *this;
}

int LodexHandle::UseCount() const {
    return m_count ? __atomic_load_n(m_count, __ATOMIC_ACQUIRE) : 0;
}

void LodexHandle::Release() {
    NUK::Lodex::Lodex* archive = m_archive;
    int* count = m_count;
    m_archive = nullptr;
    m_count = nullptr;
    if (!count || __atomic_sub_fetch(count, 1, __ATOMIC_ACQ_REL) != 0) return;
    // Read before the destructor runs, as the archive's members are gone afterwards.
    Memory::MemoryPool* pool = archive->GetPool();
    archive->~Lodex();
    MemManager::ms_pSingleton->Free(pool, archive);
    FwMem::CallFreeCallback(count);
}
