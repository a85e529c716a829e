// Builds CXML documents for the reader tests with the project's own writer.
#pragma once

#include <cstring>
#include <fstream>
#include <string>

#include "cxml_writer.h"
#include "resource/cxml/library/cxml_types.h"

namespace kiv::test {

using rcc::Bytes;
using rcc::CxmlAttr;
using rcc::CxmlNode;

inline quv::cxml::Header HeaderOf(const Bytes& doc) {
    quv::cxml::Header h;
    std::memcpy(&h, doc.data(), sizeof(h));
    return h;
}

inline void SetHeader(Bytes& doc, const quv::cxml::Header& h) {
    std::memcpy(doc.data(), &h, sizeof(h));
}

inline std::string WriteTemp(const std::string& name, const void* data, size_t size) {
    const std::string path = ::testing::TempDir() + name;
    std::ofstream(path, std::ios::binary).write(static_cast<const char*>(data), size);
    return path;
}

inline std::string WriteTemp(const std::string& name, const Bytes& bytes) {
    return WriteTemp(name, bytes.data(), bytes.size());
}

}  // namespace kiv::test
