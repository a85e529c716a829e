/*
 * Checks a list that stores reference-counted elements and plain values, each reachable by key or
 * by position. Reads of a missing or differently typed entry give an empty or zero default instead
 * of failing, so the tests pair such reads with HasElement, HasValue or GetElement to tell absence
 * from emptiness. An element type that counts its destructions shows when the list takes and drops
 * references.
 */
#include "common/property_list.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using namespace quv::common::property_list;
using quv::IDParam;

// Identifiers by value, so that these tests need no hashing.
const IDParam kKey(0x1000u);
const IDParam kOther(0x2000u);

// A string element of its own class that counts its destructions.
class CountedString : public StringElement {
public:
    // The address of this text identifies the type, not its characters, so the class needs one
    // definition that all checks share.
    static const char* const m_type_name;
    explicit CountedString(int* destroyed) : StringElement("counted"), destroyed(destroyed) {}
    ~CountedString() override { ++*destroyed; }
    // Asking the base after the own name lets the element pass as a StringElement too, which
    // GetString relies on to read it.
    bool IsInherit(const char* type) const override {
        return type == m_type_name || StringElement::IsInherit(type);
    }
    const char* GetTypeName() const override { return m_type_name; }

    int* destroyed;
};
const char* const CountedString::m_type_name = "counted_string";

TEST(PropertyList, PositionalElementsGrowTheVector) {
    PropertyList list;
    // Writing position 5 of an empty list makes room up to it; positions 0 to 4 exist but stay
    // empty.
    list.SetString(5, "five");
    EXPECT_FALSE(list.GetElement(4));
    EXPECT_TRUE(list.GetElement(5));
    EXPECT_FALSE(list.GetElement(6));
    // A miss returns a reference to one shared string. Assign through GetString just where a
    // string is known to be stored, or the text seen by other misses would change.
    EXPECT_EQ(&list.GetString(3), &StringElement::s_empty_string);
    EXPECT_EQ(list.GetString(5), "five");
    list.GetString(5) = "changed";  // write access to the stored text
    EXPECT_EQ(list.GetString(5), "changed");
    EXPECT_EQ(list.GetString(kKey), "");  // keyed and positional stores are separate
}

TEST(PropertyList, TypedAccess) {
    PropertyList list;
    list.SetWString(kKey, u"wide");
    // A wide string is not converted: read as the other type, it counts as missing.
    EXPECT_EQ(list.GetString(kKey), "");
    EXPECT_EQ(list.GetWString(kKey), u"wide");
    list.SetString(kOther, "narrow");
    EXPECT_EQ(list.GetWString(kOther), u"");
    EXPECT_STREQ(list.GetElement(kOther)->GetTypeName(), "string_element");
    EXPECT_TRUE(list.GetElement(kKey)->IsInherit(PropertyElement::TypeName()));
    EXPECT_FALSE(list.GetElement(kKey)->IsInherit(StringElement::TypeName()));
    // A copy of the type text is not the type.
    std::string copy = "string_element";
    EXPECT_FALSE(list.GetElement(kOther)->IsInherit(copy.c_str()));
    EXPECT_TRUE(list.HasElement(kKey));
    EXPECT_FALSE(list.HasElement(IDParam(0x3000u)));
}

TEST(PropertyList, Values) {
    PropertyList list;
    PropertyValue value;
    value.l = 0x1122334455667788;
    list.SetValue(kKey, value);
    EXPECT_TRUE(list.HasValue(kKey));
    // Values and elements are kept apart, so setting a value under a key leaves no element there.
    EXPECT_FALSE(list.HasElement(kKey));
    EXPECT_EQ(list.GetValue(kKey).l, 0x1122334455667788);
    EXPECT_EQ(list.GetValue(kOther).l, 0);
    value.f = 2.5f;
    list.SetValue(3, value);
    // The size_t type selects the access by position.
    EXPECT_TRUE(list.HasValue(size_t{3}));
    EXPECT_FALSE(list.HasValue(size_t{4}));
    EXPECT_EQ(list.GetValue(0).l, 0);
    // The fast read is used on a position already set; position 9 below, never set, goes through
    // GetValue, which answers 0.
    EXPECT_EQ(list.GetValueFast(3).f, 2.5f);
    EXPECT_EQ(list.GetValue(9).l, 0);
}

TEST(PropertyList, SharedElementsAndTheirLifetime) {
    int destroyed = 0;
    {
        PropertyList list;
        PropertyElementPtr element(new CountedString(&destroyed));
        // References so far: the local pointer and the key make 2, the repeated set leaves 2, and
        // position 2 makes 3. Resetting the local pointer and clearing position 2 leave 1, so
        // nothing is destroyed yet.
        list.SetElement(kKey, element);
        list.SetElement(kKey, element);  // the same pointer again takes no reference
        list.SetElement(2, element);
        EXPECT_EQ(list.GetString(kKey), "counted");  // a derived string element
        element.reset();
        list.SetElement(2, PropertyElementPtr());
        EXPECT_EQ(destroyed, 0);
        {
            PropertyList other;
            // The second list shares the element, raising the count to 2; its end brings it back
            // to 1.
            other.SetElement(size_t{0}, list.GetElement(kKey));
        }
        EXPECT_EQ(destroyed, 0);
    }
    EXPECT_EQ(destroyed, 1);

    destroyed = 0;
    PropertyList list;
    list.SetElement(kKey, PropertyElementPtr(new CountedString(&destroyed)));
    list.SetString(kKey, "replacement");  // the old element's last reference goes
    EXPECT_EQ(destroyed, 1);
    EXPECT_EQ(list.GetString(kKey), "replacement");
}

}  // namespace
