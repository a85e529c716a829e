// A UI archive file registered with the engine's archive manager from memory.
#pragma once

#include <string>
#include <vector>

namespace uirender {

// Reads the file into `image`, which must stay while the archive is registered, and registers
// it; the archive's id, or -1 with the reason in `error`.
int RegisterUiArchive(const std::string& path, std::vector<char>& image, std::string& error);

}  // namespace uirender
