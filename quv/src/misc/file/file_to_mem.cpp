#include "misc/file/file_to_mem.h"

#include "std/stdc/kiv_quv_stdio.h"

namespace quv::common::internal {

template <class T>
bool try_load_from_disk(T& out, const quv::string& filename, const Args&) {
    kiv_quv_FILE* file = kiv_quv_fopen(filename.c_str(), "rb");
    if (!file) return false;
    long size = -1;
    if (kiv_quv_fseek(file, 0, 2) == 0) size = kiv_quv_ftell(file);
    bool loaded = false;
    if (size > 0 && kiv_quv_fseek(file, 0, 0) == 0) {
        T data(static_cast<size_t>(size), typename T::value_type{});
        loaded = kiv_quv_fread(data.data(), static_cast<size_t>(size), 1, file) == 1;
        if (loaded) out = std::move(data);
    }
    kiv_quv_fclose(file);
    return loaded;
}

template bool try_load_from_disk(std::vector<unsigned char>&, const quv::string&, const Args&);
template bool try_load_from_disk(quv::string&, const quv::string&, const Args&);

}  // namespace quv::common::internal
