// Data plugs: a plug keeps its own copy of a socket's value, hears of changes and writes back;
// typed helpers and the DataPlugHelper handle that gadgets, renderers and the application hold.
#pragma once

#include <cstring>

#include "UiSystem/source/DataBag.h"

namespace UiSystem {

template <class T>
struct DataTypeOf;
template <>
struct DataTypeOf<int> {
    static constexpr DataType value = kDataTypeInt;
};
template <>
struct DataTypeOf<float> {
    static constexpr DataType value = kDataTypeFloat;
};
template <>
struct DataTypeOf<String> {
    static constexpr DataType value = kDataTypeString;
};

// Value rules per type: equality (floats by bit pattern, so NaN equals itself and a NaN socket
// settles) and copying (texts by the copy rule).
inline bool PlugValuesEqual(int a, int b) {
    return a == b;
}
inline bool PlugValuesEqual(float a, float b) {
    return std::memcmp(&a, &b, sizeof a) == 0;
}
inline bool PlugValuesEqual(const String& a, const String& b) {
    return std::strcmp(a.Begin() ? a.Begin() : "", b.Begin() ? b.Begin() : "") == 0;
}
inline void CopyPlugValue(Memory::MemoryPoolID, int& to, int from) {
    to = from;
}
inline void CopyPlugValue(Memory::MemoryPoolID, float& to, float from) {
    to = from;
}
inline void CopyPlugValue(Memory::MemoryPoolID pool, String& to, const String& from) {
    AssignText(pool, to, from);
}
inline void FreePlugValue(Memory::MemoryPoolID, int&) {}
inline void FreePlugValue(Memory::MemoryPoolID, float&) {}
inline void FreePlugValue(Memory::MemoryPoolID pool, String& text) {
    FreeText(pool, text);
}

template <class T>
class DataPlug : public IDataAwareness, public DataHeader {
public:
    DataPlug(Memory::MemoryPoolID plugPool, uint32_t socketKey, DataHeader* socketRecord,
             IDataAwareness* owner) {
        key = socketKey;
        type = socketRecord->type;
        awareness = owner;
        pool = plugPool;
        m_socket = socketRecord;
        CopyPlugValue(pool, m_value, SocketValue<T>(m_socket));
    }
    ~DataPlug() override { FreePlugValue(pool, m_value); }

    bool IsListening() const override { return m_subscribed; }
    void OnAlert(const DataHeader*, bool force) override {
        // A plug that does not follow its socket keeps the value it was made with; a forced
        // alert (the language changed) still tells its owner, which shows that value afresh.
        if (!m_subscribed) {
            if (force && awareness) awareness->OnAlert(this, true);
            return;
        }
        T& socketValue = SocketValue<T>(m_socket);
        if (!force && PlugValuesEqual(m_value, socketValue)) return;
        CopyPlugValue(pool, m_value, socketValue);
        WriteBack();
        if (awareness && (force || awareness->IsListening())) awareness->OnAlert(this, force);
    }
    virtual void Subscribe() { m_subscribed = true; }
    void Unsubscribe(bool refresh) {
        m_subscribed = false;
        if (refresh) CopyPlugValue(pool, m_value, SocketValue<T>(m_socket));
    }
    // Writes the value into the socket and alerts the socket's awareness.
    void Commit() {
        CopyPlugValue(m_socket->pool, SocketValue<T>(m_socket), m_value);
        if (m_socket->awareness && m_socket->awareness->IsListening())
            m_socket->awareness->OnAlert(m_socket, false);
    }
    // Setting the value from code: store, push when subscribed, tell the owner.
    void SetValue(const T& value) {
        CopyPlugValue(pool, m_value, value);
        if (m_subscribed) WriteBack();
        if (awareness && awareness->IsListening()) awareness->OnAlert(this, false);
    }
    const T& GetValue() const { return m_value; }
    DataHeader* GetSocket() const { return m_socket; }

private:
    void WriteBack() {
        CopyPlugValue(m_socket->pool, SocketValue<T>(m_socket), m_value);
        if (m_socket->awareness) m_socket->awareness->OnAlert(m_socket, false);
    }

