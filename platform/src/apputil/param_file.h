// A save's "PARAM.SFO": its system-file parameters, the digest of its secure file id and the
// seal of each file stored in the save, as lines "key=value" with '\', newline and carriage
// return escaped.
#pragma once

#include <kiv/apputil.h>

#include <cstdint>
#include <string>
#include <vector>

namespace kivhost::apputil {

constexpr char kParamFileName[] = "PARAM.SFO";

// Bytes as lower-case hex.
std::string HexText(const unsigned char* bytes, size_t size);

// Hex SHA-256 of the 16-byte secure file id.
std::string SecureIdDigest(const uint8_t* secure_id);

// The file's text for the parameters and the id's digest.
std::string FormatParamFile(const KivAppUtilSaveDataParam& param, const std::string& digest);

// The digest stored in the file's text; false when the text has none.
bool ReadIdDigest(const std::string& text, std::string* digest);

// The seals (hex digests) kept for the file `name` of the save: none for a file stored before
// files were sealed; two while a rename replaces the file (the new contents' first).
std::vector<std::string> ReadFileSeals(const std::string& text, const std::string& name);

// The text with the seals of `name` replaced (no seals: the file's line removed).
std::string WithFileSeals(const std::string& text, const std::string& name,
                          const std::vector<std::string>& seals);

}  // namespace kivhost::apputil
