// Registering a UI archive file from memory.
#include "ui_archive.h"

#include <fstream>
#include <iterator>

#include "Archive/ArchiveManager.h"

namespace uirender {

// The request is given a pointer into image, not a copy made here, so the caller must neither
// resize nor free the vector while the archive is registered. A file that is missing or empty
// fails before the archive manager is asked.
int RegisterUiArchive(const std::string& path, std::vector<char>& image, std::string& error) {
    std::ifstream in(path, std::ios::binary);
    image.assign(std::istreambuf_iterator<char>(in), {});
    if (!in.is_open() || in.bad() || image.empty()) {
        error = "cannot read the archive " + path;
        return -1;
    }
    ArchiveRegisterRequest request;
    request.Initialise("ui.lodex", nullptr);  // the name tells the archive kind
    request.LoadFromMemory(image.data(), unsigned(image.size()));
    const int id = ArchiveManager::ms_pSingleton->Register(request, true);
    if (!ArchiveManager::IsValidArchiveId(id)) {
        error = "the archive " + path + " does not open";
        return -1;
    }
    return id;
}

}  // namespace uirender
