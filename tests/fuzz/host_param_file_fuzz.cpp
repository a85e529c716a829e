// Fuzz target of the save's "PARAM.SFO" reader: any text read for the secure id's digest and the
// seals of a few files, then the seals of one file replaced and removed. A rewrite changes only
// that file's seals: the digest and every other file's seals read as before. Sealing the list
// keeps every file's seals, reads as sealed with its key and in its folder only and is the same
// when done again.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "apputil/param_file.h"

namespace {

using kivhost::apputil::CheckParamText;
using kivhost::apputil::ParamCheck;
using kivhost::apputil::ReadFileSeals;
using kivhost::apputil::ReadIdDigest;
using kivhost::apputil::SealParamText;
using kivhost::apputil::WithFileSeals;

struct Read {
    bool has_digest = false;
    std::string digest;
    std::vector<std::vector<std::string>> seals;
    bool operator==(const Read&) const = default;
};

Read ReadAll(const std::string& text, const std::vector<std::string>& names) {
    Read read;
    read.has_digest = ReadIdDigest(text, &read.digest);
    if (!read.has_digest) read.digest.clear();
    for (const std::string& name : names) read.seals.push_back(ReadFileSeals(text, name));
    return read;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    // The stored files' names, and one the text's last line gives.
    const size_t last = text.rfind('\n');
    const std::string own = last == std::string::npos ? text : text.substr(last + 1);
    const std::vector<std::string> names = {"DBID.DAT", "BKMKDATA.DAT", "", own.substr(0, 64)};
    const Read before = ReadAll(text, names);
    const std::vector<std::string> seals = {std::string(64, 'a'), std::string(64, '0')};
    for (size_t i = 0; i < names.size(); ++i) {
        const std::string sealed = WithFileSeals(text, names[i], seals);
        Read expected = before;
        expected.seals[i] = seals;
        // Names that read the same line (the same name) change together.
        for (size_t j = 0; j < names.size(); ++j)
            if (names[j] == names[i]) expected.seals[j] = seals;
        if (ReadAll(sealed, names) != expected) __builtin_trap();
        const std::string unsealed = WithFileSeals(sealed, names[i], {});
        if (!ReadFileSeals(unsealed, names[i]).empty()) __builtin_trap();
    }
    const std::string key(16, '\x5a'), other_key(16, '\x01');
    const std::string folder = "QZXW40417/DTBS", other_folder = "QZXW40417/OPTS";
    const std::string sealed = SealParamText(text, key, folder);
    if (CheckParamText(sealed, key, folder) != ParamCheck::kSealed) __builtin_trap();
    if (CheckParamText(sealed, key, other_folder) != ParamCheck::kBroken) __builtin_trap();
    if (CheckParamText(sealed, other_key, folder) != ParamCheck::kWrongId) __builtin_trap();
    if (SealParamText(sealed, key, folder) != sealed) __builtin_trap();
    for (size_t i = 0; i < names.size(); ++i)
        if (ReadFileSeals(sealed, names[i]) != before.seals[i]) __builtin_trap();
    return 0;
}
