/*
 * Exercises the base set through a small subclass: making and dropping its field list and its
 * panel, applying on update, and reading and writing an element. Create has to run before Read or
 * Write, since both work through the list that it makes. OnUpdate connects the two parts to Set by
 * way of their dirty flags. The expected counts show that a part which survives a second Create
 * collects its fields again.
 */
#include "versatileparam/versatile_param.h"

#include <gtest/gtest.h>

#include "param_fixture.h"
#include "toplevel/plugin.h"
#include "versatileparam/resource_param.h"
#include "versatileparam/visual_param.h"

namespace {

using kiv::test::CompiledText;
using kiv::test::DataPath;
using kiv::test::RecordingFile;
using quv::ResourceParam;
using quv::VersatileParam;

// A set of one integer field that counts how often it is applied.
class CountingSet : public VersatileParam {
public:
    const char* GetParamName() const override { return "counting"; }
    int32_t Set() override { return ++sets, 0; }
    // The base runs first because it makes or replaces the parts that the mode asks for. The
    // fields then go into whichever parts exist, including one kept from an earlier call, so the
    // test is on the pointers and not on the mode bits.
    int32_t Create(int mode) override {
        VersatileParam::Create(mode);
        if (m_serial != nullptr) m_serial->AddParam("int", &value, ResourceParam::SEMANTIC_INT);
        if (m_visual != nullptr) m_visual->AddParam("int", &value, 0, 10, 0);
        return 0;
    }

