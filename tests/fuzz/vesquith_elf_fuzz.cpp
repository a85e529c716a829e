// Fuzz target of the reader's ELF symbol loaders: any bytes served as the symbol file must
// load or fail cleanly; every loaded name is demangled again on its own.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <initializer_list>

#include "debug/DebugDemangle.h"
#include "debug/DebugLoader.h"
#include "vesquith_memory_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    SetMemoryFile(data, size);
    Debug::DebugElf32Loader elf32;
    Debug::DebugElf64Loader elf64;
    for (Debug::DebugLoader* loader :
         {static_cast<Debug::DebugLoader*>(&elf32), static_cast<Debug::DebugLoader*>(&elf64)}) {
        if (!loader->Load("memory:symbols")) continue;
        Debug::DebugSymbolTable& table = loader->GetSymbolTable();
        for (unsigned i = 0; i < table.GetCount(); ++i) {
            char out[256];
            Debug::DebugDemangle(out, sizeof out, table.GetSymbolByIndex(i)->name);
            table.GetSymbolByValue(table.GetSymbolByIndex(i)->address + 1);
        }
    }
    // The input as one name for each scheme.
    char name[512];
    const size_t n = size < sizeof name - 1 ? size : sizeof name - 1;
    std::memcpy(name, data, n);
    name[n] = '\0';
    char out[64];
    for (int format : {1, 2, 3, 4}) {
        Debug::g_debugDemangleFormat = format;
        Debug::DebugDemangle(out, sizeof out, name);
    }
    Debug::g_debugDemangleFormat = 4;
    return 0;
}
