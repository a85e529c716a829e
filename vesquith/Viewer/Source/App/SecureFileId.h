// The 16-byte identifier the reader's save data is sealed with, from the build's setting.
#pragma once

#include <cstdint>

// The identifier as set at configure time; it is never printed.
const uint8_t* GetSecureFileId();
