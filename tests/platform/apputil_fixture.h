// Save data under test: an initialised utility, saves of two product codes of this process
// (removed after, with what the console records of them) and helpers that read and write
// their files through the device and behind its back.
#pragma once

#include <gtest/gtest.h>
#include <kiv/apputil.h>
#include <kiv/io.h>
#include <kiv/testing.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "apputil/save_names.h"
#include "apputil/sealing_record.h"
#include "core/settings.h"

namespace apputiltest {

namespace fs = std::filesystem;

inline const uint8_t kId[KIV_APPUTIL_SECURE_ID_SIZE] = {0xA5, 1, 2,  3,  4,  5,  6,  7,
                                                        8,    9, 10, 11, 12, 13, 14, 0x5A};
inline const uint8_t kOtherId[KIV_APPUTIL_SECURE_ID_SIZE] = {1};

inline std::string ReadHostFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

inline void WriteHostFile(const fs::path& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

inline int WriteDeviceFile(const char* path, const std::string& bytes) {
    int fd = kivIoOpen(path, KIV_O_WRONLY | KIV_O_CREAT | KIV_O_TRUNC, 0);
    if (fd < 0) return fd;
    int n = kivIoWrite(fd, bytes.data(), bytes.size());
    kivIoClose(fd);
    return n;
}

// The text without its lines that begin with `start`.
inline std::string WithoutLines(const std::string& text, const std::string& start) {
    std::istringstream in(text);
    std::string out;
    for (std::string line; std::getline(in, line);)
        if (line.compare(0, start.size(), start) != 0) out += line + "\n";
    return out;
}

// The bytes of a device file, or the error of its open or first failed read.
inline std::string ReadDeviceFile(const char* path, int* error) {
    *error = 0;
    int fd = kivIoOpen(path, KIV_O_RDONLY, 0);
    if (fd < 0) {
        *error = fd;
        return "";
    }
    std::string bytes;
    char buf[256];
    for (int n; (n = kivIoRead(fd, buf, sizeof buf)) != 0;) {
        if (n < 0) {
            *error = n;
            break;
        }
        bytes.append(buf, size_t(n));
    }
    kivIoClose(fd);
    return bytes;
}

class AppUtilTest : public ::testing::Test {
protected:
    void SetUp() override {
        KivAppUtilInitParam init{};
        KivAppUtilBootParam boot{};
        ASSERT_EQ(kivAppUtilInit(&init, &boot), 0);
        std::strncpy(param_.title, "Title\nwith a line", sizeof param_.title);
        std::strncpy(param_.detail, "Detail", sizeof param_.detail);
        param_.attribute = 1;
    }
    void TearDown() override {
        kivAppUtilShutdown();
        kivTestReset();
        RemoveSaves();
    }
    // The saves of both products, and the console's record of sealing them.
    void RemoveSaves() {
        for (const std::string& product : {product_, other_product_}) {
            fs::remove_all(kivhost::apputil::StoreFolder() + "/" + product);
            fs::remove(kivhost::apputil::SealingRecordPath(product));
        }
    }
    int Create(const char* user, const uint8_t* id = kId) {
        return kivAppUtilSaveDataCreateAndMount(product_.c_str(), user, "savedata0:", id, &param_);
    }
    int Mount(const char* user, const uint8_t* id = kId) {
        return kivAppUtilSaveDataMount(product_.c_str(), user, "savedata0:", id);
    }
    fs::path Folder(const char* user) const { return kivhost::apputil::SaveFolder(product_, user); }

    std::string product_ = "P" + std::to_string(getpid());
    std::string other_product_ = product_ + "x";
    KivAppUtilSaveDataParam param_{};
};

}  // namespace apputiltest
