/*
 * Attaches a layout set to a widget, reads its values and its resolution children from compiled
 * text, applies them and writes them back. The children fill parallel arrays for position, size
 * and rotation, and an array that no child uses is dropped. After that the set must go by the
 * array pointers, since the count stays as it was. Further tests cover animation timers and the
 * order in which widget and sets may end.
 */
#include "versatileparam/widget_layout_param.h"

#include <gtest/gtest.h>

#include "misc/timer/timer.h"
#include "param_fixture.h"
#include "versatileparam/resource_param.h"
#include "versatileparam/visual_param.h"
#include "widget/core/environment.h"
#include "widget_param_fixture.h"

namespace {

using kiv::test::CompiledText;
using kiv::test::DataPath;
using kiv::test::DestroyNow;
using kiv::test::RecordingFile;
using quv::IDParam;
using quv::ui::ResolutionData;
using quv::ui::Widget;
using quv::ui::WidgetLayoutParam;

// Marks an array slot that no child gave a value.
constexpr uint32_t kNoValue = 0xFFFFFFFFu;

class WidgetLayoutParamTest : public ::testing::Test {
protected:
    // The rows differ in names and numbers: "reso_a" stands for id 1 and "type_a" for type 100,
    // "reso_b" for 2 and "type_b" for 200. A resolved child thus shows which of its names was
    // matched.
    WidgetLayoutParamTest() {
        resolutions_[0] = {
            1, 100, IDParam("reso_a"), IDParam("type_a"), 0, 960, 544, 960, 544, 0, 0, 0, 0, 0, 0};
        resolutions_[1] = {
            2, 200, IDParam("reso_b"), IDParam("type_b"), 0, 480, 272, 480, 272, 0, 0, 0, 0, 0, 0};
        env_ = new quv::ui::Environment(resolutions_, 2, 1);
        widget_->SetEnvironment(env_);
    }
    ~WidgetLayoutParamTest() override {
        // The widget was given the environment, so it ends first. A test that destroys the widget
        // itself has to set widget_ to null, or it would be destroyed twice.
        if (widget_ != nullptr) DestroyNow(widget_);
        delete env_;
    }

    // Attaches `set`, sizes its arrays for `children` entries and reads the element `tag`.
    void ReadLayout(WidgetLayoutParam& set, int32_t children, const char* tag) {
        set.Attach(widget_);
        // The arrays are sized before Create, which binds them to the list, and the list must
        // exist before Read.
        set.InitResolution(children);
        set.Create(quv::VersatileParam::SERIALIZER);
        const quv::cxml::Element element = text_.Find(tag);
        EXPECT_EQ(set.Read(&element), 0);
    }

