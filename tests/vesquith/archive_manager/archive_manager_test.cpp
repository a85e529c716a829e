// The archive manager's synchronous operations: ids and descriptors, content parts, whole-file
// and byte-range loads, and the current file server's pseudo-archive.
#include <cstring>

#include "Archive/ArchiveResult.h"
#include "archive_fixture.h"

namespace archive_manager_test {
namespace {

// Exercises the manager through integer ids on the calling thread. Register turns a path into an
// id, and the loads, content parts and descriptions are then reached through that id until
// Unregister gives the descriptor back. Ids keep counting up while descriptors are reused, so an
// old id does not come to mean a new archive. Loaded blocks belong to the caller, who returns them
// with FwMem::CallFreeCallback. Both fixture archives are written before a test starts, one plain
// and one with a content part inside.
class ArchiveManagerTest : public ArchiveFixture {
protected:
    void SetUp() override {
        ArchiveFixture::SetUp();
        plain = Write("plain.lodex", ComicArchive(false));
        book = Write("book.lodex", ComicArchive(true));
    }
    std::string plain, book;
};

TEST_F(ArchiveManagerTest, ResultNames) {
    struct Case {
        int code;
        const char* text;
    } cases[] = {
        {0, "kAllOk"},        {-3, "kTooMany"},         {-8, "kCancelled"}, {-22, "kIoSeek"},
        {-31, "kInvalidMnb"}, {-32, "kInvalidMnbType"}, {-11, ""},          {1, ""}};
    // Codes without a name, here -11 and 1, give an empty string and not null.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        EXPECT_STREQ(ArchiveResult::GetString(c.code), c.text);
    }
    EXPECT_TRUE(ArchiveResult::IsIoError(-20));
    EXPECT_FALSE(ArchiveResult::IsIoError(-23));
}

TEST_F(ArchiveManagerTest, IdsDescriptorsAndTheirReuse) {
    int a = manager->Register(0, plain.c_str(), nullptr, true);
    // Registering the same path again gives a second id with its own open state; paths are not
    // merged.
    int b = manager->Register(0, plain.c_str(), nullptr, false);
    EXPECT_EQ(a, 11);
    EXPECT_EQ(b, 12);
    int c = manager->Register(0, book.c_str(), nullptr, true);
    int d = manager->Register(0, plain.c_str(), nullptr, true);
    int e = manager->Register(0, plain.c_str(), nullptr, true);
    // Five archives are registered by now, a to e, and that fills the table.
    EXPECT_EQ(manager->Register(0, plain.c_str(), nullptr, true), ArchiveResult::kTooMany);
    // The address is kept to show further down that the descriptor itself is used again.
    ArchiveHandle* bHandle = manager->GetArchiveHandle(b);
    ASSERT_NE(bHandle, nullptr);
    EXPECT_FALSE(bHandle->IsOpen());
    EXPECT_NE(manager->GetArchiveInfo(b), nullptr);
    // Unregister takes the id by reference and sets it to -1 on success, so a copy is passed and b
    // keeps the stale value for the next call.
    int removed = b;
    EXPECT_EQ(manager->Unregister(removed), 0);
    EXPECT_EQ(removed, -1);
    EXPECT_EQ(manager->Unregister(b), ArchiveResult::kNotFound);
    EXPECT_EQ(b, 12);  // left as it was
    const int reused = manager->Register(0, book.c_str(), nullptr, true);
    // The new archive sits in b's descriptor but gets an id above e, so the stale id 12 stays
    // unknown.
    EXPECT_GT(reused, e);
    EXPECT_EQ(manager->GetArchiveHandle(reused), bHandle);
    unsigned size = 0;
    // The neighbours of the reused descriptor must still load from their own archives.
    for (int id : {a, c}) {
        void* data = manager->LoadFile(id, "stored.bin", &size);
        ASSERT_NE(data, nullptr);
        EXPECT_EQ(size, 3000u);
        FwMem::CallFreeCallback(data);
    }
    // A failed registration frees its descriptor again.
    int one = d;
    // The table is full again, so d makes room for one. The failed registration takes that place,
    // and the next one can succeed only if it was given back.
    manager->Unregister(one);
    EXPECT_EQ(manager->Register(0, "missing.lodex", nullptr, true), ArchiveResult::kNotFound);
    EXPECT_GT(manager->Register(0, plain.c_str(), nullptr, true), 0);
    // The id -9 stands for the current file server and counts as registered without a Register
    // call.
    EXPECT_TRUE(manager->IsRegisteredArchiveId(-9));
    // Unregister has set one to -1 by now.
    EXPECT_FALSE(manager->IsRegisteredArchiveId(one));
}

TEST_F(ArchiveManagerTest, OpenAndCloseArchivesAndContent) {
    const int id = manager->Register(0, book.c_str(), nullptr, false);
    ASSERT_GT(id, 0);
    EXPECT_FALSE(manager->HasOpenedArchive());
    unsigned size = 1;
    // A registered but closed archive serves nothing, and the size is reset from 1 to 0.
    EXPECT_EQ(manager->LoadFile(id, "stored.bin", &size), nullptr);
    EXPECT_EQ(size, 0u);
    EXPECT_EQ(manager->OpenArchive(id), 0);
    EXPECT_TRUE(manager->HasOpenedArchive());
    EXPECT_EQ(manager->OpenArchive(99), ArchiveResult::kNotFound);
    EXPECT_EQ(manager->CloseArchive(99), ArchiveResult::kNotFound);

    int none = id;
    // With no content open the answer is kInvalid. The same wrong id gives kInvalidParameter
    // further down, once a content part is open.
    EXPECT_EQ(manager->CloseContent(none), ArchiveResult::kInvalid);
    // The content part gets an id from the same counter as the archives, hence larger than id.
    const int content = manager->OpenContent(id, nullptr);
    ASSERT_GT(content, id);
    // A second content part is refused while the first is open.
    EXPECT_EQ(manager->OpenContent(id, nullptr), ArchiveResult::kTooMany);
    void* inner = manager->LoadFile(content, "inner.bin", &size);
    ASSERT_NE(inner, nullptr);
    EXPECT_EQ(size, 700u);
    EXPECT_TRUE(std::memcmp(inner, Pattern(700, 2).data(), 700) == 0);
    FwMem::CallFreeCallback(inner);
    int other = id;
    EXPECT_EQ(manager->CloseContent(other), ArchiveResult::kInvalidParameter);
    int closing = content;
    EXPECT_EQ(manager->CloseContent(closing), 0);
    EXPECT_EQ(closing, -1);
    EXPECT_EQ(manager->GetArchiveHandle(content), nullptr);
    EXPECT_EQ(manager->CloseArchive(id), 0);
    EXPECT_FALSE(manager->HasOpenedArchive());
}

TEST_F(ArchiveManagerTest, LoadsFromArchivesAndTheCurrentServer) {
    const int id = manager->Register(0, plain.c_str(), nullptr, true);
    ASSERT_GT(id, 0);
    Write("loose.bin", kivlodex::Bytes(123, 'L'));
    const std::string loose = folder.Name() + "/loose.bin";
    const kivlodex::Bytes archive = ComicArchive(false);
    struct Case {
        const char* what;
        int id;
        const char* name;
        unsigned size;
    } cases[] = {{"stored", id, "stored.bin", 3000},
                 {"compressed", id, "packed.bin", 5000},
                 {"missing name", id, "nothing.bin", 0},
                 {"current server", -9, loose.c_str(), 123},
                 {"unregistered", 77, "stored.bin", 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // 99 is no expected size, so each case proves that the size was written.
        unsigned size = 99;
        void* data = manager->LoadFile(c.id, c.name, &size);
        EXPECT_EQ(size, c.size);
        EXPECT_EQ(data != nullptr, c.size != 0);
        if (data) FwMem::CallFreeCallback(data);
    }
    struct Range {
        const char* what;
        // A range names bytes of the archive file itself, not of a file packed in it, which is why
        // the result is compared with the raw archive image.
        int id;
        unsigned size;
        unsigned offset;
        IStreamer::SeekMode mode;
        unsigned got;
    } ranges[] = {{"head", id, 16, 0, IStreamer::kSeekBegin, 16},
                  {"middle", id, 100, 40, IStreamer::kSeekBegin, 100},
                  {"seek that lands elsewhere", id, 16, 0, IStreamer::kSeekEnd, 0},
                  {"current server", -9, 16, 0, IStreamer::kSeekBegin, 0},
                  {"unregistered", 77, 16, 0, IStreamer::kSeekBegin, 0}};
    for (const Range& r : ranges) {
        SCOPED_TRACE(r.what);
        unsigned size = r.size;
        // The size goes in as the bytes wanted and comes back as the bytes loaded. Asking for 16
        // bytes at offset 0 from the end gives 0, because the seek does not land on position 0.
        // The id -9 loads whole files but no ranges.
        void* data = manager->LoadData(r.id, size, r.offset, r.mode);
        EXPECT_EQ(size, r.got);
        ASSERT_EQ(data != nullptr, r.got != 0);
        if (!data) continue;
        EXPECT_TRUE(std::memcmp(data, archive.data() + r.offset, r.got) == 0);
        FwMem::CallFreeCallback(data);
    }
}

TEST_F(ArchiveManagerTest, LoadFileRetryWaitsForTheRegistration) {
    std::atomic<int> id{-1};
    std::thread late([&] {
        // The delay lets LoadFileRetry start asking before the archive exists.
        std::this_thread::sleep_for(std::chrono::milliseconds(150));
        id = manager->Register(0, plain.c_str(), nullptr, true);
    });
    unsigned size = 0;
    // Ids count from 10, so the registration to come is 11.
    void* data = manager->LoadFileRetry(11, "packed.bin", &size);
    // Joined ahead of the assertion below, which returns on failure; destroying a thread that is
    // still joinable ends the program.
    late.join();
    EXPECT_EQ(id.load(), 11);
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(size, 5000u);
    FwMem::CallFreeCallback(data);
}

}  // namespace
}  // namespace archive_manager_test
