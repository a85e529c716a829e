// ComicPreviewerFactory: the previewer of an archive format (only the comic format has one).
#pragma once

#include "Archive/ArchiveHandle.h"
#include "Comic/ComicPreviewer.h"
#include "memory/memory_pool.h"

namespace ComicPreviewerFactory {
// Null for other formats or when no memory is left.
ComicPreviewer* Create(int format, int maxPreviews, Memory::MemoryPool* pool,
                       bool resetPoolOnReset);
void Delete(ComicPreviewer* previewer);
}  // namespace ComicPreviewerFactory
