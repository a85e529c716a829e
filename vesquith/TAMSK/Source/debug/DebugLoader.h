// Symbol loaders: fill a symbol table with the function symbols of a program's ELF file.
#pragma once

#include <cstdint>

#include "debug/DebugTables.h"

namespace Debug {

// The run-time address the loaders add to symbol values: the program's load address, so a
// symbol value plus it is the function's address in a position-independent program.
uintptr_t DebugModuleBase();

class DebugLoader {
public:
    DebugLoader() : m_base(DebugModuleBase()) {}
    virtual ~DebugLoader() = default;
    virtual bool Load(char const* path) = 0;
    virtual bool GetSourceFileAndLineNumber(void const* address, char* file, unsigned size,
                                            unsigned& line) = 0;

    DebugStringTable& GetNameTable() { return m_names; }
    DebugSymbolTable& GetSymbolTable() { return m_symbols; }
    uintptr_t GetBase() const { return m_base; }
    void SetBase(uintptr_t base) { m_base = base; }

protected:
    DebugStringTable m_names;
    DebugStringTable m_unused;  // the ELF loaders keep no second table
    DebugSymbolTable m_symbols;
    uintptr_t m_base;
};

class DebugElf32Loader : public DebugLoader {
public:
    bool Load(char const* path) override;
    bool GetSourceFileAndLineNumber(void const* address, char* file, unsigned size,
                                    unsigned& line) override;
};

class DebugElf64Loader : public DebugLoader {
public:
    bool Load(char const* path) override;
    bool GetSourceFileAndLineNumber(void const* address, char* file, unsigned size,
                                    unsigned& line) override;
    bool IsWrapped() const { return m_wrapped; }

private:
    bool m_wrapped = false;  // the ELF image starts at 0x980 behind a "KIV" wrapper
};

}  // namespace Debug
