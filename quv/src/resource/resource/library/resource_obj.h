// A plugin's .rco resource: a CXML document whose root holds one table element per kind of
// resource, the string document of the current language, and optionally the texture, model,
// sound and shader data loaded into memory.
#pragma once

#include <map>
#include <string>

#include "misc/file/file.h"
#include "resource/cxml/library/cxml_document.h"
#include "resource/cxml/library/cxml_element.h"
#include "resource/resource/library/locale.h"

namespace quv::memory {
class HeapAllocator;
}

namespace quv::resource {

enum : int32_t {
    kErrorFile = static_cast<int32_t>(0x80AF0600),
    kErrorNotFound = static_cast<int32_t>(0x80AF0601),
    kErrorNoData = static_cast<int32_t>(0x80AF0602),
    kErrorNoMemory = static_cast<int32_t>(0x80AF0604),
};

enum TableType : int32_t {
    TableType_Page = 0,
    TableType_Style = 1,
    TableType_String = 2,
    TableType_Texture = 3,
    TableType_Model = 4,
    TableType_Sound = 5,
    TableType_File = 6,
    TableType_Anim = 7,
    TableType_Shader = 8,
    TableType_Template = 9,
    TableType_Unknown = -1,
};

enum DebugSymbolTarget : int32_t {
    DebugSymbolTarget_IDName = 0,
    DebugSymbolTarget_FilePath = 1,
    DebugSymbolTarget_FileType = 2,
    DebugSymbolTarget_Unknown = -1,
};

constexpr uint32_t kUnknownType = 0xFFFFFFFF;

// One loaded texture, model or shader.
struct TableData {
    uint32_t idhash;
    void* addr;
    size_t size;
    uint32_t type;
};

// One loaded sound: a single file, or a left and right pair.
struct TableData2 {
    uint32_t idhash;
    void* addr1;
    void* addr2;
    size_t size1;
    size_t size2;
    uint32_t type;
};

// The allocation callback resources install in their documents.
void CxmlAllocator(cxml::AllocationType type, void* userdata, void* old_addr, size_t required_size,
                   void** addr, size_t* size);

// Opens a resource's file (or its companion files) read-only; empty when it cannot be opened.
quv::FilePtr OpenResourceFile(const char* path);

class ResourceObj {
public:
    struct Option {
        uint32_t load_type;  // the value 4 asks for the debug name map
        quv::memory::HeapAllocator* allocator;
        cxml::Document::Allocator cxml_allocator_func;
    };

    ResourceObj(const char* name, Locale locale, const Option* option);
    ResourceObj(void* addr, size_t size, Locale locale, const Option* option);
    ~ResourceObj();
    ResourceObj(const ResourceObj&) = delete;
    ResourceObj& operator=(const ResourceObj&) = delete;

    const char* GetFileName() const { return filename.c_str(); }
    int32_t GetLoadStatus() const { return rsc_load_status; }
    uint32_t GetCreateType() const { return static_cast<uint32_t>(rsc_create_type); }
    cxml::Document* GetDocument() const { return document; }
    cxml::Document* GetStringDocument() const { return string_document; }

    cxml::Element GetTableElement(TableType type) const;
    int32_t SetLocale(Locale locale);
    cxml::Element GetLocaleElement(Locale locale) const;

    int32_t LoadTextureTable(size_t align, quv::memory::HeapAllocator* allocator);
    int32_t LoadModelTable(size_t align, quv::memory::HeapAllocator* allocator);
    int32_t LoadSoundTable(size_t align, quv::memory::HeapAllocator* allocator);
    int32_t LoadShaderTable(size_t align, quv::memory::HeapAllocator* allocator);
    void UnloadTextureTable(quv::memory::HeapAllocator* allocator);
    void UnloadModelTable(quv::memory::HeapAllocator* allocator);
    void UnloadSoundTable(quv::memory::HeapAllocator* allocator);
    void UnloadShaderTable(quv::memory::HeapAllocator* allocator);
    int32_t SetTextureTable(size_t align);
    int32_t SetModelTable(size_t align);
    int32_t SetSoundTable(size_t align);
    int32_t SetShaderTable(size_t align);
    size_t CalcTableSize(TableType type, size_t align, uint32_t* num) const;
    void CloseFile();

