#include "apputil/param_file.h"

#include <openssl/evp.h>

#include <cstring>
#include <sstream>

#include "apputil/save_names.h"

namespace kivhost::apputil {
namespace {

// A save written before sealing: the id's plain digest.
constexpr char kDigestKey[] = "secure_id_sha256";
// A sealed save: the seal of a fixed text, which tells the id without giving its digest away.
constexpr char kIdCheckKey[] = "secure_id_hmac_sha256";
constexpr char kIdCheckText[] = "secure id";
// Followed by the file's name as a folder name is written (no '=' or line breaks in it).
constexpr char kSealKey[] = "file_hmac_sha256.";
// The last line of a sealed save's file: the seal of every byte before it.
constexpr char kListSealKey[] = "param_hmac_sha256";
// Followed by the folder's name, the text whose seal keys the seal of a folder's list.
constexpr char kFolderKeyText[] = "save folder ";

// At most `size` bytes of a fixed text field, which need not be terminated.
std::string FieldText(const char* field, size_t size) {
    return std::string(field, strnlen(field, size));
}

std::string Escape(const std::string& text) {
    std::string out;
    for (char c : text) {
        if (c == '\\') {
            out += "\\\\";
        } else if (c == '\n') {
            out += "\\n";
        } else if (c == '\r') {
            out += "\\r";
        } else {
            out += c;
        }
    }
    return out;
}

std::string SealPrefix(const std::string& name) {
    return kSealKey + EscapeName(name) + "=";
}

bool StartsWith(const std::string& line, const std::string& prefix) {
    return line.compare(0, prefix.size(), prefix) == 0;
}

// The value of the first line "key=value", or false.
bool ReadValue(const std::string& text, const char* key, std::string* value) {
    std::istringstream in(text);
    const std::string prefix = std::string(key) + "=";
    for (std::string line; std::getline(in, line);) {
        if (StartsWith(line, prefix)) {
            *value = line.substr(prefix.size());
            return true;
        }
    }
    return false;
}

// The key of the list's seal in `folder`: a key of its own for each folder, so that neither the
// list of another folder nor a seal of the form that named no folder passes for it.
std::string ListKey(const std::string& key, const std::string& folder) {
    return HmacText(key, kFolderKeyText + folder);
}

}  // namespace

std::string HexText(const unsigned char* bytes, size_t size) {
    static const char kHex[] = "0123456789abcdef";
    std::string hex;
    for (size_t i = 0; i < size; ++i) {
        hex += kHex[bytes[i] >> 4];
        hex += kHex[bytes[i] & 15];
    }
    return hex;
}

std::string SecureIdDigest(const uint8_t* secure_id) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    EVP_Digest(secure_id, KIV_APPUTIL_SECURE_ID_SIZE, digest, &length, EVP_sha256(), nullptr);
    return HexText(digest, length);
}

std::string HmacText(const std::string& key, const std::string& bytes) {
    unsigned char seal[EVP_MAX_MD_SIZE];
    size_t length = 0;
    if (!EVP_Q_mac(nullptr, "HMAC", nullptr, "SHA256", nullptr, key.data(), key.size(),
                   reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(), seal,
                   sizeof seal, &length))
        return "";
    return HexText(seal, length);
}

std::string SealKey(const uint8_t* secure_id) {
    return std::string(reinterpret_cast<const char*>(secure_id), KIV_APPUTIL_SECURE_ID_SIZE);
}

std::string FormatParamFile(const KivAppUtilSaveDataParam& param, const std::string& key,
                            const std::string& folder) {
    std::ostringstream out;
    out << "title=" << Escape(FieldText(param.title, sizeof param.title)) << "\n"
        << "subtitle=" << Escape(FieldText(param.subtitle, sizeof param.subtitle)) << "\n"
        << "detail=" << Escape(FieldText(param.detail, sizeof param.detail)) << "\n"
        << "attribute=" << param.attribute << "\n";
    return SealParamText(out.str(), key, folder);
}

