// Save data: folder names, mounting and its device binding, the secure id, durable writes.
#include <gtest/gtest.h>
#include <kiv/apputil.h>
#include <kiv/io.h>
#include <kiv/testing.h>
#include <sys/statvfs.h>

#include <filesystem>
#include <functional>
#include <string>

#include "apputil/param_file.h"
#include "apputil_fixture.h"
#include "io/file_keeper.h"

namespace {

using namespace apputiltest;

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

TEST_F(AppUtilTest, ParamFileKeepsTheParametersAndOnlyACheckOfTheId) {
    ASSERT_EQ(Create("user"), 0);
    std::string text = ReadHostFile(Folder("user") / "PARAM.SFO");
    EXPECT_NE(text.find("title=Title\\nwith a line\n"), std::string::npos) << text;
    EXPECT_NE(text.find("detail=Detail\n"), std::string::npos) << text;
    EXPECT_NE(text.find("attribute=1\n"), std::string::npos) << text;
    EXPECT_EQ(text.find(std::string(reinterpret_cast<const char*>(kId), sizeof kId)),
              std::string::npos);
    EXPECT_EQ(text.find("a50102030405"), std::string::npos) << "the id in hex";
    // Nor its plain digest, with which the list could be written in the form of a save from
    // before sealing.
    EXPECT_EQ(text.find(kivhost::apputil::SecureIdDigest(kId)), std::string::npos) << text;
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

// Each file written in a save is sealed in its PARAM.SFO; a file whose bytes changed since
// reads as damaged (the open works, every read fails) until it is written again.
TEST_F(AppUtilTest, ChangedBytesInASealedFileReadAsDamaged) {
    const std::string stored(4000, 's');
    struct Damage {
        const char* what;
        std::string bytes;
    };
    std::string flipped = stored;
    flipped[2000] ^= 0x01;
    std::string twelve = stored;
    twelve.replace(1994, 12, std::string(12, '\0'));
    const Damage rows[] = {{"one flipped bit", flipped},
                           {"twelve bytes overwritten", twelve},
                           {"cut short", stored.substr(0, 3999)},
                           {"a byte added", stored + "s"}};
    ASSERT_EQ(Create("user"), 0);
    for (const Damage& row : rows) {
        SCOPED_TRACE(row.what);
        ASSERT_EQ(WriteDeviceFile("savedata0:DATA.BIN", stored), int(stored.size()));
        int error = 0;
        EXPECT_EQ(ReadDeviceFile("savedata0:DATA.BIN", &error), stored);
        EXPECT_EQ(error, 0);
        EXPECT_NE(ReadHostFile(Folder("user") / "PARAM.SFO").find("file_hmac_sha256.DATA%2EBIN="),
                  std::string::npos);

        WriteHostFile(Folder("user") / "DATA.BIN", row.bytes);
        EXPECT_EQ(ReadDeviceFile("savedata0:DATA.BIN", &error), "");
        EXPECT_EQ(error, KIV_IO_ERROR_IO);
        // Also after mounting again, and only with the save's own id does any of it read.
        ASSERT_EQ(kivAppUtilSaveDataUnmount("savedata0:"), 0);
        ASSERT_EQ(Mount("user"), 0);
        ReadDeviceFile("savedata0:DATA.BIN", &error);
        EXPECT_EQ(error, KIV_IO_ERROR_IO);
    }
    // Writing the file again seals its new bytes.
    ASSERT_EQ(WriteDeviceFile("savedata0:DATA.BIN", "fresh"), 5);
    int error = 0;
    EXPECT_EQ(ReadDeviceFile("savedata0:DATA.BIN", &error), "fresh");
    EXPECT_EQ(error, 0);
}

// PARAM.SFO is sealed as a whole: taking a file's seal out, or any other change of the list,
// makes the save's files read as damaged until they are written again; the save still mounts.
TEST_F(AppUtilTest, AChangedSealListLeavesTheFilesDamaged) {
    const fs::path folder = Folder("user");
    auto replace = [](std::string text, const std::string& from, const std::string& to) {
        size_t at = text.find(from);
        return at == std::string::npos ? text : text.replace(at, from.size(), to);
    };
    struct Tamper {
        const char* what;
        std::function<void()> change;
    };
    const Tamper rows[] = {
        {"a flipped byte and its seal taken out",
         [&] {
             WriteHostFile(folder / "BKMKDATA.DAT", "bookmarkz");
             WriteHostFile(folder / "PARAM.SFO", WithoutLines(ReadHostFile(folder / "PARAM.SFO"),
                                                              "file_hmac_sha256.BKMKDATA"));
         }},
        {"the seal taken out",
         [&] {
             WriteHostFile(folder / "PARAM.SFO", WithoutLines(ReadHostFile(folder / "PARAM.SFO"),
                                                              "file_hmac_sha256.BKMKDATA"));
         }},
        {"the list's seal taken out",
         [&] {
             WriteHostFile(folder / "PARAM.SFO",
                           WithoutLines(ReadHostFile(folder / "PARAM.SFO"), "param_hmac_sha256="));
         }},
        {"another line of the list changed",
         [&] {
             WriteHostFile(folder / "PARAM.SFO", replace(ReadHostFile(folder / "PARAM.SFO"),
                                                         "attribute=1", "attribute=0"));
         }},
        {"the seal of another file of the same id",
         [&] {
             WriteHostFile(folder / "BKMKDATA.DAT", "the other save's");
             std::string text = ReadHostFile(folder / "PARAM.SFO");
             std::string other = ReadHostFile(Folder("other") / "PARAM.SFO");
             std::string line = other.substr(other.find("file_hmac_sha256.BKMKDATA"));
             line = line.substr(0, line.find('\n') + 1);
             text = WithoutLines(text, "file_hmac_sha256.BKMKDATA");
             WriteHostFile(folder / "PARAM.SFO", replace(text, "param_hmac", line + "param_hmac"));
         }},
    };
    ASSERT_EQ(Create("other"), 0);
    ASSERT_EQ(WriteDeviceFile("savedata0:BKMKDATA.DAT", "the other save's"), 16);
    ASSERT_EQ(kivAppUtilSaveDataUnmount("savedata0:"), 0);
    for (const Tamper& row : rows) {
        SCOPED_TRACE(row.what);
        ASSERT_EQ(Create("user"), 0);
        ASSERT_EQ(WriteDeviceFile("savedata0:BKMKDATA.DAT", "bookmarks"), 9);
        int error = 0;
        EXPECT_EQ(ReadDeviceFile("savedata0:BKMKDATA.DAT", &error), "bookmarks");
        EXPECT_EQ(error, 0);
        ASSERT_EQ(kivAppUtilSaveDataUnmount("savedata0:"), 0);

        row.change();
        ASSERT_EQ(Mount("user"), 0);
        EXPECT_EQ(ReadDeviceFile("savedata0:BKMKDATA.DAT", &error), "");
        EXPECT_EQ(error, KIV_IO_ERROR_IO);
        // Writing the file again makes it whole.
        ASSERT_EQ(WriteDeviceFile("savedata0:BKMKDATA.DAT", "rewritten"), 9);
        EXPECT_EQ(ReadDeviceFile("savedata0:BKMKDATA.DAT", &error), "rewritten");
        EXPECT_EQ(error, 0);
        ASSERT_EQ(kivAppUtilSaveDataUnmount("savedata0:"), 0);
        fs::remove_all(folder);
    }
}

// A file written under a temporary name and renamed over the old one, as programs replace
// their saves: the seal moves with it, and at each point a crash may stop the rename the file
// on disk reads, while a changed byte still reads as damaged.
TEST_F(AppUtilTest, ARenameCarriesTheSealAndACrashOnEitherSideLeavesTheFileReadable) {
    ASSERT_EQ(Create("user"), 0);
    const fs::path folder = Folder("user");
    ASSERT_EQ(WriteDeviceFile("savedata0:DATA.BIN", "old bytes"), 9);
    ASSERT_EQ(WriteDeviceFile("savedata0:~DATA.BIN", "new bytes"), 9);

    // While the file is open for writing it has no seal, so a crash amid its writes leaves an
    // unsealed file, which reads as damaged.
    int fd = kivIoOpen("savedata0:DATA.BIN", KIV_O_WRONLY, 0);
    ASSERT_GE(fd, 3);
    EXPECT_EQ(ReadHostFile(folder / "PARAM.SFO").find("file_hmac_sha256.DATA%2EBIN="),
              std::string::npos);
    kivIoClose(fd);
    EXPECT_NE(ReadHostFile(folder / "PARAM.SFO").find("file_hmac_sha256.DATA%2EBIN="),
              std::string::npos);

    // The rename, with the store's state taken where a crash could stop it.
    std::string param_before_rename;
    auto keeper = kivhost::io::FileKeeperOf("savedata0");
    ASSERT_TRUE(keeper);
    int rc = keeper->Rename((folder / "~DATA.BIN").string(), (folder / "DATA.BIN").string(), [&] {
        param_before_rename = ReadHostFile(folder / "PARAM.SFO");
        fs::rename(folder / "~DATA.BIN", folder / "DATA.BIN");
        return 0;
    });
    ASSERT_EQ(rc, 0);
    const std::string param_after = ReadHostFile(folder / "PARAM.SFO");
    EXPECT_EQ(param_after.find("%7EDATA"), std::string::npos) << param_after;
    int error = 0;
    EXPECT_EQ(ReadDeviceFile("savedata0:DATA.BIN", &error), "new bytes");
    EXPECT_EQ(error, 0);

    struct Crash {
        const char* when;
        const char* data;       // DATA.BIN at the crash
        const char* temporary;  // ~DATA.BIN, or null when renamed
    };
    const Crash rows[] = {{"before the rename", "old bytes", "new bytes"},
                          {"after the rename", "new bytes", nullptr}};
    for (const Crash& row : rows) {
        SCOPED_TRACE(row.when);
        WriteHostFile(folder / "PARAM.SFO", param_before_rename);
        WriteHostFile(folder / "DATA.BIN", row.data);
        if (row.temporary) WriteHostFile(folder / "~DATA.BIN", row.temporary);
        EXPECT_EQ(ReadDeviceFile("savedata0:DATA.BIN", &error), row.data);
        EXPECT_EQ(error, 0);
        if (row.temporary) {
            EXPECT_EQ(ReadDeviceFile("savedata0:~DATA.BIN", &error), row.temporary);
            EXPECT_EQ(error, 0);
            fs::remove(folder / "~DATA.BIN");
        }
        std::string changed = row.data;
        changed[0] ^= 0x20;
        WriteHostFile(folder / "DATA.BIN", changed);
        ReadDeviceFile("savedata0:DATA.BIN", &error);
        EXPECT_EQ(error, KIV_IO_ERROR_IO);
    }
    // Without a crash only the new bytes are accepted.
    WriteHostFile(folder / "PARAM.SFO", param_after);
    WriteHostFile(folder / "DATA.BIN", "old bytes");
    ReadDeviceFile("savedata0:DATA.BIN", &error);
    EXPECT_EQ(error, KIV_IO_ERROR_IO);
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
