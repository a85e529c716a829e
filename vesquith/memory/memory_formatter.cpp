// The # template language: value codes with optional printf arguments, kind letters and
// stack traces, always cut to the caller's size.
#include "memory/memory_formatter.h"

#include <cstdio>
#include <cstring>

#include "memory/memory_bootstrap.h"

namespace Memory {

// Turns a block record into text by expanding a template in which # introduces a value code.
// FormatMemoryMessage first settles where to write, then copies plain characters and expands codes
// through Output, which cuts at the given size, and finally adds the NUL. A caller that passes no
// buffer gets one shared by all formatters, so that text lasts only until the next such call or
// until the last formatter is destroyed.
const char g_memoryStringDefaultFormatSpecifier[] = "#e #a(#'%d's) #f(#l)#[\n    #m+#j]c\n";
const char g_memoryStringDefaultPagerFormatSpecifier[] = "    #e #a(#s)\n";

char* MemoryFormatter::m_pMemoryFormatterBuffer = nullptr;
// The largest size asked of the shared buffer, without the NUL. It outlives the buffer: after a
// request for 4000 and a release, a request for 100 allocates 4001 bytes again.
unsigned MemoryFormatter::m_memoryFormatterBufferSize = 0;
unsigned MemoryFormatter::m_memoryFormatterInstanceCount = 0;

MemoryFormatter::MemoryFormatter() : m_specifier(g_memoryStringDefaultFormatSpecifier) {
    ++m_memoryFormatterInstanceCount;
}

MemoryFormatter::~MemoryFormatter() {
    // The decrement stands first in the condition so that it happens whether or not a buffer
    // exists. The pointer is then reset, which lets a later formatting allocate anew.
    if (--m_memoryFormatterInstanceCount == 0 && m_pMemoryFormatterBuffer) {
        MemoryPoolBootstrapDeallocate(m_pMemoryFormatterBuffer);
        m_pMemoryFormatterBuffer = nullptr;
    }
}

char* MemoryFormatter::GetMemoryFormatterBuffer(char* buffer, unsigned size) {
    // A caller's own buffer must hold size + 1 bytes, because the closing NUL can land at index
    // size.
    if (buffer) return buffer;
    // Computed in 64 bits so that the extra byte cannot wrap: size 0xFFFFFFFF gives 0x100000000,
    // which the limit checks below turn into a null result.
    const uint64_t wanted = uint64_t(size) + 1;
    if (!m_pMemoryFormatterBuffer) {
        const uint64_t recorded = uint64_t(m_memoryFormatterBufferSize) + 1;
        const uint64_t bytes = wanted > recorded ? wanted : recorded;
        if (bytes > 0xFFFFFFFFu) return nullptr;
        m_pMemoryFormatterBuffer = static_cast<char*>(MemoryPoolBootstrapAllocate(unsigned(bytes)));
    } else if (m_memoryFormatterBufferSize < size) {
        // The old text is not carried over, as every formatting writes from the start; pointers
        // handed out earlier become invalid here.
        MemoryPoolBootstrapDeallocate(m_pMemoryFormatterBuffer);
        m_pMemoryFormatterBuffer =
            wanted > 0xFFFFFFFFu
                ? nullptr
                : static_cast<char*>(MemoryPoolBootstrapAllocate(unsigned(wanted)));
    }
    if (m_memoryFormatterBufferSize < size) m_memoryFormatterBufferSize = size;
    return m_pMemoryFormatterBuffer;
}

namespace {

constexpr unsigned kArgumentLimit = 80;

// The output of one formatting: never more than `size` characters before the NUL.
struct Output {
    char* out;
    unsigned size;
    unsigned length = 0;

