/*
 * Compiles small resource texts with kiv::rcc and reads the results back through ResourceObj, so
 * that the compiler and the reader are checked against each other. Compile stores the text, the
 * compiled image and its debug data, and returns the path that a ResourceObj opens. Files that a
 * text names must be written before Compile runs, because the compiler embeds their bytes. The
 * tests then follow references from attributes to strings and styles, load textures and sounds
 * from buffers, and look up debug names. The last test calls the compiler directly, as it expects
 * errors.
 */
#include <gtest/gtest.h>
#include <zlib.h>

#include "cxml_fixture.h"
#include "resource/cxml/library/cxml_util.h"
#include "resource/io/id_hash.h"
#include "resource/resource/library/resource_obj.h"
#include "resource_compiler.h"

namespace {

using namespace quv::resource;
using namespace kiv::test;
using quv::rsc_io::HashIdentifier;

// The ResourceObj constructor takes this by address; at namespace scope it outlives the objects
// that the tests make.
const ResourceObj::Option kOption{4, nullptr, CxmlAllocator};

// Compiles text, whose files lie beside it, and writes the .rco and .rcd under the run root.
std::string Compile(const std::string& text) {
    // The compiler opens a host path, while WriteTemp returns a device path. Its first four
    // characters give way to the run root and "/ux0/": with KIV_ROOT unset, "ux0:tmp/in.xml" would
    // become "./ux0/tmp/in.xml".
    const std::string xml = WriteTemp("in.xml", text.data(), text.size());
    const char* root = std::getenv("KIV_ROOT");
    const std::string host = std::string(root ? root : ".") + "/ux0/" + xml.substr(4);
    kiv::rcc::CompileResult result = kiv::rcc::CompileResource(host);
    // An ASSERT would return without a value, which a function returning a string cannot do. After
    // a failure the files are therefore still written, and the caller goes on with them.
    EXPECT_EQ(result.error, "");
    WriteTemp("in.rcd", result.rcd.data(), result.rcd.size());
    return WriteTemp("in.rco", result.rco);
}

TEST(ResourceCompiler, EmbedsFilesAndTypesAttributes) {
    // A run of 3000 equal bytes shrinks well, which the size comparison for the compressed texture
    // relies on.
    const std::string picture(3000, 'p');
    WriteTemp("pic.bin", picture.data(), picture.size());
    // The two channels differ in content and length, 4 and 6 bytes, so swapped buffers or sizes
    // would show.
    WriteTemp("l.wav", "LEFT", 4);
    WriteTemp("r.wav", "RIGHT!", 6);
    // A prefix such as "int:" or "wstring:" states an attribute's type; without one the compiler
    // chooses it, for example floats for pos, integers for align and a string for name.
    const std::string rco = Compile(R"(<?xml version="1.0"?>
<body>
  <pagetable>
    <page id="page_a">
      <button id="#0000abcd" style="style_b" label="msg" pos="1, 2, 3" align="0, 1, 2"
              alpha="0.5" count="int:7" name="a text" wide="wstring:wide"
              key="id:button_key" ref="idref:msg"/>
    </page>
  </pagetable>
  <styletable><style_button id="style_b" color="1.0, 0.5, 0.25, 1.0"/></styletable>
  <texturetable>
    <texture id="packed" src="pic.bin" type="texture/png" compress="on"/>
    <texture id="plain" src="pic.bin" type="texture/gxt"/>
  </texturetable>
  <soundtable><sound id="pair" left="l.wav" right="r.wav" type="sound/wav"/></soundtable>
  <stringtable><locale id="en"><string id="msg" src="Grüße"/></locale></stringtable>
</body>
)");
    ResourceObj rsc(rco.c_str(), quv::Locale_EN, &kOption);
    ASSERT_EQ(rsc.GetLoadStatus(), 0);

    quv::cxml::Element page, style;
    ASSERT_EQ(rsc.GetPage("page_a", page), 0);
    const quv::cxml::Element button = page.GetFirstChild();
    uint32_t hash = 0;
    // The "#" form gives the hash itself in hexadecimal, so "#0000abcd" is read back as 0xabcd and
    // not as the hash of that text.
    EXPECT_EQ(quv::cxml::util::GetIDHash(button, "id", &hash), 0);
    EXPECT_EQ(hash, 0xabcdu);
    quv::cxml::Element entity;
    // The reference yields both the hash and the string's element, and GetString needs that
    // element to reach the text.
    ASSERT_EQ(rsc.GetStringIDRef(button, "label", &hash, &entity), 0);
    const char16_t* text = nullptr;
    uint32_t len = 0;
    ASSERT_EQ(rsc.GetString(entity, &text, &len), 0);
    // The source is UTF-8 and the compiled string UTF-16: these five letters take 7 bytes in the
    // text but 5 units here.
    EXPECT_EQ(std::u16string(text, len), u"Grüße");
    EXPECT_EQ(quv::cxml::util::GetIDHashRef(button, "style", &hash, &entity), 0);
    EXPECT_EQ(rsc.GetStyle(hash, style), 0);
    const float* floats = nullptr;
    const int32_t* ints = nullptr;
    EXPECT_EQ(quv::cxml::util::GetFloatArray(button, "pos", &floats, &len), 0);
    EXPECT_EQ(len, 3u);
    EXPECT_EQ(floats[2], 3.0f);
    EXPECT_EQ(quv::cxml::util::GetIntArray(button, "align", &ints, &len), 0);
    EXPECT_EQ(ints[2], 2);
    float alpha = 0;
    int32_t count = 0;
    const char* name = nullptr;
    EXPECT_EQ(quv::cxml::util::GetFloat(button, "alpha", &alpha), 0);
    EXPECT_EQ(quv::cxml::util::GetInt(button, "count", &count), 0);
    EXPECT_EQ(count, 7);
    EXPECT_EQ(quv::cxml::util::GetString(button, "name", &name, &len), 0);
    EXPECT_EQ(quv::cxml::util::GetWString(button, "wide", &text, &len), 0);
    // No element has this id; the "id:" prefix alone registers the name.
    EXPECT_TRUE(rsc.IsRegisteredID("button_key", 0));
    const char* ref = nullptr;
    ASSERT_EQ(rsc.GetStringIDRef(button, "ref", &ref, &entity), 0);
    EXPECT_STREQ(ref, "msg");
    // A plain string is refused by its type, and is not tried as a reference.
    EXPECT_EQ(rsc.GetStringIDRef(button, "name", &ref, &entity), quv::cxml::kErrorAttributeType);

    // The compressed texture keeps its original size and inflates to the file's bytes.
    ASSERT_EQ(rsc.LoadTextureTable(16, nullptr), 0);
    void* addr = nullptr;
    size_t size = 0;
    uint32_t type = 0;
    // The table has to be loaded first, and addr is read before the table is unloaded. The size is
    // that of the stored, compressed bytes.
    ASSERT_EQ(rsc.GetTextureFromBuffer("packed", &addr, &size, &type), 0);
    EXPECT_LT(size, picture.size());
    // Ids are compiled to hashes, so the element is searched by the hash of its name.
    quv::cxml::Element packed = quv::cxml::util::FindChildElement(
        rsc.GetTableElement(TableType_Texture), "texture", "id", HashIdentifier("packed"));
    int32_t origsize = 0;
    const char* compress = nullptr;
    ASSERT_EQ(quv::cxml::util::GetInt(packed, "origsize", &origsize), 0);
    ASSERT_EQ(quv::cxml::util::GetString(packed, "compress", &compress, &len), 0);
    EXPECT_STREQ(compress, "on");
    std::string inflated(origsize, '\0');
    // On entry this is the room in the buffer, on return the number of bytes written. Too small an
    // origsize would make uncompress fail, and one too large would leave zero bytes that break the
    // comparison with the picture.
    uLongf out_len = origsize;
    ASSERT_EQ(uncompress(reinterpret_cast<Bytef*>(inflated.data()), &out_len,
                         static_cast<const Bytef*>(addr), size),
              Z_OK);
    EXPECT_EQ(inflated, picture);
    ASSERT_EQ(rsc.GetTextureFromBuffer("plain", &addr, &size, &type), 0);
    EXPECT_EQ(size, picture.size());
    EXPECT_EQ(type, 7u);
    rsc.UnloadTextureTable(nullptr);

    ASSERT_EQ(rsc.LoadSoundTable(16, nullptr), 0);
    void *a1, *a2;
    size_t s1, s2;
    ASSERT_EQ(rsc.GetSoundFromBuffer("pair", &a1, &s1, &a2, &s2, &type), 0);
    EXPECT_EQ(std::string(static_cast<const char*>(a1), s1), "LEFT");
    EXPECT_EQ(std::string(static_cast<const char*>(a2), s2), "RIGHT!");
    rsc.UnloadSoundTable(nullptr);

    // The debug names give each identifier's text, and the files' paths and types.
    std::string debug_name;
    // The path comes back as the src attribute gave it, not as the host path that the compiler
    // opened.
    EXPECT_EQ(rsc.GetStringFromDebugSymbol(HashIdentifier("plain"), DebugSymbolTarget_FilePath,
                                           debug_name),
              0);
    EXPECT_EQ(debug_name, "pic.bin");
    EXPECT_EQ(rsc.GetStringFromDebugSymbol(HashIdentifier("page_a"), DebugSymbolTarget_IDName,
                                           debug_name),
              0);
    EXPECT_EQ(debug_name, "page_a");
}

// A style names its draw-object sets by the ids of its children, and a layout's resolution
// entries carry the hash of their screen resolution: both compile to hashes.
TEST(ResourceCompiler, TypesChildReferencesAndResolutionIdsAsHashes) {
    const std::string rco = Compile(R"(<body><styletable>
  <style_plane id="st" bg_obj="st_bg" other="not_a_child" kept="string:st_bg">
    <planeobj id="st_bg"/>
  </style_plane>
  <layout_hint id="lay"><resolution id="reso_a" pos="1, 2, 3"/></layout_hint>
</styletable></body>)");
    ResourceObj rsc(rco.c_str(), quv::Locale_EN, &kOption);
    ASSERT_EQ(rsc.GetLoadStatus(), 0);
    quv::cxml::Element style, layout;
    ASSERT_EQ(rsc.GetStyle(HashIdentifier("st"), style), 0);
    ASSERT_EQ(rsc.GetStyle(HashIdentifier("lay"), layout), 0);
    uint32_t hash = 0;
    const char* text = nullptr;
    uint32_t len = 0;
    // "st_bg" is the id of a child, so bg_obj becomes a hash. "not_a_child" matches none and stays
    // a string, and kept stays one too because its prefix outranks the match.
    EXPECT_EQ(quv::cxml::util::GetHash(style, "bg_obj", &hash), 0);
    EXPECT_EQ(hash, HashIdentifier("st_bg"));
    EXPECT_EQ(quv::cxml::util::GetString(style, "other", &text, &len), 0);
    EXPECT_EQ(quv::cxml::util::GetString(style, "kept", &text, &len), 0);
    // This id is read with GetHash, unlike the button's id in the test above, which is read with
    // GetIDHash.
    EXPECT_EQ(quv::cxml::util::GetHash(layout.GetFirstChild(), "id", &hash), 0);
    EXPECT_EQ(hash, HashIdentifier("reso_a"));
}

// Compile is not used here because it expects an empty error. The first input does not exist; the
// second can be read but names a picture that does not, and its error must contain the name of
// that picture.
TEST(ResourceCompiler, ReportsUnreadableInput) {
    EXPECT_NE(kiv::rcc::CompileResource("/nonexistent/in.xml").error, "");
    const std::string text =
        "<resource><texturetable><texture id=\"t\" src=\"missing.png\"/>"
        "</texturetable></resource>";
    const std::string xml = WriteTemp("bad.xml", text.data(), text.size());
    const char* root = std::getenv("KIV_ROOT");
    const std::string host = std::string(root ? root : ".") + "/ux0/" + xml.substr(4);
    EXPECT_NE(kiv::rcc::CompileResource(host).error.find("missing.png"), std::string::npos);
}

}  // namespace
