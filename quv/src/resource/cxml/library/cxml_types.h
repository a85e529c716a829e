// On-disk records and enumerations of the CXML binary XML container.
#pragma once

#include <cstddef>
#include <cstdint>

namespace quv::cxml {

// Result codes of the reader.
enum : int32_t {
    kErrorRead = static_cast<int32_t>(0x80AF0501),
    kErrorSeek = static_cast<int32_t>(0x80AF0503),
    kErrorNoMemory = static_cast<int32_t>(0x80AF0504),
    kErrorInvalidData = static_cast<int32_t>(0x80AF0505),
    kErrorVersion = static_cast<int32_t>(0x80AF0506),
    kErrorInvalidParam = static_cast<int32_t>(0x80AF0507),
    kErrorBufferTooSmall = static_cast<int32_t>(0x80AF0508),
    kErrorWrongMode = static_cast<int32_t>(0x80AF0509),
    kErrorNoAttribute = static_cast<int32_t>(0x80AF050A),
    kErrorAttributeType = static_cast<int32_t>(0x80AF050B),
    kErrorNoAllocator = static_cast<int32_t>(0x80AF050D),
};

constexpr int32_t kVersionCurrent = 0x110;
constexpr int32_t kVersionOld = 0x100;

// The 80-byte file header. Fields are little-endian on disk, as on this host.
struct Header {
    char magic[4];
    int32_t version;
    int32_t tree_offset;
    uint32_t tree_size;
    int32_t idtable_offset;
    uint32_t idtable_size;
    int32_t idhashtable_offset;
    uint32_t idhashtable_size;
    int32_t stringtable_offset;
    uint32_t stringtable_size;
    int32_t wstringtable_offset;
    uint32_t wstringtable_size;
    int32_t hashtable_offset;
    uint32_t hashtable_size;
    int32_t intarraytable_offset;
    uint32_t intarraytable_size;
    int32_t floatarraytable_offset;
    uint32_t floatarraytable_size;
    int32_t filetable_offset;
    uint32_t filetable_size;

    Header();
};
static_assert(sizeof(Header) == 80);

// Element record of the tree table; its attribute records follow it.
struct ElementBin {
    int32_t name;
    uint32_t attr_num;
    int32_t parent;
    int32_t prev;
    int32_t next;
    int32_t first_child;
    int32_t last_child;
};
static_assert(sizeof(ElementBin) == 28);

enum AttributeType : int32_t {
    AttributeType_None = 0,
    AttributeType_Int = 1,
    AttributeType_Float = 2,
    AttributeType_String = 3,
    AttributeType_WString = 4,
    AttributeType_Hash = 5,
    AttributeType_IntArray = 6,
    AttributeType_FloatArray = 7,
    AttributeType_File = 8,
    AttributeType_ID = 9,
    AttributeType_IDRef = 10,
    AttributeType_IDHash = 11,
    AttributeType_IDHashRef = 12,
};

// Attribute record: name, type and an 8-byte value whose meaning depends on the type.
struct AttributeBin {
    int32_t name;
    int32_t type;
    union {
        int32_t i;
        float f;
        struct {
            int32_t offset;
            uint32_t len;
        } s;
        struct {
            int32_t offset;
            uint32_t wlen;
        } ws;
        struct {
            int32_t offset;
        } h;
        struct {
            int32_t offset;
            uint32_t num;
        } ia;
        struct {
            int32_t offset;
            uint32_t num;
        } fa;
        struct {
            int32_t offset;
            uint32_t size;
        } file;
        int32_t id;
        int32_t idref;
        int32_t idhash;
        int32_t idhashref;
    };
};
static_assert(sizeof(AttributeBin) == 16);

// ID-hash table entry.
struct IDHashBin {
    int32_t entity_offset;
    uint32_t idhash;
};
static_assert(sizeof(IDHashBin) == 8);

// An ID-table entry is an int32 entity offset followed by a NUL-terminated text, packed.
constexpr size_t kIDBinHeadSize = 4;

enum AccessMode : int32_t {
    AccessMode_ReadWrite = 0,
    AccessMode_ReadOnly_File = 1,
    AccessMode_ReadOnly_Memory = 2,
};

enum AllocationType : int32_t {
    AllocationType_Alloc_Tree = 0,
    AllocationType_Alloc_IDTable,
    AllocationType_Alloc_IDHashTable,
    AllocationType_Alloc_StringTable,
    AllocationType_Alloc_WStringTable,
    AllocationType_Alloc_HashTable,
    AllocationType_Alloc_IntArrayTable,
    AllocationType_Alloc_FloatArrayTable,
    AllocationType_Alloc_FileTable,
    AllocationType_Free_Tree,
    AllocationType_Free_IDTable,
    AllocationType_Free_IDHashTable,
    AllocationType_Free_StringTable,
    AllocationType_Free_WStringTable,
    AllocationType_Free_HashTable,
    AllocationType_Free_IntArrayTable,
    AllocationType_Free_FloatArrayTable,
    AllocationType_Free_FileTable,
};

constexpr int kTableCount = 9;

}  // namespace quv::cxml
