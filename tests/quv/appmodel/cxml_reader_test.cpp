/*
 * Checks the CXML reader against documents that the project's writer builds in memory. SampleDoc
 * supplies intact bytes; a test loads them into a Document, from the buffer or through a file, and
 * reads values back through Element handles and the util functions. Other tests damage the bytes
 * first and expect a failed load or, for bad attribute values, a good load and a refusal on
 * access. A buffer loaded without copying is used in place, so the byte vector is declared before
 * its Document and outlives it.
 */
#include <gtest/gtest.h>

#include "cxml_fixture.h"
#include "misc/file/local_file.h"
#include "misc/file/mem_file.h"
#include "resource/cxml/library/cxml_document.h"
#include "resource/cxml/library/cxml_element.h"
#include "resource/cxml/library/cxml_util.h"

namespace {

using namespace quv::cxml;
using namespace kiv::test;

// A small document exercising every attribute type.
Bytes SampleDoc() {
    CxmlNode root("resource");
    // The tests count these ten attributes and rely on their values: the blob has five bytes so
    // that a four-byte buffer is just too small for it.
    root.attrs = {CxmlAttr::Int("count", -7),
                  CxmlAttr::Float("scale", 1.5f),
                  CxmlAttr::String("title", "hello"),
                  CxmlAttr::WString("wide", u"abcde"),
                  CxmlAttr::Hash("h", 0x12345678),
                  CxmlAttr::IntArray("ia", {1, 2, 3}),
                  CxmlAttr::FloatArray("fa", {0.5f, 0.25f}),
                  CxmlAttr::File("blob", {1, 2, 3, 4, 5}),
                  CxmlAttr::ID("name", "root_id"),
                  CxmlAttr::IDHash("id", 0xCAFEF00D)};
    // Each child is filled through the reference Add returned before the next Add runs, so no
    // reference is used after the root has grown again.
    CxmlNode& a = root.Add(CxmlNode("child"));
    // Both references point back at the root, one by its ID text and one by its ID hash.
    a.attrs = {CxmlAttr::IDHash("id", 0x11111111), CxmlAttr::IDRef("ref", "root_id"),
               CxmlAttr::IDHashRef("href", 0xCAFEF00D), CxmlAttr::Hash("zero", 0)};
    CxmlNode& b = root.Add(CxmlNode("child"));
    // Here id is a plain Hash and name a plain String, unlike the ID types on the root, so the
    // child searches are tried on both kinds. The first child has no name attribute.
    b.attrs = {CxmlAttr::Hash("id", 0x22222222), CxmlAttr::String("name", "second")};
    root.Add(CxmlNode("other"));
    return kiv::rcc::WriteCxml(root);
}

// Output variables are shared between the calls, so each value is checked before a later call
// overwrites it.
TEST(CxmlDocument, ReadsEveryAttributeTypeFromMemory) {
    const Bytes bytes = SampleDoc();
    Document doc;
    ASSERT_EQ(doc.CreateFromBuffer(bytes.data(), bytes.size(), false), 0);
    const Element root = doc.GetDocumentElement();
    ASSERT_TRUE(root);
    EXPECT_STREQ(root.GetName(), "resource");
    EXPECT_EQ(root.GetNumChild(), 3u);
    EXPECT_EQ(root.NumAttribute(), 10u);

    int32_t i = 0;
    float f = 0;
    const char* s = nullptr;
    const char16_t* ws = nullptr;
    uint32_t len = 0, h = 0;
    const int32_t* ia = nullptr;
    const float* fa = nullptr;
    File file;
    EXPECT_EQ(util::GetInt(root, "count", &i), 0);
    EXPECT_EQ(i, -7);
    EXPECT_EQ(util::GetFloat(root, "scale", &f), 0);
    EXPECT_EQ(f, 1.5f);
    EXPECT_EQ(util::GetString(root, "title", &s, &len), 0);
    EXPECT_STREQ(s, "hello");
    // The terminator is not counted: "hello" gives 5.
    EXPECT_EQ(len, 5u);
    // The stored length of a wide string is in bytes: 10 bytes are 5 characters.
    EXPECT_EQ(util::GetWString(root, "wide", &ws, &len), 0);
    EXPECT_EQ(len, 5u);
    EXPECT_EQ(std::u16string(ws, len), u"abcde");
    EXPECT_EQ(util::GetHash(root, "h", &h), 0);
    EXPECT_EQ(h, 0x12345678u);
    EXPECT_EQ(util::GetIntArray(root, "ia", &ia, &len), 0);
    // Asserted rather than expected, because the next line indexes the array by this length.
    ASSERT_EQ(len, 3u);
    EXPECT_EQ(ia[2], 3);
    EXPECT_EQ(util::GetFloatArray(root, "fa", &fa, &len), 0);
    ASSERT_EQ(len, 2u);
    EXPECT_EQ(fa[1], 0.25f);
    EXPECT_EQ(util::GetFile(root, "blob", &file), 0);
    ASSERT_NE(file.GetAddr(), nullptr);
    EXPECT_EQ(file.GetSize(), 5u);
    EXPECT_EQ(static_cast<const uint8_t*>(file.GetAddr())[4], 5);
    EXPECT_EQ(util::GetID(root, "name", &s), 0);
    EXPECT_STREQ(s, "root_id");

    const Element child = root.GetFirstChild();
    Element entity;
    EXPECT_EQ(util::GetIDRef(child, "ref", &s, &entity), 0);
    EXPECT_STREQ(s, "root_id");
    // Elements are handles into the document, so two of them are the same element when their
    // offsets are equal.
    EXPECT_EQ(entity.offset, root.offset);
    EXPECT_EQ(util::GetIDHashRef(child, "href", &h, &entity), 0);
    EXPECT_EQ(h, 0xCAFEF00Du);
    EXPECT_EQ(entity.offset, root.offset);
    // A hash entry of 0 is stored and reported as an error.
    h = 1;
    // The preset 1 shows that the call writes its output even though it returns an error.
    EXPECT_EQ(util::GetHash(child, "zero", &h), kErrorInvalidParam);
    EXPECT_EQ(h, 0u);
    // Type mismatch and missing attribute.
    EXPECT_EQ(util::GetInt(root, "title", &i), kErrorAttributeType);
    EXPECT_EQ(util::GetInt(root, "nothing", &i), kErrorNoAttribute);
    Attribute attr;
    EXPECT_EQ(root.GetAttribute(-1, &attr), kErrorInvalidParam);
    EXPECT_EQ(util::FindEmptyAttribute(root, &attr), kErrorNoAttribute);

    EXPECT_TRUE(doc.IsRegisteredID("root_id"));
    // "root" is only the beginning of the registered "root_id"; a match needs the whole text.
    EXPECT_FALSE(doc.IsRegisteredID("root"));
    EXPECT_TRUE(doc.IsRegisteredIDHash(0x11111111));
    // Hash 0 counts as registered although no element here has it as its ID hash. The empty
    // document below gives the same answer.
    EXPECT_TRUE(doc.IsRegisteredIDHash(0));
    EXPECT_FALSE(doc.IsRegisteredIDHash(0x33333333));
}

TEST(CxmlDocument, WalksLinksAndFindsChildren) {
    const Bytes bytes = SampleDoc();
    Document doc;
    ASSERT_EQ(doc.CreateFromBuffer(bytes.data(), bytes.size(), false), 0);
    const Element root = doc.GetDocumentElement();
    const Element first = root.GetFirstChild();
    const Element last = root.GetLastChild();
    EXPECT_STREQ(last.GetName(), "other");
    // With three children, two steps from the first must land on the last, and two steps back on
    // the first.
    EXPECT_EQ(first.GetNextSibling().GetNextSibling().offset, last.offset);
    EXPECT_EQ(last.GetPreviousSibling().GetPreviousSibling().offset, first.offset);
    EXPECT_EQ(first.GetParent().offset, root.offset);
    // Walking off the tree gives an element that tests false, and such an element can itself be
    // walked from, so calls can be chained without a check between them.
    EXPECT_FALSE(root.GetParent());
    EXPECT_FALSE(last.GetNextSibling());
    EXPECT_FALSE(Element().GetFirstChild());

    EXPECT_EQ(util::FindChildElement(root, "other").offset, last.offset);
    // By hash: IDHash and Hash attributes both match; 0 never does.
    EXPECT_EQ(util::FindChildElement(root, "child", "id", 0x11111111u).offset, first.offset);
    EXPECT_STREQ(util::FindChildElement(root, "child", "id", 0x22222222u).GetName(), "child");
    EXPECT_FALSE(util::FindChildElement(root, "child", "id", 0u));
    // By text: String attributes match, a null value takes the first child of the name.
    EXPECT_TRUE(util::FindChildElement(root, "child", "name", "second"));
    // The first child has no name attribute at all and is still found: with a null value only the
    // element name decides.
    EXPECT_EQ(
        util::FindChildElement(root, "child", "name", static_cast<const char*>(nullptr)).offset,
        first.offset);
    EXPECT_TRUE(util::CheckElementName(root, "resource"));
    EXPECT_FALSE(util::CheckElementName(Element(), "resource"));
}

// One damaged header or table per row: the same result from memory and from a file.
struct HeaderCase {
    // Shown in failure traces, but also compared in HeaderCases to pick out one row, so renaming
    // that row changes what is expected of it.
    const char* name;
    // Edits the bytes of a fresh sample in place; being a plain function pointer, it takes only
    // lambdas without captures.
    void (*damage)(Bytes&);
    int32_t expected;
};

// The 0 in the row "offset equal to size" is not the final expectation: HeaderCases replaces it
// with one error for memory and another for files.
const HeaderCase kHeaderCases[] = {
    {"magic ignored", [](Bytes& b) { std::memcpy(b.data(), "XXXX", 4); }, 0},
    {"version 0x100",
     [](Bytes& b) {
         auto h = HeaderOf(b);
         h.version = 0x100;
         SetHeader(b, h);
     },
     0},
    {"version 0x111", [](Bytes& b) { kiv::rcc::ApplyDamage(b, kiv::rcc::Damage::Version); },
     kErrorVersion},
    {"79 bytes", [](Bytes& b) { kiv::rcc::ApplyDamage(b, kiv::rcc::Damage::Truncate); },
     kErrorRead},
    {"offset equal to size",
     [](Bytes& b) { kiv::rcc::ApplyDamage(b, kiv::rcc::Damage::TreePastEnd); }, 0},
    {"one byte past", [](Bytes& b) { kiv::rcc::ApplyDamage(b, kiv::rcc::Damage::TreeOneByteOver); },
     kErrorRead},
    {"bad terminator",
     [](Bytes& b) { kiv::rcc::ApplyDamage(b, kiv::rcc::Damage::StringTerminator); },
     kErrorInvalidData},
    {"int array size not a multiple of 4",
     [](Bytes& b) { kiv::rcc::ApplyDamage(b, kiv::rcc::Damage::IntArrayOdd); }, kErrorInvalidData},
    {"float array size not a multiple of 4",
     [](Bytes& b) {
         auto h = HeaderOf(b);
         // A valid size is a multiple of 4, so one more leaves a remainder of 1.
         h.floatarraytable_size += 1;
         SetHeader(b, h);
     },
     kErrorInvalidData},
    {"negative table offset",
     [](Bytes& b) {
         auto h = HeaderOf(b);
         // A bad start is a seek error, whereas a table that starts well and runs past the end is
         // a read error.
         h.hashtable_offset = -16;
         SetHeader(b, h);
     },
     kErrorSeek},
    {"huge table size",
     [](Bytes& b) {
         auto h = HeaderOf(b);
         // This is 16 below 2^32, so a 32-bit sum of offset and size would wrap: offset 100 would
         // give an end of 84 and seem to fit. The row needs an end check that does not wrap.
         h.filetable_size = 0xFFFFFFF0u;
         SetHeader(b, h);
     },
     kErrorRead},
};

// Loads each damaged sample four ways: from memory in place and copied, then from a file with the
// embedded files copied and left behind. Each load gets a new Document, so no state carries over
// from a failed one.
TEST(CxmlDocument, HeaderCases) {
    for (const HeaderCase& c : kHeaderCases) {
        SCOPED_TRACE(c.name);
        Bytes bytes = SampleDoc();
        c.damage(bytes);
        int32_t expected_memory = c.expected;
        int32_t expected_file = c.expected;
        // A tree at the end of a buffer is an offset not below the buffer size; from a file it
        // is a table reaching past the end.
        if (std::string(c.name) == "offset equal to size") {
            expected_memory = kErrorSeek;
            expected_file = kErrorRead;
        }
        Document mem;
        EXPECT_EQ(mem.CreateFromBuffer(bytes.data(), bytes.size(), false), expected_memory);
        // A failed load leaves nothing reachable, though some tables were already set.
        if (expected_memory != 0) {
            EXPECT_FALSE(mem.GetDocumentElement());
        }
        Document copy;
        EXPECT_EQ(copy.CreateFromBuffer(bytes.data(), bytes.size(), true), expected_memory);
        // Every row overwrites the same file, which works because the rows run one after another.
        const std::string path = WriteTemp("header_case.cxml", bytes);
        int32_t err = 0;
        Document from_file;
        EXPECT_EQ(from_file.CreateFromFile(quv::LocalFile::Open(path.c_str(), 1, 0, &err), true),
                  expected_file);
        // Left in the file, the file table is read from there later: it is checked the same way.
        Document file_table_kept;
        EXPECT_EQ(
            file_table_kept.CreateFromFile(quv::LocalFile::Open(path.c_str(), 1, 0, &err), false),
            expected_file);
    }
}

// A header with no tree behind it is a valid document: loading succeeds, and the missing root
// answers 0 children instead of having to be checked first.
TEST(CxmlDocument, EmptyHeaderLoadsWithoutRoot) {
    Bytes bytes(sizeof(Header));
    SetHeader(bytes, Header());
    Document doc;
    ASSERT_EQ(doc.CreateFromBuffer(bytes.data(), bytes.size(), false), 0);
    EXPECT_FALSE(doc.GetDocumentElement());
    EXPECT_EQ(doc.GetDocumentElement().GetNumChild(), 0u);
    EXPECT_TRUE(doc.IsRegisteredIDHash(0));
}

// The load accepts the cycle, so the walks themselves must be bounded. If the bound were lost,
// this test would hang rather than fail an expectation.
TEST(CxmlDocument, SiblingCycleEnds) {
    Bytes bytes = SampleDoc();
    kiv::rcc::ApplyDamage(bytes, kiv::rcc::Damage::SiblingCycle);
    Document doc;
    ASSERT_EQ(doc.CreateFromBuffer(bytes.data(), bytes.size(), false), 0);
    const Element root = doc.GetDocumentElement();
    EXPECT_LE(root.GetNumChild(), doc.MaxElementCount());
    // Searching for something absent is the hard case, as no match can end the walk early.
    EXPECT_FALSE(util::FindChildElement(root, "missing"));
    EXPECT_FALSE(util::FindChildElement(root, "child", "id", 0x99999999u));
}

TEST(CxmlDocument, ReferencesOutsideTheirTablesAreRejected) {
    CxmlNode root("r");
    root.attrs = {CxmlAttr::String("s", "abc"), CxmlAttr::IntArray("ia", {1, 2}),
                  CxmlAttr::WString("w", u"xy"), CxmlAttr::IDHash("id", 5),
                  CxmlAttr::File("f", {1, 2, 3})};
    Bytes bytes = kiv::rcc::WriteCxml(root);
    const Header h = HeaderOf(bytes);
    // Patch the attribute values: string length past the table, array count past the table,
    // wide string length past the table, ID-hash offset straddling the table's end, an embedded
    // file of nearly 4 GiB in a file table of three bytes.
    auto value_at = [&](int attr, int word) {
        // Skips the root's element record, the earlier attributes and 8 bytes of this one, then
        // counts 4-byte words: value_at(1, 1) is 12 bytes into the second attribute. Word 0 is
        // patched as an offset, word 1 as a length or count. The root must be first in the tree,
        // with its attributes in the order given above.
        return h.tree_offset + sizeof(ElementBin) + attr * sizeof(AttributeBin) + 8 + 4 * word;
    };
    auto put = [&](size_t at, uint32_t v) { std::memcpy(bytes.data() + at, &v, 4); };
    put(value_at(0, 1), 100);
    put(value_at(1, 1), 1000);
    put(value_at(2, 1), 0x7FFFFFFF);
    put(value_at(3, 0), h.idhashtable_size - 4);
    put(value_at(4, 1), 0xFFFFFF00u);
    Document doc;
    // Attribute values are not checked on loading, so the damage shows only when each one is read.
    ASSERT_EQ(doc.CreateFromBuffer(bytes.data(), bytes.size(), false), 0);
    const Element e = doc.GetDocumentElement();
    const char* s;
    const char16_t* w;
    const int32_t* ia;
    uint32_t n, v = 1;
    EXPECT_EQ(util::GetString(e, "s", &s, &n), kErrorInvalidData);
    // An array reports a different code from the strings and the file for the same kind of damage.
    EXPECT_EQ(util::GetIntArray(e, "ia", &ia, &n), kErrorInvalidParam);
    EXPECT_EQ(util::GetWString(e, "w", &w, &n), kErrorInvalidData);
    // An ID hash outside its table is no error: the call succeeds and gives 0, replacing the
    // preset 1.
    EXPECT_EQ(util::GetIDHash(e, "id", &v), 0);
    EXPECT_EQ(v, 0u);
    File file;
    EXPECT_EQ(util::GetFile(e, "f", &file), kErrorInvalidData);
    EXPECT_EQ(file.GetSize(), 0u) << "callers size their buffers by it";
}

TEST(CxmlDocument, IdTableEntryWithoutTerminatorIsNotRead) {
    CxmlNode root("r");
    root.attrs = {CxmlAttr::ID("name", "abcdef")};
    Bytes bytes = kiv::rcc::WriteCxml(root);
    const Header h = HeaderOf(bytes);
    // Overwrites the table's last byte, so the text would read "abcdefg" and run on past the
    // table.
    bytes[h.idtable_offset + h.idtable_size - 1] = 'g';
    Document doc;
    ASSERT_EQ(doc.CreateFromBuffer(bytes.data(), bytes.size(), false), 0);
    const char* s = "x";
    // Success does not promise a text here: the pointer comes back null, so a caller must test it
    // as well as the result.
    EXPECT_EQ(util::GetID(doc.GetDocumentElement(), "name", &s), 0);
    EXPECT_EQ(s, nullptr);
    EXPECT_FALSE(doc.IsRegisteredID("abcdefg"));
}

TEST(CxmlDocument, EmbeddedFilesFollowTheAccessMode) {
    const Bytes bytes = SampleDoc();
    const std::string path = WriteTemp("modes.cxml", bytes);
    int32_t err = 0;
    // The same document read through a local file and through a memory file over its bytes.
    for (bool local : {true, false})
        for (bool copy : {false, true}) {
            SCOPED_TRACE(testing::Message() << (local ? "local" : "memory") << " copy " << copy);
            quv::FilePtr fp = local ? quv::LocalFile::Open(path.c_str(), 1, 0, &err)
                                    : quv::MemFile::Open(bytes.data(), bytes.size(), &err);
            ASSERT_TRUE(fp);
            Document doc;
            ASSERT_EQ(doc.CreateFromFile(fp, copy), 0);
            File file;
            ASSERT_EQ(util::GetFile(doc.GetDocumentElement(), "blob", &file), 0);
            uint8_t buf[5] = {};
            if (copy) {
                // A copied file table is in memory, so the file has an address and loading it
                // through the file pointer is refused.
                EXPECT_NE(file.GetAddr(), nullptr);
                EXPECT_EQ(file.Load(fp, buf, sizeof(buf)), kErrorWrongMode);
            } else {
                // Without copying there is no address, even when the source is a memory file; the
                // caller passes the file pointer again to load the bytes.
                EXPECT_EQ(file.GetAddr(), nullptr);
                EXPECT_EQ(file.Load(fp, buf, 4), kErrorBufferTooSmall);
                ASSERT_EQ(file.Load(fp, buf, sizeof(buf)), 0);
                EXPECT_EQ(buf[0], 1);
                EXPECT_EQ(buf[4], 5);
                // A file reference outside the file table is not read.
                EXPECT_EQ(doc.LoadFile(fp, buf, sizeof(buf), 1 << 20, 5), kErrorInvalidParam);
            }
        }
}

// Counts the allocation callbacks, so that tests see what is freed.
struct AllocLog {
    int allocs = 0;
    int frees = 0;
};

// One callback serves both directions. Types up to the file table's allocation type are requests
// for memory and the later ones are releases, so the order of the enumerators matters.
void CountingAllocator(AllocationType type, void* userdata, void* old_addr, size_t required,
                       void** addr, size_t* size) {
    auto* log = static_cast<AllocLog*>(userdata);
    if (type <= AllocationType_Alloc_FileTable) {
        ++log->allocs;
        *addr = std::malloc(required);
        *size = required;
    } else {
        // Counted before freeing, so even a release of a null address would show up in the totals.
        ++log->frees;
        std::free(old_addr);
    }
}

TEST(CxmlDocument, ClearingAMemoryDocumentNeverFreesTheCallersBuffer) {
    const Bytes bytes = SampleDoc();
    AllocLog log;
    Document doc;
    doc.SetAllocator(CountingAllocator, &log);
    ASSERT_EQ(doc.CreateFromBuffer(bytes.data(), bytes.size(), false), 0);
    EXPECT_EQ(doc.Clear(), 0);
    // Clearing again must succeed and release nothing more.
    EXPECT_EQ(doc.Clear(), 0);
    EXPECT_EQ(log.frees, 0);
    // Without an allocator too.
    Document bare;
    // Reading in place needs no allocator; only copying does, as the last test shows.
    bare.SetAllocator(nullptr, nullptr);
    ASSERT_EQ(bare.CreateFromBuffer(bytes.data(), bytes.size(), false), 0);
    EXPECT_EQ(bare.Clear(), 0);
    EXPECT_EQ(bare.Clear(), 0);
    // A copied document frees every table it allocated, once.
    ASSERT_EQ(doc.CreateFromBuffer(bytes.data(), bytes.size(), true), 0);
    EXPECT_EQ(doc.Clear(), 0);
    EXPECT_EQ(doc.Clear(), 0);
    EXPECT_EQ(log.frees, log.allocs);
    // Without this, equal counts of zero would pass the line above.
    EXPECT_GT(log.allocs, 0);
}

TEST(CxmlDocument, CopyWithoutAllocatorFails) {
    const Bytes bytes = SampleDoc();
    Document doc;
    // The allocator has to be removed explicitly: HeaderCases copies without setting one, so a new
    // Document already has a default.
    doc.SetAllocator(nullptr, nullptr);
    EXPECT_EQ(doc.CreateFromBuffer(bytes.data(), bytes.size(), true), kErrorNoAllocator);
}

}  // namespace
