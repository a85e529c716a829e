/*
 * Builds one sample resource in memory and checks the lookups, locale changes and table loading of
 * a resource object against it. The fixture keeps the compiled bytes and also writes them to a
 * file, so the same content can be opened both ways. Objects opened by path copy a table into a
 * block of their own with the Load calls, while objects opened from memory point into the bytes
 * with the Set calls. Several tests close the file first, to show that a later call opens it again
 * by itself and closes it afterwards.
 */
#include <gtest/gtest.h>

#include "cxml_fixture.h"
#include "misc/file/local_file.h"
#include "misc/file/mem_file.h"
#include "resource/cxml/library/cxml_util.h"
#include "resource/io/id_hash.h"
#include "resource/resource/library/resource_obj.h"

namespace {

using namespace quv::resource;
using namespace kiv::test;
using quv::rsc_io::HashIdentifier;

const ResourceObj::Option kOption{0, nullptr, CxmlAllocator};

// The src of a locale is a whole compiled document of its own, nested as a file inside the outer
// one. Each locale uses the same string id, so only the text tells which one is loaded.
CxmlNode StringLocale(const std::string& code, const std::u16string& hello) {
    CxmlNode strings("stringtable");
    strings.Add(CxmlNode("string")).attrs = {CxmlAttr::IDHash("id", HashIdentifier("hello")),
                                             CxmlAttr::WString("src", hello)};
    CxmlNode locale("locale");
    locale.attrs = {CxmlAttr::String("id", code),
                    CxmlAttr::File("src", kiv::rcc::WriteCxml(strings))};
    return locale;
}

// Each byte of the content holds the content's size, so a test can tell from the last byte that it
// got the right entry in full: "tex17" is 17 bytes of value 17. This works for sizes up to 255, as
// the value is cast to one byte.
CxmlNode Entry(const char* name, const char* id, size_t size, const char* type) {
    CxmlNode e(name);
    e.attrs = {CxmlAttr::IDHash("id", HashIdentifier(id)),
               CxmlAttr::File("src", Bytes(size, static_cast<uint8_t>(size))),
               CxmlAttr::String("type", type)};
    return e;
}

// A resource with every table the lookups read.
Bytes SampleResource() {
    CxmlNode root("resource");
    CxmlNode& pages = root.Add(CxmlNode("pagetable"));
    pages.Add(CxmlNode("page")).attrs = {CxmlAttr::IDHash("id", HashIdentifier("page_main"))};
    pages.Add(CxmlNode("page")).attrs = {CxmlAttr::Hash("id", HashIdentifier("page_hashed"))};
    CxmlNode& styles = root.Add(CxmlNode("styletable"));
    styles.Add(CxmlNode("style_button")).attrs = {
        CxmlAttr::IDHash("id", HashIdentifier("style_a"))};
    styles.Add(CxmlNode("style_plane")).attrs = {CxmlAttr::Hash("id", HashIdentifier("style_h"))};
    CxmlNode& strings = root.Add(CxmlNode("stringtable"));
    strings.Add(StringLocale("en", u"Hello"));
    strings.Add(StringLocale("fr", u"Bonjour"));
    strings.Add(StringLocale("", u"Default"));
    CxmlNode& textures = root.Add(CxmlNode("texturetable"));
    // The sizes 1, 17 and 16 lie below, just above and exactly on an alignment of 16, and the
    // alignment test relies on them and on this order.
    textures.Add(Entry("texture", "tex1", 1, "texture/png"));
    textures.Add(Entry("texture", "tex17", 17, "texture/jpg"));
    textures.Add(Entry("texture", "tex16", 16, "texture/unknown"));
    CxmlNode notype("shader");
    notype.attrs = {CxmlAttr::IDHash("id", HashIdentifier("notype")),
                    CxmlAttr::File("src", Bytes(3, 3))};
    CxmlNode& sounds = root.Add(CxmlNode("soundtable"));
    sounds.Add(Entry("sound", "mono", 5, "sound/wav"));
    CxmlNode& stereo = sounds.Add(CxmlNode("sound"));
    stereo.attrs = {CxmlAttr::IDHash("id", HashIdentifier("stereo")),
                    CxmlAttr::File("left", Bytes(3, 'L')), CxmlAttr::File("right", Bytes(7, 'R')),
                    CxmlAttr::String("type", "sound/vag")};
    CxmlNode& files = root.Add(CxmlNode("filetable"));
    files.Add(Entry("file", "data", 9, "application/octet-stream"));
    // This table is present but has no entries, which is a different case from the animation
    // table, which the resource lacks altogether.
    root.Add(CxmlNode("modeltable"));
    CxmlNode& other = root.Add(CxmlNode("shadertable"));
    other.Add(std::move(notype));
    return kiv::rcc::WriteCxml(root);
}

// An object opened from bytes_ hands out addresses inside it, so bytes_ must stay alive and
// unchanged as long as such an object is in use.
class ResourceObjTest : public ::testing::Test {
protected:
    void SetUp() override {
        bytes_ = SampleResource();
        path_ = WriteTemp("sample.rco", bytes_);
    }
    Bytes bytes_;
    std::string path_;
};

TEST_F(ResourceObjTest, OpensByPathAndFromMemory) {
    ResourceObj by_path(path_.c_str(), quv::Locale_EN, &kOption);
    ResourceObj in_memory(bytes_.data(), bytes_.size(), quv::Locale_EN, &kOption);
    for (ResourceObj* rsc : {&by_path, &in_memory}) {
        SCOPED_TRACE(rsc->GetCreateType());
        ASSERT_EQ(rsc->GetLoadStatus(), 0);
        quv::cxml::Element elm;
        EXPECT_EQ(rsc->GetPage("page_main", elm), 0);
        // A page id may be a Hash attribute, a style id may not.
        EXPECT_EQ(rsc->GetPage("page_hashed", elm), 0);
        EXPECT_EQ(rsc->GetPage(static_cast<const char*>(nullptr), elm), kErrorNotFound);
        // The lookup before this one had filled elm, so a failed lookup also clears the caller's
        // element.
        EXPECT_FALSE(elm);
        EXPECT_EQ(rsc->GetStyle("style_a", elm), 0);
        EXPECT_STREQ(elm.GetName(), "style_button");
        EXPECT_EQ(rsc->GetStyle("style_h", elm), kErrorNotFound);
        EXPECT_EQ(rsc->GetTableElement(TableType_Unknown).offset, 0);
        EXPECT_FALSE(rsc->GetTableElement(TableType_Anim));

        const char16_t* text = nullptr;
        uint32_t len = 0;
        ASSERT_EQ(rsc->GetString("hello", &text, &len), 0);
        EXPECT_EQ(std::u16string(text, len), u"Hello");
        EXPECT_EQ(rsc->GetString("missing", &text, &len), kErrorNotFound);

        quv::cxml::File src;
        size_t size = 0;
        uint32_t type = 0;
        EXPECT_EQ(rsc->GetTextureFromFile("tex17", &src, &size, &type), 0);
        EXPECT_EQ(size, 17u);
        EXPECT_EQ(type, 1u);
        // A type string that is not recognised is still a success and gives kUnknownType, while an
        // entry with no type attribute at all, like "notype" below, is an error.
        EXPECT_EQ(rsc->GetTextureFromFile("tex16", &src, &size, &type), 0);
        EXPECT_EQ(type, kUnknownType);
        EXPECT_EQ(rsc->GetShaderFromFile("notype", &src, &size, &type),
                  quv::cxml::kErrorNoAttribute);
        EXPECT_EQ(rsc->GetModelFromFile("x", &src, &size, &type), kErrorNotFound);

        quv::cxml::File left, right;
        size_t lsize = 0, rsize = 0;
        // A stereo entry has the attributes left and right in place of src, and each side reports
        // its own size.
        ASSERT_EQ(rsc->GetSoundFromFile("stereo", &left, &lsize, &right, &rsize, &type), 0);
        EXPECT_EQ(lsize, 3u);
        EXPECT_EQ(rsize, 7u);
        EXPECT_EQ(type, 1u);

        // A null name and a zero hash count as registered. For a real name the second argument is
        // the exact number of entries expected: "tex1" occurs once, so 1 holds while 0 and 2 do
        // not.
        EXPECT_TRUE(rsc->IsRegisteredID(nullptr, 1));
        EXPECT_TRUE(rsc->IsRegisteredID(0u));
        EXPECT_TRUE(rsc->IsRegisteredID("tex1", 1));
        EXPECT_FALSE(rsc->IsRegisteredID("tex1", 0));
        EXPECT_FALSE(rsc->IsRegisteredID("tex1", 2));
    }
}

TEST_F(ResourceObjTest, SwitchesLocales) {
    ResourceObj rsc(path_.c_str(), quv::Locale_FR, &kOption);
    ASSERT_EQ(rsc.GetLoadStatus(), 0);
    const char16_t* text = nullptr;
    uint32_t len = 0;
    ASSERT_EQ(rsc.GetString("hello", &text, &len), 0);
    EXPECT_EQ(std::u16string(text, len), u"Bonjour");
    rsc.CloseFile();
    // The default language is the locale with the empty code; the file is reopened for it.
    ASSERT_EQ(rsc.SetLocale(quv::Locale_Default), 0);
    ASSERT_EQ(rsc.GetString("hello", &text, &len), 0);
    EXPECT_EQ(std::u16string(text, len), u"Default");
    // SetLocale had to open the file again after CloseFile, and it must not leave it open.
    EXPECT_FALSE(rsc.rscfp->IsOpened());
    // A language the resource lacks leaves no string document.
    EXPECT_EQ(rsc.SetLocale(quv::Locale_JP), kErrorNotFound);
    EXPECT_EQ(rsc.GetStringDocument(), nullptr);
    EXPECT_EQ(rsc.GetString("hello", &text, &len), kErrorNotFound);
    // The constructor is more lenient than SetLocale: a missing language leaves no string document
    // here either, but the load status stays 0.
    ResourceObj missing_language(bytes_.data(), bytes_.size(), quv::Locale_DE, &kOption);
    EXPECT_EQ(missing_language.GetLoadStatus(), 0);
    EXPECT_EQ(missing_language.GetStringDocument(), nullptr);
}

TEST_F(ResourceObjTest, LoadsTablesAlignedAfterCloseFile) {
    ResourceObj rsc(path_.c_str(), quv::Locale_EN, &kOption);
    ASSERT_EQ(rsc.GetLoadStatus(), 0);
    uint32_t num = 0;
    // Each size is rounded up to the alignment before it is added: 1, 17 and 16 become 16 + 32 +
    // 16 = 64. With alignment 0 the plain sizes are added, 1 + 17 + 16 = 34.
    EXPECT_EQ(rsc.CalcTableSize(TableType_Texture, 16, &num), 64u);
    EXPECT_EQ(num, 3u);
    EXPECT_EQ(rsc.CalcTableSize(TableType_Texture, 0, &num), 34u);
    rsc.CloseFile();
    ASSERT_EQ(rsc.LoadTextureTable(16, nullptr), 0);
    EXPECT_FALSE(rsc.rscfp->IsOpened());
    const char* block = static_cast<const char*>(rsc.texturetable_addr);
    // The second entry takes 32 bytes because 17 does not fit in 16, so the third starts at 16 +
    // 32 = 48.
    const size_t expected_offsets[] = {0, 16, 48};
    const char* ids[] = {"tex1", "tex17", "tex16"};
    for (int i = 0; i < 3; ++i) {
        void* addr = nullptr;
        size_t size = 0;
        uint32_t type = 0;
        ASSERT_EQ(rsc.GetTextureFromBuffer(ids[i], &addr, &size, &type), 0);
        EXPECT_EQ(static_cast<const char*>(addr) - block, expected_offsets[i]);
        EXPECT_EQ(static_cast<const uint8_t*>(addr)[size - 1], size);
    }
    rsc.UnloadTextureTable(nullptr);
    void* addr;
    size_t size;
    uint32_t type;
    // The entry still exists in the resource, so the error is kErrorNoData for the unloaded table
    // and not kErrorNotFound.
    EXPECT_EQ(rsc.GetTextureFromBuffer("tex1", &addr, &size, &type), kErrorNoData);
    // An empty table loads nothing.
    EXPECT_EQ(rsc.LoadModelTable(16, nullptr), 0);
    EXPECT_EQ(rsc.modeltable_addr, nullptr);

    ASSERT_EQ(rsc.LoadSoundTable(16, nullptr), 0);
    void *a1, *a2;
    size_t s1, s2;
    ASSERT_EQ(rsc.GetSoundFromBuffer("stereo", &a1, &s1, &a2, &s2, &type), 0);
    EXPECT_EQ(s1, 3u);
    EXPECT_EQ(s2, 7u);
    EXPECT_EQ(static_cast<const char*>(a2)[6], 'R');
    // a2 and s2 still hold the values of the stereo sound, so a mono sound has to overwrite them
    // with null and 0.
    ASSERT_EQ(rsc.GetSoundFromBuffer("mono", &a1, &s1, &a2, &s2, &type), 0);
    EXPECT_EQ(a2, nullptr);
    EXPECT_EQ(s2, 0u);
    rsc.UnloadSoundTable(nullptr);
    EXPECT_FALSE(rsc.rscfp->IsOpened());
}

TEST_F(ResourceObjTest, SetsTablesFromMemory) {
    ResourceObj rsc(bytes_.data(), bytes_.size(), quv::Locale_EN, &kOption);
    // For an object opened from memory the Load call succeeds but makes no block. SetTextureTable
    // is the call that makes the entries available, and it needs no copy.
    EXPECT_EQ(rsc.LoadTextureTable(16, nullptr), 0);
    EXPECT_EQ(rsc.texturetable_addr, nullptr);
    ASSERT_EQ(rsc.SetTextureTable(16), 0);
    void* addr = nullptr;
    size_t size = 0;
    uint32_t type = 0;
    ASSERT_EQ(rsc.GetTextureFromBuffer("tex17", &addr, &size, &type), 0);
    // The address lies inside the bytes the object was opened from, which proves that nothing was
    // copied.
    EXPECT_GE(static_cast<const uint8_t*>(addr), bytes_.data());
    EXPECT_LT(static_cast<const uint8_t*>(addr), bytes_.data() + bytes_.size());
    EXPECT_EQ(size, 17u);
    ASSERT_EQ(rsc.SetSoundTable(16), 0);
    void *a1, *a2;
    size_t s1, s2;
    ASSERT_EQ(rsc.GetSoundFromBuffer("stereo", &a1, &s1, &a2, &s2, &type), 0);
    EXPECT_EQ(static_cast<const char*>(a1)[0], 'L');
}

TEST_F(ResourceObjTest, GetFileChecksTheCallersBuffer) {
    ResourceObj rsc(path_.c_str(), quv::Locale_EN, &kOption);
    rsc.CloseFile();
    uint8_t buf[9] = {};
    // The size goes in as the room in the buffer and comes out as the size needed. With room for 4
    // the call fails but reports 9, so a caller can try again with enough room.
    size_t size = 4;
    const char* type = nullptr;
    EXPECT_FALSE(rsc.GetFile("data", buf, &size, &type));
    EXPECT_EQ(size, 9u);
    size = sizeof(buf);
    quv::FilePtr file = rsc.GetFile("data", buf, &size, &type);
    ASSERT_TRUE(file);
    // The bytes come back as a memory file; the resource file itself is a local file.
    EXPECT_EQ(file->GetFileType(), quv::MemFile::FILE_TYPE);
    EXPECT_EQ(file->GetFileSize(), 9);
    EXPECT_EQ(rsc.rscfp->GetFileType(), quv::LocalFile::FILE_TYPE);
    EXPECT_STREQ(type, "application/octet-stream");
    EXPECT_EQ(buf[8], 9);
    EXPECT_FALSE(rsc.rscfp->IsOpened());
    // This form takes no buffer from the caller. Asking for 16 bytes then returns the 9 that
    // exist.
    quv::FilePtr owned = rsc.GetFile("data", &size, &type, nullptr);
    ASSERT_TRUE(owned);
    uint8_t read[16];
    EXPECT_EQ(owned->Read(read, sizeof(read)), 9);
    EXPECT_FALSE(rsc.GetFile("nothing", &size, &type, nullptr));
}

TEST(ResourceObjStatus, ReportsOpenAndFormatErrors) {
    ResourceObj missing("/nonexistent/dir/x.rco", quv::Locale_EN, &kOption);
    EXPECT_EQ(missing.GetLoadStatus(), kErrorFile);
    Bytes bytes = kiv::rcc::WriteCxml(CxmlNode("resource"));
    kiv::rcc::ApplyDamage(bytes, kiv::rcc::Damage::Version);
    const std::string path = WriteTemp("bad_version.rco", bytes);
    ResourceObj bad(path.c_str(), quv::Locale_EN, &kOption);
    EXPECT_EQ(bad.GetLoadStatus(), quv::cxml::kErrorVersion);
    // A file that opens but has a bad format must be closed again by the constructor, even though
    // the object lives on.
    EXPECT_FALSE(bad.rscfp->IsOpened());
    EXPECT_EQ(bad.GetStringDocument(), nullptr);
}

}  // namespace
