// Records that travel with the memory library's messages, selection criteria, and the two
// messagers that filter and deliver them.
#pragma once

#include <cstdarg>

#include "memory/memory_types.h"

namespace Memory {

// Carries a memory event from the place where it arises to the callback that answers it. A
// MemoryInformation describes the block and holds its MemoryAnnotation by value; a MemoryCriteria
// is tested against either to pick blocks; a messager takes the information with severity, reason,
// attempt and text and hands back a MemoryErrorResponse. The caller acts on that response, as the
// default pager does when it repeats a system call on a retry. The two messagers share method
// names without virtual functions, so the static type decides whether a text gets formatted.
class MemoryBaseAbstract;
struct MemoryInformation;

// The int is the attempt number and the last argument the text, as in
// MemoryMessagerLight::MemoryError. ReserveArena counts attempts from 0 and repeats its request
// for as long as the answer is kMemoryErrorResponseRetry, so a handler needs the number to know
// when to stop.
typedef MemoryErrorResponse (*MemoryErrorCallback)(MemorySeverity, MemoryErrorReason,
                                                   const MemoryInformation&, int, const char*);

// Stack-trace hooks; the defaults collect nothing (-1) and print nothing.
extern unsigned (*MemoryCollectStackTrace)(unsigned skip, unsigned maximumDepth);
extern bool (*MemoryFormatStackTrace)(char* out, unsigned space, unsigned id, const char* format);
extern unsigned g_stackTraceMaximumDepth;
unsigned MemoryCollectStackTraceStub(unsigned skip, unsigned maximumDepth);
bool MemoryFormatStackTraceStub(char* out, unsigned space, unsigned id, const char* format);

// A tag given to annotated allocations; strings and user data are the caller's.
struct MemoryAnnotation {
    MemoryAnnotation() = default;
    MemoryAnnotation(const char* file, unsigned line, MemoryAnnotationFlags flags);
    MemoryAnnotation(const char* file, unsigned line, const char* name,
                     MemoryAnnotationFlags flags);
    // Stores the pointers as given, without copying what they point to, so the strings and user
    // data must outlive the annotation and each copy of it.
    MemoryAnnotation(unsigned valid, const char* file, unsigned line, const char* name,
                     const char* detail, unsigned tag, unsigned userSize, void* user,
                     unsigned stackTrace)
        : m_valid(valid),
          m_file(file),
          m_line(line),
          m_name(name),
          m_detail(detail),
          m_tag(tag),
          m_userSize(userSize),
          m_user(user),
          m_stackTrace(stackTrace) {}

    bool operator==(const MemoryAnnotation& other) const;
    bool operator!=(const MemoryAnnotation& other) const { return !(*this == other); }

    unsigned m_valid = 0;
    const char* m_file = nullptr;
    unsigned m_line = 0;
    const char* m_name = nullptr;
    const char* m_detail = nullptr;
    unsigned m_tag = 0;
    unsigned m_userSize = 0;
    void* m_user = nullptr;
    unsigned m_stackTrace = 0xFFFFFFFFu;
};

// The description of one block or memory range.
struct MemoryInformation {
    MemoryInformation() = default;
    MemoryInformation(unsigned flags, void* address, unsigned size, MemoryAlignment alignment,
                      unsigned ordinal, unsigned poolId)
        : m_flags(flags),
          m_address(address),
          m_size(size),
          m_alignment(alignment),
          m_ordinal(ordinal),
          m_poolId(poolId) {}
    MemoryInformation(unsigned flags, void* address, unsigned size, MemoryAlignment alignment,
                      unsigned ordinal, unsigned poolId, const MemoryAnnotation& annotation)
        : m_flags(flags),
          m_address(address),
          m_size(size),
          m_alignment(alignment),
          m_ordinal(ordinal),
          m_poolId(poolId),
          m_annotation(annotation) {}

    bool operator==(const MemoryInformation& other) const;
    bool operator!=(const MemoryInformation& other) const { return !(*this == other); }

