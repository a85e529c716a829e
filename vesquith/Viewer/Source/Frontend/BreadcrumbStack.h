// The browse path: a stack of owned strings, top at the end.
#pragma once

#include "UiSystem/source/UiMemory.h"

class BreadcrumbStack {
public:
    BreadcrumbStack() = default;
    ~BreadcrumbStack();
    BreadcrumbStack(const BreadcrumbStack&) = delete;
    // Pushes copies of the other stack's strings, bottom first, onto this one.
    BreadcrumbStack& operator=(const BreadcrumbStack& other);

    // Copies the text; nothing happens when the copy cannot be allocated.
    void Push(const char* text);
    const char* GetTop() const;
    void Pop();
    void Clear();
    int GetNumItems() const { return static_cast<int>(m_items.Size()); }
    const char* GetItem(int index) const {
        return index >= 0 && index < GetNumItems() ? m_items[static_cast<unsigned>(index)]
                                                   : nullptr;
    }
    void DbgDump() const;

private:
    UiSystem::Vector<char*> m_items;
};
