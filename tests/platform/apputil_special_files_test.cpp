// A save folder is what a person copied from another card or machine: whatever stands in the
// place of a file the store writes or reads (a link, a FIFO, a socket, a file grown to 64 MiB)
// is never written through, never waited on and never read whole. What stands in the place of
// a temporary is removed and the save goes on; anything else reads as damaged.
#include <gtest/gtest.h>
#include <kiv/apputil.h>
#include <kiv/io.h>

#include <filesystem>
#include <functional>
#include <string>

#include "apputil/param_file.h"
#include "apputil_fixture.h"
#include "special_files.h"
#include "test_folder.h"

namespace {

namespace fs = std::filesystem;
using namespace apputiltest;
using kivtest::Special;

// A save of this process's own product code, and a file outside it that links point at.
class SaveSpecialFilesTest : public AppUtilTest {
protected:
    int Create() { return AppUtilTest::Create("user"); }
    int Mount() { return AppUtilTest::Mount("user"); }
    fs::path Folder() const { return AppUtilTest::Folder("user"); }
    // Plants the thing at the save's file `name` (a link to the outside file unless told
    // otherwise); false when it cannot be made here.
    bool Plant(Special kind, const std::string& name, const fs::path& target = {}) {
        if (kivtest::PlantSpecial(kind, Folder() / name, target.empty() ? outside_ : target))
            return true;
        ADD_FAILURE() << "could not make it here";
        return false;
    }
    // Runs the store's call; false (with a failure) when it waited on a FIFO in the save.
    bool AtOnce(const std::function<void()>& call, const std::string& name) {
        const bool at_once = kivtest::RunsWithoutWaitingOnAFifo(call, {Folder() / name});
        EXPECT_TRUE(at_once) << "waited on the FIFO " << name;
        return at_once;
    }

    static constexpr const char* kOutsideBytes = "a file of the person's own";
    kivtest::TestFolder elsewhere_{"save_outside"};
    const fs::path outside_ = elsewhere_ / "own.txt";
};

// The store rewrites PARAM.SFO under "~PARAM.SFO" at each seal: what has that name is removed,
// and the file written is sealed as ever.
TEST_F(SaveSpecialFilesTest, WhatHasTheNameOfTheListsTemporaryGoesAndTheSaveGoesOn) {
    for (Special kind : {Special::kLink, Special::kFifo, Special::kSocket}) {
        SCOPED_TRACE(kivtest::SpecialName(kind));
        WriteHostFile(outside_, kOutsideBytes);
        ASSERT_EQ(Create(), 0);
        if (!Plant(kind, "~PARAM.SFO")) continue;
        int written = 0;
        AtOnce([&] { written = WriteDeviceFile("savedata0:DATA.BIN", "saved"); }, "~PARAM.SFO");
        EXPECT_EQ(written, 5);
        EXPECT_EQ(ReadHostFile(outside_), kOutsideBytes);
        EXPECT_FALSE(fs::exists(fs::symlink_status(Folder() / "~PARAM.SFO")));
        ASSERT_EQ(kivAppUtilSaveDataUnmount("savedata0:"), 0);
        ASSERT_EQ(Mount(), 0);
        int error = 0;
        EXPECT_EQ(ReadDeviceFile("savedata0:DATA.BIN", &error), "saved");
        EXPECT_EQ(error, 0);
        ASSERT_EQ(kivAppUtilSaveDataUnmount("savedata0:"), 0);
        fs::remove_all(Folder());
    }
}

// A save's file opened for writing: a link (to a file outside or to the save's own PARAM.SFO),
// a FIFO, a socket or a folder in its place is refused, and nothing is written through it; a
// remove takes the link itself away, after which the file is written.
TEST_F(SaveSpecialFilesTest, NothingInTheWayOfASavesFileIsWrittenThrough) {
    struct Row {
        Special kind;
        const char* target;  // of a link: the save's own file, or else the outside file
        int refusal;
    };
    const Row rows[] = {{Special::kLink, "", KIV_IO_ERROR_INVALID},
                        {Special::kLink, "PARAM.SFO", KIV_IO_ERROR_INVALID},
                        {Special::kFifo, "", KIV_IO_ERROR_INVALID},
                        {Special::kSocket, "", KIV_IO_ERROR_INVALID},
                        {Special::kFolder, "", KIV_IO_ERROR_IS_DIR}};
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string(kivtest::SpecialName(row.kind)) + " " + row.target);
        WriteHostFile(outside_, kOutsideBytes);
        ASSERT_EQ(Create(), 0);
        const std::string param = ReadHostFile(Folder() / "PARAM.SFO");
        if (!Plant(row.kind, "DATA.BIN", row.target)) continue;
        int written = 0;
        AtOnce([&] { written = WriteDeviceFile("savedata0:DATA.BIN", "saved"); }, "DATA.BIN");
        EXPECT_EQ(written, row.refusal);
        EXPECT_EQ(ReadHostFile(outside_), kOutsideBytes);
        EXPECT_EQ(ReadHostFile(Folder() / "PARAM.SFO"), param);
        if (row.kind != Special::kFolder) {
            EXPECT_EQ(kivIoRemove("savedata0:DATA.BIN"), 0);
            EXPECT_EQ(WriteDeviceFile("savedata0:DATA.BIN", "saved"), 5);
            EXPECT_EQ(ReadHostFile(outside_), kOutsideBytes);
            EXPECT_EQ(ReadHostFile(Folder() / "DATA.BIN"), "saved");
        }
        ASSERT_EQ(kivAppUtilSaveDataUnmount("savedata0:"), 0);
        fs::remove_all(Folder());
    }
}

