// Render stages: draw calls (a sort key and a stored callable) collected between draw passes,
// their order, and the order of stages.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <new>
#include <type_traits>
#include <vector>

#include "common/function1.h"
#include "common/stable_sort.h"

namespace quv::graph {

class SortKey {
public:
    // z in bits 8 to 31 of the second word (its top 8 bits dropped).
    SortKey& z(unsigned z) {
        _data2 = (_data2 & 0xFFu) | (z << 8);
        return *this;
    }
    bool operator<(const SortKey& o) const {
        return _data1 < o._data1 || (_data1 == o._data1 && _data2 < o._data2);
    }

    uint32_t _data1 = 0;
    uint32_t _data2 = 0;
};

enum RenderStageFlagsBits : unsigned {
    RENDER_STAGE_AUTO_BEGIN_END_SCENE = 0,
    RENDER_STAGE_PERMANENT_CALLBACKS = 1,
    RENDER_STAGE_NO_SORT = 2,
    RENDER_STAGE_STABLE_SORT = 3,
};

template <class Key>
class TypedRenderStage {
public:
    enum Status : uint32_t { INIT = 0, VISIBLE = 1, HIDDEN = 2, DISCARDED = 3 };

    // The callable interface of a draw call.
    class Base {
    public:
        virtual ~Base() = default;
        virtual void Call() = 0;
    };

    struct DrawCall {
        Key m_sortkey;
        Base* m_callable;
    };

    // `storage_bytes`: room for the callables of one draw pass; more goes into further blocks
    // of the same size (or of the callable's size when larger), so placed callables never move.
    TypedRenderStage(uint32_t priority, size_t storage_bytes)
        : _priority(priority), m_block_bytes(storage_bytes ? storage_bytes : 1) {}
    ~TypedRenderStage() { Reset(); }
    TypedRenderStage(const TypedRenderStage&) = delete;
    TypedRenderStage& operator=(const TypedRenderStage&) = delete;

    // Adds `f(&arg_copy)` under `key`; nothing while the stage is not visible.
    template <class Arg>
    void Add(Key key, void (*f)(Arg*), const Arg& arg) {
        if (_status != VISIBLE) return;
        // Most calls fit the list's room and the block being filled: they call nothing.
        if (_draw_calls.size() != _draw_calls.capacity())
            if (void* at = TakeRoom(sizeof(Callable1<Arg>), alignof(Callable1<Arg>)))
                return Keep(key, at, f, arg);
        AddMakingRoom(key, f, arg);
    }

    // Ascending key order, keeping the order of adding for equal keys, unless the stage asks
    // for none.
    void Sort();
    void CallAll() {
        for (DrawCall& c : _draw_calls) c.m_callable->Call();
    }
    // Destroys the callables and empties the storage; its blocks stay for the next pass.
    void Reset();

    static bool Less(const TypedRenderStage& a, const TypedRenderStage& b) {
        return a._priority < b._priority;
    }

    const std::vector<DrawCall>& draw_calls() const { return _draw_calls; }
    size_t used_bytes() const { return _buf_pos; }
    size_t block_count() const { return m_blocks.size(); }

    // No frame: a stage not yet requested or processed.
    static constexpr uint32_t kNoFrame = 0xFFFFFFFFu;

    uint32_t _priority;
    Status _status = VISIBLE;
    unsigned _flags = 0;
    // Frame whose render last asked for this stage, and frame in which its calls last ran.
    uint32_t _last_render_request_frame = kNoFrame;
    uint32_t _last_sort_and_call_frame = kNoFrame;

private:
    struct Block {
        std::unique_ptr<unsigned char[]> bytes;
        size_t size;
    };
    template <class Arg>
    using Callable1 = quv::common::Function1<Base, void, Arg, true>;
    // `size` bytes at a multiple of `align` (a power of two) in the block being filled; null
    // when they do not fit.
    void* TakeRoom(size_t size, size_t align) {
        const uintptr_t at = (m_free + align - 1) & ~uintptr_t(align - 1);
        if (at + size > m_free_end) return nullptr;
        m_free = at + size;
        _buf_pos += size;
        return reinterpret_cast<void*>(at);
    }
    // Builds the callable in the room at `at` and lists it under `key`.
    template <class Arg>
    void Keep(Key key, void* at, void (*f)(Arg*), const Arg& arg) {
        Base* callable = new (at) Callable1<Arg>(f, arg);
        // Callables whose argument needs no destructor have nothing to undo at Reset.
        if constexpr (!std::is_trivially_destructible_v<Arg>) m_destroy_on_reset = true;
        _draw_calls.push_back({key, callable});
    }
    template <class Arg>
    void AddMakingRoom(Key key, void (*f)(Arg*), const Arg& arg);
    // Room in the block being filled, else in the first later block with room, else in a new
    // block.
    void* Place(size_t size, size_t align);
    void StartFilling(size_t block) {
        m_current_block = block;
        m_free = reinterpret_cast<uintptr_t>(m_blocks[block].bytes.get());
        m_free_end = m_free + m_blocks[block].size;
    }

