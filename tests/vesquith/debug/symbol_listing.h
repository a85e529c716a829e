// The symbols that binutils' readelf lists in a file's .symtab, for checking the loaders.
#pragma once

#include <cstdint>
#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

#include <unistd.h>

struct ListedSymbol {
    uint64_t value;
    std::string type, binding, name;
};

inline std::string SelfPath() {
    char path[4096];
    const ssize_t n = readlink("/proc/self/exe", path, sizeof path - 1);
    return n > 0 ? std::string(path, size_t(n)) : std::string();
}

inline std::vector<ListedSymbol> ListSymbols(const std::string& file) {
    std::vector<ListedSymbol> symbols;
    FILE* pipe = popen(("readelf -sW '" + file + "' 2>/dev/null").c_str(), "r");
    if (!pipe) return symbols;
    char line[8192];
    bool inSymtab = false;
    while (std::fgets(line, sizeof line, pipe)) {
        std::string text = line;
        if (text.rfind("Symbol table", 0) == 0) {
            inSymtab = text.find("'.symtab'") != std::string::npos;
            continue;
        }
        if (!inSymtab) continue;
        std::istringstream fields(text);
        std::string number, value, size, type, binding, visibility, index, name;
        if (!(fields >> number >> value >> size >> type >> binding >> visibility >> index))
            continue;
        if (number.empty() || number.back() != ':' ||
            value.find_first_not_of("0123456789abcdefABCDEF") != std::string::npos)
            continue;
        fields >> name;
        symbols.push_back({std::stoull(value, nullptr, 16), type, binding, name});
    }
    pclose(pipe);
    return symbols;
}
