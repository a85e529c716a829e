// The tracker policy of debug pools: with "TrackMemory" every block operation sends one
// trace line.
#pragma once

#include "memory/memory_debug_flag_word.h"
#include "memory/memory_messages.h"

namespace Memory {

// Kind 1 allocation "A", 2 "R", 4 deallocation "D", the others " ".
inline char MemoryTrackerLetter(unsigned kind) {
    // The kind is compared whole, not bit by bit: 6, the old block of a reallocation, gives a
    // blank although it contains the bits of both 2 and 4.
    switch (kind) {
        case 1:
            return 'A';
        case 2:
            return 'R';
        case 4:
            return 'D';
        default:
            return ' ';
    }
}

// There is no Track here, so code built over either policy set must leave that call out at compile
// time for this one.
class MemoryTrackerEmpty : public MemoryDebugNoFlags<MemoryTrackerEmpty> {};

class MemoryTracker : public MemoryDebugFlagWord<kMemoryPoolTrackMemory> {
public:
    // "letter,address,size,alignment,ordinal,pool" and, with an annotation, ",file,line".
    void Track(MemoryMessager& messager, unsigned kind, void* pointer, unsigned size,
               MemoryAlignment alignment, unsigned ordinal, unsigned poolId,
               const MemoryAnnotation* annotation) const {
        // Tested first, so that a pool with tracking off builds no record and sends nothing.
        if (!m_flags) return;
        // The constant adds bits 7 to 11 to the operation bits, so kind 1 is recorded as 0xF81.
        // The annotation is not stored in this record; its file and line reach only the text.
        const MemoryInformation info(kind | 0xF80, pointer, size, alignment, ordinal, poolId);
        // A missing file leaves its field empty and the line keeps its place: a deallocation could
        // read "D,0x00001000,16,8,7,2,,12".
        if (annotation)
            messager.DispatchFormatMemoryError(
                kMemorySeverityDisplay, kMemoryErrorReasonMessage, info, 0,
                "%c,0x%08x,%d,%d,%d,%d,%s,%d\n", MemoryTrackerLetter(kind),
                MemoryAddressWord(pointer), size, alignment, ordinal, poolId,
                (annotation->m_valid & kMemoryAnnotationFile) && annotation->m_file
                    ? annotation->m_file
                    : "",
                annotation->m_line);
        else
            messager.DispatchFormatMemoryError(
                kMemorySeverityDisplay, kMemoryErrorReasonMessage, info, 0,
                "%c,0x%08x,%d,%d,%d,%d\n", MemoryTrackerLetter(kind), MemoryAddressWord(pointer),
                size, alignment, ordinal, poolId);
    }
};

}  // namespace Memory
