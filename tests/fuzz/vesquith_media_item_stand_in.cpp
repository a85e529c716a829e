// The media item as the front-end fuzz target links it: the screens ask an item for its archive
// name, and the target's library never hands one out, so no archive code is needed.
#include "App/MediaItem.h"

const char* MediaItem::GetArchiveName() const {
    return GetArchivePath();
}
