// The annotation record of debug pools.
#include "memory/memory_annotation_record.h"

#include <cstring>

namespace Memory {

// Packs an annotation into a variable-length byte record and unpacks it again: a 4-byte flag word,
// then the fields whose flags are set, with no padding between them. RecordSize gives the bytes to
// reserve, Write fills them and Read restores them, so the three must agree on the flag and width
// of a field, and Write and Read on the order too. Pointers are stored as they are, so what they
// point to must outlive the record. With 8-byte pointers, file and line together take 4 + 8 + 4 =
// 16 bytes.
unsigned MemoryAnnotator::RecordSize(unsigned mask) {
    constexpr unsigned pointer = sizeof(void*);
    return 4 + ((mask & kMemoryAnnotationFile) ? pointer : 0) +
           ((mask & kMemoryAnnotationLine) ? 4 : 0) +
           ((mask & kMemoryAnnotationName) ? pointer : 0) +
           ((mask & kMemoryAnnotationDetail) ? pointer : 0) +
           ((mask & kMemoryAnnotationTag) ? 4 : 0) +
           ((mask & kMemoryAnnotationUserData) ? 4 + pointer : 0) +
           ((mask & kMemoryAnnotationStackTrace) ? 4 : 0);
}

void MemoryAnnotator::Write(char* at, const MemoryAnnotation* annotation) {
    const unsigned mask = annotation ? annotation->m_valid & 0x7F : 0;
    const uint32_t valid = annotation ? annotation->m_valid : 0;
    // The word is stored whole, though only its low seven bits choose fields. Copying with memcpy
    // matters because packed fields can fall on unaligned addresses.
    std::memcpy(at, &valid, 4);
    at += 4;
    auto put = [&](const void* value, unsigned bytes) {
        std::memcpy(at, value, bytes);
        at += bytes;
    };
    if (mask & kMemoryAnnotationFile) put(&annotation->m_file, sizeof(void*));
    if (mask & kMemoryAnnotationLine) put(&annotation->m_line, 4);
    if (mask & kMemoryAnnotationName) put(&annotation->m_name, sizeof(void*));
    if (mask & kMemoryAnnotationDetail) put(&annotation->m_detail, sizeof(void*));
    if (mask & kMemoryAnnotationTag) put(&annotation->m_tag, 4);
    if (mask & kMemoryAnnotationUserData) {
        put(&annotation->m_userSize, 4);
        put(&annotation->m_user, sizeof(void*));
    }
    if (mask & kMemoryAnnotationStackTrace) put(&annotation->m_stackTrace, 4);
}

bool MemoryAnnotator::Read(const char* at, MemoryAnnotation& a) {
    // Defaults go in first, because fields absent from the mask are not touched below.
    a = MemoryAnnotation(0, nullptr, 0, nullptr, nullptr, 0, 0, nullptr, 0xFFFFFFFFu);
    std::memcpy(&a.m_valid, at, 4);
    at += 4;
    const unsigned mask = a.m_valid & 0x7F;
    auto get = [&](void* value, unsigned bytes) {
        std::memcpy(value, at, bytes);
        at += bytes;
    };
    if (mask & kMemoryAnnotationFile) get(&a.m_file, sizeof(void*));
    if (mask & kMemoryAnnotationLine) get(&a.m_line, 4);
    if (mask & kMemoryAnnotationName) get(&a.m_name, sizeof(void*));
    if (mask & kMemoryAnnotationDetail) get(&a.m_detail, sizeof(void*));
    if (mask & kMemoryAnnotationTag) get(&a.m_tag, 4);
    if (mask & kMemoryAnnotationUserData) {
        get(&a.m_userSize, 4);
        get(&a.m_user, sizeof(void*));
    }
    if (mask & kMemoryAnnotationStackTrace) get(&a.m_stackTrace, 4);
    return a.m_valid != 0;
}

}  // namespace Memory