    int32_t value = 0;
    int sets = 0;
};

TEST(VersatileParam, NamesOfTheBase) {
    VersatileParam base;
    EXPECT_STREQ(VersatileParam::ParamName(), "resource_base");
    EXPECT_STREQ(base.GetParamName(), "resource_base");
    // A set that was given no identifier has the hash 0.
    EXPECT_EQ(base.m_id.m_idhash, 0u);
    EXPECT_FALSE(base.m_node);
    EXPECT_EQ(base.Set(), 0);
    EXPECT_EQ(base.Get(), 0);
}

TEST(VersatileParam, CreateMakesReplacesOrKeepsTheListAndPanel) {
    struct Case {
        const char* name;
        int first, second;
        size_t fields;   // fields of the list afterwards, 0 for no list
        size_t entries;  // entries of the panel afterwards, 0 for no panel
    } cases[] = {
        {"nothing", 0, 0, 0, 0},
        // A second list replaces the first, so the field is listed once.
        {"list twice", VersatileParam::SERIALIZER, VersatileParam::SERIALIZER, 1, 0},
        // With one bit, the other part is kept and the field registered into it again.
        {"list kept", VersatileParam::SERIALIZER, VersatileParam::VISUALIZER, 2, 2},
        {"panel kept", VersatileParam::VISUALIZER, VersatileParam::SERIALIZER, 1, 4},
        {"both", VersatileParam::SERIALIZER | VersatileParam::VISUALIZER, 0, 2, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CountingSet set;
        set.m_id = quv::IDParam("set_id");
        EXPECT_EQ(set.Create(c.first), 0);
        EXPECT_EQ(set.Create(c.second), 0);
        EXPECT_EQ(set.m_serial ? set.m_serial->m_param_list.size() : 0u, c.fields);
        // One Create adds two entries to the panel, the identifier and the field, but a single
        // field to the list. For "panel kept" that makes 2 entries after the first call and 4
        // after the second, while the new list has 1 field.
        EXPECT_EQ(set.m_visual ? set.m_visual->m_param_list.size() : 0u, c.entries);
        if (set.m_serial != nullptr) {
            EXPECT_STREQ(set.m_serial->m_tagname, "counting");
            EXPECT_STREQ(set.m_serial->m_idname, "set_id");
        }
        if (set.m_visual != nullptr) {
            EXPECT_EQ(set.m_visual->m_id.m_id, "set_id");
        }
    }
}

TEST(VersatileParam, CreateWithoutBitsRenamesAnExistingList) {
    CountingSet set;
    set.Create(VersatileParam::SERIALIZER);
    // The changed tag and the late identifier show that Create(0) writes both names into the list
    // again, even though no bit asks for a new one.
    set.m_serial->SetTagName("other");
    set.m_id = quv::IDParam("late");
    set.Create(0);
    EXPECT_STREQ(set.m_serial->m_tagname, "counting");
    EXPECT_STREQ(set.m_serial->m_idname, "late");
}

TEST(VersatileParam, DestroyDropsThePartsOfItsBits) {
    CountingSet set;
    set.Create(VersatileParam::SERIALIZER | VersatileParam::VISUALIZER);
    EXPECT_EQ(set.Destroy(VersatileParam::VISUALIZER), 0);
    EXPECT_EQ(set.m_visual, nullptr);
    // Dropping the panel must leave the list in place, as the bits are handled separately.
    EXPECT_NE(set.m_serial, nullptr);
    set.Destroy(VersatileParam::SERIALIZER);
    EXPECT_EQ(set.m_serial, nullptr);
}

TEST(VersatileParam, OnUpdateAppliesForEachDirtyPart) {
    CountingSet set;
    set.Create(VersatileParam::SERIALIZER | VersatileParam::VISUALIZER);
    set.OnUpdate();
    // Neither part is dirty after Create, so the first update applies nothing.
    EXPECT_EQ(set.sets, 0);
    set.m_serial->SetDirty(true);
    set.m_visual->SetDirty(true);
    set.OnUpdate();
    // The two flags are not merged: with list and panel both dirty, one update calls Set twice and
    // clears both flags.
    EXPECT_EQ(set.sets, 2);
    EXPECT_FALSE(set.m_serial->GetDirty());
    EXPECT_FALSE(set.m_visual->m_dirty);
}

TEST(VersatileParam, ReadAndWriteNeedAList) {
    CompiledText text(DataPath("fields.xml"));
    const quv::cxml::Element present = text.Find("present");
    // The raw pointer is kept to look at the recorded text and the write count. The test never
    // deletes it and leaves the file to `out`.
    RecordingFile* file = new RecordingFile;
    quv::FilePtr out(file);
    CountingSet set;
    EXPECT_EQ(set.Read(&present), -1);
    EXPECT_EQ(set.Write(out, VersatileParam::WRITE_TAG_NORMAL, 0), -1);
    // The refusal has to come before any output, or a failed call would leave half an element in
    // the file.
    EXPECT_EQ(file->writes, 0);

    set.Create(VersatileParam::SERIALIZER);
    EXPECT_EQ(set.Read(&present), 0);
    EXPECT_EQ(set.value, 7);

    // BEGIN leaves the element open and END writes just the closing tag, so a caller can put
    // children between the two calls. The 7 in the attributes is the value read above.
    struct Case {
        uint32_t kind;
        const char* text;
    } cases[] = {
        {VersatileParam::WRITE_TAG_NORMAL, "<counting\nint=\"7\"\n/>\n"},
        {VersatileParam::WRITE_TAG_BEGIN, "<counting\nint=\"7\"\n>\n"},
        {VersatileParam::WRITE_TAG_END, "</counting>\n"},
        // An unknown kind writes an element without children.
        {7, "<counting\nint=\"7\"\n/>\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        // The recorder appends, so the text is emptied before the next kind is written.
        file->text.clear();
        EXPECT_EQ(set.Write(out, c.kind, 0), 0);
        EXPECT_EQ(file->text, c.text);
    }
}

TEST(VersatileParam, AttachPluginKeepsThePlugin) {
    VersatileParam set;
    quv::Plugin plugin;
    EXPECT_EQ(set.AttachPlugin(&plugin), 0);
    EXPECT_EQ(set.m_plugin, &plugin);
}

}  // namespace
