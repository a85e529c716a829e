// Save data: folder names, mounting and its device binding, the secure id, durable writes.
#include <gtest/gtest.h>
#include <kiv/apputil.h>
#include <kiv/io.h>
#include <kiv/testing.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "apputil/save_names.h"
#include "core/settings.h"

namespace {

namespace fs = std::filesystem;

const uint8_t kId[KIV_APPUTIL_SECURE_ID_SIZE] = {0xA5, 1, 2,  3,  4,  5,  6,  7,
                                                 8,    9, 10, 11, 12, 13, 14, 0x5A};
const uint8_t kOtherId[KIV_APPUTIL_SECURE_ID_SIZE] = {1};

std::string ReadHostFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

int WriteDeviceFile(const char* path, const std::string& bytes) {
    int fd = kivIoOpen(path, KIV_O_WRONLY | KIV_O_CREAT | KIV_O_TRUNC, 0);
    if (fd < 0) return fd;
    int n = kivIoWrite(fd, bytes.data(), bytes.size());
    kivIoClose(fd);
    return n;
}

// An initialised utility and a product code of this process, whose saves are removed after.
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
        fs::remove_all(fs::path(kivhost::RunRoot()) / "savedata0" / product_);
    }
    int Create(const char* user, const uint8_t* id = kId) {
        return kivAppUtilSaveDataCreateAndMount(product_.c_str(), user, "savedata0:", id, &param_);
    }
    int Mount(const char* user, const uint8_t* id = kId) {
        return kivAppUtilSaveDataMount(product_.c_str(), user, "savedata0:", id);
    }
    fs::path Folder(const char* user) const { return kivhost::apputil::SaveFolder(product_, user); }

    std::string product_ = "P" + std::to_string(getpid());
    KivAppUtilSaveDataParam param_{};
};

TEST(AppUtilNames, EscapeEveryByteOutsideTheSafeSet) {
    struct Case {
        std::string name;
        std::string folder;
    };
    const Case cases[] = {
        {"", "%"},
        {".", "%2E"},
        {"..", "%2E%2E"},
        {"../x", "%2E%2E%2Fx"},
        {"Az09-_", "Az09-_"},
        {"a b:c", "a%20b%3Ac"},
        {"%", "%25"},
        {std::string("\xFF\x00", 2), "%FF%00"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.folder);
        EXPECT_EQ(kivhost::apputil::EscapeName(c.name), c.folder);
    }
}

TEST_F(AppUtilTest, MountBindsTheDeviceAndUnmountTakesItAway) {
    EXPECT_EQ(kivIoOpen("savedata0:DATA.BIN", KIV_O_RDONLY, 0), KIV_IO_ERROR_NO_DEVICE);
    EXPECT_EQ(kivAppUtilSaveDataExists(product_.c_str(), "user"), 0);
    EXPECT_EQ(Mount("user"), KIV_APPUTIL_ERROR_SAVEDATA_NOT_FOUND);
    EXPECT_FALSE(fs::exists(Folder("user")));

    ASSERT_EQ(Create("user"), 0);
    EXPECT_EQ(Mount("user"), KIV_APPUTIL_ERROR_BUSY);
    EXPECT_EQ(WriteDeviceFile("savedata0:DATA.BIN", "saved"), 5);
    EXPECT_EQ(ReadHostFile(Folder("user") / "DATA.BIN"), "saved");
    EXPECT_EQ(kivAppUtilSaveDataUnmount("savedata0:"), 0);
    EXPECT_EQ(kivAppUtilSaveDataUnmount("savedata0:"), KIV_APPUTIL_ERROR_NOT_MOUNTED);
    EXPECT_EQ(kivIoOpen("savedata0:DATA.BIN", KIV_O_RDONLY, 0), KIV_IO_ERROR_NO_DEVICE);
    // Nor is the whole store reachable by naming its folders.
    std::string through_store = "savedata0:" + product_ + "/user/DATA.BIN";
    EXPECT_EQ(kivIoOpen(through_store.c_str(), KIV_O_RDONLY, 0), KIV_IO_ERROR_NO_DEVICE);

    EXPECT_EQ(kivAppUtilSaveDataExists(product_.c_str(), "user"), 1);
    ASSERT_EQ(Mount("user"), 0);
    int fd = kivIoOpen("savedata0:DATA.BIN", KIV_O_RDONLY, 0);
    ASSERT_GE(fd, 3);
    char buf[8] = {};
    EXPECT_EQ(kivIoRead(fd, buf, sizeof buf), 5);
    EXPECT_STREQ(buf, "saved");
    kivIoClose(fd);
    // Shutting down unmounts.
    EXPECT_EQ(kivAppUtilShutdown(), 0);
    EXPECT_EQ(kivIoOpen("savedata0:DATA.BIN", KIV_O_RDONLY, 0), KIV_IO_ERROR_NO_DEVICE);
    EXPECT_EQ(Mount("user"), KIV_APPUTIL_ERROR_NOT_INITIALIZED);
}

