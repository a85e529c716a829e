// The data bag: named, typed sockets, newest first, each with the awarenesses to alert.
#pragma once

#include <cstdint>

#include "Fp/String.h"
#include "UiSystem/source/HashedString.h"
#include "UiSystem/source/UiMemory.h"

namespace UiSystem {

enum DataType : int32_t {
    kDataTypeNone = -1,
    kDataTypeInt = 0,
    kDataTypeFloat = 1,
    kDataTypeString = 2,
};

struct DataHeader;

class IDataAwareness {
public:
    virtual ~IDataAwareness() = default;
    virtual bool IsListening() const = 0;
    virtual void OnAlert(const DataHeader* header, bool force) = 0;
};

struct DataHeader {
    uint32_t key = 0xFFFFFFFFu;
    DataType type = kDataTypeNone;
    IDataAwareness* awareness = nullptr;
    Memory::MemoryPoolID pool;
};

// A socket record: the header followed by its value.
template <class T>
struct SocketRecord : DataHeader {
    T value{};
};

template <class T>
T& SocketValue(DataHeader* header) {
    return static_cast<SocketRecord<T>*>(header)->value;
}

// Copies a text into a text whose buffer comes from `pool`: an empty source changes nothing; the
// buffer is reused while it holds the bytes and the terminator, else replaced (and freed).
void AssignText(Memory::MemoryPoolID pool, String& target, const String& source);
// Frees a text buffer taken from `pool` and empties the text.
void FreeText(Memory::MemoryPoolID pool, String& text);

class DataBag : public IDataAwareness {
public:
    struct AwarenessLink {
        AwarenessLink* next;
        IDataAwareness* awareness;
    };
    struct Node {
        Node* next;
        DataHeader* record;
        AwarenessLink* awarenesses;
    };

    DataBag() = default;
    ~DataBag() override = default;

    bool Initialise(Memory::MemoryPoolID pool) {
        m_pool = pool;
        return true;
    }
    Memory::MemoryPoolID GetPool() const { return m_pool; }
    void Insert(DataHeader* record, const char* name, DataType type);
    DataHeader* Find(const char* name) const;
    Node* FindBlockNode(HashedString key) const;
    Node* FindBlockNode(const char* name) const { return FindBlockNode(HashedString(name)); }
    bool RegisterAwareness(const char* name, IDataAwareness* awareness);
    bool UnregisterAwareness(HashedString key, IDataAwareness* awareness);
    bool IsListening() const override { return true; }
    void OnAlert(const DataHeader* record, bool force) override;
    void BrutalNotify();
    DataHeader* GetFirstHeader() {
        m_cursor = m_sockets;
        return GetNextHeader();
    }
    DataHeader* GetNextHeader();
    void Reset();
    // Forgets every node without freeing (after the pool itself was reset).
    void Forget() { m_sockets = m_cursor = nullptr; }

private:
    Node* m_sockets = nullptr;
    Node* m_cursor = nullptr;
    Memory::MemoryPoolID m_pool;
};

}  // namespace UiSystem
