/*
 * Checks how a resource object turns id hashes back into names with the help of a text file that
 * lies beside the resource. The tests write a compiled resource with an empty root, with or
 * without that text file, and open it with kDebugOption. They then look at the load status, the
 * lookup by hash and the parsed map rscd_mapdata.
 */
#include <gtest/gtest.h>

#include "cxml_fixture.h"
#include "resource/resource/library/resource_obj.h"

namespace {

using namespace quv::resource;
using namespace kiv::test;

const ResourceObj::Option kDebugOption{4, nullptr, CxmlAllocator};

std::string WriteResourceWithNames(const std::string& stem, const std::string& rcd) {
    const std::string rco = WriteTemp(stem + ".rco", kiv::rcc::WriteCxml(CxmlNode("resource")));
    WriteTemp(stem + ".rcd", rcd.data(), rcd.size());
    return rco;
}

TEST(ResourceDebugSymbols, MapsHashesToTheirNames) {
    const std::string rcd =
        "# a comment line\r\n"
        "key 0000000a    id:first,src:a.png,type:texture/png\r\n"
        "key 0000000b    type:sound/wav,,id:second\r\n"
        "key 0000000c    \r\n"
        "k\r\n"
        "key 0000000d    id:old\r\n"
        "key 0000000d    id:new\r\n"
        "key 0000000e    id:last";
    const std::string rco = WriteResourceWithNames("names", rcd);
    ResourceObj rsc(rco.c_str(), quv::Locale_EN, &kDebugOption);
    ASSERT_EQ(rsc.GetLoadStatus(), 0);
    struct Case {
        uint32_t hash;
        DebugSymbolTarget target;
        int32_t result;
        const char* text;
    };
    const Case cases[] = {
        {0xa, DebugSymbolTarget_IDName, 0, "first"},
        {0xa, DebugSymbolTarget_FilePath, 0, "a.png"},
        {0xa, DebugSymbolTarget_FileType, 0, "texture/png"},
        {0xb, DebugSymbolTarget_IDName, 0, "second"},
        {0xb, DebugSymbolTarget_FileType, 0, "sound/wav"},
        {0xb, DebugSymbolTarget_FilePath, -1, nullptr},
        {0xc, DebugSymbolTarget_IDName, -1, nullptr},  // empty value
        {0xd, DebugSymbolTarget_IDName, 0, "new"},     // a later line replaces
        {0xe, DebugSymbolTarget_IDName, 0, "last"},    // a last line without CR LF is whole
        {0xa, DebugSymbolTarget_Unknown, -1, nullptr},
        {0xf, DebugSymbolTarget_IDName, -1, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.hash);
        // A failed lookup must leave the caller's string as it was, which an empty start value
        // could not show.
        std::string text = "unchanged";
        EXPECT_EQ(rsc.GetStringFromDebugSymbol(c.hash, c.target, text), c.result);
        EXPECT_EQ(text, c.text ? c.text : "unchanged");
    }
    // The line with the empty value is stored all the same, so its -1 above comes from the missing
    // id field and not from a missing key.
    EXPECT_EQ(rsc.rscd_mapdata.count(0xc), 1u);
}

TEST(ResourceDebugSymbols, LongValuesAreCut) {
    const std::string rco =
        WriteResourceWithNames("long", "key 00000001    id:" + std::string(600, 'x') + "\r\n");
    ResourceObj rsc(rco.c_str(), quv::Locale_EN, &kDebugOption);
    ASSERT_EQ(rsc.GetLoadStatus(), 0);
    // The text after the hash is 3 + 600 = 603 characters long, and 511 of them are kept.
    EXPECT_EQ(rsc.rscd_mapdata.at(1).size(), 511u);
}

TEST(ResourceDebugSymbols, MissingFileFailsOutsideTheSystemDevice) {
    const std::string rco = WriteTemp("nonames.rco", kiv::rcc::WriteCxml(CxmlNode("resource")));
    ResourceObj rsc(rco.c_str(), quv::Locale_EN, &kDebugOption);
    EXPECT_EQ(rsc.GetLoadStatus(), kErrorFile);
    std::string text;
    EXPECT_EQ(rsc.GetStringFromDebugSymbol(1, DebugSymbolTarget_IDName, text), -1);
    const std::string system =
        WriteTemp("nonames.rco", kiv::rcc::WriteCxml(CxmlNode("resource")), "vs0");
    ResourceObj on_vs0(system.c_str(), quv::Locale_EN, &kDebugOption);
    EXPECT_EQ(on_vs0.GetLoadStatus(), 0);
    EXPECT_TRUE(on_vs0.rscd_mapdata.empty());
}

}  // namespace
