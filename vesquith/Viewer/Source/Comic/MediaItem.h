// MediaItem: the part of a library item that readers use, its archive path and description.
#pragma once

#include "Archive/ArchiveHandle.h"

struct MediaItem {
    static constexpr unsigned kPathSize = 256;
    char m_archivePath[kPathSize] = {};
    ArchiveInfo m_archiveInfo;
};
