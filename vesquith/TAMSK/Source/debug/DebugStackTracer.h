// Stack tracer: recorded stacks as location indexes, named through a symbol loader, and the
// "#M" format language that turns them into text.
#pragma once

#include <kiv/types.h>

#include <cstdint>

#include "debug/DebugLoader.h"
#include "debug/DebugTables.h"

namespace Debug {

extern const char kDebugNewlineString[];
extern const char kDebugFilePathSeparator[];
extern const char kDebugFileSymbolExtension[];

// A semaphore "DebugLock" of one unit, taken only when it was created.
class DebugLock {
public:
    DebugLock();
    ~DebugLock();
    void Lock();
    void Unlock();

private:
    KivUID m_semaphore;
    bool m_locking;
};

class DebugStackTracer {
public:
    static constexpr unsigned kInlineEntries = 64;

    DebugStackTracer(DebugLoader* loader, unsigned traces, unsigned traceWords, unsigned locations,
                     unsigned, unsigned, unsigned bufferEntries);
    ~DebugStackTracer();

    bool SetSizes(unsigned traces, unsigned traceWords, unsigned locations, unsigned, unsigned,
                  unsigned bufferEntries);
    bool SetStackTraceBufferSize(unsigned entries);
    const uint32_t* GetStackTrace(unsigned handle) const;
    void CleanStackTraces();
    bool FormatLocation(char* out, unsigned size, unsigned index, char const* format);
    bool FormatStackTrace(char* out, unsigned size, unsigned handle, char const* format);
    void DisplayStackTrace(unsigned handle, char const* format);
    bool Load(char const* path);
    void SetLoader(DebugLoader* loader);
    DebugLoader* OrphanLoader();
    DebugLoader* GetLoader() const { return m_loader; }
    void AddSymbolReferences();
    void CleanSymbolReferences();
    // Records nothing on this host: handle 0.
    int CollectStackTrace(unsigned skip, unsigned depth);
    // Walks MIPS frames from a code address and a stack pointer; the handle, -1 on failure.
    int CollectStackTraceFromPointers(unsigned skip, unsigned depth, void const* stack,
                                      void const* code, void const*);

    DebugLocationTable& GetLocations() { return m_locations; }
    DebugStackTraceTable& GetTraces() { return m_traces; }
    // What addresses without a symbol are shown against: the loader's base, else the module's.
    uintptr_t GetBase() const { return m_loader ? m_loader->GetBase() : DebugModuleBase(); }

private:
    DebugLock m_lock;
    DebugLoader* m_loader = nullptr;
    DebugLocationTable m_locations;
    DebugStackTraceTable m_traces;
    uint32_t m_inline[kInlineEntries + 2];
    uint32_t* m_buffer = m_inline;
    unsigned m_bufferEntries = kInlineEntries;
};

// The raw tracer: one trace of {address, address minus the module base} pairs.
// words[0] = w, then w - 1 words: the pairs and the end marker.
struct DebugStackTracerRaw {
    static constexpr unsigned kMaxPairs = 63;
    DebugStackTracerRaw() : words{1, 0xFFFFFFFFu} {}
    uintptr_t words[1 + 2 * kMaxPairs + 1];
};

// ---- Shared tracers ----------------------------------------------------------------------
extern DebugStackTracer* g_pDebugStackTracer;
extern int g_debugStackTracerReferenceCount;
extern DebugStackTracerRaw* g_pDebugStackTracerRaw;
extern int g_debugStackTracerReferenceCountRaw;

bool DebugInitializeStackTracer(char const* symbolFile);
bool DebugInitializeStackTracerElf(char const* symbolFile);
int DebugCollectStackTrace(unsigned skip, unsigned depth);
int DebugCollectStackTraceFromPointers(unsigned skip, unsigned depth, void const* stack,
                                       void const* code, void const*);
const uint32_t* DebugGetStackTrace(unsigned handle);
void DebugDisplayStackTrace(unsigned handle, char const* format);
bool DebugFormatStackTrace(char* out, unsigned size, unsigned handle, char const* format);
bool DebugFormatLocation(char* out, unsigned size, unsigned index, char const* format);
void DebugTranslateHexToSymbols(char const* text, char* out, int size);
void DebugCleanStackTraces();
void DebugShutDownStackTracer();
char* DebugProjectPath(char* out, char const* root, char const* name);
void DebugPutConsoleMessage(char const* format, ...) __attribute__((format(printf, 1, 2)));

bool DebugInitializeStackTracerRaw();
int DebugCollectStackTraceRaw(unsigned skip, unsigned depth);
int DebugCollectStackTraceFromPointersRaw(unsigned skip, unsigned depth, void const* stack,
                                          void const* code, ...);
void DebugDisplayStackTraceRaw(unsigned handle, char const* format);
bool DebugFormatStackTraceRaw(char* out, unsigned size, unsigned handle, char const* format);
void DebugCleanStackTracesRaw();
void DebugShutDownStackTracerRaw();

uintptr_t DebugGetPC();
uintptr_t GetDebugPCZORB();

}  // namespace Debug
