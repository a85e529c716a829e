// The light, plane and text parameter sets: their defaults, reading from resource elements,
// the shared light, applying to their own kind of object only, and applying an unchanged set
// without marking anything.
#include <gtest/gtest.h>

#include "graphics/drawobj/light_obj.h"
#include "graphics/drawobj/plane_obj.h"
#include "graphics/drawobj/text_obj.h"
#include "param_fixture.h"
#include "toplevel/plugin.h"
#include "versatileparam/lightobj_param.h"
#include "versatileparam/planeobj_param.h"
#include "versatileparam/textobj_param.h"

namespace {

using quv::graph::DrawObj;
using quv::graph::LightObj;
using quv::graph::LightObjParam;
using quv::graph::PlaneObj;
using quv::graph::PlaneObjParam;
using quv::graph::TextObj;
using quv::graph::TextObjParam;
using quv::math::matrix;
using quv::math::v2;
using quv::math::v3;
using quv::math::v4;
using L = quv::graph::TextLayoutAttribute;
using S = quv::graph::TextStyleAttribute;

void ExpectV4(const v4& got, float x, float y, float z, float w) {
    EXPECT_FLOAT_EQ(got.mVec[0], x);
    EXPECT_FLOAT_EQ(got.mVec[1], y);
    EXPECT_FLOAT_EQ(got.mVec[2], z);
    EXPECT_FLOAT_EQ(got.mVec[3], w);
}

// Runs update passes until the dirty flag clears, so that a later IsDirty reflects only what the
// test did since. The qualified call runs the DrawObj version even if the object's class overrides
// it. An object that never becomes clean would keep this looping.
void Settle(DrawObj& object) {
    while (object.IsDirty()) object.DrawObj::UpdatePost(matrix::Identity());
}

class DrawObjSetsTest : public ::testing::Test {
protected:
    // Held by the fixture so that the compiled text outlives the elements found in it during a
    // test.
    kiv::test::CompiledText m_text{kiv::test::DataPath("drawobj_sets.xml")};
};

TEST_F(DrawObjSetsTest, TheNamesAreThoseOfTheirElements) {
    EXPECT_STREQ(LightObjParam().GetParamName(), "lightobj");
    EXPECT_STREQ(PlaneObjParam().GetParamName(), "planeobj");
    EXPECT_STREQ(TextObjParam().GetParamName(), "textobj");
    EXPECT_STREQ(TextObjParam::ParamName(), "textobj");
}

// One light is followed through Create, Read, Set and Get. The set makes it, Read fills it, Set
// hands the same pointer to both objects, and Get copies its state back into the set's fields.
TEST_F(DrawObjSetsTest, TheLightIsSharedByTheSetAndItsObjects) {
    LightObjParam set;
    ExpectV4(set.m_pos, 0, 0, 500, 0);
    ExpectV4(set.m_ambientColor, 0.2f, 0.2f, 0.2f, 1);
    EXPECT_FALSE(set.m_light);
    LightObj early;
    // The unattached light object above plays no part: Get looks only at objects added to the set.
    EXPECT_EQ(set.Get(), -1);  // nothing attached: the fields stay
    ExpectV4(set.m_pos, 0, 0, 500, 0);

    ASSERT_EQ(set.Create(quv::VersatileParam::SERIALIZER), 0);
    ASSERT_TRUE(set.m_light);
    ExpectV4(set.m_light->GetPos(), 0, 0, 500, 0);
    ExpectV4(set.m_light->GetColor(), 1, 1, 1, 1);
    const quv::cxml::Element element = m_text.Find("lightobj");
    EXPECT_EQ(set.Read(&element), 0);
    ExpectV4(set.m_light->GetPos(), 10, 20, 30, 0);
    ExpectV4(set.m_light->GetAttenuation(), 0.5f, 0.25f, 0, 0);
    ExpectV4(set.m_light->GetLambertColor(), 0.9f, 0.8f, 0.7f, 1);

    LightObj a, b;
    set.AddDrawObj(&a);
    set.AddDrawObj(&b);
    EXPECT_EQ(set.Set(), 0);
    EXPECT_EQ(a.GetLight().get(), set.m_light.get());
    EXPECT_EQ(b.GetLight().get(), set.m_light.get());
    ExpectV4(set.m_light->GetColor(), 1, 0.5f, 0, 1);  // the "color" key
    // Moving the light through one object moves it for the other as well, and the following Get
    // brings the new position into the set.
    b.SetPos(v3(1, 2, 3));
    ExpectV4(a.GetLight()->GetPos(), 1, 2, 3, 0);
    EXPECT_EQ(set.Get(), 0);
    ExpectV4(set.m_pos, 1, 2, 3, 0);

    // A second Create replaces the set's light; attached objects keep theirs until applied.
    const quv::graph::Light* first = set.m_light.get();
    set.Create(quv::VersatileParam::SERIALIZER);
    EXPECT_NE(set.m_light.get(), first);
    EXPECT_EQ(a.GetLight().get(), first);
    set.Set();
    EXPECT_EQ(a.GetLight().get(), set.m_light.get());

    PlaneObj plane;
    // A plane is a DrawObj too, so the compiler accepts it; the set has to reject the wrong kind
    // at run time with -1.
    EXPECT_EQ(set.SetEach(&plane), -1);
    EXPECT_EQ(set.SetEach(nullptr), -1);
    // A light object draws nothing and leaves the draw info as it was.
    quv::graph::DrawInfo info;
    a.OnDraw(matrix::Identity(), v4(1), info);
    EXPECT_EQ(info.m_depth_obj, 0);
}

TEST_F(DrawObjSetsTest, APlaneSetAppliesEveryFieldAndAnUnchangedOneMarksNothing) {
    PlaneObjParam set;
    EXPECT_FLOAT_EQ(set.m_div_border_ratio_h, 1.0f / 3.0f);
    ExpectV4(set.m_tex_region, 0, 0, 1, 1);
    set.Create(quv::VersatileParam::SERIALIZER);
    const quv::cxml::Element element = m_text.Find("planeobj");
    EXPECT_EQ(set.Read(&element), 0);
    EXPECT_EQ(set.m_align_x, 2);
    EXPECT_EQ(set.m_div_mode, 3);

    PlaneObj plane;
    quv::graph::SurfacePtr kept(
        new quv::graph::Surface(nullptr, 4, 4, ImageMode_RGBA8888, ImageOrder_Linear));
    // Placed in the slot that the set will name, to show that an ID which cannot be looked up
    // leaves the existing texture alone.
    plane.SetTexture(kept, 1);
    set.m_texture[1] = quv::IDParam("tex");  // no plugin: textures are not looked up
    // Without this a new plane's own dirty flag could make the check after Set pass by itself.
    Settle(plane);
    set.AddDrawObj(&plane);
    EXPECT_EQ(set.Set(), 0);
    EXPECT_TRUE(plane.IsDirty());
    EXPECT_FLOAT_EQ(plane.GetPos().extract_x(), 5);
    EXPECT_FLOAT_EQ(plane.GetSize().extract_y(), 50);
    ExpectV4(plane.GetTexRegion(), 0, 0, 0.5f, 0.5f);
    EXPECT_EQ(plane.GetAlignX(), PlaneObj::ALIGN_PLUS);
    EXPECT_EQ(plane.GetAlignY(), PlaneObj::ALIGN_MINUS);
    EXPECT_EQ(plane.GetScaleModeX(), PlaneObj::SCALE_ASPECT_SIZE);
    EXPECT_EQ(plane.GetDivMode(), PlaneObj::DIV_3_3);
    EXPECT_FLOAT_EQ(plane.GetDivBorderRatioH(), 0.25f);
    EXPECT_FLOAT_EQ(plane.GetDivBorderScale(), 2);
    // Blend 1 in the low four bits and depth 4 in the next four: 0x1 | 0x40.
    EXPECT_EQ(plane.GetDrawStyle().Word(), 0x41u);
    quv::graph::SurfacePtr slot;
    plane.GetTexture(slot, 1);
    EXPECT_EQ(slot.get(), kept.get());

    // The flag is cleared again so that the second Set is judged alone. Applying equal values must
    // not mark the plane, or reapplying an unchanged set would cause needless updates.
    Settle(plane);
    EXPECT_EQ(set.Set(), 0);  // the same values again
    EXPECT_FALSE(plane.IsDirty());

    // Read back, with the region an animation changed.
    plane.SetTexRegion(v4(0.25f, 0, 1, 1));
    // A separate set starts from defaults, so what it holds after GetEach came from the plane,
    // including the region that the first set never saw.
    PlaneObjParam back;
    EXPECT_EQ(back.GetEach(&plane), 0);
    ExpectV4(back.m_tex_region, 0.25f, 0, 1, 1);
    EXPECT_EQ(back.m_scale_mode_x, 3);
    EXPECT_FLOAT_EQ(back.m_div_border_ratio_h, 0.25f);
    EXPECT_FLOAT_EQ(back.m_pos.extract_y(), 6);

    TextObj text;
    EXPECT_EQ(set.SetEach(&text), -1);
    EXPECT_EQ(back.GetEach(&text), -1);
}

// Global because the lookup is a plain function that receives just the plugin and the ID, with no
// room for test data.
quv::graph::SurfacePtr g_plugin_texture;
quv::graph::SurfacePtr PluginTexture(quv::Plugin*, const quv::IDParam& id) {
    return id == quv::IDParam("known") ? g_plugin_texture : quv::graph::SurfacePtr();
}

TEST_F(DrawObjSetsTest, APluginsSetTakesItsTexturesBySlot) {
    g_plugin_texture = quv::graph::SurfacePtr(
        new quv::graph::Surface(nullptr, 4, 4, ImageMode_RGBA8888, ImageOrder_Linear));
    // The lookup is shared by all plane sets, so it is reset at the end of this test; otherwise
    // later tests in the process would still call it.
    PlaneObjParam::SetTextureLookup(&PluginTexture);
    quv::Plugin plugin;
    PlaneObjParam set;
    set.AttachPlugin(&plugin);
    set.m_texture[0] = quv::IDParam("known");
    set.m_texture[2] = quv::IDParam("unknown");
    PlaneObj plane;
    quv::graph::SurfacePtr old(
        new quv::graph::Surface(nullptr, 4, 4, ImageMode_RGBA8888, ImageOrder_Linear));
    plane.SetTexture(old, 2);
    plane.SetTexture(old, 3);
    EXPECT_EQ(set.SetEach(&plane), 0);
    // Slot 0 gets the texture found. Slot 1 has no ID and was empty, so it stays empty. Slot 2 has
    // an ID that the lookup does not know, which clears the old texture. Slot 3 was given no ID
    // and keeps its old one.
    const struct {
        uint32_t slot;
        const quv::graph::Surface* want;
    } rows[] = {{0, g_plugin_texture.get()}, {1, nullptr}, {2, nullptr}, {3, old.get()}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.slot);
        quv::graph::SurfacePtr got;
        plane.GetTexture(got, row.slot);
        EXPECT_EQ(got.get(), row.want);
    }
    PlaneObjParam::SetTextureLookup(nullptr);
    // Releases the surface now instead of at program exit.
    g_plugin_texture = quv::graph::SurfacePtr();
}

