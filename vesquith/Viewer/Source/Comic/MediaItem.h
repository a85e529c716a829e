// MediaItem: readers are handed the library's media item (its archive path and description).
#pragma once

#include "App/MediaItem.h"
