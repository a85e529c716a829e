// ComicHeaderHelpers: the comic binary's version check and its "0.20" to "0.21" conversion
// over a loaded resource.
#pragma once

#include "Comic/ComicHeader.h"
#include "Resources/Resource.h"
#include "memory/memory_pool.h"

namespace ComicHeaderHelpers {

// valid = the block of size bytes holds a usable "0.21" layout; returns valid.
bool Validate(ComicHeader const* header, unsigned size, bool& valid);
// False with valid untouched when there is no loaded resource; false with valid false when the
// binary is damaged; false with valid true when the converted block was not allocated. On true
// the resource holds a checked "0.21" (or other, unconverted version) binary.
bool ValidateAndConvert(ResourcePtr* resource, Memory::MemoryPool* pool, bool& valid);

}  // namespace ComicHeaderHelpers