    quv::ui::ResolutionInfo resolutions_[2];
    quv::ui::Environment* env_ = nullptr;
    Widget* widget_ = new kiv::test::ProbeWidget;
    CompiledText text_{DataPath("fields.xml")};
};

TEST_F(WidgetLayoutParamTest, AttachTakesTheWidgetsLayoutAndItsDestructionResetsTheSet) {
    widget_->SetPos(quv::math::v4(5, 6, 7, 0));
    widget_->SetSize(quv::math::v4(30, 40, 0, 0));
    widget_->SetAdjust(1, 2, 1);
    WidgetLayoutParam set;
    EXPECT_EQ(set.Attach(nullptr), -1);
    EXPECT_EQ(set.Attach(widget_), 0);
    // Attaching copies the widget's own layout into the set, here y = 6 and width 30. Without that
    // copy the Set below would move and resize the widget to the set's defaults.
    EXPECT_FLOAT_EQ(set.m_pos.mVec[1], 6);
    EXPECT_FLOAT_EQ(set.m_size.mVec[0], 30);
    EXPECT_EQ(set.m_adjust[1], 2);
    EXPECT_EQ(set.m_array_num, 0);

    // Applying right after attaching leaves the widget as it was.
    EXPECT_EQ(set.Set(), 0);
    EXPECT_FLOAT_EQ(widget_->GetPos(0, nullptr, quv::math::v4(0, 0, 0, 0)).mVec[2], 7);
    EXPECT_FLOAT_EQ(widget_->GetSize(0).mVec[1], 40);

    DestroyNow(widget_);
    widget_ = nullptr;
    EXPECT_EQ(set.m_widget, nullptr);
    // The end of the widget puts the set back to its defaults, a size of 100 by 100 and anchors of
    // 4, instead of leaving the copied 30 by 40.
    EXPECT_FLOAT_EQ(set.m_size.mVec[0], 100);
    EXPECT_FLOAT_EQ(set.m_size.mVec[1], 100);
    EXPECT_EQ(set.m_anchor[0], 4);
    EXPECT_EQ(set.Set(), -1);
}

TEST_F(WidgetLayoutParamTest, ResolutionChildrenResolveToIdsOrTypes) {
    WidgetLayoutParam set;
    ReadLayout(set, 3, "layout_two");
    EXPECT_EQ(set.m_array_num, 3);
    EXPECT_FLOAT_EQ(set.m_alpha, 0.5f);
    EXPECT_EQ(set.m_align[1], 2);
    ASSERT_NE(set.m_pos_array, nullptr);
    ASSERT_NE(set.m_size_array, nullptr);
    // The resolution named by identifier gives its id, the one named by type its type.
    EXPECT_EQ(set.m_pos_array[0].m_id, 1u);
    EXPECT_EQ(set.m_size_array[0].m_id, 1u);
    EXPECT_EQ(set.m_pos_array[1].m_id, 200u);
    EXPECT_FLOAT_EQ(set.m_pos_array[1].m_data[2], 60);
    // The second child has a position but no size, so its size slot stays unmarked by any
    // resolution. The third slot has no child at all.
    EXPECT_EQ(set.m_size_array[1].m_id, kNoValue);
    EXPECT_EQ(set.m_pos_array[2].m_id, kNoValue);
    // No child has a rotation: that array is dropped.
    EXPECT_EQ(set.m_rot_array, nullptr);

    // A later read and write never reach the dropped array.
    const quv::cxml::Element element = text_.Find("layout_two");
    EXPECT_EQ(set.Read(&element), 0);
    RecordingFile* file = new RecordingFile;
    quv::FilePtr out(file);
    EXPECT_EQ(set.Write(out, quv::VersatileParam::WRITE_TAG_NORMAL, 0), 0);
    // The ids turn back into names: 1 into "reso_a" and 200 into "type_b". The second child still
    // gets a size, all zeros, because the size array exists. Rotation is absent with its array,
    // and the unused third slot writes no child. Position and size appear in the children and not
    // on the element itself.
    EXPECT_EQ(file->text,
              "<layout_hint\nalpha=\"0.500\"\nalign=\"1, 2, 0\"\nadjust=\"0, 0, 0\"\n"
              "origin=\"0, 0, 0\"\nanchor=\"4, 4, 4\"\n>\n"
              "    <resolution\n        id=\"reso_a\"\n        pos=\"10.000, 20.000, 30.000\"\n"
              "        size=\"100.000, 200.000, 0.000\"\n    />\n"
              "    <resolution\n        id=\"type_b\"\n        pos=\"40.000, 50.000, 60.000\"\n"
              "        size=\"0.000, 0.000, 0.000\"\n    />\n"
              "</layout_hint>\n");
}

TEST_F(WidgetLayoutParamTest, AnElementWithoutChildrenDropsEveryArray) {
    WidgetLayoutParam set;
    ReadLayout(set, 3, "layout_none");
    // The count stays 3 with all three arrays gone, so it does not tell whether an array may be
    // read.
    EXPECT_EQ(set.m_array_num, 3);
    EXPECT_EQ(set.m_pos_array, nullptr);
    EXPECT_EQ(set.m_size_array, nullptr);
    EXPECT_EQ(set.m_rot_array, nullptr);
    EXPECT_FLOAT_EQ(set.m_alpha, 0.25f);
    // Applying then uses the plain vectors.
    set.m_pos = quv::math::v3(3, 2, 1);
    EXPECT_EQ(set.Set(), 0);
    EXPECT_FLOAT_EQ(widget_->GetPos(0, nullptr, quv::math::v4(0, 0, 0, 0)).mVec[0], 3);
    // A new list and panel bind nothing of the dropped arrays.
    set.Create(quv::VersatileParam::SERIALIZER | quv::VersatileParam::VISUALIZER);
    const quv::cxml::Element element = text_.Find("layout_two");
    EXPECT_EQ(set.Read(&element), 0);
    // Drawing goes through the panel's entries, so one still bound to a dropped array would read
    // freed memory here.
    set.m_visual->Draw();
}

TEST_F(WidgetLayoutParamTest, WithoutResolutionsTheElementHasNoChildren) {
    WidgetLayoutParam set;
    set.Attach(widget_);
    RecordingFile* file = new RecordingFile;
    quv::FilePtr out(file);
    // There is no list yet, so the write is refused.
    EXPECT_EQ(set.Write(out, quv::VersatileParam::WRITE_TAG_BEGIN, 0), -1);
    set.Create(quv::VersatileParam::SERIALIZER);
    EXPECT_EQ(set.Write(out, quv::VersatileParam::WRITE_TAG_BEGIN, 0), 0);
    EXPECT_EQ(file->text.rfind("<layout_hint\npos=", 0), 0u) << file->text;
    // BEGIN normally leaves an element open for its children. With no resolutions there are none
    // to follow, and the element closes itself with "/>".
    EXPECT_NE(file->text.find("anchor=\"4, 4, 4\"\n/>\n"), std::string::npos);
}

TEST_F(WidgetLayoutParamTest, EachApplyHandsTheWidgetItsOwnTimers) {
    // This timer lives on the stack until the test ends, so neither the set nor an animation may
    // delete it.
    quv::Timer timer(500.0f);
    {
        WidgetLayoutParam set;
        set.Attach(widget_);
        set.SetTimer(&timer);
        set.m_pos = quv::math::v3(50, 0, 0);
        set.m_alpha = 0.5f;
        // With a timer in place, applying starts all four animations, those for size and rotation
        // too, though just position and alpha were changed.
        EXPECT_EQ(set.Set(), 0);
        // The set's own timer goes; the four animations keep theirs.
        set.SetTimer(nullptr);
    }
    for (int32_t id :
         {Widget::ANIM_MOVE, Widget::ANIM_SIZE, Widget::ANIM_ROT, Widget::ANIM_META_ALPHA}) {
        SCOPED_TRACE(id);
        EXPECT_NE(widget_->FindAnim(id), nullptr);
    }
    // Ticking them after the set and its timer are gone reaches no freed timer.
    widget_->UpdateAnim();
}

TEST_F(WidgetLayoutParamTest, LifetimeOfTwoSetsOnOneWidget) {
    kiv::test::ExpectTwoSetsOnOneWidgetEndCleanly<WidgetLayoutParam>(
        [](WidgetLayoutParam& set, Widget* widget) { set.Attach(widget); });
}

}  // namespace
