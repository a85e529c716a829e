// Finding one resource by identifier and handing it out.
#include <new>

#include "misc/buffer/buffer.h"
#include "misc/file/mem_file.h"
#include "resource/cxml/library/cxml_util.h"
#include "resource/io/id_hash.h"
#include "resource/resource/library/resource_obj.h"

namespace quv::resource {
namespace {

const TableData* FindRecord(const TableData* records, uint32_t count, uint32_t idhash) {
    for (uint32_t i = 0; i < count; ++i)
        if (records[i].idhash == idhash) return &records[i];
    return nullptr;
}

}  // namespace

int32_t ResourceObj::GetPage(uint32_t idhash, cxml::Element& elm) const {
    elm = cxml::util::FindChildElement(GetTableElement(TableType_Page), "page", "id", idhash);
    return elm ? 0 : kErrorNotFound;
}

int32_t ResourceObj::GetPage(const char* id, cxml::Element& elm) const {
    return GetPage(rsc_io::HashIdentifier(id), elm);
}

int32_t ResourceObj::GetStyle(uint32_t idhash, cxml::Element& elm) const {
    elm = cxml::Element();
    const cxml::Element table = GetTableElement(TableType_Style);
    const uint32_t count = table ? table.GetNumChild() : 0;
    cxml::Element child = table ? table.GetFirstChild() : cxml::Element();
    for (uint32_t i = 0; i < count && child; ++i, child = child.GetNextSibling()) {
        uint32_t value = 0;
        if (cxml::util::GetIDHash(child, "id", &value) >= 0 && value == idhash) {
            elm = child;
            return 0;
        }
    }
    return kErrorNotFound;
}

int32_t ResourceObj::GetStyle(const char* id, cxml::Element& elm) const {
    return GetStyle(rsc_io::HashIdentifier(id), elm);
}

int32_t ResourceObj::GetString(const cxml::Element& elm, const char16_t** src,
                               uint32_t* length) const {
    return cxml::util::GetWString(elm, "src", src, length);
}

int32_t ResourceObj::GetString(uint32_t idhash, const char16_t** src, uint32_t* length) const {
    if (string_document == nullptr) return kErrorNotFound;
    const cxml::Element elm =
        cxml::util::FindChildElement(string_document->GetDocumentElement(), "string", "id", idhash);
    if (!elm) return kErrorNotFound;
    return GetString(elm, src, length);
}

int32_t ResourceObj::GetString(const char* id, const char16_t** src, uint32_t* length) const {
    return GetString(rsc_io::HashIdentifier(id), src, length);
}

int32_t ResourceObj::GetStringIDRef(const cxml::Element& elm, const char* attrname,
                                    const char** str, cxml::Element* entity) const {
    cxml::Element referenced;
    if (int32_t err = cxml::util::GetIDRef(elm, attrname, str, &referenced); err < 0) return err;
    *entity = cxml::Element();
    if (string_document == nullptr) return kErrorNotFound;
    *entity = cxml::util::FindChildElement(string_document->GetDocumentElement(), "string", "id",
                                           rsc_io::HashIdentifier(*str));
    return *entity ? 0 : kErrorNotFound;
}

int32_t ResourceObj::GetStringIDRef(const cxml::Element& elm, const char* attrname, uint32_t* value,
                                    cxml::Element* entity) const {
    cxml::Element referenced;
    if (int32_t err = cxml::util::GetIDHashRef(elm, attrname, value, &referenced); err < 0)
        return err;
    *entity = cxml::Element();
    if (string_document == nullptr) return kErrorNotFound;
    *entity =
        cxml::util::FindChildElement(string_document->GetDocumentElement(), "string", "id", *value);
    return *entity ? 0 : kErrorNotFound;
}

// ---- Textures, models, shaders and sounds from the document ----

int32_t ResourceObj::GetFromFile(TableType type, const cxml::Element& elm, cxml::File* src,
                                 size_t* size, uint32_t* code) const {
    if (int32_t err = cxml::util::GetFile(elm, "src", src); err < 0) return err;
    *size = src->GetSize();
    const char* text = nullptr;
    uint32_t len = 0;
    if (int32_t err = cxml::util::GetString(elm, "type", &text, &len); err < 0) return err;
    *code = TypeCode(type, text);
    return 0;
}

int32_t ResourceObj::GetFromFile(TableType type, const char* entry, uint32_t idhash,
                                 cxml::File* src, size_t* size, uint32_t* code) const {
    const cxml::Element table = GetTableElement(type);
    if (!table) return kErrorNotFound;
    const cxml::Element elm = cxml::util::FindChildElement(table, entry, "id", idhash);
    if (!elm) return kErrorNotFound;
    return GetFromFile(type, elm, src, size, code);
}

#define KIV_RSC_FROM_FILE(Name, Table, Entry)                                                 \
    int32_t ResourceObj::Name(const cxml::Element& elm, cxml::File* src, size_t* size,        \
                              uint32_t* type) const {                                         \
        return GetFromFile(Table, elm, src, size, type);                                      \
    }                                                                                         \
    int32_t ResourceObj::Name(uint32_t idhash, cxml::File* src, size_t* size, uint32_t* type) \
        const {                                                                               \
        return GetFromFile(Table, Entry, idhash, src, size, type);                            \
    }                                                                                         \
    int32_t ResourceObj::Name(const char* id, cxml::File* src, size_t* size, uint32_t* type)  \
        const {                                                                               \
        return GetFromFile(Table, Entry, rsc_io::HashIdentifier(id), src, size, type);        \
    }

KIV_RSC_FROM_FILE(GetTextureFromFile, TableType_Texture, "texture")
KIV_RSC_FROM_FILE(GetModelFromFile, TableType_Model, "model")
KIV_RSC_FROM_FILE(GetShaderFromFile, TableType_Shader, "shader")
#undef KIV_RSC_FROM_FILE

int32_t ResourceObj::GetSoundFromFile(const cxml::Element& elm, cxml::File* src1, size_t* size1,
                                      cxml::File* src2, size_t* size2, uint32_t* type) const {
    const int32_t src_err = cxml::util::GetFile(elm, "src", src1);
    if (src_err >= 0) {
        *size1 = src1->GetSize();
        *size2 = 0;
    } else {
        if (cxml::util::GetFile(elm, "left", src1) < 0 ||
            cxml::util::GetFile(elm, "right", src2) < 0)
            return src_err;
        *size1 = src1->GetSize();
        *size2 = src2->GetSize();
    }
    const char* text = nullptr;
    uint32_t len = 0;
    if (int32_t err = cxml::util::GetString(elm, "type", &text, &len); err < 0) return err;
    *type = SetSoundType(text);
    return 0;
}

int32_t ResourceObj::GetSoundFromFile(uint32_t idhash, cxml::File* src1, size_t* size1,
                                      cxml::File* src2, size_t* size2, uint32_t* type) const {
    const cxml::Element elm =
        cxml::util::FindChildElement(GetTableElement(TableType_Sound), "sound", "id", idhash);
    if (!elm) return kErrorNotFound;
    return GetSoundFromFile(elm, src1, size1, src2, size2, type);
}

int32_t ResourceObj::GetSoundFromFile(const char* id, cxml::File* src1, size_t* size1,
                                      cxml::File* src2, size_t* size2, uint32_t* type) const {
    return GetSoundFromFile(rsc_io::HashIdentifier(id), src1, size1, src2, size2, type);
}

// ---- Data from the loaded tables ----

int32_t ResourceObj::GetFromBuffer(TableType type, uint32_t idhash, void** addr, size_t* size,
                                   uint32_t* code) const {
    const TableData* records = type == TableType_Texture ? texturetable_data
                               : type == TableType_Model ? modeltable_data
                                                         : shadertable_data;
    if (records == nullptr) return kErrorNoData;
    const uint32_t count = GetTableElement(type).GetNumChild();
    const TableData* rec = FindRecord(records, count, idhash);
    if (rec == nullptr) return kErrorNoData;
    *addr = rec->addr;
    *size = rec->size;
    *code = rec->type;
    return 0;
}

#define KIV_RSC_FROM_BUFFER(Name, Table)                                                           \
    int32_t ResourceObj::Name(uint32_t idhash, void** addr, size_t* size, uint32_t* type) const {  \
        return GetFromBuffer(Table, idhash, addr, size, type);                                     \
    }                                                                                              \
    int32_t ResourceObj::Name(const char* id, void** addr, size_t* size, uint32_t* type) const {   \
        return GetFromBuffer(Table, rsc_io::HashIdentifier(id), addr, size, type);                 \
    }                                                                                              \
    int32_t ResourceObj::Name(const cxml::Element& elm, void** addr, size_t* size, uint32_t* type) \
        const {                                                                                    \
        uint32_t idhash = 0;                                                                       \
        if (int32_t err = cxml::util::GetIDHash(elm, "id", &idhash); err < 0) return err;          \
        return GetFromBuffer(Table, idhash, addr, size, type);                                     \
    }

KIV_RSC_FROM_BUFFER(GetTextureFromBuffer, TableType_Texture)
KIV_RSC_FROM_BUFFER(GetModelFromBuffer, TableType_Model)
KIV_RSC_FROM_BUFFER(GetShaderFromBuffer, TableType_Shader)
#undef KIV_RSC_FROM_BUFFER

int32_t ResourceObj::GetSoundFromBuffer(uint32_t idhash, void** addr1, size_t* size1, void** addr2,
                                        size_t* size2, uint32_t* type) const {
    if (soundtable_data == nullptr) return kErrorNoData;
    const uint32_t count = GetTableElement(TableType_Sound).GetNumChild();
    for (uint32_t i = 0; i < count; ++i) {
        const TableData2& rec = soundtable_data[i];
        if (rec.idhash != idhash) continue;
        *addr1 = rec.addr1, *size1 = rec.size1;
        *addr2 = rec.addr2, *size2 = rec.size2;
        *type = rec.type;
        return 0;
    }
    return kErrorNoData;
}

int32_t ResourceObj::GetSoundFromBuffer(const char* id, void** addr1, size_t* size1, void** addr2,
                                        size_t* size2, uint32_t* type) const {
    return GetSoundFromBuffer(rsc_io::HashIdentifier(id), addr1, size1, addr2, size2, type);
}

int32_t ResourceObj::GetSoundFromBuffer(const cxml::Element& elm, void** addr1, size_t* size1,
                                        void** addr2, size_t* size2, uint32_t* type) const {
    uint32_t idhash = 0;
    if (int32_t err = cxml::util::GetIDHash(elm, "id", &idhash); err < 0) return err;
    return GetSoundFromBuffer(idhash, addr1, size1, addr2, size2, type);
}

// ---- Other embedded files ----

quv::FilePtr ResourceObj::OpenEmbedded(const cxml::Element& elm, void* addr, size_t* size,
                                       const char** type, bool allocate,
                                       quv::memory::HeapAllocator* allocator) const {
    cxml::File src;
    uint32_t len = 0;
    if (cxml::util::GetFile(elm, "src", &src) < 0) return quv::FilePtr();
    if (cxml::util::GetString(elm, "type", type, &len) < 0) return quv::FilePtr();
    const size_t capacity = *size;
    *size = src.GetSize();
    int32_t error = 0;
    if (rsc_create_type == 1) {
        const void* bytes = src.GetAddr();
        if (bytes == nullptr) return quv::FilePtr();
        return quv::MemFile::Open(bytes, *size, &error);
    }
    if (!allocate) {
        if (addr == nullptr || capacity < *size) return quv::FilePtr();
        if (ReadEmbedded(src, addr, capacity, true) < 0) return quv::FilePtr();
        return quv::MemFile::Open(quv::UnmanagedBuffer::Create(addr, static_cast<unsigned>(*size)),
                                  &error);
    }
    const quv::BufferPtr block =
        allocator ? quv::HeapAllocBuffer::Allocate(static_cast<unsigned>(*size), allocator)
                  : quv::MallocBuffer::Allocate(static_cast<unsigned>(*size));
    if (!block) return quv::FilePtr();
    if (ReadEmbedded(src, block->GetAddr(), *size, true) < 0) return quv::FilePtr();
    return quv::MemFile::Open(block, &error);
}

quv::FilePtr ResourceObj::GetFile(const cxml::Element& elm, void* addr, size_t* size,
                                  const char** type) const {
    return OpenEmbedded(elm, addr, size, type, false, nullptr);
}

quv::FilePtr ResourceObj::GetFile(uint32_t idhash, void* addr, size_t* size,
                                  const char** type) const {
    const cxml::Element elm =
        cxml::util::FindChildElement(GetTableElement(TableType_File), "file", "id", idhash);
    return elm ? GetFile(elm, addr, size, type) : quv::FilePtr();
}

quv::FilePtr ResourceObj::GetFile(const char* id, void* addr, size_t* size,
                                  const char** type) const {
    return GetFile(rsc_io::HashIdentifier(id), addr, size, type);
}

quv::FilePtr ResourceObj::GetFile(const cxml::Element& elm, size_t* size, const char** type,
                                  quv::memory::HeapAllocator* allocator) const {
    return OpenEmbedded(elm, nullptr, size, type, true, allocator);
}

quv::FilePtr ResourceObj::GetFile(uint32_t idhash, size_t* size, const char** type,
                                  quv::memory::HeapAllocator* allocator) const {
    const cxml::Element elm =
        cxml::util::FindChildElement(GetTableElement(TableType_File), "file", "id", idhash);
    return elm ? GetFile(elm, size, type, allocator) : quv::FilePtr();
}

quv::FilePtr ResourceObj::GetFile(const char* id, size_t* size, const char** type,
                                  quv::memory::HeapAllocator* allocator) const {
    return GetFile(rsc_io::HashIdentifier(id), size, type, allocator);
}

bool ResourceObj::IsRegisteredID(const char* str, uint32_t mode) const {
    if (document == nullptr) return false;
    if (mode == 0) return document->IsRegisteredID(str);
    if (mode == 1) return document->IsRegisteredIDHash(rsc_io::HashIdentifier(str));
    return false;
}

bool ResourceObj::IsRegisteredID(uint32_t value) const {
    return document != nullptr && document->IsRegisteredIDHash(value);
}

}  // namespace quv::resource
