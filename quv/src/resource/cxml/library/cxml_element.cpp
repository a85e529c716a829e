#include "resource/cxml/library/cxml_element.h"

#include <cstring>

#include "resource/cxml/library/cxml_document.h"

namespace quv::cxml {

// ---- Element ----

Element Element::GetParent() const {
    return Link(&ElementBin::parent);
}
Element Element::GetPreviousSibling() const {
    return Link(&ElementBin::prev);
}
Element Element::GetNextSibling() const {
    return Link(&ElementBin::next);
}
Element Element::GetFirstChild() const {
    return Link(&ElementBin::first_child);
}
Element Element::GetLastChild() const {
    return Link(&ElementBin::last_child);
}

uint32_t Element::GetNumChild() const {
    if (doc == nullptr) return 0;
    const uint32_t limit = doc->MaxElementCount();
    uint32_t count = 0;
    for (Element child = GetFirstChild(); child && count < limit; child = child.GetNextSibling())
        ++count;
    return count;
}

int32_t Element::GetAttribute(const char* name, Attribute* attr) const {
    ElementBin bin;
    if (doc == nullptr || !doc->ReadElement(offset, &bin)) return kErrorInvalidParam;
    if (name == nullptr) return kErrorNoAttribute;
    for (uint32_t i = 0; i < bin.attr_num; ++i) {
        const Attribute candidate = AttributeAt(i);
        const char* candidate_name = candidate.GetName();
        // Names mostly differ in their first letter, which spares the call.
        if (candidate_name != nullptr && candidate_name[0] == name[0] &&
            std::strcmp(candidate_name, name) == 0) {
            *attr = candidate;
            return 0;
        }
    }
    return kErrorNoAttribute;
}

// ---- Attribute ----

int32_t Attribute::GetInt(int32_t* value) const {
    AttributeBin bin;
    if (int32_t err = Typed(AttributeType_Int, &bin); err < 0) return err;
    *value = bin.i;
    return 0;
}

int32_t Attribute::GetFloat(float* value) const {
    AttributeBin bin;
    if (int32_t err = Typed(AttributeType_Float, &bin); err < 0) return err;
    *value = bin.f;
    return 0;
}

int32_t Attribute::GetString(const char** value, uint32_t* len) const {
    AttributeBin bin;
    if (int32_t err = Typed(AttributeType_String, &bin); err < 0) return err;
    *value = doc->GetString(bin.s.offset);
    if (*value == nullptr) return kErrorInvalidParam;
    // The terminator must lie inside the table, at the stored length.
    if (static_cast<uint64_t>(bin.s.offset) + bin.s.len >= doc->header.stringtable_size ||
        (*value)[bin.s.len] != '\0')
        return kErrorInvalidData;
    *len = bin.s.len;
    return 0;
}

int32_t Attribute::GetWString(const char16_t** value, uint32_t* wlen) const {
    AttributeBin bin;
    if (int32_t err = Typed(AttributeType_WString, &bin); err < 0) return err;
    *value = doc->GetWString(bin.ws.offset);
    if (*value == nullptr) return kErrorInvalidParam;
    const uint64_t end = 2 * static_cast<uint64_t>(bin.ws.offset) + (bin.ws.wlen & ~1u);
    char16_t terminator = 1;
    if (end + 2 <= doc->header.wstringtable_size)
        std::memcpy(&terminator, reinterpret_cast<const char*>(doc->wstringtable) + end, 2);
    if (terminator != 0) return kErrorInvalidData;
    *wlen = bin.ws.wlen / 2;
    return 0;
}

int32_t Attribute::GetHash(uint32_t* value) const {
    AttributeBin bin;
    if (int32_t err = Typed(AttributeType_Hash, &bin); err < 0) return err;
    *value = doc->GetHash(bin.h.offset);
    return *value == 0 ? kErrorInvalidParam : 0;
}

int32_t Attribute::GetIntArray(const int32_t** addr, uint32_t* num) const {
    AttributeBin bin;
    if (int32_t err = Typed(AttributeType_IntArray, &bin); err < 0) return err;
    *addr = doc->GetIntArray(bin.ia.offset, bin.ia.num);
    if (*addr == nullptr) return kErrorInvalidParam;
    *num = bin.ia.num;
    return 0;
}

int32_t Attribute::GetFloatArray(const float** addr, uint32_t* num) const {
    AttributeBin bin;
    if (int32_t err = Typed(AttributeType_FloatArray, &bin); err < 0) return err;
    *addr = doc->GetFloatArray(bin.fa.offset, bin.fa.num);
    if (*addr == nullptr) return kErrorInvalidParam;
    *num = bin.fa.num;
    return 0;
}

int32_t Attribute::GetFile(File* file) const {
    AttributeBin bin;
    if (int32_t err = Typed(AttributeType_File, &bin); err < 0) return err;
    // Callers make a buffer of the claimed size before they read: a part outside the file table
    // is damaged data, not a request for that much memory.
    if (bin.file.offset < 0 ||
        static_cast<uint64_t>(bin.file.offset) + bin.file.size > doc->GetHeader().filetable_size)
        return kErrorInvalidData;
    *file = File(doc, bin.file.offset, bin.file.size);
    return 0;
}

int32_t Attribute::GetID(const char** value) const {
    AttributeBin bin;
    if (int32_t err = Typed(AttributeType_ID, &bin); err < 0) return err;
    *value = doc->GetIDString(bin.id);
    return 0;
}

int32_t Attribute::GetIDRef(const char** value, Element* entity) const {
    AttributeBin bin;
    if (int32_t err = Typed(AttributeType_IDRef, &bin); err < 0) return err;
    *value = doc->GetIDString(bin.idref);
    const int32_t target = doc->GetIDEntity(bin.idref);
    *entity = doc->IsValidElement(target) ? Element(doc, target) : Element();
    return 0;
}

int32_t Attribute::GetIDHash(uint32_t* value) const {
    AttributeBin bin;
    if (int32_t err = Typed(AttributeType_IDHash, &bin); err < 0) return err;
    *value = doc->GetIDHash(bin.idhash);
    return 0;
}

int32_t Attribute::GetIDHashRef(uint32_t* value, Element* entity) const {
    AttributeBin bin;
    if (int32_t err = Typed(AttributeType_IDHashRef, &bin); err < 0) return err;
    *value = doc->GetIDHash(bin.idhashref);
    const int32_t target = doc->GetIDHashEntity(bin.idhashref);
    *entity = doc->IsValidElement(target) ? Element(doc, target) : Element();
    return 0;
}

// ---- File ----

const void* File::GetAddr() const {
    return doc ? doc->GetFileAddr(offset, size) : nullptr;
}

int32_t File::Load(quv::FilePtr fp, void* buf, size_t bufsize) const {
    if (doc == nullptr) return kErrorInvalidParam;
    return doc->LoadFile(std::move(fp), buf, bufsize, offset, size);
}

}  // namespace quv::cxml
