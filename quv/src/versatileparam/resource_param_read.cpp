// Reading a resource parameter list's fields from the attributes and children of a CXML element.
#include <cstring>

#include "math/vector.h"
#include "resource/cxml/library/cxml_util.h"
#include "std/stdc/kiv_quv_stdio.h"
#include "toplevel/idparam.h"
#include "versatileparam/resolution_data.h"
#include "versatileparam/resource_param.h"
#include "versatileparam/versatile_param.h"

namespace quv {
namespace {

namespace util = cxml::util;

// Integer vectors take the values the array has and 0 for the rest.
void ReadInts(const cxml::Attribute& attr, int32_t* out, uint32_t n) {
    const int32_t* values = nullptr;
    uint32_t count = 0;
    if (attr.GetIntArray(&values, &count) < 0) return;
    for (uint32_t k = 0; k < n; ++k) out[k] = count > k ? values[k] : 0;
}

// Float vectors take the values the array has and keep the rest.
template <typename Vec>
void ReadFloats(const cxml::Attribute& attr, Vec* out, uint32_t n) {
    const float* values = nullptr;
    uint32_t count = 0;
    if (attr.GetFloatArray(&values, &count) < 0) return;
    for (uint32_t k = 0; k < n && k < count; ++k) out->mVec[k] = values[k];
}

void ReadHash(const cxml::Attribute& attr, IDParam* id) {
    uint32_t value = 0;
    if (attr.GetHash(&value) >= 0) id->m_idhash = value;
}

void ReadIDHashRef(const cxml::Attribute& attr, IDParam* id) {
    uint32_t value = 0;
    cxml::Element entity;
    if (attr.GetIDHashRef(&value, &entity) >= 0) id->m_idhash = value;
}

// Entry i comes from child i: its "id" hash and its float array named like the field. A child
// without an id ends the walk; one without the array is marked failed and passed over. The walk
// never goes past the array's capacity.
void ReadResolutionArray(const cxml::Element& element, const ResourceParam::SemanticParam& field) {
    auto* entries = static_cast<ui::ResolutionData*>(field.param_addr);
    if (entries == nullptr) return;
    uint32_t i = 0;
    for (cxml::Element child = element.GetFirstChild(); child && i < field.param_count;
         child = child.GetNextSibling(), ++i) {
        uint32_t hash = 0;
        if (util::GetHash(child, "id", &hash) < 0) {
            entries[i].m_id = 0;
            return;
        }
        const float* values = nullptr;
        uint32_t count = 0;
        if (util::GetFloatArray(child, field.param_name, &values, &count) < 0) {
            entries[i].m_id = 0;
            continue;
        }
        entries[i].m_id = hash;
        for (uint32_t k = 0; k < 3 && k < count; ++k) entries[i].m_data[k] = values[k];
    }
}

bool NameEquals(const char* a, const char* b) {
    // Most names a list asks for differ from an attribute's in the first letter.
    return a != nullptr && b != nullptr && a[0] == b[0] && std::strcmp(a, b) == 0;
}

// The names of an element's attributes, taken once, so that the fields of a list the element
// leaves out cost no search through its records each, and a field it has is read from the
// attribute found. An element with more attributes than it holds is searched by name.
class AttributeNames {
public:
    explicit AttributeNames(const cxml::Element& element)
        : m_element(element), m_count(element.NumAttribute()) {
        if (m_count > kMax) return;
        for (uint32_t a = 0; a < m_count; ++a) {
            cxml::Attribute attr;
            m_names[a] = element.GetAttribute(static_cast<int32_t>(a), &attr) == 0 ? attr.GetName()
                                                                                   : nullptr;
        }
    }
    // The element's first attribute of that name, as a search by name finds it.
    bool Find(const char* name, cxml::Attribute* attr) const {
        if (m_count > kMax) return m_element.GetAttribute(name, attr) >= 0;
        for (uint32_t a = 0; a < m_count; ++a)
            if (NameEquals(m_names[a], name))
                return m_element.GetAttribute(static_cast<int32_t>(a), attr) == 0;
        return false;
    }

private:
    static constexpr uint32_t kMax = 32;
    const cxml::Element& m_element;
    uint32_t m_count;
    const char* m_names[kMax];
};

// Kinds read from the attribute named like the field and from nothing else.
bool ReadsOwnAttribute(ResourceParam::Semantic type) {
    return type >= ResourceParam::SEMANTIC_INT && type <= ResourceParam::SEMANTIC_TEXTUREREF;
}

}  // namespace

bool ResourceParam::Read(const cxml::Element& element, resource::ResourceObj*, ReadType type) {
    if (type == READTYPE_FROM_PARAMLIST) {
        const AttributeNames names(element);
        for (const SemanticParam& field : m_param_list) {
            cxml::Attribute attr;
            if (!ReadsOwnAttribute(field.param_type))
                ReadParam(element, field, nullptr);
            else if (names.Find(field.param_name, &attr))
                ReadParam(element, field, &attr);
        }
        return true;
    }
    if (type != READTYPE_FROM_XMLATTRIBUTE) return false;
    const uint32_t count = element.NumAttribute();
    for (uint32_t a = 0; a < count && !m_param_list.empty(); ++a) {
        cxml::Attribute attr;
        if (element.GetAttribute(static_cast<int32_t>(a), &attr) < 0) continue;
        const SemanticParam& first = m_param_list.front();
        if (first.param_type == SEMANTIC_RESOARRAY) {
            ReadParam(element, first, nullptr);
            continue;
        }
        const char* name = attr.GetName();
        for (const SemanticParam& field : m_param_list) {
            if (NameEquals(field.param_name, name)) {
                // The field reads the first attribute of its name, as a lookup by name gives.
                cxml::Attribute own;
                if (!ReadsOwnAttribute(field.param_type))
                    ReadParam(element, field, nullptr);
                else if (element.GetAttribute(name, &own) >= 0)
                    ReadParam(element, field, &own);
                break;
            }
        }
    }
    return true;
}

void ResourceParam::ReadParam(const cxml::Element& element, const SemanticParam& field,
                              const cxml::Attribute* attr) {
    void* addr = field.param_addr;
    switch (field.param_type) {
        case SEMANTIC_INT:
            attr->GetInt(static_cast<int32_t*>(addr));
            break;
        case SEMANTIC_INT2:
        case SEMANTIC_INT3:
        case SEMANTIC_INT4:
            ReadInts(*attr, static_cast<int32_t*>(addr),
                     static_cast<uint32_t>(field.param_type - SEMANTIC_INT2 + 2));
            break;
        case SEMANTIC_FLOAT:
            attr->GetFloat(static_cast<float*>(addr));
            break;
        case SEMANTIC_VEC2:
            ReadFloats(*attr, static_cast<math::v2*>(addr), 2);
            break;
        case SEMANTIC_VEC3:
            ReadFloats(*attr, static_cast<math::v3*>(addr), 3);
            break;
        case SEMANTIC_VEC4:
            ReadFloats(*attr, static_cast<math::v4*>(addr), 4);
            break;
        case SEMANTIC_BOOL: {
            int32_t value = 0;
            if (attr->GetInt(&value) < 0) break;
            if (value == 1 || value == 0) *static_cast<bool*>(addr) = value == 1;
            break;
        }
        case SEMANTIC_STRING: {
            const char* text = nullptr;
            uint32_t length = 0;
            if (attr->GetString(&text, &length) >= 0) *static_cast<const char**>(addr) = text;
            break;
        }
        case SEMANTIC_HASH:
        case SEMANTIC_WIDGETREF:
            ReadHash(*attr, static_cast<IDParam*>(addr));
            break;
        case SEMANTIC_IDREF: {
            const char* text = nullptr;
            cxml::Element entity;
            if (attr->GetIDRef(&text, &entity) < 0) break;
            auto* id = static_cast<IDParam*>(addr);
            id->m_id = text != nullptr ? text : "";
            id->m_idhash = IDParam::ID2IDHash(id->m_id);
            break;
        }
        case SEMANTIC_IDHASHREF:
        case SEMANTIC_STYLEREF:
        case SEMANTIC_LABELREF:
        case SEMANTIC_TEXTUREREF:
            ReadIDHashRef(*attr, static_cast<IDParam*>(addr));
            break;
        case SEMANTIC_STRINGREF: {
            const char* text = nullptr;
            uint32_t length = 0;
            if (attr->GetString(&text, &length) < 0) break;
            auto* nested = static_cast<VersatileParam*>(addr);
            nested->m_id.m_id = text;
            nested->m_id.m_idhash = IDParam::ID2IDHash(nested->m_id.m_id);
            nested->m_node = util::FindChildElement(element, nested->GetParamName(), "id", text);
            break;
        }
        case SEMANTIC_HASHREF: {
            uint32_t value = 0;
            if (attr->GetHash(&value) < 0) break;
            auto* nested = static_cast<VersatileParam*>(addr);
            nested->m_id.m_idhash = value;
            nested->m_node = util::FindChildElement(element, nested->GetParamName(), "id", value);
            break;
        }
        case SEMANTIC_RESOARRAY:
            ReadResolutionArray(element, field);
            break;
        default:
            kiv_quv_printf("param_type is invalid in %s\n", "ReadParam");
            break;
    }
}

}  // namespace quv
