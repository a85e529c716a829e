// A save's "PARAM.SFO": its system-file parameters, a check of its secure file id, the seal of
// each file stored in the save and, last, the seal of the whole list, as lines "key=value" with
// '\', newline and carriage return escaped. Seals are HMAC-SHA-256 keyed with the secure id.
// A save written before files were sealed keeps a plain SHA-256 of the id instead and no seal
// of the list; it is turned into a sealed one at its next write.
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

// Hex HMAC-SHA-256 of `bytes` keyed with `key`.
std::string HmacText(const std::string& key, const std::string& bytes);

// The secure id as the key of the save's seals.
std::string SealKey(const uint8_t* secure_id);

// The sealed text of a new save's file for the parameters.
std::string FormatParamFile(const KivAppUtilSaveDataParam& param, const std::string& key);

// The plain digest that a save written before sealing keeps; false when the text has none.
bool ReadIdDigest(const std::string& text, std::string* digest);

// How a file's text stands with a secure id (given as its seal key).
enum class ParamCheck {
    kNoId,           // neither an id's check nor its digest: not a save's file
    kWrongId,        // the save of another id
    kBeforeSealing,  // written before sealing: its files without a seal read as they are
    kSealed,         // sealed, and the list is as it was sealed
    kBroken,         // sealed, but the list was changed since
};
ParamCheck CheckParamText(const std::string& text, const std::string& key);

// The text sealed with `key`: the id's digest replaced by its check, the old seal of the list
// replaced by the seal of everything before it.
std::string SealParamText(const std::string& text, const std::string& key);

// The text without any file's seals (the parameters and the id stay).
std::string WithoutFileSeals(const std::string& text);

// The seals (hex digests) kept for the file `name` of the save: none for a file stored before
// files were sealed; two while a rename replaces the file (the new contents' first).
std::vector<std::string> ReadFileSeals(const std::string& text, const std::string& name);

// The text with the seals of `name` replaced (no seals: the file's line removed).
std::string WithFileSeals(const std::string& text, const std::string& name,
                          const std::vector<std::string>& seals);

}  // namespace kivhost::apputil