    // Cannot wrap, since Append trims its count to this value before adding it, and so length
    // stays at or below size.
    unsigned Space() const { return size - length; }
    bool Full() const { return length >= size; }
    void Append(const char* text, size_t count) {
        if (count > Space()) count = Space();
        std::memcpy(out + length, text, count);
        length += unsigned(count);
    }
    void Append(const char* text) { Append(text, std::strlen(text)); }
};

const char* FileWithoutDirectories(const char* path) {
    const char* name = path;
    // The last separator wins, so "C:\src/a.cpp" gives "a.cpp" and a path that ends in a separator
    // gives an empty name.
    for (const char* p = path; *p; ++p)
        if (*p == '/' || *p == ':' || *p == '\\') name = p + 1;
    return name;
}

// Reads a quoted or bracketed argument at `p` into `argument`; returns the position after it.
const char* ReadArgument(const char* p, char* argument) {
    const char close = *p == '\'' ? '\'' : ']';
    unsigned length = 0;
    for (++p; *p && *p != close; ++p) {
        char c = *p;
        // A backslash counts as an escape only before the closing character, which is then taken
        // literally; any other backslash stays in the argument.
        if (c == '\\' && p[1] == close) c = *++p;
        // Characters past the limit are dropped but still consumed, so the scan resumes after the
        // closing mark.
        if (length < kArgumentLimit) argument[length++] = c;
    }
    argument[length] = '\0';
    // An argument that is never closed returns the position of the NUL, where the caller finds no
    // code and stops.
    return *p ? p + 1 : p;
}

}  // namespace

char* MemoryFormatter::FormatMemoryMessage(char* out, unsigned size, const MemoryInformation& info,
                                           const char* format) {
    out = GetMemoryFormatterBuffer(out, size);
    if (!out) return nullptr;
    Output o{out, size};
    const MemoryAnnotation& a = info.m_annotation;
    const bool annotated = (info.m_flags & kMemoryInformationAnnotation) != 0;
    // A null format acts as an empty one, and a size of zero never enters the loop; both give an
    // empty string.
    for (const char* p = format ? format : ""; *p && !o.Full();) {
        if (*p != '#') {
            o.Append(p++, 1);
            continue;
        }
        ++p;
        char argument[kArgumentLimit + 1] = "";
        while (*p == '\'' || *p == '[') p = ReadArgument(p, argument);
        const char code = *p;
        if (!code) break;  // a # at the end ends the output
        ++p;
        char scratch[256];
        const char* fallback = nullptr;
        bool valid = false;
        bool isString = false;
        unsigned number = 0;
        const char* string = nullptr;
        switch (code) {
            case 'a':
                valid = info.m_flags & kMemoryInformationAddress;
                number = MemoryAddressWord(info.m_address);
                fallback = "0x%08x";
                break;
            case 's':
                valid = info.m_flags & kMemoryInformationSize;
                number = info.m_size;
                fallback = "0x%08x";
                break;
            case 'g':
                valid = info.m_flags & kMemoryInformationAlignment;
                number = info.m_alignment;
                fallback = "%d";
                break;
            case 'i':
            case 'o':
                valid = info.m_flags & kMemoryInformationPoolID;
                number = info.m_poolId;
                fallback = "%d";
                break;
            case 'f':
            case 'p':
                valid = annotated && (a.m_valid & kMemoryAnnotationFile) && a.m_file;
                isString = true;
                // Validity is settled first, so the directory scan never runs on a null path.
                string = valid ? (code == 'f' ? FileWithoutDirectories(a.m_file) : a.m_file) : "";
                fallback = "%s";
                break;
            case 'l':
                valid = annotated && (a.m_valid & kMemoryAnnotationLine);
                number = a.m_line;
                fallback = "%d";
                break;
            case 'n':
                valid = annotated && (a.m_valid & kMemoryAnnotationName) && a.m_name;
                isString = true;
                string = a.m_name;
                fallback = "%s";
                break;
            case 'd':
                valid = annotated && (a.m_valid & kMemoryAnnotationDetail) && a.m_detail;
                isString = true;
                string = a.m_detail;
                fallback = "%s";
                break;
            case 't':
                valid = annotated && (a.m_valid & kMemoryAnnotationTag);
                number = a.m_tag;
                fallback = "%d";
                break;
            case 'u':
                valid = annotated && (a.m_valid & kMemoryAnnotationUserData);
                number = MemoryAddressWord(a.m_user);
                fallback = "0x%08x";
                break;
            case 'e': {
                static const struct {
                    unsigned bit;
                    char letter;
                } kLetters[] = {{0x1, 'A'},  {0x4, 'D'},  {0x2, 'R'}, {0x8, 'R'},
                                {0x10, 'C'}, {0x20, 'D'}, {0x40, 'U'}};
                // Letters come in table order, not bit order: flags 0x6 print "DR".
                for (const auto& l : kLetters)
                    if (info.m_flags & l.bit) o.Append(&l.letter, 1);
                // Leaves the switch for the next template character, skipping the value printing
                // below.
                continue;
            }
            case 'c':
                // Without a stack trace this code prints nothing, unlike the value codes, which
                // print a marker.
                if (annotated && (a.m_valid & kMemoryAnnotationStackTrace) && !o.Full()) {
                    char* at = out + o.length;
                    const unsigned space = o.Space();
                    *at = '\0';
                    // The trace is written straight into the output, with the argument as its own
                    // template. The bounded length count then keeps the total within size.
                    if (MemoryFormatStackTrace(at, space, a.m_stackTrace, argument)) {
                        size_t written = strnlen(at, space);
                        o.length += unsigned(written);
                    }
                }
                continue;
            case 'm':
                continue;
            default:
                // An unlisted code prints as itself, so "##" yields a single #.
                o.Append(&code, 1);
                continue;
        }
        if (!valid) {
            o.Append("???");
            continue;
        }
        // The template's argument replaces the default conversion: for size 32, #s prints
        // 0x00000020 and #'%d's prints 32. It may consume one value only, a string for f, p, n and
        // d and an unsigned number for the others.
        const char* spec = argument[0] ? argument : fallback;
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-nonliteral"
        if (isString)
            std::snprintf(scratch, sizeof(scratch), spec, string);
        else
            std::snprintf(scratch, sizeof(scratch), spec, number);
#pragma GCC diagnostic pop
        // One value is cut twice: to 255 characters by the scratch array, then to the room left in
        // the output.
        o.Append(scratch);
    }
    out[o.length] = '\0';
    return out;
}

}  // namespace Memory