TEST_F(AppUtilTest, ParamFileKeepsTheParametersAndOnlyADigestOfTheId) {
    ASSERT_EQ(Create("user"), 0);
    std::string text = ReadHostFile(Folder("user") / "PARAM.SFO");
    EXPECT_NE(text.find("title=Title\\nwith a line\n"), std::string::npos) << text;
    EXPECT_NE(text.find("detail=Detail\n"), std::string::npos) << text;
    EXPECT_NE(text.find("attribute=1\n"), std::string::npos) << text;
    EXPECT_EQ(text.find(std::string(reinterpret_cast<const char*>(kId), sizeof kId)),
              std::string::npos);
    EXPECT_EQ(text.find("a50102030405"), std::string::npos) << "the id in hex";
    EXPECT_FALSE(fs::exists(Folder("user") / "~PARAM.SFO"));
}

TEST_F(AppUtilTest, AnotherSecureIdMountsNothing) {
    ASSERT_EQ(Create("user"), 0);
    ASSERT_EQ(kivAppUtilSaveDataUnmount("savedata0"), 0);
    EXPECT_EQ(Mount("user", kOtherId), KIV_APPUTIL_ERROR_WRONG_SECURE_ID);
    EXPECT_EQ(Create("user", kOtherId), KIV_APPUTIL_ERROR_WRONG_SECURE_ID);
    EXPECT_EQ(kivIoOpen("savedata0:PARAM.SFO", KIV_O_RDONLY, 0), KIV_IO_ERROR_NO_DEVICE);
    EXPECT_EQ(Mount("user"), 0);
}

TEST_F(AppUtilTest, AwkwardNamesStayInsideTheStore) {
    const fs::path store = fs::weakly_canonical(fs::path(kivhost::RunRoot()) / "savedata0");
    for (const char* user : {"", ".", "..", "../../x", "a/b"}) {
        SCOPED_TRACE(user);
        ASSERT_EQ(Create(user), 0);
        ASSERT_EQ(WriteDeviceFile("savedata0:DATA.BIN", "x"), 1);
        ASSERT_EQ(kivAppUtilSaveDataUnmount("savedata0:"), 0);
        fs::path folder = fs::weakly_canonical(Folder(user));
        EXPECT_EQ(folder.parent_path().parent_path(), store);
        EXPECT_TRUE(fs::exists(folder / "DATA.BIN"));
        EXPECT_EQ(kivAppUtilSaveDataExists(product_.c_str(), user), 1);
    }
}

