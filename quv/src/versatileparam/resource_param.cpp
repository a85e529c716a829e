// The resource parameter list's fields and names.
#include "versatileparam/resource_param.h"

#include <iterator>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/asan_interface.h>
#else
#define ASAN_POISON_MEMORY_REGION(addr, size) ((void)(addr), (void)(size))
#define ASAN_UNPOISON_MEMORY_REGION(addr, size) ((void)(addr), (void)(size))
#endif

namespace quv {

namespace {
const char kEmpty[] = "";

// The thread's live room reuse, or null.
thread_local ResourceParam::RoomReuse* t_room_reuse = nullptr;
}  // namespace

ResourceParam::RoomReuse::RoomReuse() : m_active(t_room_reuse == nullptr) {
    if (m_active) t_room_reuse = this;
}

ResourceParam::RoomReuse::~RoomReuse() {
    if (!m_active) return;
    t_room_reuse = nullptr;
    for (int i = 0; i < m_block_count; ++i) {
        ASAN_UNPOISON_MEMORY_REGION(m_blocks[i].at, m_blocks[i].size);
        ::operator delete(m_blocks[i].at);
    }
}

void* ResourceParam::RoomReuse::Take(std::size_t size) noexcept {
    RoomReuse* reuse = t_room_reuse;
    if (!reuse) return nullptr;
    for (int i = reuse->m_block_count - 1; i >= 0; --i) {
        if (reuse->m_blocks[i].size != size) continue;
        void* block = reuse->m_blocks[i].at;
        reuse->m_blocks[i] = reuse->m_blocks[--reuse->m_block_count];
        ASAN_UNPOISON_MEMORY_REGION(block, size);
        return block;
    }
    return nullptr;
}

void* ResourceParam::RoomReuse::Allocate(std::size_t size) {
    if (void* block = Take(size)) return block;
    return ::operator new(size);
}

void* ResourceParam::RoomReuse::Allocate(std::size_t size, const std::nothrow_t&) noexcept {
    if (void* block = Take(size)) return block;
    return ::operator new(size, std::nothrow);
}

void ResourceParam::RoomReuse::Release(void* block, std::size_t size) noexcept {
    if (!block) return;
    RoomReuse* reuse = t_room_reuse;
    if (!reuse || reuse->m_block_count == static_cast<int>(std::size(reuse->m_blocks))) {
        ::operator delete(block);
        return;
    }
    // A kept block is out of bounds for the address checker until it is handed out again.
    ASAN_POISON_MEMORY_REGION(block, size);
    reuse->m_blocks[reuse->m_block_count++] = Block{block, size};
}

ResourceParam::ResourceParam() : m_idname(kEmpty), m_tagname(kEmpty), m_dirty(false) {
    if (t_room_reuse) m_param_list.swap(t_room_reuse->m_spare);
}

ResourceParam::~ResourceParam() {
    RoomReuse* reuse = t_room_reuse;
    if (!reuse || m_param_list.capacity() <= reuse->m_spare.capacity()) return;
    m_param_list.clear();
    m_param_list.swap(reuse->m_spare);
}

void ResourceParam::AddParam(const char* name, void* addr, Semantic type, uint32_t count) {
    m_param_list.push_back(SemanticParam{name, addr, type, count});
}

}  // namespace quv
