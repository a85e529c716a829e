// Book containers kivmnb wrote at build time: described by the archive handle in file and memory
// form, refused when damaged, and a comic book registered, opened and served through queued
// requests end to end.
#include <cstring>
#include <fstream>

#include "Archive/ArchiveHandle.h"
#include "Archive/ArchiveResult.h"
#include "Mp4/MnbAtoms.h"
#include "archive_fixture.h"

namespace archive_manager_test {
namespace {

// Checks book containers against the files they were built from. ReadBook fetches a whole
// container from the run root as the reference image, SourceFile fetches an original input, and
// Text turns a loaded block into a string for comparing. The tests go from a bare handle, through
// damaged books, to a registered book whose parts are loaded by name or by byte range. A container
// holds a metadata section and a content section, and the content runs to the end of the file.
kivlodex::Bytes ReadBook(const std::string& name) {
    // Falls back to the current directory when KIV_ROOT is not set. A file that cannot be opened
    // gives empty bytes, so callers check for that first.
    const char* root = std::getenv("KIV_ROOT");
    std::ifstream in(std::string(root ? root : ".") + "/host0/mnb/" + name, std::ios::binary);
    return kivlodex::Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// KIV_MNB_DATA is a string fixed at build time. A file that cannot be opened reads as an empty
// string.
std::string SourceFile(const std::string& name) {
    std::ifstream in(std::string(KIV_MNB_DATA) + "/" + name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Takes the length from size, so zero bytes in binary data are kept.
std::string Text(void const* data, unsigned size) {
    return std::string(static_cast<char const*>(data), size);
}

class BookTest : public ArchiveFixture {};

TEST_F(BookTest, HandlesDescribeEveryFormat) {
    struct Case {
        const char* file;
        int format;
        bool mounted;  // the comic format mounts its private section
    } cases[] = {{"qoma.mnb", 1, true},
                 {"bksf.mnb", 0, false},
                 {"xmdf.mnb", 2, false},
                 {"qoma-large.mp4", 1, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        const kivlodex::Bytes bytes = ReadBook(c.file);
        ASSERT_FALSE(bytes.empty());
        ArchiveHandle handle;
        // The open flag is off: type, format and offsets must come from the description alone.
        ASSERT_EQ(handle.Initialise(0, (std::string("mnb/") + c.file).c_str(), nullptr, false), 0);
        EXPECT_FALSE(handle.IsOpen());
        ASSERT_NE(handle.GetArchiveInfo(), nullptr);
        EXPECT_EQ(handle.GetType(), 2);
        EXPECT_EQ(handle.GetFormat(), c.format);
        EXPECT_TRUE(handle.HasContent());
        EXPECT_EQ(handle.GetSize(), bytes.size());
        EXPECT_EQ(handle.GetContentOffset() + handle.GetContentSize(), bytes.size());
        // In all of these formats the content section is itself a packed archive and starts with
        // its mark.
        EXPECT_EQ(std::memcmp(bytes.data() + handle.GetContentOffset(), "LODX", 4), 0);
        ASSERT_EQ(handle.Open(false), 0);
        // Open returns 0 for the other formats too, but they have no archive mounted afterwards,
        // so the return value alone does not show that files can be read.
        EXPECT_EQ(!handle.GetLodexHandle().IsEmpty(), c.mounted);
        if (c.mounted) {
            // In the comic format the covers lie in the private archive, so both offsets name its
            // first byte.
            EXPECT_EQ(handle.GetCoverOffset(), handle.GetMetadataOffset());
            EXPECT_EQ(std::memcmp(bytes.data() + handle.GetMetadataOffset(), "LODX", 4), 0);
        }
        // The same book in memory reads alike.
        ArchiveHandle image;
        // The memory form takes a non-const pointer, hence a copy that keeps the reference image
        // untouched.
        kivlodex::Bytes copy = bytes;
        ASSERT_EQ(image.Initialise(c.file, reinterpret_cast<char*>(copy.data()),
                                   unsigned(copy.size()), nullptr, true),
                  0);
        // Bytes 14 and 15 are padding that nothing writes.
        auto const* a = reinterpret_cast<unsigned char const*>(image.GetArchiveInfo());
        auto const* b = reinterpret_cast<unsigned char const*>(handle.GetArchiveInfo());
        // Compares bytes 0 to 13 and 16 to 39, which is all of the 40-byte layout but the padding.
        EXPECT_EQ(std::memcmp(a, b, 14), 0);
        EXPECT_EQ(std::memcmp(a + 16, b + 16, 24), 0);
    }
}

TEST_F(BookTest, DamagedBooksAreRefused) {
    for (const char* damage : {"isom-major", "no-isom", "ftyp-72", "moov-first", "no-private",
                               "child-past-parent", "short-bprf", "cut"}) {
        SCOPED_TRACE(damage);
        ArchiveHandle handle;
        const std::string path = std::string("mnb/damage-") + damage + ".mnb";
        // Each kind of damage ends in the same code, so a caller cannot tell them apart by the
        // result.
        EXPECT_EQ(handle.Initialise(0, path.c_str(), nullptr, true), ArchiveResult::kInvalidMnb);
        EXPECT_FALSE(handle.IsOpen());
        EXPECT_TRUE(handle.GetLodexHandle().IsEmpty());
    }
}

// Registered, described, its content opened, tiles and covers served by queued requests.
TEST_F(BookTest, AComicBookEndToEnd) {
    const int id = manager->Register(0, "mnb/qoma.mnb", nullptr, true);
    ASSERT_GT(id, 0);
    ArchiveInfo const* info = manager->GetArchiveInfo(id);
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(info->m_type, 2);
    EXPECT_EQ(info->m_format, 1);
    EXPECT_EQ(info->m_hasContent, 1);

    unsigned size = 0;
    // The book's own id reaches the private section; the tiles need the separate id from
    // OpenContent.
    void* metadata = manager->LoadFile(id, "metadata.xml", &size);
    ASSERT_NE(metadata, nullptr);
    EXPECT_EQ(Text(metadata, size), SourceFile("private/metadata.xml"));
    FwMem::CallFreeCallback(metadata);

    const int content = manager->OpenContent(id, nullptr);
    ASSERT_GT(content, 0);
    struct Case {
        int archive;
        const char* name;
        const char* source;
    } cases[] = {{content, "S0M0X0Y0.sdx1", "content/S0M0X0Y0.sdx1"},
                 {content, "S0M0X1Y1.sdx1", "content/S0M0X1Y1.sdx1"},
                 {content, "header.bin", "content/header.bin"},
                 {id, "cover_sd.dxt3", "private/cover_sd.dxt3"}};
    std::vector<ResourcePtr> resources;
    // All four requests are queued before the first wait. A priority has room for three, so the
    // last call may block until the worker takes one.
    for (const Case& c : cases)
        resources.push_back(manager->RequestResource(c.archive, c.name, ArchiveManager::kPriority2,
                                                     nullptr, nullptr, nullptr));
    for (size_t i = 0; i < resources.size(); ++i) {
        SCOPED_TRACE(cases[i].name);
        ASSERT_TRUE(resources[i]);
        // The data and size are read once the worker has finished with the resource.
        resources[i]->WaitForLoad();
        EXPECT_EQ(Text(resources[i]->GetData(), resources[i]->GetSize()),
                  SourceFile(cases[i].source));
    }
    // The content part is closed before its book is unregistered. Both calls overwrite their
    // argument with -1, so copies are passed.
    int closing = content;
    EXPECT_EQ(manager->CloseContent(closing), 0);
    int registered = id;
    EXPECT_EQ(manager->Unregister(registered), 0);
}

// An e-book's covers are byte ranges of the file, found through the sample table.
TEST_F(BookTest, EBookCoversByRange) {
    const kivlodex::Bytes bytes = ReadBook("bksf.mnb");
    int id = manager->Register(0, "mnb/bksf.mnb", nullptr, true);
    ASSERT_GT(id, 0);
    ArchiveInfo const* info = manager->GetArchiveInfo(id);
    ASSERT_NE(info, nullptr);
    // This format mounts no archive, so the metadata is fetched as a plain byte range of the file.
    ResourcePtr metadata = manager->RequestResource(
        id, info->m_metadataSize, info->m_metadataOffset, IStreamer::kSeekBegin,
        ArchiveManager::kPriority1, nullptr, nullptr, nullptr);
    ASSERT_TRUE(metadata);
    metadata->WaitForLoad();
    ASSERT_EQ(metadata->GetSize(), info->m_metadataSize);
    // The sample table lies at the end of the metadata section.
    const char* section = static_cast<const char*>(metadata->GetData());
    const char* mdst = nullptr;
    // Looks for the tag four bytes into an atom, after its length field, so mdst is the atom's
    // start. Adding 8 to i rather than taking 8 from the size keeps a section under 8 bytes from
    // wrapping around. The last match wins.
    for (unsigned i = 0; i + 8 <= metadata->GetSize(); ++i)
        if (std::memcmp(section + i + 4, "MDST", 4) == 0) mdst = section + i;
    ASSERT_NE(mdst, nullptr);
    // Skips the length and the tag, 8 bytes in all. In a 1,000-byte section with the atom at 900,
    // the table starts at 908 and has 92 bytes.
    MnbMDSTAtom samples(mdst + 8, unsigned(section + metadata->GetSize() - mdst - 8));
    ASSERT_EQ(samples.GetNumSamples(), 1u);
    // Sample offsets count from the start of the covers, so m_coversOffset is added to get a file
    // position.
    ResourcePtr cover = manager->RequestResource(
        id, samples.GetSampleSize(0), info->m_coversOffset + samples.GetSampleOffset(0),
        IStreamer::kSeekBegin, ArchiveManager::kPriority1, nullptr, nullptr, nullptr);
    ASSERT_TRUE(cover);
    cover->WaitForLoad();
    ASSERT_EQ(cover->GetSize(), samples.GetSampleSize(0));
    EXPECT_EQ(std::memcmp(cover->GetData(), "\x89PNG", 4), 0);
    EXPECT_EQ(manager->Unregister(id), 0);
}

}  // namespace
}  // namespace archive_manager_test
