#include "resource/cxml/library/cxml_document.h"

#include <cstring>

#include "resource/cxml/library/cxml_element.h"
#include "resource/io/heap_seam.h"

namespace quv::cxml {

Document::Document()
    : access_mode(AccessMode_ReadWrite),
      tree(nullptr),
      tree_capacity(0),
      idtable(nullptr),
      idtable_capacity(0),
      idhashtable(nullptr),
      idhashtable_capacity(0),
      stringtable(nullptr),
      stringtable_capacity(0),
      wstringtable(nullptr),
      wstringtable_capacity(0),
      hashtable(nullptr),
      hashtable_capacity(0),
      intarraytable(nullptr),
      intarraytable_capacity(0),
      floatarraytable(nullptr),
      floatarraytable_capacity(0),
      filetable(nullptr),
      filetable_capacity(0),
      allocator(DefaultAllocator),
      allocator_userdata(nullptr) {}

Document::~Document() {
    Clear();
}

void Document::SetAllocator(Allocator alloc, void* userdata) {
    allocator = alloc;
    allocator_userdata = userdata;
}

Document::Slot Document::TableSlot(int index) {
    switch (index) {
        case 0:
            return {reinterpret_cast<void**>(&tree), &tree_capacity, header.tree_offset,
                    header.tree_size};
        case 1:
            return {reinterpret_cast<void**>(&idtable), &idtable_capacity, header.idtable_offset,
                    header.idtable_size};
        case 2:
            return {reinterpret_cast<void**>(&idhashtable), &idhashtable_capacity,
                    header.idhashtable_offset, header.idhashtable_size};
        case 3:
            return {reinterpret_cast<void**>(&stringtable), &stringtable_capacity,
                    header.stringtable_offset, header.stringtable_size};
        case 4:
            return {reinterpret_cast<void**>(&wstringtable), &wstringtable_capacity,
                    header.wstringtable_offset, header.wstringtable_size};
        case 5:
            return {reinterpret_cast<void**>(&hashtable), &hashtable_capacity,
                    header.hashtable_offset, header.hashtable_size};
        case 6:
            return {reinterpret_cast<void**>(&intarraytable), &intarraytable_capacity,
                    header.intarraytable_offset, header.intarraytable_size};
        case 7:
            return {reinterpret_cast<void**>(&floatarraytable), &floatarraytable_capacity,
                    header.floatarraytable_offset, header.floatarraytable_size};
        default:
            return {reinterpret_cast<void**>(&filetable), &filetable_capacity,
                    header.filetable_offset, header.filetable_size};
    }
}

int32_t Document::CheckHeader() const {
    if (header.version != kVersionCurrent && header.version != kVersionOld) return kErrorVersion;
    if (header.intarraytable_size % 4 != 0 || header.floatarraytable_size % 4 != 0)
        return kErrorInvalidData;
    return 0;
}

// Every string of the string tables must end inside its table: the last byte (or 16-bit unit)
// of each table is 0.
int32_t Document::CheckTerminators() const {
    if (header.stringtable_size != 0 && stringtable[header.stringtable_size - 1] != '\0')
        return kErrorInvalidData;
    if (header.wstringtable_size != 0) {
        const uint32_t units = header.wstringtable_size / 2;
        if (units == 0) return kErrorInvalidData;
        char16_t last;
        std::memcpy(&last, reinterpret_cast<const char*>(wstringtable) + 2 * (units - 1), 2);
        if (last != 0) return kErrorInvalidData;
    }
    return 0;
}

int32_t Document::AllocTable(int index, Slot& slot) {
    void* addr = nullptr;
    size_t capacity = 0;
    allocator(static_cast<AllocationType>(AllocationType_Alloc_Tree + index), allocator_userdata,
              nullptr, slot.size, &addr, &capacity);
    if (addr == nullptr) return kErrorNoMemory;
    *slot.addr = addr;
    *slot.capacity = capacity;
    if (capacity < slot.size) return kErrorNoMemory;
    return 0;
}

int32_t Document::CreateFromFile(quv::FilePtr fp, bool copy_filetable) {
    return Settle(LoadFromFile(std::move(fp), copy_filetable));
}

int32_t Document::CreateFromBuffer(const void* buf, size_t bufsize, bool copy) {
    return Settle(LoadFromBuffer(buf, bufsize, copy));
}

// After a failed load the tables read so far stay allocated until the next Clear, but the
// header is reset so that no handle can reach a table that was never loaded.
int32_t Document::Settle(int32_t result) {
    if (result < 0) header = Header();
    return result;
}

int32_t Document::LoadFromFile(quv::FilePtr fp, bool copy_filetable) {
    if (int32_t err = Clear(); err < 0) return err;
    access_mode = copy_filetable ? AccessMode_ReadWrite : AccessMode_ReadOnly_File;
    if (!fp) return kErrorInvalidParam;
    if (fp->Seek(0, quv::File::SEEK_FROM_START) < 0) return kErrorSeek;
    if (fp->Read(&header, sizeof(header)) != static_cast<int64_t>(sizeof(header))) {
        header = Header();
        return kErrorRead;
    }
    if (int32_t err = CheckHeader(); err < 0) return err;
    if (allocator == nullptr) return kErrorNoAllocator;
    const int64_t file_size = fp->GetFileSize();
    // The file table is checked too when it stays in the file: its entries are read from there
    // later, and a buffer is made for each entry's claimed size.
    const int tables = copy_filetable ? kTableCount : kTableCount - 1;
    for (int i = 0; i < kTableCount; ++i) {
        Slot slot = TableSlot(i);
        if (slot.size == 0) continue;
        if (slot.offset < 0) return kErrorSeek;
        // A table reaching past the end of the file is a short read; checked before the
        // allocation so that a damaged size cannot ask for gigabytes.
        if (file_size >= 0 && static_cast<int64_t>(slot.offset) + slot.size > file_size)
            return kErrorRead;
        if (i >= tables) continue;
        if (int32_t err = AllocTable(i, slot); err < 0) return err;
        if (fp->Seek(slot.offset, quv::File::SEEK_FROM_START) < 0) return kErrorSeek;
        if (fp->Read(*slot.addr, slot.size) != static_cast<int64_t>(slot.size)) return kErrorRead;
    }
    return CheckTerminators();
}

int32_t Document::LoadFromBuffer(const void* buf, size_t bufsize, bool copy) {
    if (int32_t err = Clear(); err < 0) return err;
    access_mode = copy ? AccessMode_ReadWrite : AccessMode_ReadOnly_Memory;
    if (buf == nullptr || bufsize < sizeof(Header)) return kErrorRead;
    std::memcpy(&header, buf, sizeof(header));
    if (int32_t err = CheckHeader(); err < 0) return err;
    if (copy && allocator == nullptr) return kErrorNoAllocator;
    const char* base = static_cast<const char*>(buf);
    for (int i = 0; i < kTableCount; ++i) {
        Slot slot = TableSlot(i);
        if (slot.size == 0) continue;
        if (slot.offset < 0 || static_cast<uint64_t>(slot.offset) >= bufsize) return kErrorSeek;
        if (static_cast<uint64_t>(slot.offset) + slot.size > bufsize) return kErrorRead;
        if (copy) {
            if (int32_t err = AllocTable(i, slot); err < 0) return err;
            std::memcpy(*slot.addr, base + slot.offset, slot.size);
        } else {
            *slot.addr = const_cast<char*>(base + slot.offset);
        }
    }
    return CheckTerminators();
}

int32_t Document::Clear() {
    header = Header();
    if (access_mode == AccessMode_ReadOnly_Memory) {
        // The tables point into the caller's buffer: forget them, so that a later Clear in
        // ReadWrite mode never hands the caller's memory to the free callback.
        for (int i = 0; i < kTableCount; ++i) {
            Slot slot = TableSlot(i);
            *slot.addr = nullptr;
            *slot.capacity = 0;
        }
        access_mode = AccessMode_ReadWrite;
        return 0;
    }
    bool owned = false;
    for (int i = 0; i < kTableCount; ++i) owned |= *TableSlot(i).addr != nullptr;
    if (!owned) {
        access_mode = AccessMode_ReadWrite;
        return 0;
    }
    if (allocator == nullptr) return kErrorNoAllocator;
    for (int i = 0; i < kTableCount; ++i) {
        Slot slot = TableSlot(i);
        if (*slot.addr == nullptr) continue;
        allocator(static_cast<AllocationType>(AllocationType_Free_Tree + i), allocator_userdata,
                  *slot.addr, 0, nullptr, nullptr);
        *slot.addr = nullptr;
        *slot.capacity = 0;
    }
    access_mode = AccessMode_ReadWrite;
    return 0;
}

Element Document::GetDocumentElement() {
    return IsValidElement(0) ? Element(this, 0) : Element();
}

void Document::GetHeaderMagic(char* buf) const {
    std::memcpy(buf, header.magic, 4);
}

const char* Document::GetIDString(int32_t offset) const {
    if (offset < 0 || static_cast<uint64_t>(offset) + kIDBinHeadSize >= header.idtable_size)
        return nullptr;
    const char* text = idtable + offset + kIDBinHeadSize;
    const size_t room = header.idtable_size - offset - kIDBinHeadSize;
    return std::memchr(text, 0, room) ? text : nullptr;
}

int32_t Document::GetIDEntity(int32_t offset) const {
    if (offset < 0 || static_cast<uint64_t>(offset) + kIDBinHeadSize > header.idtable_size)
        return -1;
    int32_t entity;
    std::memcpy(&entity, idtable + offset, sizeof(entity));
    return entity;
}

uint32_t Document::GetIDHash(int32_t offset) const {
    if (offset < 0 || static_cast<uint64_t>(offset) + sizeof(IDHashBin) > header.idhashtable_size)
        return 0;
    IDHashBin bin;
    std::memcpy(&bin, idhashtable + offset, sizeof(bin));
    return bin.idhash;
}

int32_t Document::GetIDHashEntity(int32_t offset) const {
    if (offset < 0 || static_cast<uint64_t>(offset) + sizeof(IDHashBin) > header.idhashtable_size)
        return -1;
    IDHashBin bin;
    std::memcpy(&bin, idhashtable + offset, sizeof(bin));
    return bin.entity_offset;
}

const char16_t* Document::GetWString(int32_t offset) const {
    if (offset < 0 || 2 * static_cast<uint64_t>(offset) >= header.wstringtable_size) return nullptr;
    return wstringtable + offset;
}

uint32_t Document::GetHash(int32_t index) const {
    if (index < 0 || 4 * static_cast<uint64_t>(index) + 4 > header.hashtable_size) return 0;
    uint32_t value;
    std::memcpy(&value, reinterpret_cast<const char*>(hashtable) + 4 * index, sizeof(value));
    return value;
}

const int32_t* Document::GetIntArray(int32_t index, uint32_t num) const {
    if (index < 0 || 4 * (static_cast<uint64_t>(index) + num) > header.intarraytable_size)
        return nullptr;
    return intarraytable + index;
}

bool Document::IsRegisteredID(const char* id) const {
    if (id == nullptr) return false;
    uint64_t pos = 0;
    while (pos + kIDBinHeadSize < header.idtable_size) {
        const char* text = idtable + pos + kIDBinHeadSize;
        const size_t room = header.idtable_size - pos - kIDBinHeadSize;
        const void* end = std::memchr(text, 0, room);
        if (end == nullptr) break;
        const size_t len = static_cast<const char*>(end) - text;
        if (text[0] == id[0] && std::strcmp(text, id) == 0) return true;
        pos += kIDBinHeadSize + len + 1;
    }
    return false;
}

bool Document::IsRegisteredIDHash(uint32_t idhash) const {
    if (idhash == 0) return true;
    for (uint64_t pos = 0; pos + sizeof(IDHashBin) <= header.idhashtable_size;
         pos += sizeof(IDHashBin)) {
        IDHashBin bin;
        std::memcpy(&bin, idhashtable + pos, sizeof(bin));
        if (bin.idhash == idhash) return true;
    }
    return false;
}

int32_t Document::LoadFile(quv::FilePtr fp, void* buf, size_t bufsize, int32_t offset,
                           size_t size) {
    if (access_mode != AccessMode_ReadOnly_File) return kErrorWrongMode;
    if (bufsize < size) return kErrorBufferTooSmall;
    if (!fp || offset < 0 || static_cast<uint64_t>(offset) + size > header.filetable_size)
        return kErrorInvalidParam;
    // Nothing to read; a memory file refuses a seek to its very end.
    if (size == 0) return 0;
    if (fp->Seek(static_cast<int64_t>(header.filetable_offset) + offset,
                 quv::File::SEEK_FROM_START) < 0)
        return kErrorSeek;
    if (fp->Read(buf, size) != static_cast<int64_t>(size)) return kErrorRead;
    return 0;
}

const void* Document::GetFileAddr(int32_t offset, size_t size) const {
    if (access_mode == AccessMode_ReadOnly_File || filetable == nullptr ||
        header.filetable_size == 0)
        return nullptr;
    if (offset < 0 || static_cast<uint32_t>(offset) >= header.filetable_size ||
        static_cast<uint64_t>(offset) + size > header.filetable_size)
        return nullptr;
    return filetable + offset;
}

void DefaultAllocator(AllocationType type, void* userdata, void* old_addr, size_t required_size,
                      void** addr, size_t* size) {
    auto* heap = static_cast<quv::memory::HeapAllocator*>(userdata);
    if (type >= AllocationType_Alloc_Tree && type <= AllocationType_Alloc_FileTable) {
        *addr = rsc_io::HeapRealloc(heap, old_addr, required_size);
        *size = required_size;
    } else if (type >= AllocationType_Free_Tree && type <= AllocationType_Free_FileTable) {
        rsc_io::HeapFree(heap, old_addr);
    }
}

}  // namespace quv::cxml
