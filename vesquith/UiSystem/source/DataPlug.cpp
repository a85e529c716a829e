// Creating and releasing plug handles.
#include "UiSystem/source/DataPlug.h"

namespace UiSystem {

namespace {

// Builds a plug handle in three layers, the typed plug, its typed helper and the handle, and takes
// them down again. The socket's type picks the template instance, and a failure at any layer
// deletes the layers already made. Registration with the bag comes last, so a half-built plug is
// never alerted.
template <class T>
ITypedDataPlugHelper* MakeTyped(Memory::MemoryPoolID pool, const char* name, DataHeader* socket,
                                void* initialValue, IDataAwareness* owner,
                                IDataAwareness*& plugAwareness) {
    // The initial value is set while the plug is unsubscribed, so it stays in the plug and does
    // not reach the socket.
    DataPlug<T>* plug = CreatePlug<T>(pool, name, socket, static_cast<T*>(initialValue), owner);
    if (!plug) return nullptr;
    auto* typed = PoolNew<TypedDataPlugHelper<T>>(pool);
    if (!typed) {
        PoolDelete(pool, plug);
        return nullptr;
    }
    typed->Initialise(plug);
    plugAwareness = plug;
    return typed;
}

}  // namespace

DataPlugHelper* CreateDataPlugHelper(Memory::MemoryPoolID pool, const char* name,
                                     DataHeader* socket, void* initialValue,
                                     IDataAwareness* owner) {
    if (!socket) return nullptr;
    ITypedDataPlugHelper* typed = nullptr;
    IDataAwareness* plug = nullptr;
    switch (socket->type) {
        case kDataTypeInt:
            typed = MakeTyped<int>(pool, name, socket, initialValue, owner, plug);
            break;
        case kDataTypeFloat:
            typed = MakeTyped<float>(pool, name, socket, initialValue, owner, plug);
            break;
        case kDataTypeString:
            typed = MakeTyped<String>(pool, name, socket, initialValue, owner, plug);
            break;
        default:
            return nullptr;
    }
    if (!typed) return nullptr;
    auto* handle = PoolNew<DataPlugHelper>(pool, typed, nullptr);
    if (!handle) {
        // The typed helper's destructor also deletes the plug.
        PoolDelete(pool, typed);
        return nullptr;
    }
    auto* bag = dynamic_cast<DataBag*>(socket->awareness);
    // The bag is stored only when registration succeeds, so release unregisters only what was
    // registered.
    if (bag && bag->RegisterAwareness(name, plug)) handle->SetBag(bag);
    return handle;
}

void ReleaseDataPlugHelper(DataPlugHelper* handle) {
    if (!handle) return;
    ITypedDataPlugHelper* typed = handle->GetTyped();
    // Read first, because the pool is stored in the plug that is deleted below.
    const Memory::MemoryPoolID pool = typed->GetPool();
    // Must precede the delete, or the bag would keep a link to a destroyed plug.
    if (handle->GetBag()) typed->UnregisterAwareness(handle->GetBag());
    PoolDelete(pool, typed);
    PoolFree(pool, handle);
}

}  // namespace UiSystem
