// The previewer factory over FwMem.
#include "Comic/ComicPreviewerFactory.h"

#include <new>

#include "Comic/QOMAComicPreviewer.h"
#include "Fp/FwMem.h"

namespace ComicPreviewerFactory {

// Builds a previewer by placement new in FwMem memory, so it must be given back through Delete and
// not by a plain delete expression.
ComicPreviewer* Create(int format, int maxPreviews, Memory::MemoryPool* pool,
                       bool resetPoolOnReset) {
    if (format != ArchiveInfo::kFormatComic) return nullptr;
    void* memory = FwMem::CallAllocCallback(sizeof(QOMAComicPreviewer), 16, nullptr, 0);
    return memory ? new (memory) QOMAComicPreviewer(maxPreviews, pool, resetPoolOnReset) : nullptr;
}

void Delete(ComicPreviewer* previewer) {
    if (!previewer) return;
    // Placement new leaves the destructor to be called by hand, before the memory goes.
    previewer->~ComicPreviewer();
    FwMem::CallFreeCallback(previewer);
}

}  // namespace ComicPreviewerFactory
