// Fuzz target of the launch-data parser: any text parses or fails without reading or writing
// outside its copy, and the names it gives lie inside that copy.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include "Comic/CodedStringParser.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string text(reinterpret_cast<const char*>(data), size);
    CodedStringParser parser;
    CodedStringParser::LaunchParams* params = nullptr;
    if (!parser.ParseLaunchData(text.c_str(), params)) {
        if (params) __builtin_trap();
        return 0;
    }
    if (!params || !params->outerArchive || !params->binaryName) __builtin_trap();
    size_t lengths = std::strlen(params->outerArchive) + std::strlen(params->binaryName);
    if (lengths >= CodedStringParser::kTextSize) __builtin_trap();
    return 0;
}
