#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <sstream>

#include "math/vector.h"
#include "param_fixture.h"
#include "versatileparam/resolution_data.h"
#include "versatileparam/resource_param.h"
#include "versatileparam/versatile_param.h"

namespace {

using kiv::test::CompiledText;
using kiv::test::DataPath;
using quv::IDParam;
using quv::ResourceParam;
using quv::ui::ResolutionData;

// Every kind of field, with values no fixture attribute holds.
struct Fields {
    int32_t i = -99;
    int32_t i2[2] = {-99, -99};
    int32_t i3[3] = {-99, -99, -99};
    int32_t i4[4] = {-99, -99, -99, -99};
    float f = -99;
    quv::math::v2 v2{-9, -9};
    quv::math::v3 v3{-9, -9, -9};
    quv::math::v4 v4{-9, -9, -9, -9};
    bool b = false;
    const char* s = "unset";
    IDParam hash{0x11u}, idref{0x11u}, idhashref{0x11u}, widget{0x11u}, style{0x11u}, label{0x11u},
        texture{0x11u};
    quv::VersatileParam stringref, hashref;
};

std::string Ints(const int32_t* v, int n) {
    std::ostringstream out;
    for (int k = 0; k < n; ++k) out << (k ? "," : "") << v[k];
    return out.str();
}
template <typename V>
std::string Floats(const V& v, int n) {
    std::ostringstream out;
    for (int k = 0; k < n; ++k) out << (k ? "," : "") << v.mVec[k];
    return out.str();
}
std::string Id(const IDParam& id) {
    std::ostringstream out;
    out << id.m_id << "#" << std::hex << id.m_idhash;
    return out.str();
}
std::string Nested(const quv::VersatileParam& p) {
    return Id(p.m_id) + (p.m_node ? "+node" : "");
}
std::string Hex(uint32_t v) {
    std::ostringstream out;
    out << std::hex << v;
    return out.str();
}

struct Kind {
    const char* name;
    ResourceParam::Semantic type;
    std::function<void*(Fields&)> field;
    std::function<std::string(const Fields&)> show;
    std::string present;  // the field after reading the element "present"
};

const Kind kKinds[] = {
    {"int", ResourceParam::SEMANTIC_INT, [](Fields& f) { return &f.i; },
     [](const Fields& f) { return std::to_string(f.i); }, "7"},
    // Integer vectors fill missing components with 0 and ignore extra values.
    {"int2", ResourceParam::SEMANTIC_INT2, [](Fields& f) { return f.i2; },
     [](const Fields& f) { return Ints(f.i2, 2); }, "3,0"},
    {"int3", ResourceParam::SEMANTIC_INT3, [](Fields& f) { return f.i3; },
     [](const Fields& f) { return Ints(f.i3, 3); }, "5,6,7"},
    {"int4", ResourceParam::SEMANTIC_INT4, [](Fields& f) { return f.i4; },
     [](const Fields& f) { return Ints(f.i4, 4); }, "1,2,3,4"},
    {"float", ResourceParam::SEMANTIC_FLOAT, [](Fields& f) { return &f.f; },
     [](const Fields& f) { return std::to_string(f.f); }, std::to_string(2.5f)},
    // Float vectors keep the components the array lacks.
    {"vec2", ResourceParam::SEMANTIC_VEC2, [](Fields& f) { return &f.v2; },
     [](const Fields& f) { return Floats(f.v2, 2); }, "1.5,-9"},
    {"vec3", ResourceParam::SEMANTIC_VEC3, [](Fields& f) { return &f.v3; },
     [](const Fields& f) { return Floats(f.v3, 3); }, "9,-9,-9"},
    {"vec4", ResourceParam::SEMANTIC_VEC4, [](Fields& f) { return &f.v4; },
     [](const Fields& f) { return Floats(f.v4, 4); }, "1,2,3,4"},
    {"bool", ResourceParam::SEMANTIC_BOOL, [](Fields& f) { return &f.b; },
     [](const Fields& f) { return std::string(f.b ? "true" : "false"); }, "true"},
    {"string", ResourceParam::SEMANTIC_STRING, [](Fields& f) { return &f.s; },
     [](const Fields& f) { return std::string(f.s); }, "a text"},
    // Hash kinds set the value and leave the text.
    {"hash", ResourceParam::SEMANTIC_HASH, [](Fields& f) { return &f.hash; },
     [](const Fields& f) { return Id(f.hash); }, "#" + Hex(IDParam("h").m_idhash)},
    {"idref", ResourceParam::SEMANTIC_IDREF, [](Fields& f) { return &f.idref; },
     [](const Fields& f) { return Id(f.idref); }, "sref#" + Hex(IDParam("sref").m_idhash)},
    {"idhashref", ResourceParam::SEMANTIC_IDHASHREF, [](Fields& f) { return &f.idhashref; },
     [](const Fields& f) { return Id(f.idhashref); }, "#" + Hex(IDParam("h").m_idhash)},
    {"widget", ResourceParam::SEMANTIC_WIDGETREF, [](Fields& f) { return &f.widget; },
     [](const Fields& f) { return Id(f.widget); }, "#" + Hex(IDParam("w").m_idhash)},
    {"style", ResourceParam::SEMANTIC_STYLEREF, [](Fields& f) { return &f.style; },
     [](const Fields& f) { return Id(f.style); }, "#" + Hex(IDParam("st").m_idhash)},
    {"label", ResourceParam::SEMANTIC_LABELREF, [](Fields& f) { return &f.label; },
     [](const Fields& f) { return Id(f.label); }, "#" + Hex(IDParam("lb").m_idhash)},
    {"texture", ResourceParam::SEMANTIC_TEXTUREREF, [](Fields& f) { return &f.texture; },
     [](const Fields& f) { return Id(f.texture); }, "#" + Hex(IDParam("tx").m_idhash)},
    // References take the identifier and locate the child element of the nested set's tag.
    {"stringref", ResourceParam::SEMANTIC_STRINGREF, [](Fields& f) { return &f.stringref; },
     [](const Fields& f) { return Nested(f.stringref); },
     "sref#" + Hex(IDParam("sref").m_idhash) + "+node"},
    {"hashref", ResourceParam::SEMANTIC_HASHREF, [](Fields& f) { return &f.hashref; },
     [](const Fields& f) { return Nested(f.hashref); },
     "#" + Hex(IDParam("href").m_idhash) + "+node"},
};

class ResourceParamRead : public ::testing::Test {
protected:
    // Reads the one field `kind` from the fixture element `tag` into `fields`.
    void ReadOne(const Kind& kind, const char* tag, Fields& fields) {
        ResourceParam list;
        list.AddParam(kind.name, kind.field(fields), kind.type);
        EXPECT_TRUE(list.Read(text_.Find(tag), nullptr, ResourceParam::READTYPE_FROM_PARAMLIST));
    }

