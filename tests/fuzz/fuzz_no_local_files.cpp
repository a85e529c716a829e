// The local file system of a fuzz target that reads from memory only: no file exists.
#include "misc/file/local_file.h"

namespace quv {

FilePtr LocalFile::Open(const char*, uint32_t, uint32_t, int32_t* result) {
    if (result) *result = file_error::kNotFound;
    return FilePtr();
}

}  // namespace quv
