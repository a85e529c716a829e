// Light value handles into a loaded CXML document. They borrow the document and stay valid
// until it is cleared or destroyed.
#pragma once

#include "misc/file/file.h"
#include "resource/cxml/library/cxml_document.h"
#include "resource/cxml/library/cxml_types.h"

namespace quv::cxml {

class Document;
class Element;
class File;

class Attribute {
public:
    Attribute() = default;
    Attribute(Document* d, int32_t elm, int32_t off) : doc(d), element_offset(elm), offset(off) {}

    const char* GetName() const;
    AttributeType GetType() const;
    int32_t GetInt(int32_t* value) const;
    int32_t GetFloat(float* value) const;
    int32_t GetString(const char** value, uint32_t* len) const;
    int32_t GetWString(const char16_t** value, uint32_t* wlen) const;
    int32_t GetHash(uint32_t* value) const;
    int32_t GetIntArray(const int32_t** addr, uint32_t* num) const;
    int32_t GetFloatArray(const float** addr, uint32_t* num) const;
    int32_t GetFile(File* file) const;
    int32_t GetID(const char** value) const;
    int32_t GetIDRef(const char** value, class Element* entity) const;
    int32_t GetIDHash(uint32_t* value) const;
    int32_t GetIDHashRef(uint32_t* value, class Element* entity) const;

    Document* doc = nullptr;
    int32_t element_offset = -1;
    int32_t offset = -1;

private:
    // Reads the record and checks its type; 0 or the getter's error.
    int32_t Typed(AttributeType type, AttributeBin* bin) const;
};

class Element {
public:
    Element() = default;
    Element(Document* d, int32_t off) : doc(d), offset(off) {}
    explicit operator bool() const { return doc != nullptr && offset >= 0; }

    Element GetParent() const;
    Element GetPreviousSibling() const;
    Element GetNextSibling() const;
    Element GetFirstChild() const;
    Element GetLastChild() const;
    const char* GetName() const;
    uint32_t GetNumChild() const;
    uint32_t NumAttribute() const;
    int32_t GetAttribute(int32_t index, Attribute* attr) const;
    int32_t GetAttribute(const char* name, Attribute* attr) const;

    Document* doc = nullptr;
    int32_t offset = -1;

private:
    Element Link(int32_t ElementBin::*field) const;
    // Attribute `index` of this element, whose record has been read and holds more than `index`.
    Attribute AttributeAt(uint32_t index) const;
};

// The place of an embedded file inside the document's file table.
class File {
public:
    File() = default;
    File(Document* d, int32_t off, size_t sz) : doc(d), offset(off), size(sz) {}

    size_t GetSize() const { return size; }
    const void* GetAddr() const;
    int32_t Load(quv::FilePtr fp, void* buf, size_t bufsize) const;

    Document* doc = nullptr;
    int32_t offset = -1;
    size_t size = 0;
};

// The handle operations the walks call most, inline.

inline Element Element::Link(int32_t ElementBin::*field) const {
    ElementBin bin;
    if (doc == nullptr || !doc->ReadElement(offset, &bin)) return Element();
    const int32_t target = bin.*field;
    return doc->IsValidElement(target) ? Element(doc, target) : Element();
}

inline const char* Element::GetName() const {
    ElementBin bin;
    if (doc == nullptr || !doc->ReadElement(offset, &bin)) return nullptr;
    return doc->GetString(bin.name);
}

inline uint32_t Element::NumAttribute() const {
    ElementBin bin;
    if (doc == nullptr || !doc->ReadElement(offset, &bin)) return 0;
    return bin.attr_num;
}

inline Attribute Element::AttributeAt(uint32_t index) const {
    return Attribute(
        doc, offset,
        offset + static_cast<int32_t>(sizeof(ElementBin) + sizeof(AttributeBin) * index));
}

inline int32_t Element::GetAttribute(int32_t index, Attribute* attr) const {
    ElementBin bin;
    if (doc == nullptr || !doc->ReadElement(offset, &bin)) return kErrorInvalidParam;
    if (static_cast<uint32_t>(index) >= bin.attr_num) return kErrorInvalidParam;
    *attr = AttributeAt(static_cast<uint32_t>(index));
    return 0;
}

inline const char* Attribute::GetName() const {
    AttributeBin bin;
    if (doc == nullptr || !doc->ReadAttribute(offset, &bin)) return nullptr;
    return doc->GetString(bin.name);
}

inline AttributeType Attribute::GetType() const {
    AttributeBin bin;
    if (doc == nullptr || !doc->ReadAttribute(offset, &bin)) return AttributeType_None;
    return static_cast<AttributeType>(bin.type);
}

inline int32_t Attribute::Typed(AttributeType type, AttributeBin* bin) const {
    if (doc == nullptr || !doc->ReadAttribute(offset, bin)) return kErrorInvalidParam;
    return bin->type == type ? 0 : kErrorAttributeType;
}

}  // namespace quv::cxml
