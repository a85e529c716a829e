// A loaded CXML document: the header and the nine tables, either owned copies made through
// the allocation callback or pointers into the caller's buffer.
#pragma once

#include <cstring>

#include "misc/file/file.h"
#include "resource/cxml/library/cxml_types.h"

namespace quv::cxml {

class Element;

class Document {
public:
    using Allocator = void (*)(AllocationType type, void* userdata, void* old_addr,
                               size_t required_size, void** addr, size_t* size);

    Document();
    ~Document();
    Document(const Document&) = delete;
    Document& operator=(const Document&) = delete;

    int32_t CreateFromFile(quv::FilePtr fp, bool copy_filetable);
    int32_t CreateFromBuffer(const void* buf, size_t bufsize, bool copy);
    int32_t Clear();
    void SetAllocator(Allocator alloc, void* userdata);

    Element GetDocumentElement();
    void GetHeaderMagic(char* buf) const;
    const Header& GetHeader() const { return header; }
    AccessMode GetAccessMode() const { return access_mode; }

    bool IsRegisteredID(const char* id) const;
    bool IsRegisteredIDHash(uint32_t idhash) const;
    bool IsValidElement(int32_t offset) const;
    bool IsValidAttribute(int32_t offset) const;

    const char* GetIDString(int32_t offset) const;
    uint32_t GetIDHash(int32_t offset) const;
    const char* GetString(int32_t offset) const;
    const char16_t* GetWString(int32_t offset) const;
    uint32_t GetHash(int32_t index) const;
    const int32_t* GetIntArray(int32_t index, uint32_t num) const;
    const float* GetFloatArray(int32_t index, uint32_t num) const;

    int32_t LoadFile(quv::FilePtr fp, void* buf, size_t bufsize, int32_t offset, size_t size);
    const void* GetFileAddr(int32_t offset, size_t size) const;

    // Record access for the handles; false when the record lies outside the tree.
    bool ReadElement(int32_t offset, ElementBin* out) const;
    bool ReadAttribute(int32_t offset, AttributeBin* out) const;
    // Tree offset named by the ID or ID-hash entry at offset, or -1 when the entry lies outside
    // its table.
    int32_t GetIDEntity(int32_t offset) const;
    int32_t GetIDHashEntity(int32_t offset) const;
    // Upper bound of the number of elements the tree can hold: bounds every sibling walk, so
    // that a damaged file whose links form a cycle cannot loop.
    uint32_t MaxElementCount() const { return header.tree_size / sizeof(ElementBin); }

    AccessMode access_mode;
    Header header;
    char* tree;
    size_t tree_capacity;
    char* idtable;
    size_t idtable_capacity;
    char* idhashtable;
    size_t idhashtable_capacity;
    char* stringtable;
    size_t stringtable_capacity;
    char16_t* wstringtable;
    size_t wstringtable_capacity;
    uint32_t* hashtable;
    size_t hashtable_capacity;
    int32_t* intarraytable;
    size_t intarraytable_capacity;
    float* floatarraytable;
    size_t floatarraytable_capacity;
    char* filetable;
    size_t filetable_capacity;
    Allocator allocator;
    void* allocator_userdata;

private:
    struct Slot {
        void** addr;
        size_t* capacity;
        int32_t offset;
        uint32_t size;
    };
    Slot TableSlot(int index);
    int32_t LoadFromFile(quv::FilePtr fp, bool copy_filetable);
    int32_t LoadFromBuffer(const void* buf, size_t bufsize, bool copy);
    int32_t Settle(int32_t result);
    int32_t CheckHeader() const;
    int32_t CheckTerminators() const;
    int32_t AllocTable(int index, Slot& slot);
};

// The allocation callback installed by default: realloc and free on the framework heap given
// as userdata, or on the global heap when userdata is null.
void DefaultAllocator(AllocationType type, void* userdata, void* old_addr, size_t required_size,
                      void** addr, size_t* size);

// The record accessors every handle call goes through, inline for the walks.

inline bool Document::IsValidElement(int32_t offset) const {
    if (offset < 0 || static_cast<uint64_t>(offset) + sizeof(ElementBin) > header.tree_size)
        return false;
    uint32_t attr_num;
    std::memcpy(&attr_num, tree + offset + offsetof(ElementBin, attr_num), sizeof(attr_num));
    return static_cast<uint64_t>(offset) + sizeof(ElementBin) +
               sizeof(AttributeBin) * static_cast<uint64_t>(attr_num) <=
           header.tree_size;
}

inline bool Document::IsValidAttribute(int32_t offset) const {
    return offset >= 0 && static_cast<uint64_t>(offset) + sizeof(AttributeBin) <= header.tree_size;
}

inline bool Document::ReadElement(int32_t offset, ElementBin* out) const {
    if (!IsValidElement(offset)) return false;
    std::memcpy(out, tree + offset, sizeof(*out));
    return true;
}

inline bool Document::ReadAttribute(int32_t offset, AttributeBin* out) const {
    if (!IsValidAttribute(offset)) return false;
    std::memcpy(out, tree + offset, sizeof(*out));
    return true;
}

inline const char* Document::GetString(int32_t offset) const {
    if (offset < 0 || static_cast<uint32_t>(offset) >= header.stringtable_size) return nullptr;
    return stringtable + offset;
}

inline const float* Document::GetFloatArray(int32_t index, uint32_t num) const {
    if (index < 0 || 4 * (static_cast<uint64_t>(index) + num) > header.floatarraytable_size)
        return nullptr;
    return floatarraytable + index;
}

}  // namespace quv::cxml
