// FilterStack: the chain of browse filters and their pool.
#include "App/FilterStack.h"

#include <new>

#include "Memory/PoolAllocator.h"

// Keeps the browse conditions as a singly linked chain from m_head, the first pushed, to m_top,
// with each filter built in place in a pool slot. Building a Filter applies its condition to the
// media manager and destroying it withdraws the condition, so the chain is cut from the top down.
// The pool is made with the first push and stays until the stack is destroyed.
FilterStack::~FilterStack() {
    // The filters lie in the pool's memory and their destructors must still run, so the chain goes
    // first.
    ClearFilter();
    delete m_pool;
}

bool FilterStack::EnsurePool() {
    // Used by the owner thread only: no lock.
    if (!m_pool)
        m_pool = new PoolAllocator("filterAllocator", kMaxFilters, int(sizeof(Filter)), 4, false, 1,
                                   nullptr);
    return m_pool->GetCount() == kMaxFilters;
}

void FilterStack::PushFilter(MetadataInfo::Element element, const char* value, int* count) {
    if (!EnsurePool() || m_pool->GetHandedOut() >= kMaxFilters) return;
    void* place = m_pool->Alloc(int(sizeof(Filter)), 4);
    if (!place) return;
    auto* filter = new (place) Filter(element, value);
    AddFilter(filter, m_head);
    m_top = filter;
    if (count) *count = filter->GetCount();
}

void FilterStack::PopFilter() {
    if (!m_top) return;
    Filter* below = nullptr;
    // The links run upwards only, so the neighbour below has to be found before the top is
    // released.
    for (Filter* f = m_head; f && f != m_top; f = f->GetNext()) below = f;
    ReleaseFilter(m_top);
    if (below) below->Update();
}

void FilterStack::ReleaseFilter(Filter* from) {
    if (!from) from = m_head;
    // A pointer that is not in the chain is refused here; the loop below would never meet it and
    // would empty the whole stack. With A, B and C pushed, releasing from B drops C, then B, and
    // leaves A on top without recounting it.
    if (!from || !FindFilter(from)) return;
    // Topmost first: each release takes its own condition out of the media manager.
    while (m_top) {
        Filter* released = m_top;
        Filter* below = nullptr;
        for (Filter* f = m_head; f && f != released; f = f->GetNext()) below = f;
        if (below)
            below->SetNext(nullptr);
        else
            m_head = nullptr;
        m_top = below;
        Release(released);
        if (released == from) break;
    }
}

void FilterStack::Release(Filter* filter) {
    filter->~Filter();
    m_pool->Free(filter);
}

void FilterStack::Update() {
    if (m_top) m_top->Update();
}

int FilterStack::GetNumFilteredItems() const {
    return m_top ? m_top->GetCount() : -1;
}

bool FilterStack::FindFilter(const Filter* filter) const {
    for (const Filter* f = m_head; f; f = f->GetNext())
        if (f == filter) return true;
    return false;
}

void FilterStack::AddFilter(Filter* filter, Filter*& link) {
    filter->SetNext(nullptr);
    if (!link) {
        link = filter;
        return;
    }
    Filter* last = link;
    while (last->GetNext()) last = last->GetNext();
    last->SetNext(filter);
}

FilterStack& FilterStack::operator=(const FilterStack& other) {
    if (this == &other) return *this;
    // Forgets its own chain (the caller cleared it) and pushes the other's conditions again.
    m_head = m_top = nullptr;
    for (const Filter* f = other.m_head; f; f = f->GetNext())
        PushFilter(f->GetElement(), f->GetValue(), nullptr);
    return *this;
}
