// The save-data manager over the host's save-data store: name rules, op types, results and
// callbacks, round trips with the system files, refusals, and saves that cannot lose data.
#include <gtest/gtest.h>
#include <kiv/testing.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "Fp/FwMem.h"
#include "Os/Thread.h"
#include "Resources/ResourceManager.h"
#include "SaveData/SaveDataMgr.h"
#include "special_files.h"
#include "test_folder.h"

// The engine's memory manager, linked in through the resources, asks the program's heap size.
extern "C" KivUInt32 kivLibcHeapSize;
// 0x8000000 is 128 * 1024 * 1024. The declaration above gives this definition its C linkage,
// without which the name would not be found.
KivUInt32 kivLibcHeapSize = 0x8000000;

namespace {

namespace fs = std::filesystem;

// The round-trip test looks for these bytes in PARAM.SFO, and for the first eight of them spelled
// out as hex text; a change here has to be made there too.
const uint8_t kSecureId[16] = {0xC3, 0x11, 0x22, 0x33, 0x44, 0x55, 0x66, 0x77,
                               0x88, 0x99, 0xAA, 0xBB, 0xCC, 0xDD, 0xEE, 0x3C};
// Used with sizeof, so the closing zero is part of the icon's bytes, both when it is saved and
// when it is compared.
const char kIcon[] = "not really a picture";

// Runs once around the whole program, not per test. The heap comes first and goes last because the
// tests' resources are allocated from it; gtest takes ownership of the object and deletes it.
class EngineEnvironment : public ::testing::Environment {
public:
    void SetUp() override {
        FwMem::Initialise(nullptr, true);
        ASSERT_TRUE(Thread::InitialiseEnvironment());
    }
    void TearDown() override { FwMem::Shutdown(); }
};
::testing::Environment* const g_environment =
    ::testing::AddGlobalTestEnvironment(new EngineEnvironment);

// What the last callback was given.
struct Reported {
    // Adds up over requests; a test that wants the count of one request sets it to 0 first.
    int calls = 0;
    // Starts at -1, which tells "never called" apart from a reported failure, 0. OnFreeSpace
    // leaves it untouched.
    int value = -1;  // success flag, bytes loaded or the first figure
    // OnDataSize fills the first three and OnFreeSpace all four; the fourth is the size of the
    // existing save.
    int figures[4] = {};
    int user = 0;
} g_reported;

void OnSave(bool success, int user) {
    ++g_reported.calls;
    g_reported.value = success;
    g_reported.user = user;
}
void OnLoad(int bytes, int user) {
    ++g_reported.calls;
    g_reported.value = bytes;
    g_reported.user = user;
}
void OnDataSize(int kiB, int clusters, int clusterKiB, int user) {
    ++g_reported.calls;
    g_reported.value = kiB;
    g_reported.figures[0] = kiB;
    g_reported.figures[1] = clusters;
    g_reported.figures[2] = clusterKiB;
    g_reported.user = user;
}
void OnFreeSpace(int freeKiB, int freeClusters, int clusterKiB, int existingKiB, int user) {
    ++g_reported.calls;
    g_reported.figures[0] = freeKiB;
    g_reported.figures[1] = freeClusters;
    g_reported.figures[2] = clusterKiB;
    g_reported.figures[3] = existingKiB;
    g_reported.user = user;
}

// The bytes in a block of the engine's heap, owned by the resource (freed with its last reference).
ResourcePtr OwnedResource(const void* bytes, unsigned size) {
    // Taken from the engine's heap because the resource frees the block itself; memory from new or
    // the stack could not be handed over like this.
    char* block = static_cast<char*>(FwMem::CallAllocCallback(size, 16, nullptr, 0));
    std::memcpy(block, bytes, size);
    // Goes through the singleton, so a ResourceManager has to exist by now; in these tests it is
    // the fixture's member.
    return ResourceManager::ms_pSingleton->Request(block, size, true, nullptr);
}

// A file that cannot be opened gives an empty string, so a missing file shows up as a failed
// comparison.
std::string ReadHost(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

class SaveDataTest : public ::testing::Test {
protected:
    // The product code, the id and the icon are set before any request, as a save is refused
    // without a usable product code or an icon. A test that makes its own manager has to set up
    // what it needs again.
    void SetUp() override {
        kivTestReset();
        g_reported = Reported{};
        ASSERT_TRUE(m_mgr.Initialise());
        ASSERT_TRUE(m_mgr.SetProductCode(m_product.c_str()));
        ASSERT_TRUE(m_mgr.SetSecureFileId(kSecureId));
        ASSERT_TRUE(m_mgr.SetSysFileParamInfo("Title", "Subtitle", "Detail", 1));
        // The manager keeps its own reference: this one is dropped at once.
        ASSERT_TRUE(m_mgr.SetSysFile(SaveDataMgr::kIcon0, OwnedResource(kIcon, sizeof kIcon)));
    }
    void TearDown() override {
        // The manager ends before its folder is removed, so nothing is still at work on the files.
        m_mgr.Terminate();
        kivTestReset();
        fs::remove_all(Store());
        // Two steps up from root/savedata0/product is the root, so this removes
        // root/sealed-saves/product, which lies outside the folder removed above.
        fs::remove(Store().parent_path().parent_path() / "sealed-saves" / m_product);
    }
    fs::path Store() const {
        const char* root = std::getenv("KIV_ROOT");
        return fs::path(root ? root : ".") / "savedata0" / m_product;
    }
    // Updates as the kernel would, frame by frame, until the request has called back.
    void Finish() {
        // The limit makes a request that never ends fail the test and not hang it. The steady
        // clock keeps the ten seconds true if the system time is changed.
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!m_mgr.IsReady() && std::chrono::steady_clock::now() < end) {
            m_mgr.Update();
            Thread::Delay(200);
        }
        // A fatal assertion returns from Finish only: Save and Load carry on after it and still
        // return their value.
        ASSERT_TRUE(m_mgr.IsReady());
    }
    // True means that the request was accepted, not that the save worked; GetResult and
    // g_reported.value tell that. The bytes are passed by pointer, and the caller's string
    // outlives the request because Finish waits here.
    bool Save(const char* user, const char* name, const std::string& bytes, int opType = 0) {
        if (!m_mgr.RequestSave(opType, user, name, bytes.data(), int32_t(bytes.size()), OnSave, 7))
            return false;
        Finish();
        return true;
    }
    // The buffer comes back whatever the result was, so a caller that expects failure looks at
    // GetResult. The size must be that of the stored file, not an upper limit.
    std::string Load(const char* user, const char* name, size_t size, int opType = 0) {
        std::string buffer(size, '\0');
        if (!m_mgr.RequestLoad(opType, user, name, buffer.data(), int32_t(size), OnLoad, 8))
            return "(refused)";
        Finish();
        return buffer;
    }

    // The process id keeps test programs running side by side out of each other's folders. "V" and
    // at most 8 digits make 9 characters; a code of 10 is refused.
    std::string m_product = "V" + std::to_string(getpid() % 100000000);
    // Declared before the manager, so it is destroyed after it and still exists when the manager
    // drops its last references.
    ResourceManager m_resources;
    SaveDataMgr m_mgr;
};

// The reader's save files by user id, and the system file that every save writes.
struct ProgramFile {
    const char* user;
    const char* file;   // the name planted on
    const char* saved;  // the file the save is of
};
// In the last row the name planted on is not the save's own file: the icon is written along with
// OPTDATA.DAT, through a temporary of its own.
constexpr ProgramFile kProgramFiles[] = {{"DTBS", "DBID.DAT", "DBID.DAT"},
                                         {"OPTS", "OPTDATA.DAT", "OPTDATA.DAT"},
                                         {"BKMK", "BKMKDATA.DAT", "BKMKDATA.DAT"},
                                         {"SYSM", "SYSM.DAT", "SYSM.DAT"},
                                         {"NETW", "HEADER", "HEADER"},
                                         {"OPTS", "ICON0.PNG", "OPTDATA.DAT"}};

// A save copied from elsewhere may hold anything under the name of a temporary the next save
// makes: a link, a FIFO or a socket there is removed and the save goes on, a folder fails it
// cleanly (the file it was to replace stays); nothing is written through or waited on.
TEST_F(SaveDataTest, WhatHasATemporarysNameIsNeverWrittenThroughNorWaitedOn) {
    using kivtest::Special;
    kivtest::TestFolder elsewhere("savedata_outside");
    const fs::path outside = elsewhere / "own.txt";
    // The unnamed stream closes at the end of the statement, so the text is on disk before any
    // save runs.
    std::ofstream(outside) << "a file of the person's own";
    for (const ProgramFile& row : kProgramFiles) {
        std::string stored = "--";
        // This first save also creates the user's folder, in which the temporary is then planted.
        ASSERT_TRUE(Save(row.user, row.saved, stored));
        const fs::path temporary = Store() / row.user / (std::string("~") + row.file);
        // The folder has to come last: it is not removed, so any save after it in the same row
        // would fail as well.
        for (Special kind : {Special::kLink, Special::kFifo, Special::kSocket, Special::kFolder}) {
            SCOPED_TRACE(std::string(row.user) + "/~" + row.file + ", " +
                         kivtest::SpecialName(kind));
            ASSERT_TRUE(kivtest::PlantSpecial(kind, temporary, outside));
            // Two bytes that differ for each kind, so a save left over from the pass before cannot
            // pass for the new one. Load below asks for exactly this length.
            const std::string bytes = std::string("v") + char('0' + int(kind));
            EXPECT_TRUE(kivtest::RunsWithoutWaitingOnAFifo(
                [&] { ASSERT_TRUE(Save(row.user, row.saved, bytes)); }, {temporary}));
            const bool fails = kind == Special::kFolder;
            EXPECT_EQ(m_mgr.GetResult(), fails ? -1000 : 0);
            // A save that wrote through the planted link would have changed this text.
            EXPECT_EQ(ReadHost(outside), "a file of the person's own");
            // The file the save is of is written before the system files.
            if (!fails || std::strcmp(row.file, row.saved) != 0) stored = bytes;
            // With a folder in the way of ICON0.PNG, OPTDATA.DAT has already been replaced, so the
            // new bytes load although the save reported -1000. In the other rows the bytes saved
            // in the socket pass are still there.
            EXPECT_EQ(Load(row.user, row.saved, 2), stored);
            // symlink_status looks at the name itself; without it, a link left behind would be
            // judged by its target.
            EXPECT_EQ(fs::exists(fs::symlink_status(temporary)), fails);
        }
        // Clears the folder in the temporary's place. OPTS has two rows, and the second must start
        // clean.
        fs::remove_all(Store() / row.user);
    }
}

// In the place of a save file, a link (to a copy of the file, which would read well), a FIFO,
// a socket or the file grown to 64 MiB loads at once as damaged; the next save replaces it.
TEST_F(SaveDataTest, ALinkAFifoOrAGiantInPlaceOfASaveFileLoadsAtOnceAsDamaged) {
    using kivtest::Special;
    kivtest::TestFolder elsewhere("savedata_outside");
    const fs::path copy = elsewhere / "copy";
    for (const ProgramFile& row : kProgramFiles) {
        if (std::strcmp(row.file, row.saved) != 0) continue;  // a system file is never loaded
        std::string stored = "--";
        ASSERT_TRUE(Save(row.user, row.file, stored));
        const fs::path file = Store() / row.user / row.file;
        for (Special kind : {Special::kLink, Special::kFifo, Special::kSocket, Special::kGiant}) {
            SCOPED_TRACE(std::string(row.user) + "/" + row.file + ", " +
                         kivtest::SpecialName(kind));
            // Taken again in each pass, before the file is replaced, since the contents change
            // with each kind; the copy of the pass before is overwritten.
            fs::copy_file(file, copy, fs::copy_options::overwrite_existing);
            ASSERT_TRUE(kivtest::PlantSpecial(kind, file, copy));
            EXPECT_TRUE(
                kivtest::RunsWithoutWaitingOnAFifo([&] { Load(row.user, row.file, 2); }, {file}));
            // The same result as for a file of the wrong size; a missing file would give -100.
            EXPECT_EQ(m_mgr.GetResult(), -103);
            EXPECT_EQ(g_reported.value, 0);
            // Neither planting the link nor loading through its name may change the file it leads
            // to.
            EXPECT_EQ(ReadHost(copy), stored);
            stored = std::string("v") + char('0' + int(kind));
            // The save has to clear away what was planted, and it leaves a proper file for the
            // next kind to replace.
            ASSERT_TRUE(Save(row.user, row.file, stored));
            EXPECT_EQ(Load(row.user, row.file, 2), stored);
        }
        fs::remove_all(Store() / row.user);
    }
}

TEST_F(SaveDataTest, NamesFollowTheRules) {
    struct Row {
        const char* user;
        const char* file;
        bool accepted;
    };
    // The rows show the limits from both sides. Nine characters before the dot or four after it
    // are too many, while several dots are fine. A leading "~" is kept for temporaries. A user id
    // may be empty and may have 15 characters but not 16; ".", "..", a colon and a control
    // character are refused.
    const Row rows[] = {
        {"USER", "DATA.BIN", true},
        {"USER", "data.bin", false},
        {"USER", "HEADER", true},
        {"USER", "LONGNAME9.DAT", false},
        {"USER", "A.B.C", true},
        {"USER", "", false},
        {"USER", "ABC.DEFG", false},
        {"USER", "~DATA.BIN", false},
        {"", "DATA.BIN", true},
        {"..", "DATA.BIN", false},
        {".", "DATA.BIN", false},
        {"a:b", "DATA.BIN", false},
        {"fifteen_chars_x", "DATA.BIN", true},
        {"sixteen_chars_xx", "DATA.BIN", false},
        {"tab\there", "DATA.BIN", false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string(row.user) + " / " + row.file);
        EXPECT_EQ(Save(row.user, row.file, "x"), row.accepted);
        // A refused request never ran, so there is no result of its own to look at.
        if (row.accepted) {
            EXPECT_EQ(m_mgr.GetResult(), 0);
        }
    }
    EXPECT_TRUE(m_mgr.DataExists(m_product.c_str(), "USER"));
    EXPECT_FALSE(m_mgr.DataExists(m_product.c_str(), "OTHER"));
    EXPECT_FALSE(m_mgr.DataExists(m_product.c_str(), ".."));
    // The names are checked here as well: ".." as product or user would lead out of the store's
    // folders.
    EXPECT_FALSE(m_mgr.DataExists("..", "USER"));
    EXPECT_FALSE(m_mgr.DataExists(nullptr, "USER"));

    // The setter takes a code that is too long; it is the request that refuses it. The same holds
    // for ".." below.
    ASSERT_TRUE(m_mgr.SetProductCode("TENLETTERS"));
    EXPECT_FALSE(Save("USER", "DATA.BIN", "x")) << "a product code of 10 characters";
    ASSERT_TRUE(m_mgr.SetProductCode(".."));
    EXPECT_FALSE(Save("USER", "DATA.BIN", "x"));
}

TEST_F(SaveDataTest, RoundTripsKeepTheBytesAndTheSystemFiles) {
    // Less than one cluster of 32 KiB, exactly one, and a little more than three.
    for (size_t size : {size_t(1000), size_t(32768), size_t(100000)}) {
        SCOPED_TRACE(size);
        std::string bytes(size, '\0');
        // The added size shifts the pattern: the first bytes are 232, 0 and 160 for the three
        // sizes, so bytes left from the save before would not match.
        for (size_t i = 0; i < size; ++i) bytes[i] = char(i * 7 + size);
        ASSERT_TRUE(Save("USER", "DATA.BIN", bytes));
        EXPECT_EQ(g_reported.value, 1);
        EXPECT_EQ(g_reported.user, 7);
        EXPECT_EQ(Load("USER", "DATA.BIN", size), bytes);
        // A load reports the number of bytes it read, where a save reports only 1 or 0.
        EXPECT_EQ(g_reported.value, int(size));
        EXPECT_EQ(g_reported.user, 8);
        EXPECT_EQ(m_mgr.GetResult(), 0);
    }
    const fs::path folder = Store() / "USER";
    EXPECT_EQ(ReadHost(folder / "ICON0.PNG"), std::string(kIcon, sizeof kIcon));
    const std::string param = ReadHost(folder / "PARAM.SFO");
    EXPECT_NE(param.find("Title"), std::string::npos);
    // Built with a length because the id has no closing zero.
    EXPECT_EQ(param.find(std::string(reinterpret_cast<const char*>(kSecureId), 16)),
              std::string::npos)
        << "the store never holds the id";
    EXPECT_EQ(param.find("c311223344556677"), std::string::npos);
    EXPECT_EQ(param.find("C311223344556677"), std::string::npos);
    // Temporaries carry a leading "~"; after saves that worked none may remain.
    for (const auto& entry : fs::directory_iterator(folder))
        EXPECT_NE(entry.path().filename().string()[0], '~') << entry.path();
}

TEST_F(SaveDataTest, OpTypesAndRequestsGiveTheirResults) {
    struct Row {
        int opType;
        bool accepted;
        int32_t result;
    };
    // Types 0 and 3 do the work, 1 and 2 are accepted but end in -1000, and types outside 0 to 3
    // are refused at once. The loads below go through the same rows.
    const Row saves[] = {{0, true, 0}, {1, true, -1000}, {2, true, -1000},
                         {3, true, 0}, {4, false, 0},    {-1, false, 0}};
    for (const Row& row : saves) {
        SCOPED_TRACE("save op type " + std::to_string(row.opType));
        // Set back so that the check after the save sees the calls of this request alone.
        g_reported.calls = 0;
        ASSERT_EQ(Save("USER", "DATA.BIN", "12345", row.opType), row.accepted);
        if (!row.accepted) continue;
        EXPECT_EQ(g_reported.calls, 1);
        EXPECT_EQ(m_mgr.GetResult(), row.result);
        EXPECT_EQ(g_reported.value, row.result == 0);
    }
    for (const Row& row : saves) {
        SCOPED_TRACE("load op type " + std::to_string(row.opType));
        const std::string loaded = Load("USER", "DATA.BIN", 5, row.opType);
        if (!row.accepted) {
            EXPECT_EQ(loaded, "(refused)");
            continue;
        }
        EXPECT_EQ(m_mgr.GetResult(), row.result);
        // The save holds the 5 bytes of "12345", so a load that works reports 5.
        EXPECT_EQ(g_reported.value, row.result == 0 ? 5 : 0);
    }
    // Unlike saves and loads, a delete is accepted even with type 9, and each of them calls back
    // with failure.
    for (int opType : {0, 3, 9}) {
        SCOPED_TRACE("delete op type " + std::to_string(opType));
        ASSERT_TRUE(m_mgr.RequestDelete(opType, "USER", OnSave, 3));
        Finish();
        EXPECT_EQ(g_reported.value, 0);
        EXPECT_EQ(m_mgr.GetResult(), -1000);
    }
    EXPECT_TRUE(fs::exists(Store() / "USER" / "DATA.BIN")) << "deletes delete nothing";
}

TEST_F(SaveDataTest, LoadsOfTheWrongSizeOrAMissingSaveFail) {
    ASSERT_TRUE(Save("USER", "DATA.BIN", std::string(100, 'a')));
    // One byte less than the 100 stored: a load does not cut the data to fit but fails, with no
    // bytes reported.
    Load("USER", "DATA.BIN", 99);
    EXPECT_EQ(m_mgr.GetResult(), -103);
    EXPECT_EQ(g_reported.value, 0);
    Load("USER", "OTHER.BIN", 100);
    EXPECT_EQ(m_mgr.GetResult(), -100);
    // A user without a folder gives the same result as a missing file in a folder that exists.
    Load("NOBODY", "DATA.BIN", 100);
    EXPECT_EQ(m_mgr.GetResult(), -100);
    EXPECT_EQ(g_reported.value, 0);
}

TEST_F(SaveDataTest, RequestsAreRefusedWhileBusyAndFromInsideTheCallback) {
    // Static, because only a lambda without captures converts to the plain function pointer a
    // callback is; statics can be used in it without being captured.
    static SaveDataMgr* mgr = nullptr;
    // Starts as true, so the check after Finish also fails if the callback never ran.
    static bool acceptedInside = true;
    mgr = &m_mgr;
    const std::string bytes = "abc";
    ASSERT_TRUE(m_mgr.RequestSave(
        0, "USER", "DATA.BIN", bytes.data(), 3,
        [](bool, int) {
            // The manager still counts as busy while it calls back, so a follow-up request has to
            // wait until the callback has returned. The result can already be read at this point.
            acceptedInside = mgr->RequestGetDataSize(5, OnDataSize, 0);
            EXPECT_EQ(mgr->GetResult(), 0);
        },
        0));
    // The save is still open, as Finish has not been called yet; settings are refused along with
    // requests during that time.
    EXPECT_FALSE(m_mgr.RequestGetFreeSpace("USER", OnFreeSpace, 0));
    EXPECT_FALSE(m_mgr.SetProductCode("OTHER"));
    EXPECT_FALSE(m_mgr.SetSysFileParamInfoToOverwrite(true, true, true, true));
    Finish();
    EXPECT_FALSE(acceptedInside);
    kivTestSetSaveDataFreeSpace(5000);
    EXPECT_TRUE(m_mgr.RequestGetFreeSpace("USER", OnFreeSpace, 4)) << "ready again";
    Finish();
    EXPECT_EQ(g_reported.figures[0], 5000);
    // Only whole clusters count: 5000 / 32 is 156, with 8 KiB left over.
    EXPECT_EQ(g_reported.figures[1], 5000 / 32);
    EXPECT_EQ(g_reported.figures[2], 32);
    EXPECT_EQ(g_reported.user, 4);
}

// The program's main loop updates the manager while the save-data thread makes its requests: an
// update that lands while a request is being made must not end it before the worker has run it.
TEST_F(SaveDataTest, AnUpdateFromAnotherThreadNeverEndsARequestBeforeItRan) {
    const std::string stored(64, 's');
    ASSERT_TRUE(Save("USER", "DATA.BIN", stored));
    std::atomic<bool> stop{false};
    // From here until the join no fatal assertion may be used: leaving the test with the thread
    // still joinable would end the whole program. That is why the loop counts its failures and
    // checks them at the end.
    std::thread mainLoop([&] {
        while (!stop.load()) m_mgr.Update();
    });
    int early = 0;
    for (int i = 0; i < 1000; ++i) {
        // Zeroed anew in each round, so a load reported done before the worker ran leaves bytes
        // that differ from the stored "s".
        std::string buffer(stored.size(), '\0');
        while (!m_mgr.RequestLoad(0, "USER", "DATA.BIN", buffer.data(), int32_t(buffer.size()),
                                  OnLoad, 0))
            std::this_thread::yield();  // the last request's update may still be ending it
        while (!m_mgr.IsReady()) std::this_thread::yield();
        early += buffer != stored;
    }
    // Set before the join, which would otherwise wait forever.
    stop = true;
    mainLoop.join();
    EXPECT_EQ(early, 0) << "loads reported done before their bytes were read";
}

// The room is the card's (here set by the test), and the existing data is what the user's save
// takes now: its files, in whole KiB.
TEST_F(SaveDataTest, FreeSpaceNamesTheRoomAndWhatTheUsersSaveTakes) {
    const std::string bytes(5000, 'b');
    // The callback may be null; Finish then sees the end of the request through IsReady alone.
    ASSERT_TRUE(m_mgr.RequestSave(0, "USER", "DATA.BIN", bytes.data(), 5000, nullptr, 0));
    Finish();
    // Adds up all files in the folder, the system files included, since they count as part of the
    // user's save.
    uint64_t saved = 0;
    for (auto const& entry : std::filesystem::directory_iterator(Store() / "USER"))
        saved += entry.file_size();
    ASSERT_GE(saved, 5000u);
    // The existing size is rounded down to whole KiB, as the division does, and is 0 for a user
    // who has no save. A room of 7 KiB, less than one cluster, must still be reported as it is.
    const struct {
        const char* user;
        long long room;
        int existingKiB;
    } rows[] = {{"USER", 7, int(saved / 1024)}, {"NOBODY", 100000, 0}};
    for (auto const& row : rows) {
        SCOPED_TRACE(row.user);
        kivTestSetSaveDataFreeSpace(row.room);
        ASSERT_TRUE(m_mgr.RequestGetFreeSpace(row.user, OnFreeSpace, 0));
        Finish();
        EXPECT_EQ(m_mgr.GetResult(), 0);
        EXPECT_EQ(g_reported.figures[0], row.room);
        EXPECT_EQ(g_reported.figures[3], row.existingKiB);
    }
    kivTestSetSaveDataFreeSpace(-1);
    ASSERT_TRUE(m_mgr.RequestGetFreeSpace("USER", OnFreeSpace, 0));
    Finish();
    EXPECT_NE(g_reported.figures[0], 0x1400000) << "the file system's room, not a fixed figure";
}

TEST_F(SaveDataTest, DataSizesAreCountedInClusters) {
    struct Row {
        int bytes;
        int kiB, clusters, clusterKiB;
    };
    // Anything up to 32768 bytes counts as one full cluster of 32 KiB. Above that the figures are
    // rounded down: 100000 bytes are 97 whole KiB and 3 whole clusters.
    const Row rows[] = {
        {1000, 32, 1, 32}, {32767, 32, 1, 32}, {32768, 32, 1, 32}, {100000, 97, 3, 97}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.bytes);
        ASSERT_TRUE(m_mgr.RequestGetDataSize(row.bytes, OnDataSize, 2));
        Finish();
        EXPECT_EQ(g_reported.figures[0], row.kiB);
        EXPECT_EQ(g_reported.figures[1], row.clusters);
        EXPECT_EQ(g_reported.figures[2], row.clusterKiB);
    }
}

