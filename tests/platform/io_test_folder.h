// A folder of its own under a device of the run root for one file-layer test, removed at
// the end. Tests run in parallel processes, so the name carries the process id.
#pragma once

#include <unistd.h>

#include <filesystem>
#include <string>

#include "core/settings.h"

class IoTestFolder {
public:
    explicit IoTestFolder(const char* device = "host0")
        : name_("io_test_" + std::to_string(getpid())),
          device_(device),
          host_(std::filesystem::path(kivhost::RunRoot()) / device / name_) {
        std::filesystem::remove_all(host_);
        std::filesystem::create_directories(host_);
    }
    ~IoTestFolder() { std::filesystem::remove_all(host_); }

    // The device path of a name inside the folder ("host0:io_test_N/name").
    std::string Path(const std::string& name) const { return device_ + ":" + name_ + "/" + name; }
    const std::filesystem::path& Host() const { return host_; }
    const std::string& Name() const { return name_; }

private:
    std::string name_;
    std::string device_;
    std::filesystem::path host_;
};
