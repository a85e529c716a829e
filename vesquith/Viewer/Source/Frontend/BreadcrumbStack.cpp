// Breadcrumb stack: copies from the engine allocator, freed as they are popped.
#include "Frontend/BreadcrumbStack.h"

#include <cstring>

#include "Fp/FwBaseAssert.h"
#include "Fp/FwMem.h"

// Keeps a stack of strings, each a separate copy from the engine allocator that the stack itself
// frees: Push makes it, Pop releases it, and Clear and the destructor go through Pop.
BreadcrumbStack::~BreadcrumbStack() {
    Clear();
}

BreadcrumbStack& BreadcrumbStack::operator=(const BreadcrumbStack& other) {
    // Without this test a stack assigned to itself would grow with every push and the loop would
    // chase its own end.
    if (&other == this) return *this;
    for (unsigned i = 0; i < other.m_items.Size(); ++i) Push(other.m_items[i]);
    return *this;
}

void BreadcrumbStack::Push(const char* text) {
    if (!text) text = "";
    const unsigned size = static_cast<unsigned>(std::strlen(text)) + 1;
    auto* copy = static_cast<char*>(FwMem::CallAllocCallback(size, 16, __FILE__, __LINE__));
    if (!copy) return;
    std::memcpy(copy, text, size);
    // A copy the vector did not take would have no owner, so it is freed here.
    if (!m_items.PushBack(copy)) FwMem::CallFreeCallback(copy);
}

const char* BreadcrumbStack::GetTop() const {
    return m_items.Empty() ? nullptr : m_items[m_items.Size() - 1];
}

// Pointers got from GetTop or GetItem for this entry are dead afterwards.
void BreadcrumbStack::Pop() {
    if (m_items.Empty()) return;
    FwMem::CallFreeCallback(m_items[m_items.Size() - 1]);
    m_items.Erase(m_items.Size() - 1);
}

void BreadcrumbStack::Clear() {
    while (!m_items.Empty()) Pop();
    m_items.Free();
}

void BreadcrumbStack::DbgDump() const {
    FwBasePrintf("BreadcrumbStack: content dump:\n");
    for (unsigned i = 0; i < m_items.Size(); ++i) FwBasePrintf("  %s\n", m_items[i]);
}
