// Annotations, information records, criteria matching and message delivery.
#include "memory/memory_messages.h"

#include <cstdio>
#include <cstring>

#include "memory/memory_base.h"

namespace Memory {

// Carries errors and messages from memory objects to whoever handles them, and supplies the
// records and filters used along the way. A Dispatch method first tests the severity and then
// hands the message to the owning object, while MemoryError is the delivery end that picks a
// callback, the default reporting object or stdout. The formatting variants build a text and feed
// it into the same path. The owner's lock may be released around a hand-over, so a caller cannot
// assume that the state it guards is unchanged afterwards.
unsigned MemoryCollectStackTraceStub(unsigned, unsigned) {
    return 0xFFFFFFFFu;
}

// Leaves an empty, terminated string, so a caller can print the buffer even when no real formatter
// is installed. A null buffer or zero space is left untouched, and the result is still true.
bool MemoryFormatStackTraceStub(char* out, unsigned space, unsigned, const char*) {
    if (out && space) *out = '\0';
    return true;
}

// Both hooks start with a function address, which is set before any dynamic initialiser runs, so
// annotations built during start-up can already call through them.
unsigned (*MemoryCollectStackTrace)(unsigned, unsigned) = MemoryCollectStackTraceStub;
bool (*MemoryFormatStackTrace)(char*, unsigned, unsigned, const char*) = MemoryFormatStackTraceStub;
unsigned g_stackTraceMaximumDepth = 32;

// Stands in for the record when a plain text message concerns no particular allocation.
const MemoryInformation g_emptyMemoryInformation;

MemoryAnnotation::MemoryAnnotation(const char* file, unsigned line, MemoryAnnotationFlags flags)
    : m_valid(kMemoryAnnotationFile | kMemoryAnnotationLine), m_file(file), m_line(line) {
    // A trace is collected only when flags equals this one value; a combination with other bits
    // would not trigger it.
    if (flags == kMemoryAnnotationStackTrace) {
        m_stackTrace = MemoryCollectStackTrace(1, g_stackTraceMaximumDepth);
        m_valid |= kMemoryAnnotationStackTrace;
    }
}

MemoryAnnotation::MemoryAnnotation(const char* file, unsigned line, const char* name,
                                   MemoryAnnotationFlags flags)
    : MemoryAnnotation(file, line, flags) {
    // A delegating constructor cannot initialise members itself, so the name and its bit are added
    // here, once the other constructor has set m_valid.
    m_name = name;
    m_valid |= kMemoryAnnotationName;
}

// Strict identity: both sides must have the same valid fields, and strings are compared by
// address. Two equal file names stored at different places therefore differ here, while
// MemoryCriteria compares their text. Fields not marked valid are ignored.
bool MemoryAnnotation::operator==(const MemoryAnnotation& o) const {
    if (m_valid != o.m_valid) return false;
    if ((m_valid & kMemoryAnnotationFile) && m_file != o.m_file) return false;
    if ((m_valid & kMemoryAnnotationLine) && m_line != o.m_line) return false;
    if ((m_valid & kMemoryAnnotationName) && m_name != o.m_name) return false;
    if ((m_valid & kMemoryAnnotationDetail) && m_detail != o.m_detail) return false;
    if ((m_valid & kMemoryAnnotationTag) && m_tag != o.m_tag) return false;
    if ((m_valid & kMemoryAnnotationUserData) && (m_userSize != o.m_userSize || m_user != o.m_user))
        return false;
    if ((m_valid & kMemoryAnnotationStackTrace) && m_stackTrace != o.m_stackTrace) return false;
    return true;
}

bool MemoryInformation::operator==(const MemoryInformation& o) const {
    // Comparing the flags first also compares the kind bits, and it lets each later test look at
    // one side's flags only.
    if (m_flags != o.m_flags) return false;
    if ((m_flags & kMemoryInformationAddress) && m_address != o.m_address) return false;
    if ((m_flags & kMemoryInformationSize) && m_size != o.m_size) return false;
    if ((m_flags & kMemoryInformationAlignment) && m_alignment != o.m_alignment) return false;
    if ((m_flags & kMemoryInformationOrdinal) && m_ordinal != o.m_ordinal) return false;
    if ((m_flags & kMemoryInformationPoolID) && m_poolId != o.m_poolId) return false;
    if ((m_flags & kMemoryInformationAnnotation) && m_annotation != o.m_annotation) return false;
    return true;
}

namespace {

// The range is half open. With low 16 and high 32, the values 16 and 31 are inside, while 15 and
// 32 are outside. If high is not above low, every value counts as outside.
bool Outside(uintptr_t value, uintptr_t low, uintptr_t high) {
    return value < low || value >= high;
}

bool StringsEqual(const char* a, const char* b) {
    // strcmp must not receive null, so a null string equals only another null.
    if (!a || !b) return a == b;
    return std::strcmp(a, b) == 0;
}

}  // namespace

bool MemoryCriteria::IsMatch(unsigned kind, void* address, unsigned size, unsigned ordinal,
                             unsigned poolId) const {
    // With no kind bits set, any kind is accepted; otherwise one shared bit is enough. The
    // remaining criteria must all hold, and a criterion whose bit is clear is skipped.
    const unsigned kinds = m_bits & kMemoryCriteriaKindMask;
    if (kinds && !(kind & kinds)) return false;
    if ((m_bits & kMemoryCriteriaAddressEqual) && address != m_addressLow) return false;
    // Addresses are compared as integers because ordering pointers into unrelated blocks is not
    // defined by the language.
    if ((m_bits & kMemoryCriteriaAddressOutside) &&
        !Outside(uintptr_t(address), uintptr_t(m_addressLow), uintptr_t(m_addressHigh)))
        return false;
    if ((m_bits & kMemoryCriteriaSizeEqual) && size != m_sizeLow) return false;
    if ((m_bits & kMemoryCriteriaSizeOutside) && !Outside(size, m_sizeLow, m_sizeHigh))
        return false;
    if ((m_bits & kMemoryCriteriaOrdinalEqual) && ordinal != m_ordinalLow) return false;
    if ((m_bits & kMemoryCriteriaOrdinalOutside) && !Outside(ordinal, m_ordinalLow, m_ordinalHigh))
        return false;
    if ((m_bits & kMemoryCriteriaPoolIDEqual) && poolId != m_poolId) return false;
    // Here m_poolId is a set of bits, not an id: 0x5 accepts pools 0 and 2. The test for 32 comes
    // first because shifting a 32-bit value that far is undefined.
    if ((m_bits & kMemoryCriteriaPoolIDMask) && (poolId >= 32 || !(m_poolId & (1u << poolId))))
        return false;
    return true;
}

bool MemoryCriteria::IsMatch(const MemoryAnnotation& a) const {
    if (!(m_bits & kMemoryCriteriaAnnotation)) return true;
    const MemoryAnnotation& c = m_annotation;
    // Only fields valid on both sides are compared. A criterion with file and line, tested against
    // an annotation with just a line, is decided by the line alone; with nothing in common, the
    // match fails.
    const unsigned common = a.m_valid & c.m_valid;
    if (!common) return false;
    if ((common & kMemoryAnnotationFile) && !StringsEqual(a.m_file, c.m_file)) return false;
    if ((common & kMemoryAnnotationLine) && a.m_line != c.m_line) return false;
    if ((common & kMemoryAnnotationName) && !StringsEqual(a.m_name, c.m_name)) return false;
    if ((common & kMemoryAnnotationDetail) && !StringsEqual(a.m_detail, c.m_detail)) return false;
    if ((common & kMemoryAnnotationTag) && a.m_tag != c.m_tag) return false;
    if (common & kMemoryAnnotationUserData) {
        if (a.m_userSize != c.m_userSize) return false;
        // A size of zero matches without touching the pointers, and the null tests keep memcmp
        // from reading through a null pointer.
        if (a.m_userSize &&
            (!a.m_user || !c.m_user || std::memcmp(a.m_user, c.m_user, a.m_userSize) != 0))
            return false;
    }
    if ((common & kMemoryAnnotationStackTrace) && a.m_stackTrace != c.m_stackTrace) return false;
    return true;
}

bool MemoryCriteria::IsMatch(const MemoryInformation& info) const {
    // A record of kind 0 passes the kind test.
    const unsigned kind = info.m_flags & kMemoryInformationKindMask;
    const unsigned kinds = m_bits & kMemoryCriteriaKindMask;
    if (kind && kinds && !(kind & kinds)) return false;
    // The kind was settled above, so it is cleared in a copy. Otherwise the other overload would
    // reject kind 0 whenever kinds are set.
    MemoryCriteria rest = *this;
    rest.m_bits &= ~kMemoryCriteriaKindMask;
    if (!rest.IsMatch(kind, info.m_address, info.m_size, info.m_ordinal, info.m_poolId))
        return false;
    return IsMatch(info.m_annotation);
}

const unsigned MemoryMessagerLight::m_severityFlags[4] = {0x4000, 0x2000, 0x1000, 0};

// If the masked level is 0x2000, severity 0 needs 0x4000 and is dropped, and severity 1 needs
// 0x2000 and passes. Severity 3 and above need 0, so no level can hold them back.
bool MemoryMessagerLight::Passes(MemorySeverity severity) const {
    const unsigned threshold = severity < 4 ? m_severityFlags[severity] : 0;
    return (m_level & kMemoryMessageLevelMask) >= threshold;
}

namespace {

// Runs a call with the owner's lock released when the owner asks for that (flag 0x10).
template <typename Call>
MemoryErrorResponse WithOwnerUnlocked(MemoryBaseAbstract* owner, Call call) {
    // Records whether the lock was really given up, so that Lock is called only to balance a
    // successful Unlock. The owner must not be null.
    const bool unlocked = owner->IsFlag(kMemoryPoolReleaseLockForCallback) && owner->Unlock();
    MemoryErrorResponse response = call();
    if (unlocked) owner->Lock();
    return response;
}

}  // namespace

MemoryErrorResponse MemoryMessagerLight::MemoryError(MemorySeverity severity,
                                                     MemoryErrorReason reason,
                                                     const MemoryInformation& info, int attempt,
                                                     const char* text) const {
    // Does not test the severity; that is the Dispatch methods' task. A callback is used only
    // together with an owner, since the unlocking helper dereferences it, so without an owner the
    // text goes to stdout.
    if (m_callback && m_owner)
        return WithOwnerUnlocked(m_owner,
                                 [&] { return m_callback(severity, reason, info, attempt, text); });
    if (!m_callback && m_owner && g_pDefaultErrorReportingObject &&
        g_pDefaultErrorReportingObject != m_owner)
        return WithOwnerUnlocked(m_owner, [&] {
            return g_pDefaultErrorReportingObject->MemoryError(severity, reason, info, attempt,
                                                               text);
        });
    if (!text) text = "";
    std::fputs(text, stdout);
    const size_t length = std::strlen(text);
    // The length test comes first so that an empty text does not read the byte before the string;
    // it still prints a newline.
    if (length == 0 || text[length - 1] != '\n') std::fputs("\n", stdout);
    return kMemoryErrorResponseNone;
}

MemoryErrorResponse MemoryMessagerLight::DispatchMemoryError(MemorySeverity severity,
                                                             MemoryErrorReason reason,
                                                             const MemoryInformation& info,
                                                             int attempt, const char* text) const {
    if (!Passes(severity)) return kMemoryErrorResponseNone;
    if (!m_owner) return MemoryError(severity, reason, info, attempt, text);
    // Goes through the owner's own MemoryError, so an override there sees the message before any
    // delivery is chosen.
    return WithOwnerUnlocked(
        m_owner, [&] { return m_owner->MemoryError(severity, reason, info, attempt, text); });
}

MemoryErrorResponse MemoryMessager::FormatMemoryError(MemorySeverity severity,
                                                      MemoryErrorReason reason,
                                                      const MemoryInformation& info, int attempt,
                                                      const char* format, va_list args) const {
    // Longer text is cut to 255 characters plus the terminator. The buffer lives on the stack, so
    // a handler that keeps the text has to copy it.
    char text[256];
    std::vsnprintf(text, sizeof(text), format, args);
    return MemoryError(severity, reason, info, attempt, text);
}

// The caller starts and ends args, and cannot reuse it after this call without restarting it, as
// vsnprintf consumes it.
MemoryErrorResponse MemoryMessager::FormattedMessage(MemorySeverity severity, const char* format,
                                                     va_list args) const {
    char text[256];
    std::vsnprintf(text, sizeof(text), format, args);
    return MemoryError(severity, kMemoryErrorReasonMessage, g_emptyMemoryInformation, 0, text);
}

MemoryErrorResponse MemoryMessager::DispatchFormatMemoryError(MemorySeverity severity,
                                                              MemoryErrorReason reason,
                                                              const MemoryInformation& info,
                                                              int attempt, const char* format,
                                                              ...) const {
    // Tested before formatting, so a filtered message costs no vsnprintf. DispatchMemoryError
    // repeats the test on the way out.
    if (!Passes(severity)) return kMemoryErrorResponseNone;
    char text[256];
    va_list args;
    va_start(args, format);
    std::vsnprintf(text, sizeof(text), format, args);
    va_end(args);
    return DispatchMemoryError(severity, reason, info, attempt, text);
}

MemoryErrorResponse MemoryMessager::DispatchFormattedMessage(MemorySeverity severity,
                                                             const char* format, ...) const {
    if (!Passes(severity)) return kMemoryErrorResponseNone;
    char text[256];
    va_list args;
    va_start(args, format);
    std::vsnprintf(text, sizeof(text), format, args);
    va_end(args);
    return DispatchMemoryError(severity, kMemoryErrorReasonMessage, g_emptyMemoryInformation, 0,
                               text);
}

}  // namespace Memory