TEST_F(DrawObjSetsTest, ATextSetSetsOnlyWhatDiffersFromTheLayout) {
    TextObjParam set;
    EXPECT_TRUE(set.m_kinsoku);
    EXPECT_FALSE(set.m_wordWrap || set.m_adjustX || set.m_bold || set.m_mask);
    ExpectV4(set.m_fontColor, 1, 1, 1, 1);
    ExpectV4(set.m_backColor, 0, 0, 0, 0);
    set.Create(quv::VersatileParam::SERIALIZER);

    // A layout already at the set's values: nothing pending, nothing dirty. (The style of a
    // new layout has point 0 and white text, as the set.)
    TextObj same;
    Settle(same);
    set.AddDrawObj(&same);
    EXPECT_EQ(set.Set(), 0);
    EXPECT_FALSE(same.IsPrepare());
    EXPECT_FALSE(same.IsDirty());

    // Only the point changes: the geometry is invalid, so the layout is pending.
    set.m_point = 18;
    EXPECT_EQ(set.SetEach(&same), 0);
    EXPECT_TRUE(same.IsPrepare());
    float point = 0;
    EXPECT_EQ(same.GetStyleAttribute(S::TextStyleAttribute_Point, 0, point), 0);
    EXPECT_FLOAT_EQ(point, 18);

    TextObj text;
    TextObjParam read;
    read.Create(quv::VersatileParam::SERIALIZER);
    const quv::cxml::Element element = m_text.Find("textobj");
    EXPECT_EQ(read.Read(&element), 0);
    EXPECT_EQ(read.SetEach(&text), 0);
    // Values pass from the element into one set, through the text object and into this other set.
    // Word wrap, kinsoku and bold all end up opposite to their defaults, so a step that dropped
    // them would show.
    TextObjParam back;
    EXPECT_EQ(back.GetEach(&text), 0);
    EXPECT_EQ(back.m_alignX, 1);
    EXPECT_FLOAT_EQ(back.m_lineSpace, 4);
    EXPECT_FLOAT_EQ(back.m_size.extract_x(), 200);
    EXPECT_TRUE(back.m_wordWrap);
    EXPECT_FALSE(back.m_kinsoku);
    EXPECT_FLOAT_EQ(back.m_point, 24);
    ExpectV4(back.m_fontColor, 1, 0, 0, 1);
    EXPECT_TRUE(back.m_bold);
    EXPECT_FALSE(back.m_oblique);

    PlaneObj plane;
    EXPECT_EQ(set.SetEach(&plane), -1);
    EXPECT_EQ(set.SetEach(nullptr), -1);
}

}  // namespace
