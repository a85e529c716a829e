// The policies of the words debug pools keep behind a block's caller bytes, in this order:
// the sentinel, the checksum word and the annotation record. Each is written and read only
// while its flag is on; the pool works out where each one lies.
#pragma once

#include <cstdint>
#include <cstring>

#include "memory/memory_annotation_record.h"
#include "memory/memory_debug_flag_word.h"

namespace Memory {

constexpr uint32_t kMemorySentinelWord = 0xEEEEEEEEu;

inline uint32_t MemoryReadWord(const char* at) {
    uint32_t word;
    std::memcpy(&word, at, 4);
    return word;
}

inline void MemoryWriteWord(char* at, uint32_t word) {
    std::memcpy(at, &word, 4);
}

class MemorySentinelEmpty : public MemoryDebugNoFlags<MemorySentinelEmpty> {};

class MemorySentinelOptional : public MemoryDebugFlagWord<kMemoryPoolSentinels> {
public:
    unsigned Bytes() const { return m_flags ? 4 : 0; }
    static void Write(char* at) { MemoryWriteWord(at, kMemorySentinelWord); }
};

// The 32-bit wrapping sum of the whole 32-bit words in [from, from + bytes).
class MemoryChecksum {
public:
    static uint32_t Sum(const char* from, uint64_t bytes) {
        uint32_t sum = 0;
        for (uint64_t i = 0; i + 4 <= bytes; i += 4) sum += MemoryReadWord(from + i);
        return sum;
    }
};

class MemoryChecksumEmpty : public MemoryDebugNoFlags<MemoryChecksumEmpty> {};

template <typename Checksum>
class MemoryChecksumOptional : public MemoryDebugFlagWord<kMemoryPoolChecksumBlocks> {
public:
    unsigned Bytes() const { return m_flags ? 4 : 0; }
    // Stores at `at` the sum of the words in [from, from + bytes).
    static void Write(char* at, const char* from, uint64_t bytes) {
        MemoryWriteWord(at, Checksum::Sum(from, bytes));
    }
    static bool Matches(const char* at, const char* from, uint64_t bytes) {
        return MemoryReadWord(at) == Checksum::Sum(from, bytes);
    }
};

class MemoryAnnotatorEmpty : public MemoryDebugNoFlags<MemoryAnnotatorEmpty> {};

template <typename Annotator>
class MemoryAnnotatorOptional : public MemoryDebugFlagWord<kMemoryPoolAnnotate> {
public:
    // The bytes of the record a new block gets for `annotation`; none while the flag is off.
    unsigned BytesFor(const MemoryAnnotation* annotation) const {
        return m_flags ? Annotator::RecordSize(annotation ? annotation->m_valid & 0x7F : 0) : 0;
    }
    // The bytes of the record kept at `at`; none while the flag is off.
    unsigned BytesAt(const char* at) const {
        return m_flags ? Annotator::RecordSize(MemoryReadWord(at) & 0x7F) : 0;
    }
    static void Write(char* at, const MemoryAnnotation* annotation) {
        Annotator::Write(at, annotation);
    }
    static bool Read(const char* at, MemoryAnnotation& annotation) {
        return Annotator::Read(at, annotation);
    }
};

}  // namespace Memory