    CompiledText text_{DataPath("fields.xml")};
};

TEST_F(ResourceParamRead, EveryKindPresentAbsentAndOfTheWrongType) {
    for (const Kind& kind : kKinds) {
        SCOPED_TRACE(kind.name);
        Fields present, absent, wrong;
        const std::string unset = kind.show(Fields());
        ReadOne(kind, "present", present);
        ReadOne(kind, "absent", absent);
        ReadOne(kind, "wrong", wrong);
        EXPECT_EQ(kind.show(present), kind.present);
        EXPECT_EQ(kind.show(absent), unset);
        EXPECT_EQ(kind.show(wrong), unset);
    }
}

TEST_F(ResourceParamRead, EdgeValues) {
    const Kind& boolean = kKinds[8];
    const Kind& idref = kKinds[11];
    const Kind& stringref = kKinds[17];
    const Kind& hashref = kKinds[18];
    struct Case {
        const Kind& kind;
        const char* element;
        bool initial_bool;
        std::string expected;
    } cases[] = {
        // Only 1 and 0 change a boolean.
        {boolean, "bool_two", true, "true"},
        {boolean, "bool_minus", false, "false"},
        {boolean, "bool_zero", true, "false"},
        // An empty id reference is the hash of the empty text, not "no identifier".
        {idref, "empty_idref", false, "#da39a3ee"},
        // A reference to no child keeps the identifier and finds no element.
        {stringref, "unmatched", false, "nothing#" + Hex(IDParam("nothing").m_idhash)},
        {hashref, "unmatched", false, "#" + Hex(IDParam("nothing").m_idhash)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.element);
        Fields fields;
        fields.b = c.initial_bool;
        ReadOne(c.kind, c.element, fields);
        EXPECT_EQ(c.kind.show(fields), c.expected);
    }
}

// Entries of a resolution array come from the children in order: a child without the field's
// array fails its entry and the walk goes on; a child without an id fails its entry and ends it.
TEST_F(ResourceParamRead, ResolutionArrayWalksTheChildren) {
    const ResolutionData untouched{0x5555, {-1, -1, -1}};
    ResolutionData entries[6];
    for (auto& e : entries) e = untouched;
    ResourceParam list;
    list.AddParam("pos", entries, ResourceParam::SEMANTIC_RESOARRAY, 6);
    list.Read(text_.Find("layout_hint"), nullptr, ResourceParam::READTYPE_FROM_PARAMLIST);

    struct Expected {
        uint32_t id;
        float x, y, z;
    } expected[] = {
        {IDParam("r1").m_idhash, 1, 2, 3},
        {0, -1, -1, -1},
        {IDParam("r3").m_idhash, 7, -1, -1},
        {0, -1, -1, -1},
        {0x5555, -1, -1, -1},
        {0x5555, -1, -1, -1},
    };
    for (int i = 0; i < 6; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(entries[i].m_id, expected[i].id);
        EXPECT_EQ(entries[i].m_data[0], expected[i].x);
        EXPECT_EQ(entries[i].m_data[1], expected[i].y);
        EXPECT_EQ(entries[i].m_data[2], expected[i].z);
    }
}

TEST_F(ResourceParamRead, ResolutionArrayStopsAtItsCapacityAndSkipsADroppedArray) {
    // Exactly two entries on the heap: a read past them is caught by the address checker.
    auto entries = std::make_unique<ResolutionData[]>(2);
    ResourceParam list;
    list.AddParam("pos", entries.get(), ResourceParam::SEMANTIC_RESOARRAY, 2);
    list.AddParam("size", nullptr, ResourceParam::SEMANTIC_RESOARRAY, 5);
    list.Read(text_.Find("layout_hint"), nullptr, ResourceParam::READTYPE_FROM_PARAMLIST);
    EXPECT_EQ(entries[0].m_id, IDParam("r1").m_idhash);
    EXPECT_EQ(entries[1].m_id, 0u);
}

TEST_F(ResourceParamRead, ReadTypes) {
    int32_t a = 0, b = 0, b_again = 0;
    ResourceParam list;
    list.AddParam("a", &a, ResourceParam::SEMANTIC_INT);
    list.AddParam("b", &b, ResourceParam::SEMANTIC_INT);
    list.AddParam("b", &b_again, ResourceParam::SEMANTIC_INT);
    const quv::cxml::Element element = text_.Find("attribute_order");

    // Attribute by attribute, the first field of that name takes it.
    EXPECT_TRUE(list.Read(element, nullptr, ResourceParam::READTYPE_FROM_XMLATTRIBUTE));
    EXPECT_EQ(a, 1);
    EXPECT_EQ(b, 2);
    EXPECT_EQ(b_again, 0);

    // Field by field, two fields of one name both read its first attribute.
    EXPECT_TRUE(list.Read(element, nullptr, ResourceParam::READTYPE_FROM_PARAMLIST));
    EXPECT_EQ(b_again, 2);

    EXPECT_FALSE(list.Read(element, nullptr, static_cast<ResourceParam::ReadType>(2)));

    // A field of an unknown kind reads nothing.
    int32_t odd = 5;
    ResourceParam invalid;
    invalid.AddParam("a", &odd, static_cast<ResourceParam::Semantic>(20));
    EXPECT_TRUE(invalid.Read(element, nullptr, ResourceParam::READTYPE_FROM_PARAMLIST));
    EXPECT_EQ(odd, 5);
}

}  // namespace

