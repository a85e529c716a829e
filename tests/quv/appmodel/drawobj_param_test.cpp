/*
 * Checks how a DrawObjParam moves its fields into draw objects and back, and how it keeps track of
 * the objects attached to it. SetEach and GetEach work on the one object passed in, while Set and
 * Get use the objects added with AddDrawObj and fail when there are none. Coefficients travel
 * through a material that the set shares with its objects, so a change to it shows on both sides.
 * Attaching registers a deletion callback in the object, and ProbeObj exposes those callbacks so
 * that the lifetime tests can count them.
 */
#include "versatileparam/drawobj_param.h"

#include <gtest/gtest.h>

#include <vector>

#include "graphics/drawobj/drawobj.h"
#include "param_fixture.h"

namespace {

using quv::graph::DrawObj;
using quv::graph::DrawObjParam;
using quv::graph::DrawStyle;
using quv::math::v4;

class ProbeObj : public DrawObj {
public:
    // Starting with all 32 style bits set means a bit that SetEach fails to clear shows up in the
    // word comparison.
    ProbeObj() : DrawObj(DrawStyle::FromWord(0xFFFFFFFFu)) {}
    size_t Callbacks() const { return m_list_delete_cb.size(); }
    const void* CallbackData(size_t i) const { return m_list_delete_cb[i].data; }
    const quv::graph::MaterialPtr& Material() const { return m_material; }
};

void ExpectColumn(const v4& got, float x, float y, float z, float w) {
    EXPECT_FLOAT_EQ(got.mVec[0], x);
    EXPECT_FLOAT_EQ(got.mVec[1], y);
    EXPECT_FLOAT_EQ(got.mVec[2], z);
    EXPECT_FLOAT_EQ(got.mVec[3], w);
}

const float kSpecular = __builtin_bit_cast(float, 0x3F174B62u);
const float kFresnelControl = __builtin_bit_cast(float, 0x3E909763u);

// Blend sits at bit 0, depth at bit 4, lighting at bit 8, face cull at bit 12 and scissor at bit
// 14. In the second case blend 17 & 15 gives 0x1, depth 4 gives 0x40, face cull 5 & 3 gives 0x1000
// and scissor 3 & 1 gives 0x4000.
TEST(DrawObjParam, ModesAreCutToTheirFieldsOfTheStyleWord) {
    struct Case {
        int32_t blend, depth, lighting, face_cull, scissor;
        uint32_t word;
    } cases[] = {
        {1, 4, 0, 0, 0, 0x41},
        {17, 4, 0, 5, 3, 0x1 | 0x40 | 0x1000 | 0x4000},
        {2, 8, 1, 2, 1, 0x2 | 0x80 | 0x100 | 0x2000 | 0x4000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.word);
        DrawObjParam set;
        ProbeObj object;
        set.m_blend = c.blend, set.m_depth = c.depth, set.m_lighting = c.lighting;
        set.m_face_cull = c.face_cull, set.m_scissor = c.scissor;
        EXPECT_EQ(set.SetEach(&object), 0);
        // The reserved bits the object had are cleared.
        EXPECT_EQ(object.GetDrawStyle().Word(), c.word);
        // A fresh set can only get these values from the object's word, so oversized inputs come
        // back cut: 17 returns as 1, 5 as 1 and 3 as 1.
        DrawObjParam back;
        EXPECT_EQ(back.GetEach(&object), 0);
        EXPECT_EQ(back.m_blend, c.blend & 15);
        EXPECT_EQ(back.m_face_cull, c.face_cull & 3);
        EXPECT_EQ(back.m_scissor, c.scissor & 1);
    }
    DrawObjParam set;
    EXPECT_EQ(set.SetEach(nullptr), -1);
    EXPECT_EQ(set.GetEach(nullptr), -1);
}

TEST(DrawObjParam, TheMaterialCarriesTheCoefficients) {
    DrawObjParam set;
    EXPECT_FALSE(set.m_material);
    set.Create(quv::VersatileParam::SERIALIZER);
    ASSERT_TRUE(set.m_material);
    // The reference is used again after Read, so the checks below depend on Read updating this
    // same material in place rather than replacing it.
    const quv::math::matrix& m = set.m_material->m_material;
    ExpectColumn(m.x(), 1, 1, 1, 1);
    ExpectColumn(m.y(), 0.4f, kSpecular, 100, 0);
    ExpectColumn(m.z(), 0, kFresnelControl, 1, 0);
    ExpectColumn(m.w(), 0, 0, 0, 0);

    kiv::test::CompiledText text(kiv::test::DataPath("fields.xml"));
    const quv::cxml::Element element = text.Find("drawobj");
    EXPECT_EQ(set.Read(&element), 0);
    EXPECT_EQ(set.m_blend, 17);
    EXPECT_FLOAT_EQ(set.m_color.mVec[1], 0.25f);
    ExpectColumn(m.y(), 0.25f, kSpecular, 50, 0);
    ExpectColumn(m.z(), 0, kFresnelControl, 2.5f, 0);

    // Applying shares the material and reading back takes the coefficients from it.
    ProbeObj first, second;
    first.SetColor(v4(0.1f, 0.2f, 0.3f, 0.4f));
    second.SetColor(v4(0.9f, 0.9f, 0.9f, 0.9f));
    set.AddDrawObj(&first);
    set.AddDrawObj(&second);
    EXPECT_EQ(set.Set(), 0);
    EXPECT_EQ(first.Material().get(), set.m_material.get());
    EXPECT_EQ(second.Material().get(), set.m_material.get());
    // Only the first object gets this colour after Set, and Get is then expected to return its
    // alpha of 0.4.
    first.SetColor(v4(0.1f, 0.2f, 0.3f, 0.4f));
    // Written straight into the shared material, past both the set's fields and the objects; Get
    // must still bring the 70 into m_specular_power.
    set.m_material->m_material.set_y(v4(0.5f, 0.6f, 70, 0));
    EXPECT_EQ(set.Get(), 0);
    EXPECT_FLOAT_EQ(set.m_color.mVec[3], 0.4f);
    EXPECT_FLOAT_EQ(set.m_specular_power, 70);
}

TEST(DrawObjParam, WithoutObjectsNothingIsApplied) {
    DrawObjParam set;
    set.Create(quv::VersatileParam::SERIALIZER);
    // The changed field must not reach the material when Set fails, so the lambert coefficient
    // there stays at its default 0.4.
    set.m_lambert_coeff = 0.9f;
    EXPECT_EQ(set.Set(), -1);
    EXPECT_EQ(set.Get(), -1);
    EXPECT_FLOAT_EQ(set.m_material->m_material.y().mVec[0], 0.4f);
}

// A set governs its objects in the order they came, each once; one taken away, or one another
// set governs, comes in like a new one.
TEST(DrawObjParam, GovernsEachObjectOnceInTheOrderItCame) {
    struct Case {
        const char* name;
        const char* steps;  // "+i" AddDrawObj, "-i" DelDrawObj of object i
        std::vector<int> governed;
    } const cases[] = {
        {"in order", "+0+1+2", {0, 1, 2}},
        {"added twice stays in place", "+0+1+0+2+2", {0, 1, 2}},
        {"taken away and added again goes last", "+0+1-0+0", {1, 0}},
        {"all taken away", "+0+1-1-0+1", {1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ProbeObj objects[3];
        DrawObjParam set, other;
        // The second set governs all three objects throughout, so the steps below also show that
        // one set's list does not disturb another's.
        for (ProbeObj& o : objects) other.AddDrawObj(&o);
        // Each step is two characters, a sign and an object digit. For "+0+1-0+0" the list goes
        // {0}, {0, 1}, {1}, {1, 0}.
        for (const char* step = c.steps; *step; step += 2) {
            DrawObj* object = &objects[step[1] - '0'];
            EXPECT_EQ(step[0] == '+' ? set.AddDrawObj(object) : set.DelDrawObj(object), 0);
        }
        std::vector<DrawObj*> want;
        for (int i : c.governed) want.push_back(&objects[i]);
        EXPECT_EQ(set.m_list.items(), want);
        EXPECT_EQ(other.m_list.size(), 3u);
        // One callback belongs to each of the two sets; a repeated add must not leave a third.
        for (int i : c.governed) EXPECT_EQ(objects[i].Callbacks(), 2u);
    }
}

// Run under the address checker: no deletion callback may reach a freed set.
TEST(DrawObjParam, LifetimeOfSetsAndObjects) {
    {
        // Governed twice, registered once.
        DrawObjParam set;
        // Declared after the set, so it is destroyed first and its deletion callback still finds a
        // live set.
        ProbeObj object;
        EXPECT_EQ(set.AddDrawObj(&object), 0);
        EXPECT_EQ(set.AddDrawObj(&object), 0);
        EXPECT_EQ(set.m_list.size(), 1u);
        EXPECT_EQ(object.Callbacks(), 1u);
        EXPECT_EQ(set.AddDrawObj(nullptr), -1);
    }
    {
        // The object goes first and leaves the set's list.
        DrawObjParam set;
        auto* object = new ProbeObj;
        set.AddDrawObj(object);
        delete object;
        EXPECT_TRUE(set.m_list.empty());
    }
    {
        // The set goes first and takes its callback along.
        ProbeObj object;
        auto* set = new DrawObjParam;
        set->AddDrawObj(&object);
        delete set;
        EXPECT_EQ(object.Callbacks(), 0u);
    }
    {
        // An object taken away with DelDrawObj keeps no callback into the set.
        ProbeObj object;
        auto* set = new DrawObjParam;
        set->AddDrawObj(&object);
        EXPECT_EQ(set->DelDrawObj(&object), 0);
        EXPECT_EQ(set->DelDrawObj(&object), -1);
        EXPECT_EQ(object.Callbacks(), 0u);
        // The object outlives the set here, so a callback left behind would run on freed memory
        // when the object is destroyed at the end of the block.
        delete set;
    }
    for (int gone_first = 0; gone_first < 2; ++gone_first) {
        // Two sets on one object: the destroyed one withdraws its own callback.
        SCOPED_TRACE(gone_first);
        ProbeObj object;
        DrawObjParam* sets[2] = {new DrawObjParam, new DrawObjParam};
        sets[0]->AddDrawObj(&object);
        sets[1]->AddDrawObj(&object);
        delete sets[gone_first];
        ASSERT_EQ(object.Callbacks(), 1u);
        // The callback's data pointer is the set that registered it, which tells whose callback
        // survived.
        EXPECT_EQ(object.CallbackData(0), sets[1 - gone_first]);
        delete sets[1 - gone_first];
    }
}

}  // namespace
