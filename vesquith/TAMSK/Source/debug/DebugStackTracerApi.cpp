// The shared tracers behind the free functions: created on first use, counted, released by
// the last shutdown; and the raw tracer's single trace.
#include <cinttypes>
#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "debug/DebugNewDelete.h"
#include "debug/DebugStackTracer.h"

namespace Debug {

DebugStackTracer* g_pDebugStackTracer = nullptr;
int g_debugStackTracerReferenceCount = 0;
DebugStackTracerRaw* g_pDebugStackTracerRaw = nullptr;
int g_debugStackTracerReferenceCountRaw = 0;

namespace {

// The shared tracer; creating it counts as one reference. Answers whether it existed before.
bool EnsureTracer() {
    if (g_pDebugStackTracer) return true;
    g_pDebugStackTracer = DebugNewDelete::New<DebugStackTracer>(nullptr, 0u, 0u, 0u, 0u, 0u, 0u);
    g_debugStackTracerReferenceCount = g_pDebugStackTracer ? 1 : 0;
    return false;
}

bool EnsureRawTracer() {
    if (g_pDebugStackTracerRaw) return true;
    g_pDebugStackTracerRaw = DebugNewDelete::New<DebugStackTracerRaw>();
    g_debugStackTracerReferenceCountRaw = g_pDebugStackTracerRaw ? 1 : 0;
    return false;
}

bool Initialize(char const* symbolFile, bool fallBackToElf64) {
    if (EnsureTracer()) ++g_debugStackTracerReferenceCount;
    DebugStackTracer* tracer = g_pDebugStackTracer;
    if (!tracer) return false;
    if (!symbolFile) return true;
    const bool hadLoader = tracer->GetLoader() != nullptr;
    if (!hadLoader) tracer->SetLoader(DebugNewDelete::New<DebugElf32Loader>());
    if (tracer->Load(symbolFile)) return true;
    if (!fallBackToElf64 || hadLoader) return false;
    tracer->SetLoader(DebugNewDelete::New<DebugElf64Loader>());
    return tracer->Load(symbolFile);
}

}  // namespace

bool DebugInitializeStackTracer(char const* symbolFile) {
    return Initialize(symbolFile, false);
}
bool DebugInitializeStackTracerElf(char const* symbolFile) {
    return Initialize(symbolFile, true);
}

int DebugCollectStackTrace(unsigned skip, unsigned depth) {
    EnsureTracer();
    return g_pDebugStackTracer ? g_pDebugStackTracer->CollectStackTrace(skip + 1, depth) : -1;
}

int DebugCollectStackTraceFromPointers(unsigned skip, unsigned depth, void const* stack,
                                       void const* code, void const* unused) {
    EnsureTracer();
    return g_pDebugStackTracer ? g_pDebugStackTracer->CollectStackTraceFromPointers(
                                     skip, depth, stack, code, unused)
                               : -1;
}

const uint32_t* DebugGetStackTrace(unsigned handle) {
    EnsureTracer();
    return g_pDebugStackTracer ? g_pDebugStackTracer->GetStackTrace(handle) : nullptr;
}

void DebugDisplayStackTrace(unsigned handle, char const* format) {
    EnsureTracer();
    if (g_pDebugStackTracer) g_pDebugStackTracer->DisplayStackTrace(handle, format);
}

bool DebugFormatStackTrace(char* out, unsigned size, unsigned handle, char const* format) {
    EnsureTracer();
    return g_pDebugStackTracer && g_pDebugStackTracer->FormatStackTrace(out, size, handle, format);
}

bool DebugFormatLocation(char* out, unsigned size, unsigned index, char const* format) {
    EnsureTracer();
    return g_pDebugStackTracer && g_pDebugStackTracer->FormatLocation(out, size, index, format);
}

void DebugTranslateHexToSymbols(char const* text, char* out, int size) {
    EnsureTracer();
    if (!g_pDebugStackTracer || !g_pDebugStackTracer->GetLoader()) return;
    g_pDebugStackTracer->GetLoader()->GetSymbolTable().TranslateHexToSymbols(text, out, size);
}

void DebugCleanStackTraces() {
    EnsureTracer();
    if (g_pDebugStackTracer) g_pDebugStackTracer->CleanStackTraces();
}

void DebugShutDownStackTracer() {
    if (!g_pDebugStackTracer) return;
    if (g_debugStackTracerReferenceCount < 2) {
        DebugNewDelete::Delete(g_pDebugStackTracer);
        g_pDebugStackTracer = nullptr;
        g_debugStackTracerReferenceCount = 0;
        return;
    }
    --g_debugStackTracerReferenceCount;
}

char* DebugProjectPath(char* out, char const* root, char const* name) {
    std::sprintf(out, "%s%s%sbin%s%s%s%s%s%s%s%s%s", "host0:", root, kDebugFilePathSeparator,
                 kDebugFilePathSeparator, "tesk", kDebugFilePathSeparator, "qo",
                 kDebugFilePathSeparator, "release", kDebugFilePathSeparator, name,
                 kDebugFileSymbolExtension);
    return out;
}

void DebugPutConsoleMessage(char const* format, ...) {
    char text[1024];
    va_list arguments;
    va_start(arguments, format);
    std::vsnprintf(text, sizeof text, format, arguments);
    va_end(arguments);
    std::fputs(text, stdout);
}

// ---- Raw tracer ----------------------------------------------------------------------------

bool DebugInitializeStackTracerRaw() {
    if (EnsureRawTracer()) ++g_debugStackTracerReferenceCountRaw;
    return g_pDebugStackTracerRaw != nullptr;
}

int DebugCollectStackTraceRaw(unsigned, unsigned) {
    EnsureRawTracer();  // nothing is recorded on this host
    return 0;
}

int DebugCollectStackTraceFromPointersRaw(unsigned skip, unsigned depth, void const* stack,
                                          void const* code, ...) {
    EnsureRawTracer();
    DebugStackTracerRaw* raw = g_pDebugStackTracerRaw;
    if (!raw) return 0;
    // Walk as the plain tracer does, keeping address pairs without symbols.
    DebugStackTracer walker(nullptr, 0, 0, 0, 0, 0, 0);
    const int handle = walker.CollectStackTraceFromPointers(
        skip, depth < DebugStackTracerRaw::kMaxPairs ? depth : DebugStackTracerRaw::kMaxPairs,
        stack, code, nullptr);
    const uint32_t* trace = handle >= 0 ? walker.GetStackTrace(unsigned(handle)) : nullptr;
    unsigned pairs = 0;
    const uintptr_t base = DebugModuleBase();
    for (unsigned i = 1; trace && i <= trace[0] && trace[i] != DebugStackTraceTable::kEndMarker;
         ++i) {
        const uintptr_t address = walker.GetLocations().GetLocationByIndex(trace[i])->address;
        raw->words[1 + 2 * pairs] = address;
        raw->words[2 + 2 * pairs] = address - base;
        ++pairs;
    }
    raw->words[0] = 2 * pairs + 2;
    raw->words[1 + 2 * pairs] = DebugStackTraceTable::kEndMarker;
    return 0;
}

bool DebugFormatStackTraceRaw(char* out, unsigned size, unsigned, char const*) {
    EnsureRawTracer();
    if (!g_pDebugStackTracerRaw || !out || size == 0) return false;
    const uintptr_t* words = g_pDebugStackTracerRaw->words;
    unsigned used = 0;
    out[0] = '\0';
    for (unsigned i = 1; i + 1 < words[0]; i += 2) {
        char line[64];
        const int n = std::snprintf(line, sizeof line, "\n    0x%08llx 0x%08llx",
                                    static_cast<unsigned long long>(words[i]),
                                    static_cast<unsigned long long>(words[i + 1]));
        if (n < 0 || used + unsigned(n) + 1 > size) break;
        std::memcpy(out + used, line, size_t(n) + 1);
        used += unsigned(n);
    }
    return true;
}

void DebugDisplayStackTraceRaw(unsigned handle, char const* format) {
    char text[256];
    if (DebugFormatStackTraceRaw(text, sizeof text, handle, format)) std::fputs(text, stdout);
}

void DebugCleanStackTracesRaw() {
    EnsureRawTracer();
    if (g_pDebugStackTracerRaw) *g_pDebugStackTracerRaw = DebugStackTracerRaw{};
}

void DebugShutDownStackTracerRaw() {
    if (!g_pDebugStackTracerRaw) return;
    if (g_debugStackTracerReferenceCountRaw < 2) {
        DebugNewDelete::Delete(g_pDebugStackTracerRaw);
        g_pDebugStackTracerRaw = nullptr;
        g_debugStackTracerReferenceCountRaw = 0;
        return;
    }
    --g_debugStackTracerReferenceCountRaw;
}

uintptr_t DebugGetPC() {
    return 0;
}
uintptr_t GetDebugPCZORB() {
    return 0;
}

}  // namespace Debug