bool ReadIdDigest(const std::string& text, std::string* digest) {
    return ReadValue(text, kDigestKey, digest) && !digest->empty();
}

ParamCheck CheckParamText(const std::string& text, const std::string& key,
                          const std::string& folder) {
    std::string check, list_seal;
    const bool has_check = ReadValue(text, kIdCheckKey, &check);
    const bool has_list_seal = ReadValue(text, kListSealKey, &list_seal);
    if (!has_check && !has_list_seal) {
        std::string digest;
        if (!ReadIdDigest(text, &digest)) return ParamCheck::kNoId;
        std::string id_digest;
        if (key.size() == KIV_APPUTIL_SECURE_ID_SIZE)
            id_digest = SecureIdDigest(reinterpret_cast<const uint8_t*>(key.data()));
        return digest == id_digest ? ParamCheck::kBeforeSealing : ParamCheck::kWrongId;
    }
    // Any mark of sealing makes the list sealed: the save never reads unsealed again.
    if (!has_check) return ParamCheck::kNoId;
    if (check != HmacText(key, kIdCheckText)) return ParamCheck::kWrongId;
    const std::string last = std::string(kListSealKey) + "=";
    const size_t at = text.rfind("\n" + last);
    const size_t start = StartsWith(text, last) ? 0 : at == std::string::npos ? at : at + 1;
    if (start == std::string::npos) return ParamCheck::kBroken;
    const std::string body = text.substr(0, start);
    const std::string seal = text.substr(start + last.size());
    if (seal == HmacText(ListKey(key, folder), body) + "\n") return ParamCheck::kSealed;
    if (seal == HmacText(key, body) + "\n") return ParamCheck::kSealedWithoutFolder;
    return ParamCheck::kBroken;
}

std::string SealParamText(const std::string& text, const std::string& key,
                          const std::string& folder) {
    std::istringstream in(text);
    const std::string digest_prefix = std::string(kDigestKey) + "=";
    const std::string check_prefix = std::string(kIdCheckKey) + "=";
    const std::string list_prefix = std::string(kListSealKey) + "=";
    std::string fields, seals;
    for (std::string line; std::getline(in, line);) {
        if (StartsWith(line, digest_prefix) || StartsWith(line, check_prefix) ||
            StartsWith(line, list_prefix))
            continue;
        (StartsWith(line, kSealKey) ? seals : fields) += line + "\n";
    }
    const std::string body = fields + check_prefix + HmacText(key, kIdCheckText) + "\n" + seals;
    return body + list_prefix + HmacText(ListKey(key, folder), body) + "\n";
}

std::string WithoutFileSeals(const std::string& text) {
    std::istringstream in(text);
    std::string out;
    for (std::string line; std::getline(in, line);)
        if (!StartsWith(line, kSealKey)) out += line + "\n";
    return out;
}

std::vector<std::string> ReadFileSeals(const std::string& text, const std::string& name) {
    std::istringstream in(text);
    std::string line;
    const std::string prefix = SealPrefix(name);
    std::vector<std::string> seals;
    while (std::getline(in, line)) {
        if (line.compare(0, prefix.size(), prefix) != 0) continue;
        std::istringstream values(line.substr(prefix.size()));
        for (std::string seal; std::getline(values, seal, ',');)
            if (!seal.empty()) seals.push_back(seal);
        break;
    }
    return seals;
}

std::string WithFileSeals(const std::string& text, const std::string& name,
                          const std::vector<std::string>& seals) {
    std::istringstream in(text);
    std::string line;
    const std::string prefix = SealPrefix(name);
    std::string out;
    while (std::getline(in, line)) {
        if (line.compare(0, prefix.size(), prefix) != 0) out += line + "\n";
    }
    if (seals.empty()) return out;
    out += prefix;
    for (size_t i = 0; i < seals.size(); ++i) out += (i ? "," : "") + seals[i];
    return out + "\n";
}

}  // namespace kivhost::apputil
