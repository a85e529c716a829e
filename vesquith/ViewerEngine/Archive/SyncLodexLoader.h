// SyncLodexLoader: the synchronous front end that mounts archives into handles and loads
// their files on the archive's own streamer.
#pragma once

#include "Archive/Lodex.h"

class Allocator;

class SyncLodexLoader {
public:
    // Results as the archive manager reports them.
    enum Result { kAllOk = 0, kOutOfMemory = -4, kCorrupted = -5 };

    static int OpenArchive(NUK::Lodex::Lodex::Request& request, LodexHandle& out);
    static void* LoadHandle(LodexHandle handle, char const* name, unsigned int* size,
                            Allocator* allocator);
    static bool GetFileInfo(LodexHandle handle, char const* name, unsigned int& storedSize,
                            unsigned int& offset);
};
