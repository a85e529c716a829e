// Run settings of the host layer: KIV_* environment variables and the run root.
#pragma once

#include <string>

namespace kivhost {

// The value of the environment variable, or `fallback` when unset or empty.
std::string Setting(const char* name, const char* fallback = "");

// Integer value of a setting; `fallback` when unset, not a number or beyond `long long`.
long long SettingInt(const char* name, long long fallback);

// The folder that holds the device folders (KIV_ROOT); the working folder when unset.
const std::string& RunRoot();

}  // namespace kivhost
