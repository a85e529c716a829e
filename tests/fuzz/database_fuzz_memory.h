// The memory manager the database fuzz targets stand on: the C heap, with the largest free
// block the target chooses.
#pragma once

#include "Memory/MemManager.h"

struct DatabaseFuzzMemory {
    DatabaseFuzzMemory();
    ~DatabaseFuzzMemory();
    MemManager* manager;
    unsigned largestBlock = 0;
};
