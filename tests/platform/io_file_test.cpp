/*
 * Runs the kivIo calls against real files in a DeviceFolder and compares what they report with
 * what the host holds, using stat, streams and std::filesystem for the host's side. File and
 * folder descriptors come from separate opens, are expected to be 3 or more, and go back through
 * their own close call. Several tests close a file and open it again by path, so contents and
 * times are checked after storage. The console test is the exception: it switches on a capture
 * kept in kivhost::tty and has to switch it off again.
 */
#include <fcntl.h>
#include <gtest/gtest.h>
#include <kiv/io.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <future>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "../common/device_folder.h"
#include "io/tty.h"

namespace {

TEST(IoFile, WriteSeekReadAndStatus) {
    kivtest::DeviceFolder folder{"io_test"};
    std::string path = folder.Path("data.bin");
    int fd = kivIoOpen(path.c_str(), KIV_O_WRONLY | KIV_O_CREAT | KIV_O_TRUNC, 0x1C0);
    ASSERT_GE(fd, 3);
    EXPECT_EQ(kivIoWrite(fd, "hello world", 11), 11);
    char byte;
    EXPECT_EQ(kivIoRead(fd, &byte, 1), KIV_IO_ERROR_BAD_FD);  // write-only descriptor
    EXPECT_EQ(kivIoClose(fd), 0);
    // No open comes between the two closes, so the number cannot have been handed out again and
    // must be refused.
    EXPECT_EQ(kivIoClose(fd), KIV_IO_ERROR_BAD_FD);

    fd = kivIoOpen(path.c_str(), KIV_O_RDONLY, 0);
    ASSERT_GE(fd, 3);
    // With 11 bytes stored, the end is offset 11 and five back is 6, the start of "world". The
    // 16-byte read therefore returns the 5 bytes left, and the next one returns 0 for end of file.
    EXPECT_EQ(kivIoLseek(fd, 0, KIV_SEEK_END), 11);
    EXPECT_EQ(kivIoLseek(fd, -5, KIV_SEEK_CUR), 6);
    char buf[16] = {};
    EXPECT_EQ(kivIoRead(fd, buf, sizeof(buf)), 5);
    EXPECT_EQ(std::string(buf, 5), "world");
    EXPECT_EQ(kivIoRead(fd, buf, sizeof(buf)), 0);
    EXPECT_EQ(kivIoLseek(fd, -1, KIV_SEEK_SET), KIV_IO_ERROR_INVALID);
    EXPECT_EQ(kivIoLseek(fd, 0, 7), KIV_IO_ERROR_INVALID);
    EXPECT_EQ(kivIoWrite(fd, "x", 1), KIV_IO_ERROR_BAD_FD);  // read-only descriptor

    kivIoClose(fd);
    KivIoStat st;
    ASSERT_EQ(kivIoGetstat(path.c_str(), &st), 0);
    EXPECT_EQ(st.st_size, 11);
    EXPECT_TRUE(KIV_S_ISREG(st.st_mode));
    EXPECT_TRUE(st.st_mode & KIV_S_IRUSR);
    EXPECT_GE(st.st_modify_time.year, 2020);
    struct stat host;
    ASSERT_EQ(stat((folder.Host() / "data.bin").c_str(), &host), 0);
    EXPECT_EQ(host.st_mode & 0002, 0u) << "created files are never world-writable";
}

TEST(IoFile, ErrorsCarryTheHostErrno) {
    kivtest::DeviceFolder folder{"io_test"};
    std::string file = folder.Path("f");
    std::string dir = folder.Path("d");
    ASSERT_GE(kivIoClose(kivIoOpen(file.c_str(), KIV_O_WRONLY | KIV_O_CREAT, 0)), 0);
    ASSERT_EQ(kivIoMkdir(dir.c_str(), 0x1C0), 0);
    // This file keeps d from being empty, which the "rmdir not empty" row depends on.
    ASSERT_GE(kivIoClose(kivIoOpen(folder.Path("d/inner").c_str(), KIV_O_WRONLY | KIV_O_CREAT, 0)),
              0);

    struct Case {
        int result;
        int expected;
        const char* what;
    };
    // The calls run while the table is being built, from the first row to the last, before
    // anything is compared. Each is expected to fail, so f and d stay as set up for the rows after
    // it. In the last row both arguments are bad, and the expected fault means the null entry is
    // reported ahead of the unknown descriptor.
    const Case cases[] = {
        {kivIoOpen(folder.Path("missing").c_str(), KIV_O_RDONLY, 0), KIV_IO_ERRNO(ENOENT),
         "missing"},
        {kivIoOpen(file.c_str(), KIV_O_WRONLY | KIV_O_CREAT | KIV_O_EXCL, 0), KIV_IO_ERRNO(EEXIST),
         "exclusive"},
        {kivIoOpen(file.c_str(), 0, 0), KIV_IO_ERROR_INVALID, "no access flags"},
        {kivIoOpen(dir.c_str(), KIV_O_RDONLY, 0), KIV_IO_ERRNO(EISDIR), "open a folder"},
        {kivIoMkdir(dir.c_str(), 0), int(0x80010011), "mkdir existing"},
        {kivIoRmdir(dir.c_str()), KIV_IO_ERRNO(ENOTEMPTY), "rmdir not empty"},
        {kivIoRemove(dir.c_str()), KIV_IO_ERRNO(EISDIR), "remove a folder"},
        {kivIoRemove(folder.Path("missing").c_str()), KIV_IO_ERRNO(ENOENT), "remove missing"},
        {kivIoOpen(folder.Path("f/below").c_str(), KIV_O_RDONLY, 0), KIV_IO_ERRNO(ENOTDIR),
         "file as folder"},
        {kivIoRead(0, nullptr, 1), KIV_IO_ERROR_BAD_FD, "descriptor 0"},
        {kivIoDread(12345, nullptr), KIV_IO_ERROR_FAULT, "null entry"},
    };
    for (const Case& c : cases) EXPECT_EQ(c.result, c.expected) << c.what;
    // Pins the constant as a number: 0x80010000 plus ENOENT, which is 2 on Linux. The "mkdir
    // existing" row follows the same pattern with EEXIST, 17, giving 0x80010011.
    EXPECT_EQ(KIV_IO_ERROR_NOT_FOUND, int32_t(0x80010002));
}

TEST(IoFile, RenameRemoveAndFolders) {
    kivtest::DeviceFolder folder{"io_test"};
    ASSERT_EQ(kivIoMkdir(folder.Path("sub").c_str(), 0), 0);
    for (const char* name : {"sub/a", "sub/b"})
        kivIoClose(kivIoOpen(folder.Path(name).c_str(), KIV_O_WRONLY | KIV_O_CREAT, 0));
    ASSERT_EQ(kivIoRename(folder.Path("sub/b").c_str(), folder.Path("sub/c").c_str()), 0);

    int dfd = kivIoDopen(folder.Path("sub").c_str());
    ASSERT_GE(dfd, 3);
    EXPECT_EQ(kivIoRead(dfd, nullptr, 0), KIV_IO_ERROR_BAD_FD);
    std::set<std::string> names;
    KivIoDirent entry;
    int rc;
    // A positive result is one entry, 0 is the end and a negative value an error. Keeping rc
    // outside the loop lets the check after it tell a finished listing from a failed one.
    while ((rc = kivIoDread(dfd, &entry)) > 0) {
        names.insert(entry.d_name);
        if (std::string(entry.d_name) == "a") {
            EXPECT_TRUE(KIV_S_ISREG(entry.d_stat.st_mode));
        }
        if (std::string(entry.d_name) == ".") {
            EXPECT_TRUE(KIV_S_ISDIR(entry.d_stat.st_mode));
        }
    }
    EXPECT_EQ(rc, 0);
    // The set makes the host's listing order irrelevant; c in place of b shows that the rename
    // took effect.
    EXPECT_EQ(names, (std::set<std::string>{".", "..", "a", "c"}));
    // A folder descriptor is refused by the file close and stays open, since kivIoDclose must
    // still succeed on it.
    EXPECT_EQ(kivIoClose(dfd), KIV_IO_ERROR_BAD_FD);
    EXPECT_EQ(kivIoDclose(dfd), 0);

    // Both files have to go first, because kivIoRmdir refuses a folder that still has entries.
    EXPECT_EQ(kivIoRemove(folder.Path("sub/a").c_str()), 0);
    EXPECT_EQ(kivIoRemove(folder.Path("sub/c").c_str()), 0);
    EXPECT_EQ(kivIoRmdir(folder.Path("sub").c_str()), 0);
    KivIoStat st;
    EXPECT_EQ(kivIoGetstat(folder.Path("sub").c_str(), &st), KIV_IO_ERROR_NOT_FOUND);
}

// A name with backslashes (the reader's database folder) is one entry, listed as written; the
// nested folders an earlier run made of it move to that name, and only those.
TEST(IoFile, ABackslashIsPartOfANameAndTheOldNestedFormMovesToIt) {
    namespace fs = std::filesystem;
    kivtest::DeviceFolder folder{"io_backslash"};
    // Returns the names in a folder without those starting with a dot, which drops "." and "..". A
    // folder that cannot be opened is recorded as a failure and gives an empty set.
    auto listed = [&](const std::string& path) {
        std::set<std::string> names;
        int dfd = kivIoDopen(folder.Path(path).c_str());
        EXPECT_GE(dfd, 0) << path;
        KivIoDirent entry;
        while (dfd >= 0 && kivIoDread(dfd, &entry) > 0)
            if (entry.d_name[0] != '.') names.insert(entry.d_name);
        if (dfd >= 0) kivIoDclose(dfd);
        return names;
    };
    // Returns at most 15 bytes of a file. A failed open, a failed read and an empty file all give
    // "", so the checks below that expect "" also look at the host to see that the nested file is
    // still in place.
    auto read = [&](const std::string& path) {
        char text[16] = {};
        int fd = kivIoOpen(folder.Path(path).c_str(), KIV_O_RDONLY, 0);
        if (fd < 0) return std::string();
        int n = kivIoRead(fd, text, sizeof text - 1);
        kivIoClose(fd);
        return std::string(text, n > 0 ? size_t(n) : 0);
    };

    ASSERT_EQ(kivIoMkdir(folder.Path("new").c_str(), 0), 0);
    ASSERT_EQ(kivIoMkdir(folder.Path("new/ZORB\\SAVEDATA\\DTBS").c_str(), 0), 0);
    int fd = kivIoOpen(folder.Path("new/ZORB\\SAVEDATA\\DTBS/DBID.DAT").c_str(),
                       KIV_O_WRONLY | KIV_O_CREAT, 0);
    ASSERT_GE(fd, 0);
    kivIoWrite(fd, "db", 2);
    kivIoClose(fd);
    EXPECT_EQ(listed("new"), (std::set<std::string>{"ZORB\\SAVEDATA\\DTBS"}));
    EXPECT_EQ(listed("new/ZORB\\SAVEDATA\\DTBS"), (std::set<std::string>{"DBID.DAT"}));
    // On a POSIX host a backslash is an ordinary character in a name, so this path has one folder
    // between "new" and the file, not three.
    EXPECT_TRUE(fs::is_regular_file(folder.Host() / "new" / "ZORB\\SAVEDATA\\DTBS" / "DBID.DAT"));

    // Laid out by an earlier run: found under the name as written, and moved there.
    fs::create_directories(folder.Host() / "old" / "ZORB" / "SAVEDATA" / "DTBS");
    std::ofstream(folder.Host() / "old" / "ZORB" / "SAVEDATA" / "DTBS" / "DBID.DAT") << "kept";
    std::ofstream(folder.Host() / "old" / "ZORB" / "other.txt") << "other";
    // This open by the written name is what causes the move, so the listings must come after it.
    // DTBS moves with its file and the emptied SAVEDATA goes, while ZORB stays because it still
    // holds other.txt.
    EXPECT_EQ(read("old/ZORB\\SAVEDATA\\DTBS/DBID.DAT"), "kept");
    EXPECT_EQ(listed("old"), (std::set<std::string>{"ZORB", "ZORB\\SAVEDATA\\DTBS"}));
    EXPECT_EQ(listed("old/ZORB"), (std::set<std::string>{"other.txt"})) << "emptied folders go";

    // A name that is already there is never replaced, and names that climb never move.
    fs::create_directories(folder.Host() / "both" / "A" / "B");
    // The folder under the written name exists but is empty, so the read finds no f there, and the
    // nested f must stay where it is.
    fs::create_directories(folder.Host() / "both" / "A\\B");
    std::ofstream(folder.Host() / "both" / "A" / "B" / "f") << "nested";
    EXPECT_EQ(read("both/A\\B/f"), "");
    EXPECT_TRUE(fs::exists(folder.Host() / "both" / "A" / "B" / "f"));
    fs::create_directories(folder.Host() / "outside");
    std::ofstream(folder.Host() / "outside" / "f") << "outside";
    ASSERT_EQ(kivIoMkdir(folder.Path("in").c_str(), 0), 0);
    // Read as nested folders, this name would be in/../outside/f, which is the file just written;
    // moving it would take a file from outside "in".
    EXPECT_EQ(read("in/..\\outside\\f"), "");
    EXPECT_TRUE(fs::exists(folder.Host() / "outside" / "f"));
}

TEST(IoFile, ChstatChangesTimesSizeAndMode) {
    kivtest::DeviceFolder folder{"io_test"};
    std::string path = folder.Path("t");
    int fd = kivIoOpen(path.c_str(), KIV_O_WRONLY | KIV_O_CREAT, 0);
    kivIoWrite(fd, "0123456789", 10);
    kivIoClose(fd);

    KivIoStat want = {};
    want.st_modify_time = KivDateTime{2010, 7, 15, 10, 20, 30, 250000};
    want.st_size = 4;
    want.st_mode = KIV_S_IRUSR;
    // The mask picks the fields to apply, so the zeroed ones in want, such as the other times, are
    // left out. Size 4 cuts the ten bytes written above.
    ASSERT_EQ(kivIoChstat(path.c_str(), &want, KIV_CST_MT | KIV_CST_SIZE | KIV_CST_MODE), 0);
    KivIoStat st;
    ASSERT_EQ(kivIoGetstat(path.c_str(), &st), 0);
    EXPECT_EQ(st.st_size, 4);
    EXPECT_EQ(st.st_mode & (KIV_S_IRUSR | KIV_S_IWUSR), KIV_S_IRUSR);
    const KivDateTime& m = st.st_modify_time;
    EXPECT_EQ((std::vector<int>{m.year, m.month, m.day, m.hour, m.minute, m.second}),
              (std::vector<int>{2010, 7, 15, 10, 20, 30}));
    EXPECT_EQ(m.microsecond, 250000u);

    want.st_access_time = KivDateTime{2010, 2, 30, 0, 0, 0, 0};  // no such day
    // Only the access time is selected, so the refusal can come from nothing but the 30th of
    // February.
    EXPECT_EQ(kivIoChstat(path.c_str(), &want, KIV_CST_AT), KIV_IO_ERROR_INVALID);
}

// Flattens a time into a vector so that one EXPECT_EQ compares every part and prints both times
// when they differ.
std::vector<long> Fields(const KivDateTime& t) {
    return {t.year, t.month, t.day, t.hour, t.minute, t.second, long(t.microsecond)};
}

// The creation time is the file's birth: a file rewritten in place with its modification time
// put back (as the reader's database expects of an unchanged archive) reports both times as
// before, in its status and in its folder's listing, however much later the rewrite comes.
TEST(IoFile, RewritingAFileKeepsItsCreationTime) {
    kivtest::DeviceFolder folder{"io_test"};
    const std::string path = folder.Write("t", "first");
    KivIoStat born;
    ASSERT_EQ(kivIoGetstat(path.c_str(), &born), 0);
    const std::string host = (folder.Host() / "t").string();
    struct stat first;
    ASSERT_EQ(::stat(host.c_str(), &first), 0);

    // The host's change time moves on a coarse clock: rewrite until it has moved.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    // Starting from an equal copy makes the loop run at least once, so the file is rewritten
    // before the times are compared.
    struct stat now = first;
    while (now.st_ctim.tv_sec == first.st_ctim.tv_sec &&
           now.st_ctim.tv_nsec == first.st_ctim.tv_nsec) {
        ASSERT_LT(std::chrono::steady_clock::now(), deadline) << "the change time never moved";
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        // The temporary stream is flushed and closed at the end of this statement. It has to be
        // finished before kivIoChstat puts the modification time back, or a later flush would move
        // that time again.
        std::ofstream(host, std::ios::binary | std::ios::trunc) << "other";
        ASSERT_EQ(kivIoChstat(path.c_str(), &born, KIV_CST_MT), 0);
        ASSERT_EQ(::stat(host.c_str(), &now), 0);
    }

    KivIoStat rewritten;
    ASSERT_EQ(kivIoGetstat(path.c_str(), &rewritten), 0);
    // The host's change time has moved by now, so a creation time taken from it would differ here.
    EXPECT_EQ(Fields(rewritten.st_create_time), Fields(born.st_create_time));
    EXPECT_EQ(Fields(rewritten.st_modify_time), Fields(born.st_modify_time));

    const int dfd = kivIoDopen(folder.Path("").c_str());
    ASSERT_GE(dfd, 3);
    KivIoDirent entry;
    // Without this flag, a listing that left out "t" would pass with nothing compared.
    bool listed = false;
    while (kivIoDread(dfd, &entry) > 0) {
        if (std::string(entry.d_name) != "t") continue;
        listed = true;
        EXPECT_EQ(Fields(entry.d_stat.st_create_time), Fields(born.st_create_time));
        EXPECT_EQ(Fields(entry.d_stat.st_modify_time), Fields(born.st_modify_time));
    }
    EXPECT_EQ(kivIoDclose(dfd), 0);
    EXPECT_TRUE(listed);
}

TEST(IoFile, ConsoleWritesReachTheCaptureAndNeverUseDescriptorZero) {
    int fd = kivIoOpen("tty0:", KIV_O_RDWR, 0);
    ASSERT_GE(fd, 3);
    // Capture must be on before the write, and it is switched off below because the setting
    // outlives this test's own variables.
    kivhost::tty::SetCapture(true);
    EXPECT_EQ(kivIoWrite(fd, "to the console\n", 15), 15);
    EXPECT_EQ(kivhost::tty::TakeCaptured(), "to the console\n");
    kivhost::tty::SetCapture(false);
    EXPECT_EQ(kivIoLseek(fd, 0, KIV_SEEK_SET), KIV_IO_ERRNO(ESPIPE));
    EXPECT_EQ(kivIoClose(fd), 0);
}

// A FIFO or a socket (or a device) holds no stored file: opening one for reading answers at once
// with a file that fails every read, as a damaged file does, and opening it for writing is
// refused; nothing waits for a peer that never comes.
TEST(IoFile, ANonFileOpensAtOnceAsDamagedAndIsRefusedForWriting) {
    kivtest::DeviceFolder folder{"io_special"};
    struct Kind {
        const char* what;
        // Makes the special file at the given host path and returns false if the host cannot.
        std::function<bool(const std::filesystem::path&)> make;
    };
    const Kind kinds[] = {
        {"a FIFO", [](const std::filesystem::path& at) { return mkfifo(at.c_str(), 0644) == 0; }},
        {"a socket", [](const std::filesystem::path& at) {
             sockaddr_un address{};
             address.sun_family = AF_UNIX;
             // The path must leave room for its terminating zero, so a length equal to the array
             // is already too long; this check also keeps the strcpy within bounds.
             if (at.string().size() >= sizeof address.sun_path) return false;
             std::strcpy(address.sun_path, at.c_str());
             int fd = socket(AF_UNIX, SOCK_STREAM, 0);
             // Binding creates the socket's name in the folder, and the name stays after the
             // descriptor is closed, so what is opened later has no peer.
             bool bound = bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
             close(fd);
             return bound;
         }}};
    for (const Kind& kind : kinds) {
        SCOPED_TRACE(kind.what);
        // The third character of what tells the files apart: "a FIFO" gives stuckF.lodex and "a
        // socket" gives stucks.lodex.
        const std::string name = std::string("stuck") + kind.what[2] + ".lodex";
        const std::filesystem::path host = folder.Host() / name;
        if (!kind.make(host)) {
            ADD_FAILURE() << "could not make it here";
            continue;
        }
        const std::string path = folder.Path(name);
        // A blocking open of a FIFO for reading waits for a writer, so it runs on its own thread
        // with a time limit. Both get() and the destructor of a future from std::async wait for
        // that thread, so a stuck open has to be released before the test can end.
        auto opened = std::async(std::launch::async,
                                 [&] { return kivIoOpen(path.c_str(), KIV_O_RDONLY, 0); });
        if (opened.wait_for(std::chrono::seconds(20)) != std::future_status::ready) {
            ADD_FAILURE() << "the open waits";
            // Lets a waiting FIFO open go, so that the test ends.
            close(::open(host.c_str(), O_WRONLY | O_NONBLOCK));
        }
        const int fd = opened.get();
        ASSERT_GE(fd, 3);
        char buf[8];
        EXPECT_EQ(kivIoRead(fd, buf, sizeof buf), KIV_IO_ERROR_IO);
        EXPECT_EQ(kivIoClose(fd), 0);
        EXPECT_EQ(kivIoOpen(path.c_str(), KIV_O_WRONLY, 0), KIV_IO_ERROR_INVALID);
        // On Linux a plain read-write open of a FIFO succeeds without a peer, so the host alone
        // would not refuse this one.
        EXPECT_EQ(kivIoOpen(path.c_str(), KIV_O_RDWR | KIV_O_CREAT | KIV_O_TRUNC, 0),
                  KIV_IO_ERROR_INVALID);
    }
}

}  // namespace
