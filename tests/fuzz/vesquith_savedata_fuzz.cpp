// Fuzz target of the save-data names: any bytes as product code, user id and file name are
// either refused by the manager's rules or name a file inside the store's own save folder.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "SaveData/SaveDataNames.h"
#include "apputil/save_names.h"

namespace kivhost {
// The run root of the host's settings, not part of this target.
const std::string& RunRoot() {
    static const std::string root = "/run";
    return root;
}
}  // namespace kivhost

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // Three texts separated by zero bytes: product code, user id, file name.
    std::string fields[3];
    int field = 0;
    for (size_t i = 0; i < size && field < 3; ++i) {
        if (data[i] == 0)
            ++field;
        else
            fields[field] += char(data[i]);
    }
    const std::string& product = fields[0];
    const std::string& user = fields[1];
    const std::string& file = fields[2];
    if (!SaveDataNames::IsValidProductCode(product.c_str()) ||
        !SaveDataNames::IsValidUserId(user.c_str()) ||
        !SaveDataNames::IsValidFileName(file.c_str()))
        return 0;
    namespace fs = std::filesystem;
    const fs::path folder = fs::path(kivhost::apputil::SaveFolder(product, user));
    const fs::path target = (folder / file).lexically_normal();
    // The file lies directly inside the save's folder, which lies two levels below the store.
    if (target.parent_path() != folder.lexically_normal()) abort();
    if (folder.lexically_normal().parent_path().parent_path() != fs::path("/run/savedata0"))
        abort();
    if (file.find('/') != std::string::npos || file == "." || file == "..") abort();
    return 0;
}
