// The annotation record that debug pools keep behind a block: the mask word, then the fields
// the mask names (pointer fields pointer-sized).
#pragma once

#include "memory/memory_messages.h"

namespace Memory {

class MemoryAnnotator {
public:
    static unsigned RecordSize(unsigned mask);
    // Writes the record of `annotation` (a record with mask 0 when null) at `at`.
    static void Write(char* at, const MemoryAnnotation* annotation);
    // Reads the record at `at`; absent fields read 0, the stack trace 0xFFFFFFFF. True when
    // the record's flag word is nonzero.
    static bool Read(const char* at, MemoryAnnotation& annotation);
};

}  // namespace Memory
