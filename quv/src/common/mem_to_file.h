// Writes a whole string to a file in one call, through the framework's own stdio layer.
#pragma once

#include "common/string_types.h"

namespace quv::common {

// False for an empty name, empty data or a file that cannot be opened or fully written.
// `binary` and `blocking` are carried along; nothing reads them.
template <class T>
bool MemToFile(const T& data, const quv::string& filename, bool binary, bool blocking);

}  // namespace quv::common
