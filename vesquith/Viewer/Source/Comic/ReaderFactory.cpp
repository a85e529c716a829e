// ReaderFactory: readers by content format, in memory of the reader's own pool.
#include "Comic/ReaderFactory.h"

#include <new>

#include "Comic/QOMAReader.h"

namespace {

template <class ReaderClass>
Reader* Construct(MediaItem& item, Memory::MemoryPool* pool, ReaderHelper* helper) {
    void* memory = pool->MemoryAllocate(sizeof(ReaderClass));
    return memory ? new (memory) ReaderClass(item, pool, helper) : nullptr;
}

}  // namespace

Reader* ReaderFactory::Create(MediaItem& item, Memory::MemoryPool* pool, ReaderHelper* helper,
                              ArchiveResult::ErrorConstants& error) {
    error = ArchiveResult::kInvalidParameter;
    if (!pool || !helper) return nullptr;
    Reader* reader = nullptr;
    // The XMDF format has a reader class but no reader is made for it.
    switch (item.GetArchiveInfo().m_format) {
        case ArchiveInfo::kFormatBookSurfing:
            reader = Construct<BKSFReader>(item, pool, helper);
            break;
        case ArchiveInfo::kFormatComic:
            reader = Construct<QOMAReader>(item, pool, helper);
            break;
        default:
            break;
    }
    error = reader ? ArchiveResult::kAllOk : ArchiveResult::kOutOfMemory;
    return reader;
}

void ReaderFactory::Delete(Reader*& reader) {
    if (!reader) return;
    reader->Terminate();
    Memory::MemoryPool* pool = reader->GetPool();
    reader->~Reader();
    pool->MemoryDeallocate(reader);
    reader = nullptr;
}
