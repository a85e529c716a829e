// The run root of this test process (see run_root.cpp).
#pragma once

#include <filesystem>

namespace e2e {

const std::filesystem::path& RunRoot();
// Empties the root's media, save and capture folders and puts the sample comics back.
void ResetRunRoot();

}  // namespace e2e
