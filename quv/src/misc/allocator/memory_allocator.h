// The abstract base of the framework's allocators.
#pragma once

#include <stddef.h>

namespace quv::memory {

class MemoryAllocator {
public:
    enum Type { Type_HeapAllocator = 0, Type_PoolAllocator = 1 };
    enum AllocationBlockType { AllocationBlockType_User = 0, AllocationBlockType_User_Cdlg = 1 };

    virtual int GetType() const = 0;
    virtual int GetBlockType() const = 0;
    virtual const char* GetName() const = 0;
    virtual void GetRange(void** addr, size_t* size) const = 0;
    virtual size_t GetFreeSize() const = 0;
    virtual ~MemoryAllocator() = default;
};

}  // namespace quv::memory
