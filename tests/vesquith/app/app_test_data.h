// Reading the application's data files and small texts for the tests.
#pragma once

#include <fstream>
#include <sstream>
#include <string>

namespace apptest {

inline std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

// A file of the reader's data folder ("ui/options.xml").
inline std::string ReadData(const std::string& name) {
    return ReadFile(std::string(KIV_APP_DATA) + "/" + name);
}

}  // namespace apptest
