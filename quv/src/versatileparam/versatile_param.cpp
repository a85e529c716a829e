// The versatile parameter base: list and panel lifetime, update, read and write.
#include "versatileparam/versatile_param.h"

#include "toplevel/plugin.h"
#include "versatileparam/resource_param.h"
#include "versatileparam/visual_param.h"

namespace quv {

const char VersatileParam::m_param_name[] = "resource_base";

VersatileParam::VersatileParam()
    : m_serial(nullptr), m_visual(nullptr), m_plugin(nullptr) {}

VersatileParam::~VersatileParam() {
    VersatileParam::Destroy(-1);
}

void* VersatileParam::operator new(std::size_t size) {
    return ResourceParam::RoomReuse::Allocate(size);
}

void* VersatileParam::operator new(std::size_t size, const std::nothrow_t& nothrow) noexcept {
    return ResourceParam::RoomReuse::Allocate(size, nothrow);
}

void VersatileParam::operator delete(void* block, std::size_t size) noexcept {
    ResourceParam::RoomReuse::Release(block, size);
}

// Only for a constructor that throws after a nothrow new: the block goes back to the heap.
void VersatileParam::operator delete(void* block, const std::nothrow_t&) noexcept {
    ::operator delete(block);
}

const char* VersatileParam::GetParamName() const {
    return m_param_name;
}

int32_t VersatileParam::Set() {
    return 0;
}

int32_t VersatileParam::Get() {
    return 0;
}

int32_t VersatileParam::Create(int mode) {
    if (mode & SERIALIZER) {
        delete m_serial;
        m_serial = new ResourceParam();
    }
    if (mode & VISUALIZER) {
        delete m_visual;
        m_visual = new VisualParam(this, m_plugin);
    }
    if (m_serial != nullptr) m_serial->SetTagName(GetParamName());
    if (m_visual != nullptr) m_visual->SetIDName(&m_id);
    if (m_serial != nullptr) m_serial->SetIDName(m_id.m_id.c_str());
    return 0;
}

int32_t VersatileParam::Destroy(int mode) {
    if (mode & SERIALIZER) {
        delete m_serial;
        m_serial = nullptr;
    }
    if (mode & VISUALIZER) {
        delete m_visual;
        m_visual = nullptr;
    }
    return 0;
}

int32_t VersatileParam::OnUpdate() {
    if (m_serial != nullptr) {
        if (m_serial->GetDirty()) Set();
        m_serial->SetDirty(false);
    }
    if (m_visual != nullptr) {
        if (m_visual->m_dirty) Set();
        m_visual->SetDirty(false);
    }
    return 0;
}

int32_t VersatileParam::OnDraw() {
    if (m_visual != nullptr) m_visual->Draw();
    return 0;
}

int32_t VersatileParam::AttachPlugin(Plugin* plugin) {
    m_plugin = plugin;
    return 0;
}

int32_t VersatileParam::Read(const cxml::Element* element) {
    if (m_serial == nullptr || element == nullptr) return -1;
    resource::ResourceObj* resource = m_plugin != nullptr ? m_plugin->rscobj : nullptr;
    return m_serial->Read(*element, resource, ResourceParam::READTYPE_FROM_PARAMLIST) ? 0 : -1;
}

int32_t VersatileParam::Write(FilePtr file, uint32_t type, uint32_t indent) {
    if (m_serial == nullptr) return -1;
    ResourceParam::WriteType kind = ResourceParam::WRITETYPE_TAG_HAVE_NO_CHILD;
    if (type == WRITE_TAG_BEGIN) kind = ResourceParam::WRITETYPE_TAG_HAVE_CHILD_BEGIN;
    if (type == WRITE_TAG_END) kind = ResourceParam::WRITETYPE_TAG_HAVE_CHILD_END;
    return m_serial->Write(file, kind, indent);
}

}  // namespace quv
