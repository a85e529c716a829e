// Fuzz target of a resource's debug name file: any bytes as the ".rcd" beside a resource, read
// into the resource object's name table and looked up for each kind of name. Every line is
// taken or skipped; nothing reads past the file.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "misc/file/local_file.h"
#include "misc/file/mem_file.h"
#include "resource/resource/library/resource_obj.h"

namespace {

const uint8_t* g_data = nullptr;
size_t g_size = 0;

}  // namespace

namespace quv {

// The input is the one file there is.
FilePtr LocalFile::Open(const char*, uint32_t, uint32_t, int32_t* result) {
    return MemFile::Open(g_data, g_size, result);
}

}  // namespace quv

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    g_data = data;
    g_size = size;
    const quv::resource::ResourceObj::Option option{0, nullptr, quv::resource::CxmlAllocator};
    quv::resource::ResourceObj rsc(nullptr, 0, quv::Locale_EN, &option);
    if (rsc.LoadDebugSymbol("host0:fuzz.rco") != 0) return 0;
    // The key of the first line, and one no line has.
    char key[9] = {};
    if (size >= 12) std::memcpy(key, data + 4, 8);
    for (uint32_t hash : {uint32_t(std::strtoul(key, nullptr, 16)), 0x5fcd170eu}) {
        for (auto target :
             {quv::resource::DebugSymbolTarget_IDName, quv::resource::DebugSymbolTarget_FilePath,
              quv::resource::DebugSymbolTarget_FileType}) {
            std::string text;
            if (rsc.GetStringFromDebugSymbol(hash, target, text) == 0 && text.size() > 511)
                __builtin_trap();
        }
    }
    return 0;
}
