// The process-wide registry of map threads: four tables of 255 slots, one per object class,
// and handles that carry the slot in the class's byte (class 1 in byte 0 from slot 0,
// classes 2 to 4 in bytes 1 to 3 from slot 1). Used from the thread that starts map operations.
#pragma once

#include <cstdint>

#include "mapcore/common/src/sync/MapThread.h"

namespace Map::Ui::common {

struct MapObjectList {
    MapThread* Object = nullptr;
};

class MapObjectResolver {
public:
    static constexpr int c_slots = 255;
    enum ObjectClass : int { CLASS_SEARCH = 1, CLASS_MAP = 2, CLASS_GEO = 3, CLASS_DIRECTION = 4 };

    // The object's handle, or -1 for a full table or an unknown class.
    static int AddObject(MapThread* object, int objectClass);
    // 0 once the object's slot is cleared; -1 when it is not there.
    static int RemoveObject(MapThread* object, int objectClass);
    // The object a handle names, or null (also for a slot beyond the table).
    static MapThread* GetObject(int handle);
    // Empties every table.
    static void Clear();
};

class MapObject {
public:
    static int AddSearchObject(MapThread* o) { return MapObjectResolver::AddObject(o, 1); }
    static int AddMapObject(MapThread* o) { return MapObjectResolver::AddObject(o, 2); }
    static int AddGeoObject(MapThread* o) { return MapObjectResolver::AddObject(o, 3); }
    static int AddDirectionObject(MapThread* o) { return MapObjectResolver::AddObject(o, 4); }
    static int RemoveSearchObject(MapThread* o) { return MapObjectResolver::RemoveObject(o, 1); }
    static int RemoveMapObject(MapThread* o) { return MapObjectResolver::RemoveObject(o, 2); }
    static int RemoveGeoObject(MapThread* o) { return MapObjectResolver::RemoveObject(o, 3); }
    static int RemoveDirectionObject(MapThread* o) { return MapObjectResolver::RemoveObject(o, 4); }
    static MapThread* GetObject(int handle) { return MapObjectResolver::GetObject(handle); }
};

}  // namespace Map::Ui::common
