// DebugStackTracer: tables, symbol resolution, the frame walk and location formatting.
#include "debug/DebugStackTracer.h"

#include <kiv/kernel.h>

#include <cinttypes>
#include <cstdio>
#include <cstring>

#include "debug/DebugNewDelete.h"

namespace Debug {

const char kDebugNewlineString[] = "\n";
const char kDebugFilePathSeparator[] = "/";
const char kDebugFileSymbolExtension[] = ".prx";

DebugLock::DebugLock() {
    KivKernelSemaOptParam option = {sizeof(KivKernelSemaOptParam)};
    m_semaphore = kivKernelCreateSema("DebugLock", 0, 1, 1, &option);
    m_locking = m_semaphore >= 0;
}
DebugLock::~DebugLock() {
    if (m_semaphore >= 0) kivKernelDeleteSema(m_semaphore);
}
void DebugLock::Lock() {
    if (m_locking) kivKernelWaitSema(m_semaphore, 1, nullptr);
}
void DebugLock::Unlock() {
    if (m_locking) kivKernelSignalSema(m_semaphore, 1);
}

DebugStackTracer::DebugStackTracer(DebugLoader* loader, unsigned traces, unsigned traceWords,
                                   unsigned locations, unsigned a, unsigned b,
                                   unsigned bufferEntries)
    : m_loader(loader) {
    SetSizes(traces, traceWords, locations, a, b, bufferEntries);
}

DebugStackTracer::~DebugStackTracer() {
    SetStackTraceBufferSize(0);
    if (m_loader) DebugNewDelete::Delete(m_loader);
    CleanStackTraces();
}

bool DebugStackTracer::SetSizes(unsigned traces, unsigned traceWords, unsigned locations, unsigned,
                                unsigned, unsigned bufferEntries) {
    bool ok = m_traces.SetSize(traces, traceWords);
    ok = m_locations.SetSize(locations) && ok;
    AddSymbolReferences();
    return SetStackTraceBufferSize(bufferEntries) && ok;
}

bool DebugStackTracer::SetStackTraceBufferSize(unsigned entries) {
    if (m_buffer != m_inline) DebugNewDelete::Free(m_buffer);
    m_buffer = m_inline;
    m_bufferEntries = kInlineEntries;
    if (entries <= kInlineEntries) return true;
    auto* buffer = static_cast<uint32_t*>(DebugNewDelete::Allocate((size_t(entries) + 2) * 4));
    if (!buffer) return false;
    m_buffer = buffer;
    m_bufferEntries = entries;
    return true;
}

const uint32_t* DebugStackTracer::GetStackTrace(unsigned handle) const {
    return m_traces.GetStackTraceByHandle(handle);
}

void DebugStackTracer::CleanStackTraces() {
    m_lock.Lock();
    m_traces.SetSize(0, 0);
    m_locations.SetSize(0);
    m_lock.Unlock();
}

void DebugStackTracer::CleanSymbolReferences() {
    for (unsigned i = 0; i < m_locations.GetCount(); ++i)
        m_locations.GetLocationByIndex(i)->SetSymbol(nullptr);
}

void DebugStackTracer::AddSymbolReferences() {
    for (unsigned i = 0; i < m_locations.GetCount(); ++i) {
        DebugLocation* location = m_locations.GetLocationByIndex(i);
        location->SetSymbol(
            m_loader ? m_loader->GetSymbolTable().GetSymbolByValue(location->address) : nullptr);
    }
}

bool DebugStackTracer::Load(char const* path) {
    if (!m_loader) return false;
    if (!m_loader->Load(path)) return false;
    AddSymbolReferences();
    return true;
}

void DebugStackTracer::SetLoader(DebugLoader* loader) {
    CleanSymbolReferences();
    if (m_loader && m_loader != loader) DebugNewDelete::Delete(m_loader);
    m_loader = loader;
    AddSymbolReferences();
}

DebugLoader* DebugStackTracer::OrphanLoader() {
    CleanSymbolReferences();
    DebugLoader* loader = m_loader;
    m_loader = nullptr;
    return loader;
}

int DebugStackTracer::CollectStackTrace(unsigned, unsigned) {
    return 0;
}

int DebugStackTracer::CollectStackTraceFromPointers(unsigned skip, unsigned depth,
                                                    void const* stack, void const* code,
                                                    void const*) {
    m_lock.Lock();
    if (depth > m_bufferEntries && !SetStackTraceBufferSize(depth)) {
        m_lock.Unlock();
        return -1;
    }
    // Code and stack are a 32-bit target's: instruction words and saved return addresses.
    auto word = [](uintptr_t address) {
        uint32_t value;
        std::memcpy(&value, reinterpret_cast<const void*>(address), 4);
        return value;
    };
    const uintptr_t base = GetBase();
    uintptr_t pc = reinterpret_cast<uintptr_t>(code), sp = reinterpret_cast<uintptr_t>(stack);
    unsigned recorded = 0, walked = 0;
    bool failed = false;
    while (recorded < depth && pc != 0 && pc >= base && pc < sp) {
        uintptr_t scan = pc & ~uintptr_t(3);
        while (scan + 4 <= sp && (word(scan) >> 16) != 0x8FBF) scan += 4;  // lw ra, n(sp)
        if (scan + 4 > sp) break;
        const uint32_t returnOffset = word(scan) & 0xFFFF;
        while (scan + 4 <= sp && (word(scan) >> 16) != 0x27BD) scan += 4;  // addiu sp, sp, n
        if (scan + 4 > sp) break;
        const uint32_t frameSize = word(scan) & 0xFFFF;
        pc = word(sp + returnOffset);
        sp += frameSize;
        if (walked++ < skip || pc == 0) continue;
        DebugLocation location;
        location.SetValue(pc - 8);
        const DebugSymbol* symbol =
            m_loader ? m_loader->GetSymbolTable().GetSymbolByValue(location.address) : nullptr;
        if (symbol && location.address - symbol->address > 0x1000000) break;
        location.SetSymbol(symbol);
        const int index = m_locations.AddLocation(location);
        if (index < 0) {
            failed = true;
            break;
        }
        m_buffer[1 + recorded++] = uint32_t(index);
        if (symbol && symbol->MatchName("_main")) break;
    }
    int handle = -1;
    if (!failed) {
        m_buffer[0] = recorded + 1;
        m_buffer[1 + recorded] = DebugStackTraceTable::kEndMarker;
        handle = m_traces.AddStackTrace(m_buffer);
    }
    m_lock.Unlock();
    return handle;
}

namespace {
// A quoted printf format before a code: '...' with \' for a quote, at most 80 characters.
const char* QuotedFormat(const char* p, char* format, bool* given) {
    *given = false;
    if (*p != '\'') return p;
    const char* q = p + 1;
    unsigned n = 0;
    while (*q && *q != '\'' && n < 80) {
        if (q[0] == '\\' && q[1] == '\'') ++q;
        format[n++] = *q++;
    }
    if (*q != '\'') return p;
    format[n] = '\0';
    *given = true;
    return q + 1;
}

bool WantsWide(const char* format) {
    return std::strstr(format, "ll") || std::strstr(format, "PRI");
}

// Formats one number with a default or a caller's format.
void Number(char* out, size_t size, const char* userFormat, const char* wideDefault,
            uint64_t value) {
    if (!userFormat)
        std::snprintf(out, size, wideDefault, static_cast<unsigned long long>(value));
    else if (WantsWide(userFormat))
        std::snprintf(out, size, userFormat, static_cast<unsigned long long>(value));
    else
        std::snprintf(out, size, userFormat, static_cast<unsigned>(value));
}
}  // namespace

bool DebugStackTracer::FormatLocation(char* out, unsigned size, unsigned index,
                                      char const* format) {
    if (!out || size == 0) return false;
    out[0] = '\0';
    m_lock.Lock();
    const DebugLocation* location = m_locations.GetLocationByIndex(index);
    if (!location) {
        m_lock.Unlock();
        return false;
    }
    const uintptr_t address = location->address;
    const DebugSymbol* symbol = location->symbol;
    const uintptr_t base = GetBase();
    unsigned used = 0;
    auto append = [&](const char* text) {
        while (*text && used + 1 < size) out[used++] = *text++;
        out[used] = '\0';
    };
    auto unnamed = [&](char* piece, const char* userFormat) {
        if (userFormat)
            Number(piece, 256, userFormat, nullptr, address);
        else if (base)
            std::snprintf(piece, 256, "0x%08llx 0x%08llx", static_cast<unsigned long long>(address),
                          static_cast<unsigned long long>(address - base));
        else
            std::snprintf(piece, 256, "0x%08llx", static_cast<unsigned long long>(address));
    };
    for (const char* p = format ? format : "\n    #M"; *p;) {
        if (*p != '#') {
            const char single[2] = {*p++, '\0'};
            append(single);
            continue;
        }
        char custom[81];
        bool given;
        p = QuotedFormat(p + 1, custom, &given);
        const char* userFormat = given ? custom : nullptr;
        const char code = *p;
        if (!code) break;
        ++p;
        char piece[256] = "";
        switch (code) {
            case 'M':
                if (!symbol) {
                    unnamed(piece, userFormat);
                } else if (std::strlen(symbol->name) +
                               std::strlen(userFormat ? userFormat : "%s+0x%08x") >=
                           245) {
                    std::snprintf(piece, sizeof piece, "%.255s", symbol->name);
                } else {
                    std::snprintf(piece, sizeof piece, userFormat ? userFormat : "%s+0x%08x",
                                  symbol->name, static_cast<unsigned>(address - symbol->address));
                }
                break;
            case 'm':
                if (!symbol)
                    unnamed(piece, userFormat);
                else
                    std::snprintf(piece, sizeof piece, userFormat ? userFormat : "%s",
                                  symbol->name);
                break;
            case 'a':
                if (address == 0)
                    std::strcpy(piece, "???");
                else
                    Number(piece, sizeof piece, userFormat, "0x%08llx", address);
                break;
            case 'j':
                Number(piece, sizeof piece, userFormat, "0x%llx",
                       symbol ? address - symbol->address : 0);
                break;
            case 'f':
            case 'l':
            case 'p':
                std::strcpy(piece, "???");
                break;
            case 'F':
            case 'P':
                break;
            default:
                piece[0] = code;
                piece[1] = '\0';
                break;
        }
        append(piece);
    }
    m_lock.Unlock();
    return true;
}

bool DebugStackTracer::FormatStackTrace(char* out, unsigned size, unsigned handle,
                                        char const* format) {
    const uint32_t* trace = GetStackTrace(handle);
    if (!trace || !out || size == 0) return false;
    out[0] = '\0';
    unsigned used = 0;
    for (unsigned i = 1; i <= trace[0] && trace[i] != DebugStackTraceTable::kEndMarker; ++i) {
        char line[256];
        FormatLocation(line, sizeof line, trace[i], format);
        const unsigned length = unsigned(std::strlen(line));
        if (used + length + 1 > size) {  // the line is cut and the rest dropped
            std::memcpy(out + used, line, size - 1 - used);
            out[size - 1] = '\0';
            break;
        }
        std::memcpy(out + used, line, length + 1);
        used += length;
    }
    return true;
}

void DebugStackTracer::DisplayStackTrace(unsigned handle, char const* format) {
    const uint32_t* trace = GetStackTrace(handle);
    if (!trace) return;
    for (unsigned i = 1; i <= trace[0] && trace[i] != DebugStackTraceTable::kEndMarker; ++i) {
        char line[256];
        FormatLocation(line, sizeof line, trace[i], format);
        std::fputs(line, stdout);
    }
}

}  // namespace Debug
