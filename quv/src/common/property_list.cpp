#include "common/property_list.h"

#include <new>

namespace quv::common::property_list {

const char* const PropertyElement::m_type_name = "property_element";
template <>
const char* const StringElement::m_type_name = "string_element";
template <>
const char* const WStringElement::m_type_name = "wstring_element";

namespace {

constexpr PropertyValue kZeroValue = {0};

template <typename Vector>
typename Vector::value_type& slot_at(Vector& vector, size_t index,
                                     typename Vector::value_type filler) {
    if (vector.size() <= index) vector.resize(index + 1, filler);
    return vector[index];
}

}  // namespace

PropertyList::~PropertyList() {
    m_pod_map.clear();
    m_pod_vector.clear();
    m_elem_map.clear();
    m_elem_vector.clear();
}

void PropertyList::SetElement(const IDParam& key, PropertyElementPtr value) {
    m_elem_map[key] = value;
}

void PropertyList::SetElement(size_t index, PropertyElementPtr value) {
    slot_at(m_elem_vector, index, PropertyElementPtr()) = value;
}

void PropertyList::SetString(const IDParam& key, const quv::string& value) {
    SetElement(key, PropertyElementPtr(new (std::nothrow) StringElement(value)));
}

void PropertyList::SetString(size_t index, const quv::string& value) {
    SetElement(index, PropertyElementPtr(new (std::nothrow) StringElement(value)));
}

void PropertyList::SetWString(const IDParam& key, const quv::wstring& value) {
    SetElement(key, PropertyElementPtr(new (std::nothrow) WStringElement(value)));
}

void PropertyList::SetWString(size_t index, const quv::wstring& value) {
    SetElement(index, PropertyElementPtr(new (std::nothrow) WStringElement(value)));
}

void PropertyList::SetValue(const IDParam& key, PropertyValue value) {
    m_pod_map[key] = value;
}

void PropertyList::SetValue(size_t index, PropertyValue value) {
    slot_at(m_pod_vector, index, kZeroValue) = value;
}

const PropertyElementPtr& PropertyList::Stored(const IDParam& key) const {
    auto found = m_elem_map.find(key);
    return found == m_elem_map.end() ? NoElement() : found->second;
}

const PropertyElementPtr& PropertyList::Stored(size_t index) const {
    return index < m_elem_vector.size() ? m_elem_vector[index] : NoElement();
}

const PropertyElementPtr& PropertyList::NoElement() {
    static const PropertyElementPtr none;
    return none;
}

PropertyElementPtr PropertyList::GetElement(const IDParam& key) const {
    return Stored(key);
}
PropertyElementPtr PropertyList::GetElement(size_t index) const {
    return Stored(index);
}

// The references stay valid while the list keeps the element.
quv::string& PropertyList::GetString(const IDParam& key) const {
    return StringElement::GetString(Stored(key));
}
quv::string& PropertyList::GetString(size_t index) const {
    return StringElement::GetString(Stored(index));
}
quv::wstring& PropertyList::GetWString(const IDParam& key) const {
    return WStringElement::GetString(Stored(key));
}
quv::wstring& PropertyList::GetWString(size_t index) const {
    return WStringElement::GetString(Stored(index));
}

PropertyValue PropertyList::GetValue(const IDParam& key) const {
    auto found = m_pod_map.find(key);
    return found == m_pod_map.end() ? kZeroValue : found->second;
}

PropertyValue PropertyList::GetValue(size_t index) const {
    return index < m_pod_vector.size() ? m_pod_vector[index] : kZeroValue;
}

}  // namespace quv::common::property_list