TEST_F(SaveDataTest, BadDataAndMissingIconsAreRefused) {
    EXPECT_FALSE(m_mgr.RequestSave(0, "USER", "DATA.BIN", nullptr, 5, OnSave, 0));
    EXPECT_FALSE(m_mgr.RequestSave(0, "USER", "DATA.BIN", "x", -1, OnSave, 0));
    char buffer[4];
    EXPECT_FALSE(m_mgr.RequestLoad(0, "USER", "DATA.BIN", nullptr, 4, OnLoad, 0));
    EXPECT_FALSE(m_mgr.RequestLoad(0, "USER", "DATA.BIN", buffer, -4, OnLoad, 0));
    // Neither 5 nor -1 names a system file, so both are refused.
    EXPECT_FALSE(m_mgr.SetSysFile(5, OwnedResource(kIcon, 3)));
    EXPECT_FALSE(m_mgr.SetSysFile(-1, OwnedResource(kIcon, 3)));

    // A system file is held until it is replaced or the manager ends.
    ResourcePtr first = OwnedResource(kIcon, 3), second = OwnedResource(kIcon, 4);
    ASSERT_TRUE(m_mgr.SetSysFile(SaveDataMgr::kPic1, first));
    // One reference is the test's own and the other the manager's.
    EXPECT_EQ(first->GetRefCount(), 2);
    ASSERT_TRUE(m_mgr.SetSysFile(SaveDataMgr::kPic1, second));
    // Replacing the file gives back the manager's reference to the first one, and only the test's
    // is left.
    EXPECT_EQ(first->GetRefCount(), 1);
    EXPECT_EQ(second->GetRefCount(), 2);
    m_mgr.Terminate();
    EXPECT_EQ(second->GetRefCount(), 1);
    // Started again so that TearDown ends a running manager, as in the other tests.
    ASSERT_TRUE(m_mgr.Initialise());

    // A second manager, because the fixture's already has an icon and other settings.
    SaveDataMgr fresh;
    ASSERT_TRUE(fresh.Initialise());
    ASSERT_TRUE(fresh.SetProductCode(m_product.c_str()));
    EXPECT_FALSE(fresh.RequestSave(0, "USER", "DATA.BIN", "x", 1, OnSave, 0)) << "no icon set";
    // Thirteen characters, one more than a title may have; the twelve below are the longest
    // accepted.
    EXPECT_FALSE(fresh.SetNewFileSaveDataTitle("thirteen char"));
    EXPECT_TRUE(fresh.SetNewFileSaveDataTitle("twelve chars"));
    ASSERT_TRUE(fresh.SetLanguage(3));
    EXPECT_EQ(fresh.GetSystemLanguage(), SaveDataMgr::kGerman);
    // A number with no language of its own is accepted and falls back to English.
    ASSERT_TRUE(fresh.SetLanguage(40));
    EXPECT_EQ(fresh.GetSystemLanguage(), SaveDataMgr::kEnglish);
}

