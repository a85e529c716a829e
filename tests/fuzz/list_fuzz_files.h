// The files of the older-list fuzz target: block files served from the fuzz input, on a file
// server stack whose current device is "host0:".
#pragma once

#include <cstddef>
#include <cstdint>

namespace listfuzz {

// Makes the file server stack and the file manager the conversion asks.
bool StartFileServers();
// The bytes cut into 16,384-byte files "<folder>%08d.<kind>" (the last one as long as it
// came); any earlier files are gone.
void ServeBlocks(const char* folder, const char* kind, const uint8_t* data, size_t size);

}  // namespace listfuzz
