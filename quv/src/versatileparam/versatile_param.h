// The base of every named parameter set: read from one resource element through its resource
// parameter list, written back as resource text, edited in its panel and applied to live
// objects by Set.
#pragma once

#include <cstddef>
#include <cstdint>
#include <new>

#include "misc/file/file.h"
#include "resource/cxml/library/cxml_element.h"
#include "toplevel/idparam.h"

namespace quv {

class Plugin;
class ResourceParam;
class VisualParam;

class VersatileParam {
public:
    // Mode bits of Create and Destroy.
    enum { SERIALIZER = 1, VISUALIZER = 2 };
    // Kinds of Write.
    enum { WRITE_TAG_NORMAL = 0, WRITE_TAG_BEGIN = 1, WRITE_TAG_END = 2 };

    VersatileParam();
    VersatileParam(const VersatileParam&) = delete;
    VersatileParam& operator=(const VersatileParam&) = delete;

    // The class's parameter name: the tag of its element.
    virtual const char* GetParamName() const;
    virtual ~VersatileParam();
    // Applies the values to the live objects; the base has none.
    virtual int32_t Set();
    // Reads the values back from the live objects; the base has none.
    virtual int32_t Get();
    // Makes the list (SERIALIZER) and the panel (VISUALIZER), replacing existing ones, and names
    // whatever exists. Subclasses register their fields after calling it, so the identifier must
    // be final before.
    virtual int32_t Create(int mode);
    virtual int32_t Destroy(int mode);
    // Applies values the list or the panel marked changed.
    virtual int32_t OnUpdate();
    virtual int32_t OnDraw();
    virtual int32_t AttachPlugin(Plugin* plugin);
    // Reads the registered fields from the element; -1 without a list.
    virtual int32_t Read(const cxml::Element* element);
    // Writes the element as resource text at level `indent`; -1 without a list.
    virtual int32_t Write(FilePtr file, uint32_t type, uint32_t indent);

    static const char* ParamName() { return m_param_name; }
    static const char m_param_name[];

    // Sets come from the thread's room reuse while one lives (ResourceParam::RoomReuse): a page
    // build makes and drops some for every widget.
    static void* operator new(std::size_t size);
    static void* operator new(std::size_t size, const std::nothrow_t&) noexcept;
    static void operator delete(void* block, std::size_t size) noexcept;
    static void operator delete(void* block, const std::nothrow_t&) noexcept;

    ResourceParam* m_serial;
    VisualParam* m_visual;
    Plugin* m_plugin;
    IDParam m_id;
    // The set's element; designates none until a parent's read or the plugin fills it.
    cxml::Element m_node;
};

}  // namespace quv
