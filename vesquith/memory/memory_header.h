// MemoryHeader8: the two 32-bit words in front of every block of the generic allocator, and
// the 32-bit links and footer of free blocks.
//
// Invariants of an arena [base, base + size): blocks lie back to back from the base up to
// the carved top (base + used), where an 8-byte fence (state 0xF) stands; bit 23 of every
// block says whether the block just below it is free; two free blocks are never adjacent
// once a deallocation has finished; the block just below a fence is never free (a block
// freed at the top goes back to the arena instead of the cache).
#pragma once

#include <cstdint>

#include "memory/memory_types.h"

namespace Memory {

struct MemoryHeader8 {
    enum : uint32_t {
        kIndexMask = 0xFFFu,
        kSlackShift = 12,
        kSlackMask = 0x7FFu,
        kBelowFree = 1u << 23,
        kMovable = 1u << 24,
        kStateShift = 28,
        kStateAllocated = 0xAu,
        kStateFree = 0xDu,
        kStateFence = 0xFu,
    };

    uint32_t m_size;
    uint32_t m_bits;

    static MemoryHeader8* At(const void* p) {
        return reinterpret_cast<MemoryHeader8*>(const_cast<void*>(p));
    }
    static MemoryHeader8* FromWord(uint32_t word) {
        return reinterpret_cast<MemoryHeader8*>(uintptr_t(word));
    }
    char* Bytes() { return reinterpret_cast<char*>(this); }
    MemoryHeader8* Above() { return At(Bytes() + m_size); }
    // The block below, found through its footer (valid only when kBelowFree is set).
    MemoryHeader8* Below() { return At(Bytes() - reinterpret_cast<uint32_t*>(this)[-1]); }

    unsigned State() const { return m_bits >> kStateShift; }
    void SetState(unsigned state) {
        m_bits = (m_bits & 0x0FFFFFFFu) | (uint32_t(state) << kStateShift);
    }
    unsigned Index() const { return m_bits & kIndexMask; }
    void SetIndex(unsigned index) { m_bits = (m_bits & ~kIndexMask) | (index & kIndexMask); }
    unsigned Slack() const { return (m_bits >> kSlackShift) & kSlackMask; }
    void SetSlack(unsigned slack) {
        m_bits = (m_bits & ~(kSlackMask << kSlackShift)) | ((slack & kSlackMask) << kSlackShift);
    }
    bool BelowFree() const { return m_bits & kBelowFree; }
    void SetBelowFree(bool on) { m_bits = on ? m_bits | kBelowFree : m_bits & ~kBelowFree; }
    bool Movable() const { return m_bits & kMovable; }
    void SetMovable(bool on) { m_bits = on ? m_bits | kMovable : m_bits & ~kMovable; }

    // Free-list links at block offsets 8 and 12, and the footer in the last word.
    uint32_t& Prev() { return reinterpret_cast<uint32_t*>(this)[2]; }
    uint32_t& Next() { return reinterpret_cast<uint32_t*>(this)[3]; }
    void WriteFooter() { reinterpret_cast<uint32_t*>(Bytes() + m_size)[-1] = m_size; }
};

// The owner index of a block against a pool's object index, compared as signed 12-bit values.
inline bool MemoryIndexMatches(unsigned blockIndex, unsigned objectIndex) {
    return (blockIndex & 0xFFFu) == (objectIndex & 0xFFFu);
}

}  // namespace Memory
