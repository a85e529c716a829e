#include "resource/cxml/library/cxml_util.h"

#include <cstring>

#include "resource/cxml/library/cxml_document.h"

namespace quv::cxml::util {
namespace {

bool NameIs(const Element& elm, const char* name) {
    const char* own = elm.GetName();
    return own != nullptr && name != nullptr && std::strcmp(own, name) == 0;
}

// GetAttribute by name, then the attribute's own getter.
template <typename Getter>
int32_t ByName(const Element& elm, const char* attrname, Getter get) {
    Attribute attr;
    if (int32_t err = elm.GetAttribute(attrname, &attr); err < 0) return err;
    const int32_t err = get(attr);
    return err < 0 ? err : 0;
}

}  // namespace

bool CheckElementName(const Element& elm, const char* valid_name) {
    return NameIs(elm, valid_name);
}

Element FindChildElement(const Element& parent, const char* name) {
    return FirstChild(parent, [&](const Element& child) { return NameIs(child, name); });
}

Element FindChildElement(const Element& parent, const char* name, const char* idname,
                         const char* idvalue) {
    return FirstChild(parent, [&](const Element& child) {
        if (!NameIs(child, name)) return false;
        if (idname == nullptr || idvalue == nullptr) return true;
        Attribute attr;
        if (child.GetAttribute(idname, &attr) < 0) return false;
        const char* text = nullptr;
        uint32_t len = 0;
        int32_t err;
        if (attr.GetType() == AttributeType_ID) {
            err = attr.GetID(&text);
        } else if (attr.GetType() == AttributeType_String) {
            err = attr.GetString(&text, &len);
        } else {
            return false;
        }
        return err >= 0 && text != nullptr && std::strcmp(text, idvalue) == 0;
    });
}

Element FindChildElement(const Element& parent, const char* name, const char* idhashname,
                         uint32_t idhashvalue) {
    if (idhashvalue == 0) return Element();
    return FirstChild(parent, [&](const Element& child) {
        if (!NameIs(child, name)) return false;
        if (idhashname == nullptr) return true;
        Attribute attr;
        if (child.GetAttribute(idhashname, &attr) < 0) return false;
        uint32_t value = 0;
        int32_t err;
        if (attr.GetType() == AttributeType_IDHash) {
            err = attr.GetIDHash(&value);
        } else if (attr.GetType() == AttributeType_Hash) {
            err = attr.GetHash(&value);
        } else {
            return false;
        }
        return err >= 0 && value == idhashvalue;
    });
}

int32_t FindEmptyAttribute(const Element& elm, Attribute* attr) {
    const uint32_t count = elm.NumAttribute();
    for (uint32_t i = 0; i < count; ++i) {
        Attribute candidate;
        if (int32_t err = elm.GetAttribute(static_cast<int32_t>(i), &candidate); err < 0)
            return err;
        if (candidate.GetType() == AttributeType_None) {
            *attr = candidate;
            return 0;
        }
    }
    return kErrorNoAttribute;
}

int32_t GetInt(const Element& elm, const char* attrname, int32_t* value) {
    return ByName(elm, attrname, [&](const Attribute& a) { return a.GetInt(value); });
}
int32_t GetFloat(const Element& elm, const char* attrname, float* value) {
    return ByName(elm, attrname, [&](const Attribute& a) { return a.GetFloat(value); });
}
int32_t GetString(const Element& elm, const char* attrname, const char** str, uint32_t* len) {
    return ByName(elm, attrname, [&](const Attribute& a) { return a.GetString(str, len); });
}
int32_t GetWString(const Element& elm, const char* attrname, const char16_t** wstr,
                   uint32_t* wlen) {
    return ByName(elm, attrname, [&](const Attribute& a) { return a.GetWString(wstr, wlen); });
}
int32_t GetHash(const Element& elm, const char* attrname, uint32_t* value) {
    return ByName(elm, attrname, [&](const Attribute& a) { return a.GetHash(value); });
}
int32_t GetIntArray(const Element& elm, const char* attrname, const int32_t** i, uint32_t* num) {
    return ByName(elm, attrname, [&](const Attribute& a) { return a.GetIntArray(i, num); });
}
int32_t GetFloatArray(const Element& elm, const char* attrname, const float** f, uint32_t* num) {
    return ByName(elm, attrname, [&](const Attribute& a) { return a.GetFloatArray(f, num); });
}
int32_t GetFile(const Element& elm, const char* attrname, File* file) {
    return ByName(elm, attrname, [&](const Attribute& a) { return a.GetFile(file); });
}
int32_t GetID(const Element& elm, const char* attrname, const char** str) {
    return ByName(elm, attrname, [&](const Attribute& a) { return a.GetID(str); });
}
int32_t GetIDRef(const Element& elm, const char* attrname, const char** str, Element* entity) {
    return ByName(elm, attrname, [&](const Attribute& a) { return a.GetIDRef(str, entity); });
}
int32_t GetIDHash(const Element& elm, const char* attrname, uint32_t* value) {
    return ByName(elm, attrname, [&](const Attribute& a) { return a.GetIDHash(value); });
}
int32_t GetIDHashRef(const Element& elm, const char* attrname, uint32_t* value, Element* entity) {
    return ByName(elm, attrname, [&](const Attribute& a) { return a.GetIDHashRef(value, entity); });
}

}  // namespace quv::cxml::util
