// Lookups over CXML elements: children by name and identifier, attributes by name and type.
#pragma once

#include "resource/cxml/library/cxml_document.h"
#include "resource/cxml/library/cxml_element.h"

namespace quv::cxml::util {

// Calls visit on each child in sibling order until it returns true, and gives that child (none
// when no call did). The walk is bounded by the number of elements the tree can hold, so a
// damaged file whose sibling links form a cycle ends.
template <typename Visit>
Element FirstChild(const Element& parent, Visit visit) {
    if (parent.doc == nullptr) return Element();
    const uint32_t limit = parent.doc->MaxElementCount();
    uint32_t steps = 0;
    for (Element child = parent.GetFirstChild(); child && steps < limit;
         child = child.GetNextSibling(), ++steps) {
        if (visit(child)) return child;
    }
    return Element();
}

// Calls visit on each child in sibling order, within the same bound.
template <typename Visit>
void ForEachChild(const Element& parent, Visit visit) {
    FirstChild(parent, [&](const Element& child) {
        visit(child);
        return false;
    });
}

bool CheckElementName(const Element& elm, const char* valid_name);
Element FindChildElement(const Element& parent, const char* name);
Element FindChildElement(const Element& parent, const char* name, const char* idname,
                         const char* idvalue);
Element FindChildElement(const Element& parent, const char* name, const char* idhashname,
                         uint32_t idhashvalue);
int32_t FindEmptyAttribute(const Element& elm, Attribute* attr);

int32_t GetInt(const Element& elm, const char* attrname, int32_t* value);
int32_t GetFloat(const Element& elm, const char* attrname, float* value);
int32_t GetString(const Element& elm, const char* attrname, const char** str, uint32_t* len);
int32_t GetWString(const Element& elm, const char* attrname, const char16_t** wstr, uint32_t* wlen);
int32_t GetHash(const Element& elm, const char* attrname, uint32_t* value);
int32_t GetIntArray(const Element& elm, const char* attrname, const int32_t** i, uint32_t* num);
int32_t GetFloatArray(const Element& elm, const char* attrname, const float** f, uint32_t* num);
int32_t GetFile(const Element& elm, const char* attrname, File* file);
int32_t GetID(const Element& elm, const char* attrname, const char** str);
int32_t GetIDRef(const Element& elm, const char* attrname, const char** str, Element* entity);
int32_t GetIDHash(const Element& elm, const char* attrname, uint32_t* value);
int32_t GetIDHashRef(const Element& elm, const char* attrname, uint32_t* value, Element* entity);

}  // namespace quv::cxml::util