    uint32_t SetTextureType(const char* text) const;
    uint32_t SetSoundType(const char* text) const;
    uint32_t SetModelType(const char* text) const;
    uint32_t SetShaderType(const char* text) const;

    // Lookups by identifier.
    int32_t GetPage(uint32_t idhash, cxml::Element& elm) const;
    int32_t GetPage(const char* id, cxml::Element& elm) const;
    int32_t GetStyle(uint32_t idhash, cxml::Element& elm) const;
    int32_t GetStyle(const char* id, cxml::Element& elm) const;
    int32_t GetString(const cxml::Element& elm, const char16_t** src, uint32_t* length) const;
    int32_t GetString(uint32_t idhash, const char16_t** src, uint32_t* length) const;
    int32_t GetString(const char* id, const char16_t** src, uint32_t* length) const;
    int32_t GetStringIDRef(const cxml::Element& elm, const char* attrname, const char** str,
                           cxml::Element* entity) const;
    int32_t GetStringIDRef(const cxml::Element& elm, const char* attrname, uint32_t* value,
                           cxml::Element* entity) const;

    int32_t GetTextureFromFile(const cxml::Element& elm, cxml::File* src, size_t* size,
                               uint32_t* type) const;
    int32_t GetTextureFromFile(uint32_t idhash, cxml::File* src, size_t* size,
                               uint32_t* type) const;
    int32_t GetTextureFromFile(const char* id, cxml::File* src, size_t* size, uint32_t* type) const;
    int32_t GetModelFromFile(const cxml::Element& elm, cxml::File* src, size_t* size,
                             uint32_t* type) const;
    int32_t GetModelFromFile(uint32_t idhash, cxml::File* src, size_t* size, uint32_t* type) const;
    int32_t GetModelFromFile(const char* id, cxml::File* src, size_t* size, uint32_t* type) const;
    int32_t GetShaderFromFile(const cxml::Element& elm, cxml::File* src, size_t* size,
                              uint32_t* type) const;
    int32_t GetShaderFromFile(uint32_t idhash, cxml::File* src, size_t* size, uint32_t* type) const;
    int32_t GetShaderFromFile(const char* id, cxml::File* src, size_t* size, uint32_t* type) const;
    int32_t GetSoundFromFile(const cxml::Element& elm, cxml::File* src1, size_t* size1,
                             cxml::File* src2, size_t* size2, uint32_t* type) const;
    int32_t GetSoundFromFile(uint32_t idhash, cxml::File* src1, size_t* size1, cxml::File* src2,
                             size_t* size2, uint32_t* type) const;
    int32_t GetSoundFromFile(const char* id, cxml::File* src1, size_t* size1, cxml::File* src2,
                             size_t* size2, uint32_t* type) const;

    int32_t GetTextureFromBuffer(uint32_t idhash, void** addr, size_t* size, uint32_t* type) const;
    int32_t GetTextureFromBuffer(const char* id, void** addr, size_t* size, uint32_t* type) const;
    int32_t GetTextureFromBuffer(const cxml::Element& elm, void** addr, size_t* size,
                                 uint32_t* type) const;
    int32_t GetModelFromBuffer(uint32_t idhash, void** addr, size_t* size, uint32_t* type) const;
    int32_t GetModelFromBuffer(const char* id, void** addr, size_t* size, uint32_t* type) const;
    int32_t GetModelFromBuffer(const cxml::Element& elm, void** addr, size_t* size,
                               uint32_t* type) const;
    int32_t GetShaderFromBuffer(uint32_t idhash, void** addr, size_t* size, uint32_t* type) const;
    int32_t GetShaderFromBuffer(const char* id, void** addr, size_t* size, uint32_t* type) const;
    int32_t GetShaderFromBuffer(const cxml::Element& elm, void** addr, size_t* size,
                                uint32_t* type) const;
    int32_t GetSoundFromBuffer(uint32_t idhash, void** addr1, size_t* size1, void** addr2,
                               size_t* size2, uint32_t* type) const;
    int32_t GetSoundFromBuffer(const char* id, void** addr1, size_t* size1, void** addr2,
                               size_t* size2, uint32_t* type) const;
    int32_t GetSoundFromBuffer(const cxml::Element& elm, void** addr1, size_t* size1, void** addr2,
                               size_t* size2, uint32_t* type) const;

