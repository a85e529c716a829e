// The pool flag bits that one debug policy keeps: the pool routes each bit to its keeper,
// and a policy of the release set keeps none.
#pragma once

#include "memory/memory_types.h"

namespace Memory {

template <unsigned Mask>
class MemoryDebugFlagWord {
public:
    unsigned GetFlags() const { return m_flags; }
    void SetFlags(unsigned flags) { m_flags = flags & Mask; }
    // Sets or clears the bits of `flags` that this policy keeps; false when it keeps none.
    bool SetFlag(unsigned flags, bool on) {
        if (!(flags & Mask)) return false;
        m_flags = on ? m_flags | (flags & Mask) : m_flags & ~(flags & Mask);
        return true;
    }
    bool IsOn() const { return m_flags != 0; }

protected:
    unsigned m_flags = 0;
};

// A base of its own for each policy (`Policy`), so that the empty policies of one set share
// one address and the set takes no room.
template <typename Policy>
class MemoryDebugNoFlags {
public:
    unsigned GetFlags() const { return 0; }
    void SetFlags(unsigned) {}
    bool SetFlag(unsigned, bool) { return false; }
    bool IsOn() const { return false; }
};

}  // namespace Memory
