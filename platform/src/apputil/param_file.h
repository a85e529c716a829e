// A save's "PARAM.SFO": its system-file parameters, a check of its secure file id, the seal of
// each file stored in the save and, last, the seal of the whole list, as lines "key=value" with
// '\', newline and carriage return escaped. Seals are HMAC-SHA-256 keyed with the secure id; the
// list's seal is keyed with the id and the save's folder, so that one save's list never passes
// in another's folder. Two older forms are still read: a save written before files were sealed
// keeps a plain SHA-256 of the id instead and no seal of the list, and one sealed before the
// list's seal named its folder has that seal keyed with the id alone.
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

// The sealed text of a new save's file for the parameters; `folder` is the save's folder name
// in the store.
std::string FormatParamFile(const KivAppUtilSaveDataParam& param, const std::string& key,
                            const std::string& folder);

// The plain digest that a save written before sealing keeps; false when the text has none.
bool ReadIdDigest(const std::string& text, std::string* digest);

// How a file's text stands with a secure id (given as its seal key) in the save folder
// `folder`.
enum class ParamCheck {
    kNoId,                 // neither an id's check nor its digest: not a save's file
    kWrongId,              // the save of another id
    kBeforeSealing,        // written before sealing: a plain digest of the id, no list seal
    kSealedWithoutFolder,  // sealed, as it was, by a list seal that names no folder
    kSealed,               // sealed for this folder, and the list is as it was sealed
    kBroken,               // sealed, but changed since or sealed for another folder
};
ParamCheck CheckParamText(const std::string& text, const std::string& key,
                          const std::string& folder);

// The text sealed with `key` for `folder`: the id's digest replaced by its check, the old seal
// of the list replaced by the seal of everything before it.
std::string SealParamText(const std::string& text, const std::string& key,
                          const std::string& folder);

// The text without any file's seals (the parameters and the id stay).
std::string WithoutFileSeals(const std::string& text);

// The seals (hex digests) kept for the file `name` of the save: none for a file stored before
// files were sealed; two while a rename replaces the file (the new contents' first).
std::vector<std::string> ReadFileSeals(const std::string& text, const std::string& name);

// The text with the seals of `name` replaced (no seals: the file's line removed).
std::string WithFileSeals(const std::string& text, const std::string& name,
                          const std::vector<std::string>& seals);

}  // namespace kivhost::apputil
