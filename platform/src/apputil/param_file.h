// A save's "PARAM.SFO": its system-file parameters and the digest of its secure file id, as
// lines "key=value" with '\', newline and carriage return escaped.
#pragma once

#include <kiv/apputil.h>

#include <cstdint>
#include <string>

namespace kivhost::apputil {

constexpr char kParamFileName[] = "PARAM.SFO";

// Hex SHA-256 of the 16-byte secure file id.
std::string SecureIdDigest(const uint8_t* secure_id);

// The file's text for the parameters and the id's digest.
std::string FormatParamFile(const KivAppUtilSaveDataParam& param, const std::string& digest);

// The digest stored in the file's text; false when the text has none.
bool ReadIdDigest(const std::string& text, std::string* digest);

}  // namespace kivhost::apputil
