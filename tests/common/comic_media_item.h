// Points a media item at a comic-format archive without registering it, as the library does
// for an item whose description it already knows.
#pragma once

#include "App/MediaItem.h"

inline void PointAtComic(MediaItem& item, const char* path) {
    item.Initialise(path, nullptr);
    ArchiveInfo info;
    info.m_format = ArchiveInfo::kFormatComic;
    item.SetArchiveInfo(info);
}
