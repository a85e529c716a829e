// DatabaseStore: owns the media database block, sized once from the largest free memory block,
// and keeps its image in "DTBS.DAT" inside the database folder.
#pragma once

#include <cstdint>

#include "App/DatabaseEntry.h"

namespace Memory {
class MemoryPool;
}

class DatabaseStore {
public:
    static constexpr unsigned kMaxEntries = 1000;
    static constexpr const char* kFileName = "DTBS.DAT";
    static constexpr const char* kTemporaryName = "~DTBS.DAT";

    DatabaseStore();
    virtual ~DatabaseStore();
    DatabaseStore(const DatabaseStore&) = delete;
    DatabaseStore& operator=(const DatabaseStore&) = delete;

    virtual void Initialise(const char* path, Memory::MemoryPool* pool);
    virtual void Reset();
    virtual unsigned Load(char* buffer, unsigned size);
    virtual bool Save(char* buffer, unsigned size);
    virtual bool GetHeader(DatabaseHeader& header);
    virtual bool Delete();

    unsigned CalculateMaxNumberOfEntries() const;
    bool ValidateHeader() const;

    char* GetBuffer() const { return m_buffer; }
    unsigned GetBufferSize() const { return m_bufferSize; }
    unsigned GetCapacity() const { return m_capacity; }
    const char* GetPath() const { return m_path; }

    // The capacity that a largest free block of the given size allows.
    static unsigned CapacityForBlock(unsigned largestFreeBlock);

protected:
    // "%s/%s" of the folder and the name; false when it does not fit.
    bool MakeFilePath(char* out, unsigned size, const char* name) const;

    char m_path[1024];
    Memory::MemoryPool* m_pool;
    char* m_buffer;
    unsigned m_bufferSize;
    unsigned m_capacity;
};
