// The map thread registry and its handle format.
#include "mapcore/common/src/sync/MapObject.h"

namespace Map::Ui::common {

namespace {

// Gives thread objects integer handles and finds them again, through one fixed table per object
// class. A handle is the slot number shifted into the byte of its class, so the non-zero byte
// tells GetObject which table to read. The tables hold plain pointers and own nothing: an object
// has to be removed before it is deleted, or its handle would lead to freed memory.
MapObjectList sSearchObjectsList[MapObjectResolver::c_slots];
MapObjectList sMapObjectsList[MapObjectResolver::c_slots];
MapObjectList sGeoObjectsList[MapObjectResolver::c_slots];
MapObjectList sDirectionObjectsList[MapObjectResolver::c_slots];

MapObjectList* Table(int objectClass) {
    switch (objectClass) {
        case 1:
            return sSearchObjectsList;
        case 2:
            return sMapObjectsList;
        case 3:
            return sGeoObjectsList;
        case 4:
            return sDirectionObjectsList;
        default:
            return nullptr;
    }
}

// Class 1 counts from slot 0 in byte 0; the others from slot 1 in their own byte.
int FirstSlot(int objectClass) {
    // Slot 0 encodes as handle 0 in whichever byte it stands, so just one class can use it.
    return objectClass == 1 ? 0 : 1;
}

int Shift(int objectClass) {
    return (objectClass - 1) * 8;
}

}  // namespace

int MapObjectResolver::AddObject(MapThread* object, int objectClass) {
    MapObjectList* table = Table(objectClass);
    if (!table) return -1;
    for (int slot = FirstSlot(objectClass); slot < c_slots; ++slot) {
        if (!table[slot].Object) {
            table[slot].Object = object;
            // Class 2, slot 5 gives 5 << 8 = 1280. Class 4 slots from 128 up come out as negative
            // handles, yet not as -1, since slots end at 254.
            return int(uint32_t(slot) << Shift(objectClass));
        }
    }
    return -1;
}

int MapObjectResolver::RemoveObject(MapThread* object, int objectClass) {
    MapObjectList* table = Table(objectClass);
    if (!table || !object) return -1;
    for (int slot = FirstSlot(objectClass); slot < c_slots; ++slot) {
        if (table[slot].Object == object) {
            table[slot].Object = nullptr;
            return 0;
        }
    }
    return -1;
}

MapThread* MapObjectResolver::GetObject(int handle) {
    const auto bits = uint32_t(handle);
    for (int objectClass = 1; objectClass <= 4; ++objectClass) {
        const uint32_t slot = (bits >> Shift(objectClass)) & 0xFF;
        if (slot == 0) continue;
        // A failed AddObject's -1 reads as slot 255 in byte 0, one past the table, and gives null.
        return slot < uint32_t(c_slots) ? Table(objectClass)[slot].Object : nullptr;
    }
    return sSearchObjectsList[0].Object;
}

void MapObjectResolver::Clear() {
    for (int objectClass = 1; objectClass <= 4; ++objectClass) {
        for (int slot = 0; slot < c_slots; ++slot) Table(objectClass)[slot].Object = nullptr;
    }
}

}  // namespace Map::Ui::common
