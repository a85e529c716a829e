// The fill policy of debug pools: new caller bytes read 0xDB, freed memory 0xFE, both 0x00
// with "ZeroBlocks" (which wins when both flags are on).
#pragma once

#include <cstdint>
#include <cstring>

#include "memory/memory_debug_flag_word.h"

namespace Memory {

constexpr unsigned kMemoryFillFlags = kMemoryPoolZeroBlocks | kMemoryPoolFillBlocks;

class MemoryFillerEmpty : public MemoryDebugNoFlags<MemoryFillerEmpty> {};

class MemoryFillerOptional : public MemoryDebugFlagWord<kMemoryFillFlags> {
public:
    unsigned NewFill() const { return (m_flags & kMemoryPoolZeroBlocks) ? 0x00 : 0xDB; }
    unsigned FreeFill() const { return (m_flags & kMemoryPoolZeroBlocks) ? 0x00 : 0xFE; }
    void FillNew(void* at, uint64_t bytes) const {
        if (m_flags) std::memset(at, int(NewFill()), size_t(bytes));
    }
    void FillFree(void* at, uint64_t bytes) const {
        if (m_flags) std::memset(at, int(FreeFill()), size_t(bytes));
    }
};

}  // namespace Memory
