#include "resource/resource/library/resource_obj.h"

#include <cstring>
#include <new>

#include "misc/file/local_file.h"
#include "resource/cxml/library/cxml_util.h"
#include "resource/io/heap_seam.h"

namespace quv::resource {
namespace {

constexpr const char* kTableNames[] = {"pagetable",   "styletable",   "stringtable", "texturetable",
                                       "modeltable",  "soundtable",   "filetable",   "animtable",
                                       "shadertable", "templatetable"};

constexpr const char* kLocaleCodes[] = {"ja", "en",   "fr",   "es", "de", "it", "nl", "pt", "ru",
                                        "ko", "zh-t", "zh-s", "fi", "sv", "da", "no", "pl"};

constexpr uint32_t kLoadTypeDebugSymbol = 4;

size_t RoundUp(size_t size, size_t align) {
    return align == 0 ? size : (size + align - 1) / align * align;
}

uint32_t Lookup(const char* text, std::initializer_list<const char*> names) {
    if (text == nullptr) return kUnknownType;
    uint32_t code = 0;
    for (const char* name : names) {
        if (std::strcmp(text, name) == 0) return code;
        ++code;
    }
    return kUnknownType;
}

// Size of the embedded file attrname of elm, or false when it has none.
bool FileSize(const cxml::Element& elm, const char* attrname, size_t* size) {
    cxml::File file;
    if (cxml::util::GetFile(elm, attrname, &file) < 0) return false;
    *size = file.GetSize();
    return true;
}

}  // namespace

void CxmlAllocator(cxml::AllocationType type, void* userdata, void* old_addr, size_t required_size,
                   void** addr, size_t* size) {
    cxml::DefaultAllocator(type, userdata, old_addr, required_size, addr, size);
}

quv::FilePtr OpenResourceFile(const char* path) {
    if (path == nullptr) return quv::FilePtr();
    constexpr uint32_t kReadOnly = 1;
    int32_t error = 0;
    return quv::LocalFile::Open(path, kReadOnly, 0, &error);
}

struct ResourceObj::PlainTable {
    void** block;
    TableData** data;
};

ResourceObj::PlainTable ResourceObj::Plain(TableType type) {
    switch (type) {
        case TableType_Texture:
            return {&texturetable_addr, &texturetable_data};
        case TableType_Model:
            return {&modeltable_addr, &modeltable_data};
        case TableType_Sound:
            return {&soundtable_addr, nullptr};
        default:
            return {&shadertable_addr, &shadertable_data};
    }
}

ResourceObj::ResourceObj(const char* name, Locale locale, const Option* option) {
    rscallocator = option ? option->allocator : nullptr;
    rsc_create_type = 0;
    filename = name ? name : "";
    document = new (std::nothrow) cxml::Document;
    if (document == nullptr) {
        rsc_load_status = kErrorNoMemory;
        return;
    }
    rscfp = OpenResourceFile(name);
    if (!rscfp) {
        rsc_load_status = kErrorFile;
        return;
    }
    if (option && option->cxml_allocator_func)
        document->SetAllocator(option->cxml_allocator_func, option->allocator);
    if (int32_t err = document->CreateFromFile(rscfp, false); err < 0) {
        document->Clear();
        rscfp->Close();
        rsc_load_status = err;
        return;
    }
    if (GetTableElement(TableType_String).GetNumChild() > 0) SetLocale(locale);
    if (option && (option->load_type & kLoadTypeDebugSymbol)) {
        if (int32_t err = LoadDebugSymbol(name); err != 0) rsc_load_status = err;
    }
}

ResourceObj::ResourceObj(void* addr, size_t size, Locale locale, const Option* option) {
    rscallocator = option ? option->allocator : nullptr;
    rsc_create_type = 1;
    document = new (std::nothrow) cxml::Document;
    if (document == nullptr) {
        rsc_load_status = kErrorNoMemory;
        return;
    }
    if (option && option->cxml_allocator_func)
        document->SetAllocator(option->cxml_allocator_func, option->allocator);
    if (int32_t err = document->CreateFromBuffer(addr, size, false); err < 0) rsc_load_status = err;
    if (GetTableElement(TableType_String).GetNumChild() > 0) SetLocale(locale);
}

ResourceObj::~ResourceObj() {
    if (rsc_create_type == 1) {
        delete[] texturetable_data;
        delete[] modeltable_data;
        delete[] soundtable_data;
        delete[] shadertable_data;
    }
    delete string_document;
    if (rsc_create_type == 0) rsc_io::HeapFree(rscallocator, stringtable_addr);
    if (document != nullptr && rsc_create_type == 0) document->Clear();
    delete document;
    if (rscfp) rscfp->Close();
    rscd_mapdata.clear();
    rscfp.reset();
}

cxml::Element ResourceObj::GetTableElement(TableType type) const {
    if (document == nullptr) return cxml::Element();
    const cxml::Element root = document->GetDocumentElement();
    if (type < TableType_Page || type > TableType_Template) return root;
    return cxml::util::FindChildElement(root, kTableNames[type]);
}

cxml::Element ResourceObj::GetLocaleElement(Locale locale) const {
    const char* code = locale <= Locale_PL ? kLocaleCodes[locale] : "";
    return cxml::util::FindChildElement(GetTableElement(TableType_String), "locale", "id", code);
}

quv::File* ResourceObj::OpenedFile(bool* reopened) const {
    *reopened = false;
    if (rscfp && rscfp->IsOpened()) return rscfp.get();
    rscfp = OpenResourceFile(filename.c_str());
    if (!rscfp) return nullptr;
    *reopened = true;
    return rscfp.get();
}

int32_t ResourceObj::ReadEmbedded(const cxml::File& file, void* buf, size_t bufsize,
                                  bool close_after) const {
    bool reopened = false;
    if (OpenedFile(&reopened) == nullptr) return kErrorFile;
    const int32_t err = file.Load(rscfp, buf, bufsize);
    if (reopened && close_after) rscfp->Close();
    return err;
}

int32_t ResourceObj::SetLocale(Locale locale) {
    if (string_document != nullptr) {
        delete string_document;
        string_document = nullptr;
        if (rsc_create_type == 0) rsc_io::HeapFree(rscallocator, stringtable_addr);
        stringtable_addr = nullptr;
    }
    const cxml::Element elm = GetLocaleElement(locale);
    if (!elm) return kErrorNotFound;
    cxml::File src;
    if (int32_t err = cxml::util::GetFile(elm, "src", &src); err < 0) return err;
    const size_t size = src.GetSize();
    if (rsc_create_type == 0) {
        stringtable_addr = rsc_io::HeapRealloc(rscallocator, nullptr, size);
        if (stringtable_addr == nullptr) return kErrorNoMemory;
        if (int32_t err = ReadEmbedded(src, stringtable_addr, size, true); err < 0) return err;
    } else {
        stringtable_addr = const_cast<void*>(src.GetAddr());
        if (stringtable_addr == nullptr) return kErrorFile;
    }
    string_document = new (std::nothrow) cxml::Document;
    if (string_document == nullptr) return kErrorNoMemory;
    return string_document->CreateFromBuffer(stringtable_addr, size, false);
}

size_t ResourceObj::CalcTableSize(TableType type, size_t align, uint32_t* num) const {
    if (type != TableType_Texture && type != TableType_Model && type != TableType_Sound &&
        type != TableType_Shader)
        return 0;
    const cxml::Element table = GetTableElement(type);
    if (!table) return 0;
    const uint32_t count = table.GetNumChild();
    *num = count;
    size_t total = 0;
    cxml::Element child = table.GetFirstChild();
    for (uint32_t i = 0; i < count && child; ++i, child = child.GetNextSibling()) {
        size_t size = 0, right = 0;
        if (FileSize(child, "src", &size)) {
            total += RoundUp(size, align);
        } else if (type == TableType_Sound && FileSize(child, "left", &size) &&
                   FileSize(child, "right", &right)) {
            total += RoundUp(size, align) + RoundUp(right, align);
        }
    }
    return total;
}

uint32_t ResourceObj::SetTextureType(const char* text) const {
    return Lookup(text, {"texture/png", "texture/jpg", "texture/tif", "texture/gif", "texture/bmp",
                         "texture/gim", "texture/dds", "texture/gxt"});
}
uint32_t ResourceObj::SetSoundType(const char* text) const {
    return Lookup(text, {"sound/wav", "sound/vag", "sound/mp3", "sound/at3", "sound/aac"});
}
uint32_t ResourceObj::SetModelType(const char* text) const {
    return Lookup(text, {"model/gmo"});
}
uint32_t ResourceObj::SetShaderType(const char* text) const {
    return Lookup(text, {"shader/pso"});
}

uint32_t ResourceObj::TypeCode(TableType type, const char* text) const {
    switch (type) {
        case TableType_Texture:
            return SetTextureType(text);
        case TableType_Model:
            return SetModelType(text);
        case TableType_Sound:
            return SetSoundType(text);
        default:
            return SetShaderType(text);
    }
}

// Loads (path resource: copies into one block) or sets (buffer resource: points into the
// document) the records of one table. Both walk the same children that CalcTableSize sized.
int32_t ResourceObj::LoadPlainTable(TableType type, size_t align,
                                    quv::memory::HeapAllocator* allocator) {
    if (rsc_create_type == 1) return 0;
    uint32_t num = 0;
    const size_t total = CalcTableSize(type, align, &num);
    if (num == 0) return 0;
    quv::memory::HeapAllocator* heap = allocator ? allocator : rscallocator;
    PlainTable slot = Plain(type);
    char* block = static_cast<char*>(rsc_io::HeapRealloc(heap, nullptr, total));
    if (block == nullptr) return kErrorNoMemory;
    *slot.block = block;
    TableData* records = nullptr;
    TableData2* sounds = nullptr;
    if (type == TableType_Sound) {
        sounds = soundtable_data = new (std::nothrow) TableData2[num]();
    } else {
        records = *slot.data = new (std::nothrow) TableData[num]();
    }
    if (records == nullptr && sounds == nullptr) return kErrorNoMemory;
    const cxml::Element table = GetTableElement(type);
    if (!table) return kErrorNotFound;

    size_t pos = 0;
    // Reads one embedded file at the write position and advances it.
    auto load = [&](const cxml::File& file, void** addr, size_t* size) -> int32_t {
        *size = file.GetSize();
        if (pos + *size > total) return cxml::kErrorInvalidData;
        if (int32_t err = ReadEmbedded(file, block + pos, total - pos, true); err < 0) return err;
        *addr = block + pos;
        pos += RoundUp(*size, align);
        return 0;
    };
    cxml::Element child = table.GetFirstChild();
    for (uint32_t i = 0; i < num && child; ++i, child = child.GetNextSibling()) {
        uint32_t idhash = 0;
        if (int32_t err = cxml::util::GetIDHash(child, "id", &idhash); err < 0) return err;
        cxml::File src, right;
        const int32_t src_err = cxml::util::GetFile(child, "src", &src);
        if (sounds != nullptr) {
            TableData2& rec = sounds[i];
            rec.idhash = idhash;
            if (src_err >= 0) {
                if (int32_t err = load(src, &rec.addr1, &rec.size1); err < 0) return err;
            } else {
                cxml::File left;
                if (cxml::util::GetFile(child, "left", &left) < 0 ||
                    cxml::util::GetFile(child, "right", &right) < 0)
                    return src_err;
                if (int32_t err = load(left, &rec.addr1, &rec.size1); err < 0) return err;
                if (int32_t err = load(right, &rec.addr2, &rec.size2); err < 0) return err;
            }
        } else {
            if (src_err < 0) return src_err;
            records[i].idhash = idhash;
            if (int32_t err = load(src, &records[i].addr, &records[i].size); err < 0) return err;
        }
        const char* text = nullptr;
        uint32_t len = 0;
        if (int32_t err = cxml::util::GetString(child, "type", &text, &len); err < 0) return err;
        (sounds ? sounds[i].type : records[i].type) = TypeCode(type, text);
    }
    return 0;
}

void ResourceObj::UnloadPlainTable(TableType type, quv::memory::HeapAllocator* allocator) {
    if (rsc_create_type == 1) return;
    PlainTable slot = Plain(type);
    rsc_io::HeapFree(allocator ? allocator : rscallocator, *slot.block);
    *slot.block = nullptr;
    if (type == TableType_Sound) {
        delete[] soundtable_data;
        soundtable_data = nullptr;
    } else {
        delete[] * slot.data;
        *slot.data = nullptr;
    }
}

int32_t ResourceObj::SetPlainTable(TableType type, size_t align) {
    uint32_t num = 0;
    CalcTableSize(type, align, &num);
    if (num == 0) return 0;
    PlainTable slot = Plain(type);
    TableData* records = nullptr;
    TableData2* sounds = nullptr;
    if (type == TableType_Sound) {
        delete[] soundtable_data;
        sounds = soundtable_data = new (std::nothrow) TableData2[num]();
    } else {
        delete[] * slot.data;
        records = *slot.data = new (std::nothrow) TableData[num]();
    }
    if (records == nullptr && sounds == nullptr) return kErrorNoMemory;
    const cxml::Element table = GetTableElement(type);
    if (!table) return kErrorNotFound;
    auto addr_of = [](const cxml::File& file) { return const_cast<void*>(file.GetAddr()); };
    cxml::Element child = table.GetFirstChild();
    for (uint32_t i = 0; i < num && child; ++i, child = child.GetNextSibling()) {
        uint32_t idhash = 0;
        if (int32_t err = cxml::util::GetIDHash(child, "id", &idhash); err < 0) return err;
        cxml::File src, left, right;
        const int32_t src_err = cxml::util::GetFile(child, "src", &src);
        if (sounds != nullptr) {
            TableData2& rec = sounds[i];
            rec.idhash = idhash;
            if (src_err >= 0) {
                rec.addr1 = addr_of(src), rec.size1 = src.GetSize();
            } else {
                if (cxml::util::GetFile(child, "left", &left) < 0 ||
                    cxml::util::GetFile(child, "right", &right) < 0)
                    return src_err;
                rec.addr1 = addr_of(left), rec.size1 = left.GetSize();
                rec.addr2 = addr_of(right), rec.size2 = right.GetSize();
            }
        } else {
            if (src_err < 0) return src_err;
            records[i] = {idhash, addr_of(src), src.GetSize(), 0};
        }
        const char* text = nullptr;
        uint32_t len = 0;
        if (int32_t err = cxml::util::GetString(child, "type", &text, &len); err < 0) return err;
        (sounds ? sounds[i].type : records[i].type) = TypeCode(type, text);
    }
    return 0;
}

int32_t ResourceObj::LoadTextureTable(size_t align, quv::memory::HeapAllocator* allocator) {
    return LoadPlainTable(TableType_Texture, align, allocator);
}
int32_t ResourceObj::LoadModelTable(size_t align, quv::memory::HeapAllocator* allocator) {
    return LoadPlainTable(TableType_Model, align, allocator);
}
int32_t ResourceObj::LoadSoundTable(size_t align, quv::memory::HeapAllocator* allocator) {
    return LoadPlainTable(TableType_Sound, align, allocator);
}
int32_t ResourceObj::LoadShaderTable(size_t align, quv::memory::HeapAllocator* allocator) {
    return LoadPlainTable(TableType_Shader, align, allocator);
}
void ResourceObj::UnloadTextureTable(quv::memory::HeapAllocator* allocator) {
    UnloadPlainTable(TableType_Texture, allocator);
}
void ResourceObj::UnloadModelTable(quv::memory::HeapAllocator* allocator) {
    UnloadPlainTable(TableType_Model, allocator);
}
void ResourceObj::UnloadSoundTable(quv::memory::HeapAllocator* allocator) {
    UnloadPlainTable(TableType_Sound, allocator);
}
void ResourceObj::UnloadShaderTable(quv::memory::HeapAllocator* allocator) {
    UnloadPlainTable(TableType_Shader, allocator);
}
int32_t ResourceObj::SetTextureTable(size_t align) {
    return SetPlainTable(TableType_Texture, align);
}
int32_t ResourceObj::SetModelTable(size_t align) {
    return SetPlainTable(TableType_Model, align);
}
int32_t ResourceObj::SetSoundTable(size_t align) {
    return SetPlainTable(TableType_Sound, align);
}
int32_t ResourceObj::SetShaderTable(size_t align) {
    return SetPlainTable(TableType_Shader, align);
}

void ResourceObj::CloseFile() {
    if (rscfp) rscfp->Close();
}

}  // namespace quv::resource
