// MemoryFormatter: writes MemoryInformation records in the library's # template language.
#pragma once

#include "memory/memory_messages.h"

namespace Memory {

extern const char g_memoryStringDefaultFormatSpecifier[];
extern const char g_memoryStringDefaultPagerFormatSpecifier[];

class MemoryFormatter {
public:
    MemoryFormatter();
    ~MemoryFormatter();
    MemoryFormatter(const MemoryFormatter&) = delete;
    MemoryFormatter& operator=(const MemoryFormatter&) = delete;

    // `buffer`, or the shared buffer grown to hold size + 1 bytes (null when it cannot be had).
    static char* GetMemoryFormatterBuffer(char* buffer, unsigned size);
    // At most `size` characters and a NUL into `out` (size + 1 bytes), or the shared buffer.
    static char* FormatMemoryMessage(char* out, unsigned size, const MemoryInformation& info,
                                     const char* format);
    char* FormatDefaultMemoryMessage(char* out, unsigned size,
                                     const MemoryInformation& info) const {
        return FormatMemoryMessage(out, size, info, m_specifier);
    }
    const char* GetDefaultFormatSpecifier() const { return m_specifier; }
    bool SetDefaultFormatSpecifier(const char* specifier) {
        m_specifier = specifier;
        return true;
    }

    static char* m_pMemoryFormatterBuffer;
    static unsigned m_memoryFormatterBufferSize;
    static unsigned m_memoryFormatterInstanceCount;

private:
    const char* m_specifier;
};

// The formatter of pools without debugging: the library's default specifier, nothing kept,
// and empty texts.
class MemoryFormatterEmpty {
public:
    const char* GetDefaultFormatSpecifier() const { return g_memoryStringDefaultFormatSpecifier; }
    bool SetDefaultFormatSpecifier(const char*) { return false; }
    static char* FormatMemoryMessage(char* out, unsigned, const MemoryInformation&, const char*) {
        if (out) *out = '\0';
        return out;
    }
    char* FormatDefaultMemoryMessage(char* out, unsigned size,
                                     const MemoryInformation& info) const {
        return FormatMemoryMessage(out, size, info, nullptr);
    }
};

}  // namespace Memory
