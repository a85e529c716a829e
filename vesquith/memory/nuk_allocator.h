// The engine's allocator interface, which a pool may draw its arenas from.
#pragma once

namespace NUK {
namespace Memory {

class Allocator {
public:
    virtual void* Allocate(unsigned size, unsigned alignment, const char* file, int line) = 0;
    virtual void Deallocate(void* pointer, unsigned size, const char* file, int line) = 0;
    virtual void* Reallocate(void* pointer, unsigned size, unsigned alignment, const char* file,
                             int line) = 0;
    virtual ~Allocator() {}
};

}  // namespace Memory
}  // namespace NUK
