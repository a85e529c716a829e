// A list binding named fields of a live object to the attributes of one resource element: it
// reads them from a compiled CXML element and writes them back as resource text, one attribute
// a line. The list owns neither the fields nor the name texts.
#pragma once

#include <cstddef>
#include <cstdint>
#include <new>
#include <vector>

#include "misc/file/file.h"
#include "resource/cxml/library/cxml_element.h"

namespace quv {

namespace resource {
class ResourceObj;
}

class ResourceParam {
public:
    // Field kinds; the comment names the type the field's address points at.
    enum Semantic : int32_t {
        SEMANTIC_INT = 0,          // int32_t
        SEMANTIC_INT2 = 1,         // int32_t[2]
        SEMANTIC_INT3 = 2,         // int32_t[3]
        SEMANTIC_INT4 = 3,         // int32_t[4]
        SEMANTIC_FLOAT = 4,        // float
        SEMANTIC_VEC2 = 5,         // math::v2
        SEMANTIC_VEC3 = 6,         // math::v3
        SEMANTIC_VEC4 = 7,         // math::v4
        SEMANTIC_BOOL = 8,         // bool
        SEMANTIC_STRING = 9,       // const char*, pointing into the resource document
        SEMANTIC_HASH = 10,        // IDParam
        SEMANTIC_IDREF = 11,       // IDParam
        SEMANTIC_IDHASHREF = 12,   // IDParam
        SEMANTIC_STRINGREF = 13,   // VersatileParam, located by its id text
        SEMANTIC_HASHREF = 14,     // VersatileParam, located by its id value
        SEMANTIC_WIDGETREF = 15,   // IDParam
        SEMANTIC_STYLEREF = 16,    // IDParam
        SEMANTIC_LABELREF = 17,    // IDParam
        SEMANTIC_TEXTUREREF = 18,  // IDParam
        SEMANTIC_RESOARRAY = 19,   // ui::ResolutionData[count], read from the child elements
    };

    enum ReadType : int32_t {
        READTYPE_FROM_PARAMLIST = 0,
        READTYPE_FROM_XMLATTRIBUTE = 1,
    };

    enum WriteType : int32_t {
        WRITETYPE_TAG_HAVE_NO_CHILD = 0,
        WRITETYPE_TAG_HAVE_CHILD_BEGIN = 1,
        WRITETYPE_TAG_HAVE_CHILD_END = 2,
    };

    enum StaticWriteType : int32_t {
        STATICWRITETYPE_TAG_HEADER = 0,
        STATICWRITETYPE_TAG_FOOTER = 1,
        STATICWRITETYPE_TAG_PAGETABLE_BEGIN = 2,
        STATICWRITETYPE_TAG_PAGETABLE_END = 3,
        STATICWRITETYPE_TAG_STYLETABLE_BEGIN = 4,
        STATICWRITETYPE_TAG_STYLETABLE_END = 5,
        STATICWRITETYPE_TAG_TEXTURETABLE_BEGIN = 6,
        STATICWRITETYPE_TAG_TEXTURETABLE_END = 7,
        STATICWRITETYPE_TAG_TEMPLATETABLE_BEGIN = 8,
        STATICWRITETYPE_TAG_TEMPLATETABLE_END = 9,
    };

    struct SemanticParam {
        const char* param_name;
        // Null for a resolution array that its owner dropped: such a field is neither read nor
        // written.
        void* param_addr;
        Semantic param_type;
        // Entries of a resolution array; 1 for every other kind.
        uint32_t param_count;
    };

    ResourceParam();
    virtual ~ResourceParam();
    ResourceParam(const ResourceParam&) = delete;
    ResourceParam& operator=(const ResourceParam&) = delete;

    // Appends a field; the list order is the reading and the writing order. A resolution array
    // is read into at most `count` entries.
    void AddParam(const char* name, void* addr, Semantic type, uint32_t count = 1);
    void SetIDName(const char* idname) { m_idname = idname; }
    void SetTagName(const char* tagname) { m_tagname = tagname; }
    bool GetDirty() const { return m_dirty; }
    void SetDirty(bool dirty) { m_dirty = dirty; }

    // Reads every field the element provides; fields it lacks keep their values. True for the
    // two read types, false for any other.
    bool Read(const cxml::Element& element, resource::ResourceObj* resource, ReadType type);
    // Writes the element's tag lines and attribute lines at indentation level `indent`; 0 on
    // success.
    int32_t Write(FilePtr file, WriteType type, unsigned indent);
    // Writes one of the fixed lines of a resource text; 0 on success.
    static int32_t Write(FilePtr file, StaticWriteType type, unsigned indent);

    const char* m_idname;
    const char* m_tagname;
    bool m_dirty;
    // In the order added.
    std::vector<SemanticParam> m_param_list;

    // While one lives, a list that is gone leaves its room to the next list made on the same
    // thread, and a parameter set or list deleted on the thread leaves its block to the next
    // one of the same size, so the sets a page build makes and drops for every widget allocate
    // nothing. One made while another lives on the thread leaves the work to that one.
    class RoomReuse {
    public:
        RoomReuse();
        ~RoomReuse();
        RoomReuse(const RoomReuse&) = delete;
        RoomReuse& operator=(const RoomReuse&) = delete;

        // A kept block of `size` bytes, or a new one (null for the nothrow form when none can
        // be had).
        static void* Allocate(std::size_t size);
        static void* Allocate(std::size_t size, const std::nothrow_t&) noexcept;
        // Keeps the block for the next allocation of its size while a room reuse lives on the
        // thread and has space, else frees it.
        static void Release(void* block, std::size_t size) noexcept;

    private:
        friend class ResourceParam;
        struct Block {
            void* at;
            std::size_t size;
        };
        static void* Take(std::size_t size) noexcept;

        std::vector<SemanticParam> m_spare;
        // A few blocks are enough: a page build drops a handful of objects per widget.
        Block m_blocks[8];
        int m_block_count = 0;
        bool m_active;
    };

    // Parameter lists come from the thread's room reuse while one lives.
    static void* operator new(std::size_t size) { return RoomReuse::Allocate(size); }
    static void operator delete(void* block, std::size_t size) noexcept {
        RoomReuse::Release(block, size);
    }

private:
    // Reads one field; `attr` is the element's attribute of the field's name for the kinds
    // read from their own attribute, unused for the others.
    void ReadParam(const cxml::Element& element, const SemanticParam& field,
                   const cxml::Attribute* attr);
    int32_t WriteParam(const FilePtr& file, const SemanticParam& field, unsigned indent);
};

}  // namespace quv