    // Embedded files as memory files; empty on any failure. In the first form *size is the
    // capacity of the caller's buffer addr on entry and the file's size on return.
    quv::FilePtr GetFile(const cxml::Element& elm, void* addr, size_t* size,
                         const char** type) const;
    quv::FilePtr GetFile(uint32_t idhash, void* addr, size_t* size, const char** type) const;
    quv::FilePtr GetFile(const char* id, void* addr, size_t* size, const char** type) const;
    quv::FilePtr GetFile(const cxml::Element& elm, size_t* size, const char** type,
                         quv::memory::HeapAllocator* allocator) const;
    quv::FilePtr GetFile(uint32_t idhash, size_t* size, const char** type,
                         quv::memory::HeapAllocator* allocator) const;
    quv::FilePtr GetFile(const char* id, size_t* size, const char** type,
                         quv::memory::HeapAllocator* allocator) const;

    bool IsRegisteredID(const char* str, uint32_t mode) const;
    bool IsRegisteredID(uint32_t value) const;

    int32_t LoadDebugSymbol(const char* filename);
    int32_t GetStringFromDebugSymbol(uint32_t idhash, DebugSymbolTarget target,
                                     std::string& str) const;

    mutable quv::FilePtr rscfp;
    std::string filename;
    cxml::Document* document = nullptr;
    cxml::Document* string_document = nullptr;
    quv::memory::HeapAllocator* rscallocator = nullptr;
    void* stringtable_addr = nullptr;
    void* texturetable_addr = nullptr;
    void* modeltable_addr = nullptr;
    void* soundtable_addr = nullptr;
    void* shadertable_addr = nullptr;
    TableData* texturetable_data = nullptr;
    TableData* modeltable_data = nullptr;
    TableData2* soundtable_data = nullptr;
    TableData* shadertable_data = nullptr;
    int32_t rsc_load_status = 0;
    int32_t rsc_create_type = 0;
    std::map<uint32_t, std::string> rscd_mapdata;

private:
    struct PlainTable;
    PlainTable Plain(TableType type);
    int32_t LoadPlainTable(TableType type, size_t align, quv::memory::HeapAllocator* allocator);
    void UnloadPlainTable(TableType type, quv::memory::HeapAllocator* allocator);
    int32_t SetPlainTable(TableType type, size_t align);
    uint32_t TypeCode(TableType type, const char* text) const;
    // The resource file, reopened by path when it was closed; null on failure.
    quv::File* OpenedFile(bool* reopened) const;
    // Reads an embedded file into buf, reopening and closing the file when it was closed.
    int32_t ReadEmbedded(const cxml::File& file, void* buf, size_t bufsize, bool close_after) const;
    int32_t GetFromFile(TableType table, const cxml::Element& elm, cxml::File* src, size_t* size,
                        uint32_t* type) const;
    int32_t GetFromFile(TableType table, const char* entry, uint32_t idhash, cxml::File* src,
                        size_t* size, uint32_t* type) const;
    int32_t GetFromBuffer(TableType table, uint32_t idhash, void** addr, size_t* size,
                          uint32_t* type) const;
    quv::FilePtr OpenEmbedded(const cxml::Element& elm, void* addr, size_t* size, const char** type,
                              bool allocate, quv::memory::HeapAllocator* allocator) const;
};

}  // namespace quv::resource
