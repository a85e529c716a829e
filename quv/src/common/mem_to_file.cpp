// MemToFile over the framework's stdio: one open, one write, flush and close.
#include "common/mem_to_file.h"

#include "std/stdc/kiv_quv_stdio.h"

namespace quv::common {

template <class T>
bool MemToFile(const T& data, const quv::string& filename, bool, bool) {
    if (filename.empty() || data.empty()) return false;
    kiv_quv_FILE* file = kiv_quv_fopen(filename.c_str(), "wb+");
    if (!file) return false;
    const size_t bytes = data.size() * sizeof(typename T::value_type);
    const bool written = kiv_quv_fwrite(data.data(), 1, bytes, file) == bytes;
    const bool flushed = kiv_quv_fflush(file) == 0;
    const bool closed = kiv_quv_fclose(file) == 0;
    return written && flushed && closed;
}

template bool MemToFile<quv::string>(const quv::string&, const quv::string&, bool, bool);

}  // namespace quv::common
