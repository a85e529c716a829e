// FilterStack: the browse filters in the order they were pushed, at most ten, taken from a pool
// of the stack's own; the top filter's count is the number of browse rows.
#pragma once

#include "App/Filter.h"

class PoolAllocator;

class FilterStack {
public:
    static constexpr int kMaxFilters = 10;

    FilterStack() = default;
    virtual ~FilterStack();
    FilterStack(const FilterStack&) = delete;
    // Rebuilds the other stack's chain, pushing each condition again; the caller clears this
    // stack first.
    FilterStack& operator=(const FilterStack& other);

    // Nothing happens when ten filters are pushed already (and `count` is left alone).
    void PushFilter(MetadataInfo::Element element, const char* value, int* count);
    // Releases the top filter and recounts the one below.
    void PopFilter();
    void ClearFilter() { ReleaseFilter(nullptr); }
    // Releases the filters from `from` (the first when null) to the top, the topmost first.
    void ReleaseFilter(Filter* from);
    void Update();
    // -1 when the stack is empty.
    int GetNumFilteredItems() const;
    bool FindFilter(const Filter* filter) const;
    static void AddFilter(Filter* filter, Filter*& link);

    const Filter* GetTop() const { return m_top; }
    bool IsEmpty() const { return m_head == nullptr; }

private:
    // The pool is made when the first filter is pushed, on the thread that uses the stack.
    bool EnsurePool();
    void Release(Filter* filter);

    Filter* m_head = nullptr;
    Filter* m_top = nullptr;
    PoolAllocator* m_pool = nullptr;
};
