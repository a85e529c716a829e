// The monitor policy of debug pools: a callback that sees each block operation whose record
// the stored criteria accept. Set by the pool's MonitorPool; a null callback switches it off.
#pragma once

#include "memory/memory_messages.h"

namespace Memory {

class MemoryMonitorEmpty {
public:
    bool MonitorPool(MemoryWalkCallback, const MemoryCriteria&, void*) { return false; }
};

class MemoryMonitor {
public:
    bool MonitorPool(MemoryWalkCallback callback, const MemoryCriteria& criteria, void* user) {
        m_callback = callback;
        m_criteria = criteria;
        m_user = user;
        return true;
    }
    // With an annotation the criteria's annotation test applies too, and the record carries it.
    void Notify(unsigned kind, void* pointer, unsigned size, MemoryAlignment alignment,
                unsigned ordinal, unsigned poolId, const MemoryAnnotation* annotation) {
        if (!m_callback ||
            !(annotation ? m_criteria.IsMatch(kind, pointer, size, ordinal, poolId, *annotation)
                         : m_criteria.IsMatch(kind, pointer, size, ordinal, poolId)))
            return;
        MemoryInformation info(kind | 0xF80, pointer, size, alignment, ordinal, poolId);
        if (annotation) {
            info.m_flags |= kMemoryInformationAnnotation;
            info.m_annotation = *annotation;
        }
        m_callback(&info, &m_criteria, m_user);
    }

private:
    MemoryWalkCallback m_callback = nullptr;
    MemoryCriteria m_criteria;
    void* m_user = nullptr;
};

}  // namespace Memory
