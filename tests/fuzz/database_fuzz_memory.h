// The engine services the database fuzz target stands on: a memory manager over the C heap
// whose largest free block the target chooses, and file access that finds nothing.
#pragma once

#include "Memory/MemManager.h"

struct DatabaseFuzzMemory {
    DatabaseFuzzMemory();
    ~DatabaseFuzzMemory();
    MemManager* manager;
    unsigned largestBlock = 0;
};