    unsigned m_flags = 0;
    void* m_address = nullptr;
    unsigned m_size = 0;
    MemoryAlignment m_alignment = 0;
    unsigned m_ordinal = 0;
    unsigned m_poolId = 0;
    // Spelled out because a default MemoryAnnotation would set m_stackTrace to 0xFFFFFFFF; here it
    // starts at 0 like the other fields. The shorter constructor leaves this value in place.
    MemoryAnnotation m_annotation{0, nullptr, 0, nullptr, nullptr, 0, 0, nullptr, 0};
};

extern const MemoryInformation g_emptyMemoryInformation;

// Criteria bits of a MemoryCriteria.
enum : unsigned {
    // Each value in g_memoryPageStateKinds fits under this mask; the largest, 0x60, is below 0x7F.
    // The criteria above it are single bits and can be combined: 0x80 | 0x200 gives 0x280, address
    // and size together.
    kMemoryCriteriaKindMask = 0x7F,
    kMemoryCriteriaAddressEqual = 0x80,
    kMemoryCriteriaAddressOutside = 0x100,
    kMemoryCriteriaSizeEqual = 0x200,
    kMemoryCriteriaSizeOutside = 0x400,
    kMemoryCriteriaOrdinalEqual = 0x800,
    kMemoryCriteriaOrdinalOutside = 0x1000,
    kMemoryCriteriaPoolIDEqual = 0x2000,
    kMemoryCriteriaPoolIDMask = 0x4000,
    kMemoryCriteriaAnnotation = 0x8000,
};

// A selection of blocks for walks, monitors and searches; all zero selects every block.
struct MemoryCriteria {
    MemoryCriteria() = default;
    // Explicit, so that a bare pointer is not silently turned into a selection where a
    // MemoryCriteria is expected.
    explicit MemoryCriteria(void* address)
        : m_bits(kMemoryCriteriaAddressEqual), m_addressLow(address) {}
    // Sets just the low bounds; the High members stay null or 0, so a criterion that needs two
    // bounds takes the longer constructor below.
    MemoryCriteria(unsigned bits, void* address, unsigned size, unsigned ordinal, unsigned poolId)
        : m_bits(bits),
          m_addressLow(address),
          m_sizeLow(size),
          m_ordinalLow(ordinal),
          m_poolId(poolId) {}
    MemoryCriteria(unsigned bits, void* addressLow, void* addressHigh, unsigned sizeLow,
                   unsigned sizeHigh, unsigned ordinalLow, unsigned ordinalHigh, unsigned poolId)
        : m_bits(bits),
          m_addressLow(addressLow),
          m_addressHigh(addressHigh),
          m_sizeLow(sizeLow),
          m_sizeHigh(sizeHigh),
          m_ordinalLow(ordinalLow),
          m_ordinalHigh(ordinalHigh),
          m_poolId(poolId) {}

    bool IsMatch(unsigned kind, void* address, unsigned size, unsigned ordinal,
                 unsigned poolId) const;
    bool IsMatch(const MemoryAnnotation& annotation) const;
    bool IsMatch(unsigned kind, void* address, unsigned size, unsigned ordinal, unsigned poolId,
                 const MemoryAnnotation& annotation) const {
        return IsMatch(kind, address, size, ordinal, poolId) && IsMatch(annotation);
    }
    bool IsMatch(const MemoryInformation& information) const;

    unsigned m_bits = 0;
    void* m_addressLow = nullptr;
    void* m_addressHigh = nullptr;
    unsigned m_sizeLow = 0;
    unsigned m_sizeHigh = 0;
    unsigned m_ordinalLow = 0;
    unsigned m_ordinalHigh = 0;
    unsigned m_poolId = 0;
    MemoryAnnotation m_annotation{0, nullptr, 0, nullptr, nullptr, 0, 0, nullptr, 0};
};

// The light messager: filters by severity and delivers; its texts are never formatted.
class MemoryMessagerLight {
public:
    // Level bit that lets each severity through.
    static const unsigned m_severityFlags[4];

    MemoryErrorResponse MemoryError(MemorySeverity severity, MemoryErrorReason reason,
                                    const MemoryInformation& info, int attempt,
                                    const char* text) const;
    MemoryErrorResponse DispatchMemoryError(MemorySeverity severity, MemoryErrorReason reason,
                                            const MemoryInformation& info, int attempt,
                                            const char* text) const;
    // Passes the format itself on as the text and drops the variable arguments: "%s: failed"
    // arrives with its %s intact. The signature equals that of MemoryMessager, so a template such
    // as MemoryPageTable can call either messager in the same way.
    MemoryErrorResponse DispatchFormatMemoryError(MemorySeverity severity, MemoryErrorReason reason,
                                                  const MemoryInformation& info, int attempt,
                                                  const char* format, ...) const {
        return DispatchMemoryError(severity, reason, info, attempt, format);
    }
    bool Passes(MemorySeverity severity) const;

    unsigned m_level = kMemoryPoolErrorMessages;
    MemoryErrorCallback m_callback = nullptr;
    MemoryBaseAbstract* m_owner = nullptr;
};

// The full messager: as the light one, and formats its texts (cut to 255 characters).
class MemoryMessager : public MemoryMessagerLight {
public:
    // Takes a va_list that the caller has started. The caller also ends it, and must not read from
    // it again after this call.
    MemoryErrorResponse FormatMemoryError(MemorySeverity severity, MemoryErrorReason reason,
                                          const MemoryInformation& info, int attempt,
                                          const char* format, va_list args) const;
    MemoryErrorResponse FormattedMessage(MemorySeverity severity, const char* format,
                                         va_list args) const;
    // Hides the light messager's method and does not override it: a call through a
    // MemoryMessagerLight reference would deliver the raw format. The attribute counts the
    // implicit this as argument 1, which makes format the 6th and lets its values start at the
    // 7th.
    MemoryErrorResponse DispatchFormatMemoryError(MemorySeverity severity, MemoryErrorReason reason,
                                                  const MemoryInformation& info, int attempt,
                                                  const char* format, ...) const
        __attribute__((format(printf, 6, 7)));
    MemoryErrorResponse DispatchFormattedMessage(MemorySeverity severity, const char* format,
                                                 ...) const __attribute__((format(printf, 3, 4)));
};

}  // namespace Memory