// The store reads PARAM.SFO at each mount and at each open of a sealed file, and a save's files
// as they are opened: in a save from before sealing, whose files without a seal read as they
// are, a link, a FIFO, a socket or a giant in either place reads at once as damaged.
TEST_F(SaveSpecialFilesTest, ALinkAFifoOrAGiantFileReadsAtOnceAsDamaged) {
    const std::string param =
        "title=Old\nattribute=0\nsecure_id_sha256=" + kivhost::apputil::SecureIdDigest(kId) + "\n";
    for (const char* name : {"PARAM.SFO", "DATA.BIN"}) {
        for (Special kind : {Special::kLink, Special::kFifo, Special::kSocket, Special::kGiant}) {
            SCOPED_TRACE(std::string(name) + ", " + kivtest::SpecialName(kind));
            fs::create_directories(Folder());
            WriteHostFile(Folder() / "PARAM.SFO", param);
            WriteHostFile(Folder() / "DATA.BIN", "stored");
            // A link points at a copy of the file it replaces, which would read well.
            WriteHostFile(outside_, ReadHostFile(Folder() / name));
            if (!Plant(kind, name)) continue;
            if (std::string(name) == "PARAM.SFO") {
                int exists = 0, mounted = 0;
                AtOnce(
                    [&] {
                        exists = kivAppUtilSaveDataExists(product_.c_str(), "user");
                        mounted = Mount();
                    },
                    name);
                EXPECT_EQ(exists, KIV_APPUTIL_ERROR_BROKEN_SAVEDATA);
                EXPECT_EQ(mounted, KIV_APPUTIL_ERROR_BROKEN_SAVEDATA);
            } else {
                ASSERT_EQ(Mount(), 0);
                int error = 0;
                std::string read = "(not read)";
                AtOnce([&] { read = ReadDeviceFile("savedata0:DATA.BIN", &error); }, name);
                EXPECT_EQ(read, "");
                EXPECT_EQ(error, KIV_IO_ERROR_IO);
            }
            kivAppUtilSaveDataUnmount("savedata0:");  // whatever mounted
            fs::remove_all(Folder());
        }
    }
}

}  // namespace
