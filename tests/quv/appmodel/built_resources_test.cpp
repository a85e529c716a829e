// The resource files the build lays out in the run root.
#include <gtest/gtest.h>

#include "resource/cxml/library/cxml_util.h"
#include "resource/io/id_hash.h"
#include "resource/resource/library/resource_obj.h"

namespace {

using namespace quv::resource;
using quv::rsc_io::HashIdentifier;

// Shared by both tests. The resource objects get its address, and at namespace scope it outlives
// them all.
const ResourceObj::Option kOption{4, nullptr, CxmlAllocator};

TEST(BuiltResources, CommonResourceHasDefaultStylesAndTheCursorTemplate) {
    ResourceObj rsc("vs0:trell/common/common_resource.rco", quv::Locale_EN, &kOption);
    ASSERT_EQ(rsc.GetLoadStatus(), 0);
    for (const char* type : {"page", "plane", "button", "text", "box", "dialog", "mochi_cursor"}) {
        SCOPED_TRACE(type);
        quv::cxml::Element style;
        // The id and the element's name differ in their prefix: "_common_default_style_button" has
        // to find an element called "style_button".
        ASSERT_EQ(rsc.GetStyle((std::string("_common_default_style_") + type).c_str(), style), 0);
        EXPECT_EQ(std::string(style.GetName()), std::string("style_") + type);
    }
    // Ids are compared as hashes, so the name is hashed before the search.
    const quv::cxml::Element tmpl =
        quv::cxml::util::FindChildElement(rsc.GetTableElement(TableType_Template), "template", "id",
                                          HashIdentifier("_common_template_mochi_cursor"));
    // The parts below are looked for inside this element, so the test stops if it is missing.
    ASSERT_TRUE(tmpl);
    for (const char* part :
         {"_common_template_mochi_cursor_head", "_common_template_mochi_cursor_body",
          "_common_template_mochi_cursor_tail"}) {
        EXPECT_TRUE(quv::cxml::util::FindChildElement(tmpl, "plane", "id", HashIdentifier(part)));
    }
    const char16_t* text = nullptr;
    uint32_t len = 0;
    ASSERT_EQ(rsc.GetString("_common_string_cancel", &text, &len), 0);
    // The text comes as a pointer into UTF-16 characters and a length, and the string is built
    // from both without relying on a terminator.
    EXPECT_EQ(std::u16string(text, len), u"Cancel");
    std::string name;
    // The way back from a hash to its name, which works only if the file also holds the names as
    // debug symbols.
    EXPECT_EQ(rsc.GetStringFromDebugSymbol(HashIdentifier("_common_string_ok"),
                                           DebugSymbolTarget_IDName, name),
              0);
    EXPECT_EQ(name, "_common_string_ok");
}

// Finds an element by "id" anywhere below elm.
quv::cxml::Element FindById(const quv::cxml::Element& elm, uint32_t id) {
    // Goes depth first: a child is checked, then all below it, and only then its next sibling, so
    // the first match in document order is returned.
    for (auto child = elm.GetFirstChild(); child; child = child.GetNextSibling()) {
        uint32_t value = 0;
        // An element without an "id" gives an error here and cannot match, but its children are
        // still searched.
        if (quv::cxml::util::GetIDHash(child, "id", &value) == 0 && value == id) return child;
        if (auto found = FindById(child, id)) return found;
    }
    // An empty element tests as false, which is how the callers, this function among them, see
    // that nothing was found.
    return quv::cxml::Element();
}

TEST(BuiltResources, PluginPagesHoldTheirWidgets) {
    const uint32_t launch[] = {0xe9f30969, 0xd6148947, 0x6f76f44f,
                               0x90147c61, 0x6fc38abe, 0x0e323cfd};
    struct Plugin {
        const char* path;
        std::vector<uint32_t> ids;
        // Whether the page holds all of the launch ids or none of them.
        bool launch_buttons;
    };
    const Plugin plugins[] = {
        {"vs0:trell/florin_c/florin_c_plugin.rco",
         {0xb28b7af6, 0x9e32521d, 0x30ba32b9, 0xcf19e913, 0x32b7b67a},
         true},
        {"vs0:trell/florin/florin_plugin.rco", {0xb28b7af6, 0x9e32521d}, true},
        {"vs0:trell/florin_b/florin_b_plugin.rco", {0xf328dead, 0xfa368c12, 0x32b7b67a}, true},
        {"vs0:trell/florin_intermittent/florin_intermittent_plugin.rco",
         {0xb28b7af6, 0x9e32521d, 0x32b7b67a},
         false},
    };
    for (const Plugin& p : plugins) {
        SCOPED_TRACE(p.path);
        ResourceObj rsc(p.path, quv::Locale_EN, &kOption);
        ASSERT_EQ(rsc.GetLoadStatus(), 0);
        quv::cxml::Element page;
        // The four files use the same page id, so one number serves them all.
        ASSERT_EQ(rsc.GetPage(0x5fcd170eu, page), 0);
        for (uint32_t id : p.ids) EXPECT_TRUE(FindById(page, id)) << std::hex << id;
        // Compares both ways: where the flag is false, as for florin_intermittent, finding even
        // one of the six ids is a failure.
        for (uint32_t id : launch) EXPECT_EQ(bool(FindById(page, id)), p.launch_buttons);
    }
}

}  // namespace
