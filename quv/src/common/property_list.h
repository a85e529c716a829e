// A bag of properties without a fixed layout: shared, typed elements and plain 8-byte values,
// each addressed by an identifier or by a position. The four stores are independent.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <vector>

#include "common/shared_ptr.h"
#include "common/string_types.h"
#include "toplevel/idparam.h"

namespace quv::common::property_list {

// Base of all elements. Type tests compare the addresses of the classes' type names, so callers
// pass a class's m_type_name (or TypeName()), never a copy of the text.
class PropertyElement {
public:
    static const char* const m_type_name;
    static const char* TypeName() { return m_type_name; }

    virtual bool IsInherit(const char* type) const { return type == m_type_name; }
    virtual const char* GetTypeName() const { return m_type_name; }
    virtual ~PropertyElement() {}
};

using PropertyElementPtr = SharedPtr<PropertyElement>;

// An element holding a narrow or a wide string.
template <typename String>
class BasicStringElement : public PropertyElement {
public:
    static const char* const m_type_name;
    static const char* TypeName() { return m_type_name; }
    static String s_empty_string;

    explicit BasicStringElement(const String& value) : m_value(value) {}
    bool IsInherit(const char* type) const override {
        return type == m_type_name || PropertyElement::IsInherit(type);
    }
    const char* GetTypeName() const override { return m_type_name; }
    String& GetValue() { return m_value; }

    // The text of an element of this kind, or the empty string for any other element or none.
    static String& GetString(const PropertyElementPtr& value) {
        if (!value || !value->IsInherit(m_type_name)) return s_empty_string;
        return static_cast<BasicStringElement*>(value.get())->m_value;
    }

    String m_value;
};

template <typename String>
String BasicStringElement<String>::s_empty_string;

using StringElement = BasicStringElement<quv::string>;
using WStringElement = BasicStringElement<quv::wstring>;
template <>
const char* const StringElement::m_type_name;
template <>
const char* const WStringElement::m_type_name;

// Eight raw bytes; the list never interprets them.
union PropertyValue {
    int64_t l;
    int32_t i;
    float f;
    void* p;
};
static_assert(sizeof(PropertyValue) == 8);

class PropertyList {
public:
    using elem_vector_t = std::vector<PropertyElementPtr>;
    using elem_map_t = std::map<IDParam, PropertyElementPtr>;
    using pod_vector_t = std::vector<PropertyValue>;
    using pod_map_t = std::map<IDParam, PropertyValue>;

    PropertyList() {}
    ~PropertyList();
    PropertyList(const PropertyList&) = delete;
    PropertyList& operator=(const PropertyList&) = delete;

    // The positional forms grow their vector to index + 1 entries when it is shorter.
    void SetElement(const IDParam& key, PropertyElementPtr value);
    void SetElement(size_t index, PropertyElementPtr value);
    void SetString(const IDParam& key, const quv::string& value);
    void SetString(size_t index, const quv::string& value);
    void SetWString(const IDParam& key, const quv::wstring& value);
    void SetWString(size_t index, const quv::wstring& value);
    void SetValue(const IDParam& key, PropertyValue value);
    void SetValue(size_t index, PropertyValue value);

    // Absent keys and positions read as a null element, the empty string or a zero value.
    PropertyElementPtr GetElement(const IDParam& key) const;
    PropertyElementPtr GetElement(size_t index) const;
    quv::string& GetString(const IDParam& key) const;
    quv::string& GetString(size_t index) const;
    quv::wstring& GetWString(const IDParam& key) const;
    quv::wstring& GetWString(size_t index) const;
    PropertyValue GetValue(const IDParam& key) const;
    PropertyValue GetValue(size_t index) const;

    bool HasElement(const IDParam& key) const { return m_elem_map.count(key) != 0; }
    bool HasValue(const IDParam& key) const { return m_pod_map.count(key) != 0; }
    bool HasValue(size_t index) const { return index < m_pod_vector.size(); }
    // The value at a position below the vector's size, without a check.
    PropertyValue GetValueFast(size_t index) const { return m_pod_vector[index]; }

private:
    // The stored element, or a null pointer.
    const PropertyElementPtr& Stored(const IDParam& key) const;
    const PropertyElementPtr& Stored(size_t index) const;
    static const PropertyElementPtr& NoElement();

    elem_vector_t m_elem_vector;
    elem_map_t m_elem_map;
    pod_vector_t m_pod_vector;
    pod_map_t m_pod_map;
};

}  // namespace quv::common::property_list