TEST_F(SaveDataTest, AShortWriteKeepsTheOldSaveAndLeavesNoTemporary) {
    const std::string before(1000, 'a');
    ASSERT_TRUE(Save("USER", "DATA.BIN", before));
    // Half of the 1000 bytes, so the write breaks off in the middle of the data.
    ASSERT_EQ(kivTestFailWritesAfter("savedata0", 500), 0);
    ASSERT_TRUE(Save("USER", "DATA.BIN", std::string(1000, 'b')));
    EXPECT_EQ(m_mgr.GetResult(), -101);
    EXPECT_EQ(g_reported.value, 0);
    kivTestFailWritesAfter("savedata0", -1);
    // The new bytes go to a temporary first, so the old file is untouched by a write that breaks
    // off.
    EXPECT_EQ(Load("USER", "DATA.BIN", 1000), before);
    for (const auto& entry : fs::directory_iterator(Store() / "USER"))
        EXPECT_NE(entry.path().filename().string()[0], '~') << entry.path();
}

// Killed at several moments of its saves (the file's writes, its seal, the rename), the process
// leaves a whole save that loads, never one refused as damaged.
TEST_F(SaveDataTest, AProcessKilledMidSaveLeavesTheOldOrTheNewSave) {
    // Large enough for a save to take some time, which gives the kill a chance to land inside one.
    const size_t size = 100000;
    ASSERT_TRUE(Save("USER", "DATA.BIN", std::string(size, 'a')));
    // In microseconds, so the child lives from 15 to 260 milliseconds, its own start included.
    for (useconds_t delay : {15000, 40000, 90000, 150000, 260000}) {
        SCOPED_TRACE(delay);
        // Only the thread that calls fork goes on in the child; a worker started before would be
        // missing there.
        m_mgr.Terminate();  // the child starts its own manager and worker
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        // The child must never return into gtest, or it would run the remaining tests a second
        // time. It leaves by _exit, which skips the parent's exit handlers, or is killed in the
        // loop.
        if (child == 0) {
            SaveDataMgr mgr;
            if (!mgr.Initialise() || !mgr.SetProductCode(m_product.c_str()) ||
                !mgr.SetSecureFileId(kSecureId) ||
                !mgr.SetSysFile(SaveDataMgr::kIcon0, OwnedResource(kIcon, sizeof kIcon)))
                _exit(1);
            // Each version is one letter throughout and none is the "a" of the first save, so a
            // mixture of two saves would match none of the three strings.
            const std::string versions[2] = {std::string(size, 'b'), std::string(size, 'c')};
            for (int round = 0;; ++round) {
                const std::string& bytes = versions[round % 2];
                // A request that is not accepted is simply tried again in the next round with the
                // other version.
                if (mgr.RequestSave(0, "USER", "DATA.BIN", bytes.data(), int32_t(size), nullptr, 0))
                    while (!mgr.IsReady()) mgr.Update();
            }
        }
        usleep(delay);
        kill(child, SIGKILL);
        int status = 0;
        // Waits until the child is really gone, so that it cannot touch the files while the parent
        // loads them, and leaves no zombie behind.
        waitpid(child, &status, 0);
        // Ending the manager means its settings are made again. The icon is left out, as only a
        // load follows.
        ASSERT_TRUE(m_mgr.Initialise());
        ASSERT_TRUE(m_mgr.SetProductCode(m_product.c_str()));
        ASSERT_TRUE(m_mgr.SetSecureFileId(kSecureId));
        const std::string loaded = Load("USER", "DATA.BIN", size);
        // The save found here is also the starting point of the next delay, so from the second
        // pass on the old save may already be of "b" or "c".
        ASSERT_EQ(m_mgr.GetResult(), 0);
        EXPECT_TRUE(loaded == std::string(size, 'a') || loaded == std::string(size, 'b') ||
                    loaded == std::string(size, 'c'))
            << "a whole save, never a mixture or a cut";
    }
}

}  // namespace