    bool m_subscribed = false;
    DataHeader* m_socket = nullptr;
    T m_value{};
};

class DataBag;

class ITypedDataPlugHelper {
public:
    virtual ~ITypedDataPlugHelper() = default;
    virtual void Initialise(DataHeader* header) = 0;
    virtual bool UnregisterAwareness(DataBag* bag) = 0;
    virtual Memory::MemoryPoolID GetPool() const = 0;
    virtual DataHeader* GetHeader() = 0;
    virtual void Subscribe() = 0;
    virtual void Unsubscribe(bool refresh) = 0;
    virtual bool IsListening() = 0;
    virtual void Commit() = 0;
};

template <class T>
class TypedDataPlugHelper : public ITypedDataPlugHelper {
public:
    ~TypedDataPlugHelper() override { PoolDelete(m_plug->pool, m_plug); }
    void Initialise(DataHeader* header) override {
        m_header = header;
        m_plug = static_cast<DataPlug<T>*>(header);
    }
    bool UnregisterAwareness(DataBag* bag) override {
        return bag->UnregisterAwareness(HashedString::FromKey(m_header->key), m_plug);
    }
    Memory::MemoryPoolID GetPool() const override { return m_plug->pool; }
    DataHeader* GetHeader() override { return m_header; }
    void Subscribe() override { m_plug->Subscribe(); }
    void Unsubscribe(bool refresh) override { m_plug->Unsubscribe(refresh); }
    bool IsListening() override { return m_plug->IsListening(); }
    void Commit() override { m_plug->Commit(); }
    DataPlug<T>* GetPlug() const { return m_plug; }

private:
    DataHeader* m_header = nullptr;
    DataPlug<T>* m_plug = nullptr;
};

using IntDataPlugHelper = TypedDataPlugHelper<int>;
using FloatDataPlugHelper = TypedDataPlugHelper<float>;
using StringDataPlugHelper = TypedDataPlugHelper<String>;

class DataPlugHelper {
public:
    DataPlugHelper(ITypedDataPlugHelper* typed, DataBag* bag) : m_typed(typed), m_bag(bag) {}
    ITypedDataPlugHelper* GetTyped() const { return m_typed; }
    DataBag* GetBag() const { return m_bag; }
    void SetBag(DataBag* bag) { m_bag = bag; }
    uint32_t GetKey() const { return m_typed->GetHeader()->key; }
    DataType GetType() const { return m_typed->GetHeader()->type; }
    // The plug of type T, or null when the socket holds another type.
    template <class T>
    DataPlug<T>* GetPlug() const {
        DataHeader* header = m_typed->GetHeader();
        return header->type == DataTypeOf<T>::value ? static_cast<DataPlug<T>*>(header) : nullptr;
    }
    void Commit() { m_typed->Commit(); }
    void Subscribe() { m_typed->Subscribe(); }

private:
    ITypedDataPlugHelper* m_typed;
    DataBag* m_bag;
};

template <class T>
DataPlug<T>* CreatePlug(Memory::MemoryPoolID pool, const char* name, DataHeader* socket,
                        const T* initialValue, IDataAwareness* owner) {
    auto* plug = PoolNew<DataPlug<T>>(pool, pool, HashedString::KeyOf(name), socket, owner);
    if (plug && initialValue) plug->SetValue(*initialValue);
    return plug;
}

// A plug of the socket's type with its helper and handle, registered with the socket's bag
// under `name`; null for a missing socket, a socket of no plug type or an exhausted pool.
DataPlugHelper* CreateDataPlugHelper(Memory::MemoryPoolID pool, const char* name,
                                     DataHeader* socket, void* initialValue, IDataAwareness* owner);
// Unregisters the plug from its bag, destroys it and frees helper and handle.
void ReleaseDataPlugHelper(DataPlugHelper* handle);

}  // namespace UiSystem
