// Builds CXML documents for the reader tests with the project's own writer.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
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

// Writes a file below the run root's device folder and returns its device path
// ("ux0:quv_resource_test/..."). Names carry the test's name, as tests run in parallel.
inline std::string WriteTemp(const std::string& name, const void* data, size_t size,
                             const std::string& device = "ux0") {
    const char* root = std::getenv("KIV_ROOT");
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    const std::string folder =
        std::string("quv_resource_test/") + info->test_suite_name() + "." + info->name() + "/";
    const std::string host = std::string(root ? root : ".") + "/" + device + "/" + folder;
    std::filesystem::create_directories(host);
    std::ofstream(host + name, std::ios::binary).write(static_cast<const char*>(data), size);
    return device + ":" + folder + name;
}

inline std::string WriteTemp(const std::string& name, const Bytes& bytes,
                             const std::string& device = "ux0") {
    return WriteTemp(name, bytes.data(), bytes.size(), device);
}

}  // namespace kiv::test