    size_t m_block_bytes;
    std::vector<Block> m_blocks;
    size_t m_current_block = 0;  // the block being filled; those after it are empty
    // The free room of the block being filled; none before the first block.
    uintptr_t m_free = 0;
    uintptr_t m_free_end = 0;
    size_t _buf_pos = 0;
    bool m_destroy_on_reset = false;
    std::vector<DrawCall> _draw_calls;
    std::vector<DrawCall> m_sort_scratch;
};

template <class Key>
template <class Arg>
void TypedRenderStage<Key>::AddMakingRoom(Key key, void (*f)(Arg*), const Arg& arg) {
    void* at = Place(sizeof(Callable1<Arg>), alignof(Callable1<Arg>));
    if (!at) return;
    if (_draw_calls.size() == _draw_calls.capacity()) _draw_calls.reserve(_draw_calls.size() + 10);
    Keep(key, at, f, arg);
}

template <class Key>
void* TypedRenderStage<Key>::Place(size_t size, size_t align) {
    for (;;) {
        if (void* at = TakeRoom(size, align)) return at;
        if (m_current_block + 1 < m_blocks.size()) {
            StartFilling(m_current_block + 1);
            continue;
        }
        const size_t bytes = size + align > m_block_bytes ? size + align : m_block_bytes;
        std::unique_ptr<unsigned char[]> fresh(new (std::nothrow) unsigned char[bytes]);
        if (!fresh) return nullptr;
        m_blocks.push_back({std::move(fresh), bytes});
        StartFilling(m_blocks.size() - 1);
    }
}

template <class Key>
void TypedRenderStage<Key>::Sort() {
    if ((_flags >> RENDER_STAGE_NO_SORT) & 1u) return;
    common::StableSort(_draw_calls, m_sort_scratch, [](const DrawCall& a, const DrawCall& b) {
        return a.m_sortkey < b.m_sortkey;
    });
}

template <class Key>
void TypedRenderStage<Key>::Reset() {
    if (m_destroy_on_reset)
        for (DrawCall& c : _draw_calls) c.m_callable->~Base();
    m_destroy_on_reset = false;
    _draw_calls.clear();
    if (!m_blocks.empty()) StartFilling(0);
    _buf_pos = 0;
}

// The render stages of a frame, in ascending priority.
template <class Key>
class TypedDrawEnv {
public:
    using Stage = TypedRenderStage<Key>;

    // A new visible stage with room for `storage_bytes` of callables a block.
    Stage* CreateStage(uint32_t priority, size_t storage_bytes) {
        auto stage = std::make_unique<Stage>(priority, storage_bytes);
        Stage* raw = stage.get();
        auto at = std::upper_bound(
            m_stages.begin(), m_stages.end(), raw,
            [](const Stage* a, const std::unique_ptr<Stage>& b) { return Stage::Less(*a, *b); });
        m_stages.insert(at, std::move(stage));
        return raw;
    }
    void RemoveStage(Stage* stage) {
        m_stages.erase(
            std::remove_if(m_stages.begin(), m_stages.end(),
                           [stage](const std::unique_ptr<Stage>& s) { return s.get() == stage; }),
            m_stages.end());
    }
    // Begins a frame's draw pass: stamps `frame`, puts the stages in priority order (owners
    // change priorities in place) and clears every stage's request and processing marks.
    void StartFrame(uint32_t frame) {
        _start_frame = frame;
        std::stable_sort(m_stages.begin(), m_stages.end(),
                         [](const std::unique_ptr<Stage>& a, const std::unique_ptr<Stage>& b) {
                             return Stage::Less(*a, *b);
                         });
        for (auto& stage : m_stages)
            stage->_last_render_request_frame = stage->_last_sort_and_call_frame = Stage::kNoFrame;
    }
    // Asks for `stage` in this frame, then runs, in priority order, every stage not run yet
    // that has been asked for, up to the first unasked stage that holds calls: its owner renders
    // it later in the frame and the ones after it wait for that, so stages run in priority
    // order whatever order their owners ask in. An unasked empty stage holds nothing back. A
    // stage asked for again after its turn runs its new calls at once.
    void Render(Stage* stage) {
        if (!stage || stage->_status != Stage::VISIBLE) return;
        stage->_last_render_request_frame = _start_frame;
        if (stage->_last_sort_and_call_frame == _start_frame) {
            Process(*stage);
            return;
        }
        for (auto& s : m_stages) {
            if (s->_status != Stage::VISIBLE || s->_last_sort_and_call_frame == _start_frame)
                continue;
            if (s->_last_render_request_frame == _start_frame)
                Process(*s);
            else if (!s->draw_calls().empty())
                break;
        }
    }
    uint32_t start_frame() const { return _start_frame; }
    // Sorts and runs every visible stage's calls, then empties the stages.
    void DrawAll() {
        for (auto& stage : m_stages) {
            if (stage->_status != Stage::VISIBLE) continue;
            stage->Sort();
            stage->CallAll();
            stage->Reset();
        }
    }
    const std::vector<std::unique_ptr<Stage>>& Stages() const { return m_stages; }

private:
    void Process(Stage& stage) {
        stage.Sort();
        stage.CallAll();
        stage.Reset();
        stage._last_sort_and_call_frame = _start_frame;
    }

    std::vector<std::unique_ptr<Stage>> m_stages;
    uint32_t _start_frame = 0;
};

using RenderStage = TypedRenderStage<SortKey>;
using DrawEnv = TypedDrawEnv<SortKey>;

}  // namespace quv::graph
