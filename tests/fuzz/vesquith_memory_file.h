// The fuzz input served through the platform's file calls as one file in memory.
#pragma once

#include <cstddef>
#include <cstdint>

void SetMemoryFile(const uint8_t* data, size_t size);