namespace {

// A page builds and drops a list for every widget: while a room reuse lives, a list made after
// another is gone starts with its room, empty, and one made while another lives gets room of
// its own. A nested reuse leaves the work to the outer one.
TEST(ResourceParamRoom, ListsMadeOneAfterAnotherShareTheirRoom) {
    int32_t fields[8] = {};
    auto fill = [&](ResourceParam& list) {
        for (int32_t& f : fields) list.AddParam("f", &f, ResourceParam::SEMANTIC_INT);
        return list.m_param_list.data();
    };
    {
        ResourceParam alone;
        fill(alone);
    }
    EXPECT_EQ(ResourceParam().m_param_list.capacity(), 0u);  // no reuse: nothing kept
    ResourceParam::RoomReuse reuse;
    const ResourceParam::SemanticParam* room = nullptr;
    {
        ResourceParam first;
        room = fill(first);
    }
    ResourceParam::RoomReuse nested;
    {
        ResourceParam second;
        EXPECT_TRUE(second.m_param_list.empty());
        EXPECT_EQ(fill(second), room);
        ResourceParam third;
        EXPECT_NE(fill(third), room);
        EXPECT_EQ(second.m_param_list.back().param_addr, &fields[7]);
    }
    ResourceParam fourth;
    EXPECT_GE(fourth.m_param_list.capacity(), 8u);
}

// A set or list deleted while a room reuse lives leaves its block to the next object of the same
// size only, out of the heap's reach meanwhile; a nested reuse leaves the keeping to the outer
// one. Run under the address checker: a kept block is handed out whole, and whatever is still
// kept is freed with the reuse.
TEST(ResourceParamRoom, DeletedSetsLeaveTheirBlockToTheNextOfTheirSize) {
    struct Wide : quv::VersatileParam {
        char more[256] = {};
    };
    static_assert(sizeof(ResourceParam) != sizeof(quv::VersatileParam));
    // The kept block is not the heap's to give.
    auto expect_kept = [](const void* block, std::size_t size) {
        void* plain = ::operator new(size);
        EXPECT_NE(plain, block);
        ::operator delete(plain);
    };
    ResourceParam::RoomReuse reuse;
    auto* set = new quv::VersatileParam;
    const void* block = set;
    delete set;
    expect_kept(block, sizeof(quv::VersatileParam));
    auto* wide = new Wide;
    EXPECT_NE(static_cast<const void*>(wide), block);
    wide->more[255] = 1;
    auto* list = new ResourceParam;
    EXPECT_NE(static_cast<const void*>(list), block);
    set = new (std::nothrow) quv::VersatileParam;
    EXPECT_EQ(static_cast<const void*>(set), block);
    EXPECT_FALSE(set->m_node);
    EXPECT_EQ(set->m_serial, nullptr);
    const void* wide_block = wide;
    {
        ResourceParam::RoomReuse nested;
        delete wide;
        delete list;
    }
    expect_kept(wide_block, sizeof(Wide));
    auto* again = new Wide;
    EXPECT_EQ(static_cast<const void*>(again), wide_block);
    EXPECT_EQ(again->more[255], 0);
    delete again;
    delete set;
}

}  // namespace
