/*
 * Writes parameter sets as XML text, compiles that text and reads it back into fresh sets, so that
 * writer, compiler and reader are checked against each other. A ResourceParam list holds names,
 * kinds and addresses of fields, and the same Register methods serve both directions. Child sets
 * need two passes when read: the parent's list finds the child elements, then a list for each
 * child reads its fields. Arrays per resolution are written as one child element for each entry
 * and read back through the parent's list.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <fstream>

#include "math/vector.h"
#include "param_fixture.h"
#include "versatileparam/resolution_data.h"
#include "versatileparam/resource_param.h"
#include "versatileparam/versatile_param.h"

namespace {

using kiv::test::CompiledText;
using kiv::test::RecordingFile;
using quv::IDParam;
using quv::ResourceParam;
using quv::ui::ResolutionData;

// A draw-object-like set nested in a style: its fields and the list over them.
struct ChildSet {
    quv::VersatileParam set;
    quv::math::v4 color{1, 1, 1, 1};
    int32_t blend = 1;
    float lambert = 0.4f;
    const char* label = nullptr;

    // The list is given the addresses of these fields, so this object must neither move nor go
    // away while the list is in use. The tag and the id are taken from the set at the time of the
    // call, so both have to be known before.
    void Register(ResourceParam& list) {
        list.SetTagName(set.GetParamName());
        list.SetIDName(set.m_id.m_id.c_str());
        list.AddParam("color", &color, ResourceParam::SEMANTIC_VEC4);
        list.AddParam("blend", &blend, ResourceParam::SEMANTIC_INT);
        list.AddParam("lambert_coeff", &lambert, ResourceParam::SEMANTIC_FLOAT);
        list.AddParam("caption", &label, ResourceParam::SEMANTIC_STRING);
    }
};

struct Style {
    quv::math::v4 color{1, 1, 1, 1};
    ChildSet bg, fg;

    void Register(ResourceParam& list) {
        list.SetTagName("style_widget");
        list.SetIDName("style_rt");
        list.AddParam("color", &color, ResourceParam::SEMANTIC_VEC4);
        // The name given here is also the tag of the child element, which the child's own Register
        // asks for with GetParamName.
        list.AddParam("bg_obj", &bg.set, ResourceParam::SEMANTIC_HASHREF);
        list.AddParam("fg_obj", &fg.set, ResourceParam::SEMANTIC_HASHREF);
    }
};

constexpr int kResolutions = 2;

struct Layout {
    float alpha = 1;
    int32_t align[3] = {0, 0, 0};
    int32_t anchor[3] = {4, 4, 4};
    ResolutionData pos[kResolutions] = {}, size[kResolutions] = {};

    void Register(ResourceParam& list) {
        list.SetTagName("layout_hint");
        list.SetIDName("layout_rt");
        list.AddParam("alpha", &alpha, ResourceParam::SEMANTIC_FLOAT);
        list.AddParam("align", align, ResourceParam::SEMANTIC_INT3);
        list.AddParam("anchor", anchor, ResourceParam::SEMANTIC_INT3);
    }
    // Kept apart from Register because only the reader takes the arrays through the layout's own
    // list. The writer puts each entry into a resolution child instead.
    void RegisterArrays(ResourceParam& list) {
        list.AddParam("pos", pos, ResourceParam::SEMANTIC_RESOARRAY, kResolutions);
        list.AddParam("size", size, ResourceParam::SEMANTIC_RESOARRAY, kResolutions);
    }
};

// The second name contains markup characters, so its hash only matches after reading if the writer
// escapes them in the id.
const char* const kResolutionNames[kResolutions] = {"reso_a", "reso_<b>"};

void ExpectVec(const quv::math::v4& a, const quv::math::v4& b) {
    for (int k = 0; k < 4; ++k) EXPECT_FLOAT_EQ(a.mVec[k], b.mVec[k]) << k;
}

// Writes a style with two child sets and a layout with values per resolution, compiles the
// text and reads it back into fresh sets.
TEST(ResourceParamRoundTrip, StyleWithChildSetsAndLayoutPerResolution) {
    // The values differ from the defaults where possible, and the texts contain quotes, ampersands
    // and angle brackets to test escaping. The label of fg stays null and must come back as null,
    // since EXPECT_STREQ treats null and an empty string as different.
    Style style;
    style.color = quv::math::v4(0.5f, 0.25f, 1, 0.75f);
    style.bg.set.m_id = IDParam("style_rt_bg");
    style.bg.color = quv::math::v4(0.125f, 0.5f, 0.625f, 1);
    style.bg.blend = 2;
    style.bg.lambert = 0.75f;
    style.bg.label = "say \"hi\" & <go>";
    style.fg.set.m_id = IDParam("style \"fg\" & <more>");
    style.fg.blend = 0;
    Layout layout;
    layout.alpha = 0.5f;
    layout.align[1] = 2;
    layout.anchor[2] = 1;
    for (int i = 0; i < kResolutions; ++i) {
        // The id 1 is not expected back: after reading, the id is the hash of the name of the
        // resolution element.
        layout.pos[i] = ResolutionData{1, {10.0f * i, 20.0f, -30.5f}};
        layout.size[i] = ResolutionData{1, {100.0f + i, 50.0f, 0}};
    }

    RecordingFile* file = new RecordingFile;
    quv::FilePtr out(file);
    ASSERT_EQ(ResourceParam::Write(out, ResourceParam::STATICWRITETYPE_TAG_HEADER, 0), 0);
    ASSERT_EQ(ResourceParam::Write(out, ResourceParam::STATICWRITETYPE_TAG_STYLETABLE_BEGIN, 1), 0);
    ResourceParam style_list, bg_list, fg_list;
    // The style comes first because it names the two child sets, and the lists of the children use
    // those names as their tags.
    style.Register(style_list);
    style.bg.Register(bg_list);
    style.fg.Register(fg_list);
    // The parent is written in two halves with the children between them, so the order of these
    // four calls is the nesting of the elements.
    ASSERT_EQ(style_list.Write(out, ResourceParam::WRITETYPE_TAG_HAVE_CHILD_BEGIN, 2), 0);
    ASSERT_EQ(bg_list.Write(out, ResourceParam::WRITETYPE_TAG_HAVE_NO_CHILD, 3), 0);
    ASSERT_EQ(fg_list.Write(out, ResourceParam::WRITETYPE_TAG_HAVE_NO_CHILD, 3), 0);
    ASSERT_EQ(style_list.Write(out, ResourceParam::WRITETYPE_TAG_HAVE_CHILD_END, 2), 0);

    ResourceParam layout_list;
    layout.Register(layout_list);
    ASSERT_EQ(layout_list.Write(out, ResourceParam::WRITETYPE_TAG_HAVE_CHILD_BEGIN, 2), 0);
    for (int i = 0; i < kResolutions; ++i) {
        ResourceParam child;
        child.SetTagName("resolution");
        child.SetIDName(kResolutionNames[i]);
        child.AddParam("pos", &layout.pos[i], ResourceParam::SEMANTIC_RESOARRAY);
        child.AddParam("size", &layout.size[i], ResourceParam::SEMANTIC_RESOARRAY);
        ASSERT_EQ(child.Write(out, ResourceParam::WRITETYPE_TAG_HAVE_NO_CHILD, 3), 0);
    }
    ASSERT_EQ(layout_list.Write(out, ResourceParam::WRITETYPE_TAG_HAVE_CHILD_END, 2), 0);
    ASSERT_EQ(ResourceParam::Write(out, ResourceParam::STATICWRITETYPE_TAG_STYLETABLE_END, 1), 0);
    ASSERT_EQ(ResourceParam::Write(out, ResourceParam::STATICWRITETYPE_TAG_FOOTER, 0), 0);

    // Named after the process: the plain and the sanitized build may run at once.
    const std::string path =
        ::testing::TempDir() + "param_round_trip_" + std::to_string(getpid()) + ".xml";
    // The stream is a temporary that is closed at the end of this statement, so the text is fully
    // on disk before it is compiled.
    std::ofstream(path, std::ios::binary) << file->text;
    CompiledText text(path);
    std::remove(path.c_str());

    Style read;
    // These start values differ from the ones written, so a field that is never read cannot pass
    // by keeping its default.
    read.color = quv::math::v4(0, 0, 0, 0);
    read.bg.blend = read.fg.blend = -1;
    ResourceParam read_style;
    read.Register(read_style);
    ASSERT_TRUE(read_style.Read(text.Find("style_widget"), nullptr,
                                ResourceParam::READTYPE_FROM_PARAMLIST));
    ExpectVec(read.color, style.color);
    for (auto [got, sent] : {std::pair{&read.bg, &style.bg}, std::pair{&read.fg, &style.fg}}) {
        SCOPED_TRACE(sent->set.m_id.m_id);
        // The hashes are compared and not the texts, because a HASHREF field gets only the hash
        // when it is read.
        EXPECT_EQ(got->set.m_id.m_idhash, sent->set.m_id.m_idhash);
        ASSERT_TRUE(got->set.m_node);
        // Reading the style only located this child's element. Its fields are filled here, by a
        // list of its own that starts from that node.
        ResourceParam list;
        got->Register(list);
        list.Read(got->set.m_node, nullptr, ResourceParam::READTYPE_FROM_PARAMLIST);
        ExpectVec(got->color, sent->color);
        EXPECT_EQ(got->blend, sent->blend);
        EXPECT_FLOAT_EQ(got->lambert, sent->lambert);
        EXPECT_STREQ(got->label, sent->label);
    }

    Layout back;
    // The start id 7 must be replaced by the hash of a resolution name in both arrays.
    for (int i = 0; i < kResolutions; ++i) back.pos[i] = back.size[i] = ResolutionData{7, {}};
    ResourceParam read_layout;
    back.Register(read_layout);
    back.RegisterArrays(read_layout);
    const quv::cxml::Element layout_element = text.Find("layout_hint");
    read_layout.Read(layout_element, nullptr, ResourceParam::READTYPE_FROM_PARAMLIST);
    EXPECT_FLOAT_EQ(back.alpha, layout.alpha);
    EXPECT_EQ(back.align[1], 2);
    EXPECT_EQ(back.anchor[2], 1);
    for (int i = 0; i < kResolutions; ++i) {
        SCOPED_TRACE(kResolutionNames[i]);
        // Entry i belongs to the i-th resolution child, so the order in which the children were
        // written decides which name is expected here.
        const uint32_t hash = IDParam(kResolutionNames[i]).m_idhash;
        EXPECT_EQ(back.pos[i].m_id, hash);
        EXPECT_EQ(back.size[i].m_id, hash);
        for (int k = 0; k < 3; ++k) {
            EXPECT_FLOAT_EQ(back.pos[i].m_data[k], layout.pos[i].m_data[k]);
            EXPECT_FLOAT_EQ(back.size[i].m_data[k], layout.size[i].m_data[k]);
        }
    }
}

}  // namespace
