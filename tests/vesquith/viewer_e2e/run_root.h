// The run root of this test process (see run_root.cpp).
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace e2e {

const std::filesystem::path& RunRoot();
// Empties the root's media, save and capture folders and puts these of the build's sample
// comics into the media folder.
void ResetRunRoot(const std::vector<std::string>& comics);

}  // namespace e2e
