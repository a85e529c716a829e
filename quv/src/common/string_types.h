// The framework's string types: narrow strings hold UTF-8, wide strings 16-bit UTF-16 units.
#pragma once

#include <string>

namespace quv {

template <typename CharT>
using basic_string = std::basic_string<CharT>;
using string = std::string;
using wstring = std::u16string;

}  // namespace quv
