/*
 * Checks the element text and the fixed resource lines that ResourceParam writes, comparing them
 * with golden files or literal strings. The fixture registers its fields by address, and the tests
 * send that list, or a small one of their own, to a file object that records text and counts
 * writes. The same object shows how much was put out before a failure or a refusal. Names and
 * fields must be set before Write is called.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "math/vector.h"
#include "param_fixture.h"
#include "versatileparam/resolution_data.h"
#include "versatileparam/resource_param.h"
#include "versatileparam/versatile_param.h"

namespace {

using kiv::test::DataPath;
using kiv::test::RecordingFile;
using quv::IDParam;
using quv::ResourceParam;

// Binary mode keeps line endings as stored, so the comparison is byte for byte. A file that can't
// be opened fails the test through EXPECT_TRUE but does not stop it: the function then returns an
// empty string.
std::string ReadGolden(const std::string& name) {
    std::ifstream in(DataPath(name), std::ios::binary);
    EXPECT_TRUE(in) << name;
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// One field of every kind with a value that writes a line.
struct Fields {
    int32_t i = 7;
    int32_t i2[2] = {3, -4};
    int32_t i3[3] = {1, 2, 3};
    int32_t i4[4] = {1, 2, 3, 4};
    float f = 2.5f;
    quv::math::v2 v2{1, 2};
    quv::math::v3 v3{1, 2, 3};
    quv::math::v4 v4{0.25f, 0.5f, 0.75f, 1};
    bool b = true;
    // The list gets the address of this pointer, not of the characters, so Write can meet a null
    // text behind a valid field address.
    const char* s = "a text";
    IDParam hash{"h"}, idref{"r"}, idhashref{"ihr"}, widget{"w"}, style{"st"}, label{"lb"},
        texture{"tx"};
    quv::VersatileParam stringref, hashref;
    quv::ui::ResolutionData reso{1, {1.5f, 2.5f, 3.5f}};

    Fields() {
        stringref.m_id = IDParam("sref");
        hashref.m_id = IDParam("href");
    }

    // AddParam gets the addresses of the members, so this object must stay in place while the list
    // is in use. The golden files depend on the order of the calls, because fields are written in
    // the order they were added.
    void Register(ResourceParam& list) {
        list.SetTagName("fields");
        list.SetIDName("elem");
        list.AddParam("int", &i, ResourceParam::SEMANTIC_INT);
        list.AddParam("int2", i2, ResourceParam::SEMANTIC_INT2);
        list.AddParam("int3", i3, ResourceParam::SEMANTIC_INT3);
        list.AddParam("int4", i4, ResourceParam::SEMANTIC_INT4);
        list.AddParam("float", &f, ResourceParam::SEMANTIC_FLOAT);
        list.AddParam("vec2", &v2, ResourceParam::SEMANTIC_VEC2);
        list.AddParam("vec3", &v3, ResourceParam::SEMANTIC_VEC3);
        list.AddParam("vec4", &v4, ResourceParam::SEMANTIC_VEC4);
        list.AddParam("bool", &b, ResourceParam::SEMANTIC_BOOL);
        list.AddParam("string", &s, ResourceParam::SEMANTIC_STRING);
        list.AddParam("hash", &hash, ResourceParam::SEMANTIC_HASH);
        list.AddParam("idref", &idref, ResourceParam::SEMANTIC_IDREF);
        list.AddParam("idhashref", &idhashref, ResourceParam::SEMANTIC_IDHASHREF);
        list.AddParam("stringref", &stringref, ResourceParam::SEMANTIC_STRINGREF);
        list.AddParam("hashref", &hashref, ResourceParam::SEMANTIC_HASHREF);
        list.AddParam("widget", &widget, ResourceParam::SEMANTIC_WIDGETREF);
        list.AddParam("style", &style, ResourceParam::SEMANTIC_STYLEREF);
        list.AddParam("label", &label, ResourceParam::SEMANTIC_LABELREF);
        list.AddParam("texture", &texture, ResourceParam::SEMANTIC_TEXTUREREF);
        list.AddParam("pos", &reso, ResourceParam::SEMANTIC_RESOARRAY);
    }
};

class ResourceParamWrite : public ::testing::Test {
protected:
    ResourceParamWrite() { fields_.Register(list_); }

    // Declared before list_, so the fields are destroyed after the list that holds their
    // addresses.
    Fields fields_;
    ResourceParam list_;
    // The raw pointer is kept to read the recorded text and counters. It has to come before ptr_,
    // whose initializer uses it, since members are initialized in declaration order.
    RecordingFile* file_ = new RecordingFile;
    quv::FilePtr ptr_{file_};
};

TEST_F(ResourceParamWrite, ElementsMatchTheGoldenTextAtEachLevel) {
    struct Case {
        unsigned level;
        bool children;
        const char* golden;
    } cases[] = {
        {0, false, "write_level0.txt"},
        {1, true, "write_level1.txt"},
        {2, false, "write_level2.txt"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.golden);
        RecordingFile* file = new RecordingFile;
        quv::FilePtr ptr(file);
        // Both writes go to the same file, so the level 1 golden text holds the opening part
        // followed by the closing tag.
        if (c.children) {
            EXPECT_EQ(list_.Write(ptr, ResourceParam::WRITETYPE_TAG_HAVE_CHILD_BEGIN, c.level), 0);
            EXPECT_EQ(list_.Write(ptr, ResourceParam::WRITETYPE_TAG_HAVE_CHILD_END, c.level), 0);
        } else {
            EXPECT_EQ(list_.Write(ptr, ResourceParam::WRITETYPE_TAG_HAVE_NO_CHILD, c.level), 0);
        }
        EXPECT_EQ(file->text, ReadGolden(c.golden));
    }
}

TEST_F(ResourceParamWrite, FieldsWithoutAValueWriteNoLine) {
    const char* no_text = nullptr;
    // Two ways to lack a value: none is default-made, while empty_text is made from a number and
    // has no text to print.
    IDParam none, empty_text(0x1234u);
    quv::VersatileParam no_ref, unnamed_ref;
    // Here the field address itself is null, whereas no_text has a valid address that leads to a
    // null pointer. Write has to skip both and still return 0.
    quv::ui::ResolutionData* dropped = nullptr;
    ResourceParam list;
    list.SetTagName("t");
    list.AddParam("string", &no_text, ResourceParam::SEMANTIC_STRING);
    list.AddParam("hash", &none, ResourceParam::SEMANTIC_HASH);
    list.AddParam("idref", &empty_text, ResourceParam::SEMANTIC_IDREF);
    list.AddParam("hashref", &no_ref, ResourceParam::SEMANTIC_HASHREF);
    list.AddParam("texture", &none, ResourceParam::SEMANTIC_TEXTUREREF);
    list.AddParam("pos", dropped, ResourceParam::SEMANTIC_RESOARRAY);
    // A string reference always writes its line.
    list.AddParam("stringref", &unnamed_ref, ResourceParam::SEMANTIC_STRINGREF);
    EXPECT_EQ(list.Write(ptr_, ResourceParam::WRITETYPE_TAG_HAVE_NO_CHILD, 1), 0);
    // Level 1 indents the tag by four spaces and its fields by eight. There is no id line, since
    // SetIDName was not called on this list.
    EXPECT_EQ(file_->text, "    <t\n        stringref=\"\"\n    />\n");
}

TEST_F(ResourceParamWrite, TextsAreEscapedAndLongLinesWrittenWhole) {
    const std::string long_text(400, 'x');
    const char* quoted = "say \"hi\" & <go>";
    const char* long_ptr = long_text.c_str();
    IDParam id("a&b");
    ResourceParam list;
    list.SetTagName("t");
    list.SetIDName("i<d");
    list.AddParam("q", &quoted, ResourceParam::SEMANTIC_STRING);
    list.AddParam("h", &id, ResourceParam::SEMANTIC_HASH);
    list.AddParam("long", &long_ptr, ResourceParam::SEMANTIC_STRING);
    EXPECT_EQ(list.Write(ptr_, ResourceParam::WRITETYPE_TAG_HAVE_NO_CHILD, 0), 0);
    // Escaping covers the id name and the hash text as well as plain strings. Each & of the input
    // is replaced once: a&b becomes a&amp;b, and the & that begins an entity such as &quot; is not
    // escaped again.
    EXPECT_EQ(file_->text,
              "<t\nid=\"i&lt;d\"\nq=\"say &quot;hi&quot; &amp; &lt;go&gt;\"\n"
              "h=\"a&amp;b\"\nlong=\"" +
                  long_text + "\"\n/>\n");
}

TEST_F(ResourceParamWrite, FailedWritesStopTheElement) {
    struct Case {
        const char* name;
        // Counts writes from 0: with 2 the tag and id lines pass and the first field's line fails,
        // which makes three writes with the failed one included.
        int fail_at;
        int32_t error;
        int32_t result;
        int writes;
    } cases[] = {
        // The third line is cut short: nothing after it is written.
        {"short", 2, 0, -1, 3},
        // An error code of the file is passed back.
        {"error", 2, static_cast<int32_t>(0x80AF5001), static_cast<int32_t>(0x80AF5001), 3},
        // A write that reports no byte at all is a failure too.
        {"nothing", 0, 0, -1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RecordingFile* file = new RecordingFile;
        quv::FilePtr ptr(file);
        file->fail_at = c.fail_at;
        file->error = c.error;
        // Set in every case, yet only those with error 0 end in -1; with a code set, Write returns
        // that code.
        file->short_by = 1000;
        EXPECT_EQ(list_.Write(ptr, ResourceParam::WRITETYPE_TAG_HAVE_NO_CHILD, 0), c.result);
        EXPECT_EQ(file->writes, c.writes);
    }
}

TEST_F(ResourceParamWrite, RefusedElements) {
    ResourceParam blank;
    EXPECT_EQ(blank.Write(ptr_, ResourceParam::WRITETYPE_TAG_HAVE_NO_CHILD, 0), -1);
    EXPECT_EQ(blank.Write(ptr_, ResourceParam::WRITETYPE_TAG_HAVE_CHILD_END, 0), -1);
    EXPECT_EQ(list_.Write(ptr_, static_cast<ResourceParam::WriteType>(3), 0), -1);
    // Must be checked before the next Write to the same file: zero shows that the three refusals
    // came before any output.
    EXPECT_EQ(file_->writes, 0);

    int32_t odd = 0;
    ResourceParam invalid;
    invalid.SetTagName("t");
    // The unknown kind stops Write only when it reaches the field, so the tag line is already in
    // the file when -1 comes back.
    invalid.AddParam("a", &odd, static_cast<ResourceParam::Semantic>(20));
    EXPECT_EQ(invalid.Write(ptr_, ResourceParam::WRITETYPE_TAG_HAVE_NO_CHILD, 0), -1);
    EXPECT_EQ(file_->text, "<t\n");
}

TEST_F(ResourceParamWrite, StaticLines) {
    struct Case {
        ResourceParam::StaticWriteType type;
        unsigned level;
        int fail_at;
        int32_t result;
        const char* text;
    } cases[] = {
        {ResourceParam::STATICWRITETYPE_TAG_HEADER, 0, -1, 0,
         "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n\n<body>\n"},
        // The header's second write is skipped when the first fails.
        {ResourceParam::STATICWRITETYPE_TAG_HEADER, 0, 0, -1, ""},
        {ResourceParam::STATICWRITETYPE_TAG_FOOTER, 0, -1, 0, "</body>\n"},
        {ResourceParam::STATICWRITETYPE_TAG_STYLETABLE_BEGIN, 1, -1, 0, "    <styletable>\n"},
        {ResourceParam::STATICWRITETYPE_TAG_TEMPLATETABLE_END, 2, -1, 0,
         "        </templatetable>\n"},
        // An unknown type is refused after its indentation.
        {static_cast<ResourceParam::StaticWriteType>(10), 1, -1, -1, "    "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        RecordingFile* file = new RecordingFile;
        quv::FilePtr ptr(file);
        file->fail_at = c.fail_at;
        file->short_by = 1000;
        // The static overload needs no list, just the line type and level. Each level adds four
        // spaces, so level 2 puts eight before the templatetable tag.
        EXPECT_EQ(ResourceParam::Write(ptr, c.type, c.level), c.result);
        EXPECT_EQ(file->text, c.text);
        if (c.fail_at == 0) {
            EXPECT_EQ(file->writes, 1);
        }
    }
}

}  // namespace