TEST_F(AppUtilTest, RefusesBadArguments) {
    EXPECT_EQ(kivAppUtilSaveDataMount(nullptr, "u", "savedata0:", kId),
              KIV_APPUTIL_ERROR_PARAMETER);
    EXPECT_EQ(kivAppUtilSaveDataMount(product_.c_str(), "u", "ux0:", kId),
              KIV_APPUTIL_ERROR_PARAMETER);
    EXPECT_EQ(kivAppUtilSaveDataMount(product_.c_str(), "u", "savedata0:", nullptr),
              KIV_APPUTIL_ERROR_PARAMETER);
    EXPECT_EQ(kivAppUtilSaveDataCreateAndMount(product_.c_str(), "u", "savedata0:", kId, nullptr),
              KIV_APPUTIL_ERROR_PARAMETER);
    KivAppUtilInitParam init{};
    KivAppUtilBootParam boot{};
    EXPECT_EQ(kivAppUtilInit(&init, &boot), KIV_APPUTIL_ERROR_BUSY);
}

TEST_F(AppUtilTest, WriteBudgetCutsWritesShortThenFails) {
    ASSERT_EQ(Create("user"), 0);
    ASSERT_EQ(kivTestFailWritesAfter("savedata0", 10), 0);
    int fd = kivIoOpen("savedata0:DATA.BIN", KIV_O_WRONLY | KIV_O_CREAT | KIV_O_TRUNC, 0);
    ASSERT_GE(fd, 3);
    EXPECT_EQ(kivIoWrite(fd, "0123456789abcdef", 16), 10);
    EXPECT_EQ(kivIoWrite(fd, "x", 1), KIV_IO_ERROR_NO_SPACE);
    kivIoClose(fd);
    EXPECT_EQ(ReadHostFile(Folder("user") / "DATA.BIN"), "0123456789");
    // Other devices are not touched, and lifting the budget lets writes through again.
    ASSERT_EQ(kivTestFailWritesAfter("savedata0", -1), 0);
    EXPECT_EQ(WriteDeviceFile("savedata0:DATA.BIN", "0123456789abcdef"), 16);
}

// The room is the file system's, as statvfs tells it, unless a test sets it; a save's size is
// the sum of its files.
TEST_F(AppUtilTest, FreeSpaceIsTheStoresFileSystemsAndASaveMeasuresItsFiles) {
    KivUInt64 freeKiB = 0;
    ASSERT_EQ(kivAppUtilSaveDataGetFreeSpace(&freeKiB), 0);
    struct statvfs room;
    ASSERT_EQ(statvfs(kivhost::RunRoot().c_str(), &room), 0);
    const double real = double(room.f_bavail) * double(room.f_frsize) / 1024;
    EXPECT_NEAR(double(freeKiB), real, real / 100 + 1024) << "not a fixed figure";
    kivTestSetSaveDataFreeSpace(12);
    ASSERT_EQ(kivAppUtilSaveDataGetFreeSpace(&freeKiB), 0);
    EXPECT_EQ(freeKiB, 12u);
    kivTestReset();
    ASSERT_EQ(kivAppUtilSaveDataGetFreeSpace(&freeKiB), 0);
    EXPECT_NE(freeKiB, 12u);

    KivUInt64 bytes = 7;
    EXPECT_EQ(kivAppUtilSaveDataGetSize(product_.c_str(), "user", &bytes), 0);
    EXPECT_EQ(bytes, 0u) << "no save yet";
    ASSERT_EQ(Create("user"), 0);
    ASSERT_EQ(WriteDeviceFile("savedata0:DATA.BIN", std::string(3000, 'd')), 3000);
    ASSERT_EQ(kivAppUtilSaveDataUnmount("savedata0:"), 0);
    const fs::path folder = kivhost::apputil::SaveFolder(product_, "user");
    ASSERT_EQ(kivAppUtilSaveDataGetSize(product_.c_str(), "user", &bytes), 0);
    EXPECT_EQ(bytes, 3000u + fs::file_size(folder / "PARAM.SFO"));
    EXPECT_EQ(kivAppUtilSaveDataGetSize(nullptr, "user", &bytes), KIV_APPUTIL_ERROR_PARAMETER);
}

}  // namespace
