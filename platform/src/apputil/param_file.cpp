#include "apputil/param_file.h"

#include <openssl/evp.h>

#include <cstring>
#include <sstream>

#include "apputil/save_names.h"

namespace kivhost::apputil {
namespace {

constexpr char kDigestKey[] = "secure_id_sha256";
// Followed by the file's name as a folder name is written (no '=' or line breaks in it).
constexpr char kSealKey[] = "file_hmac_sha256.";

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

std::string FormatParamFile(const KivAppUtilSaveDataParam& param, const std::string& digest) {
    std::ostringstream out;
    out << "title=" << Escape(FieldText(param.title, sizeof param.title)) << "\n"
        << "subtitle=" << Escape(FieldText(param.subtitle, sizeof param.subtitle)) << "\n"
        << "detail=" << Escape(FieldText(param.detail, sizeof param.detail)) << "\n"
        << "attribute=" << param.attribute << "\n"
        << kDigestKey << "=" << digest << "\n";
    return out.str();
}

bool ReadIdDigest(const std::string& text, std::string* digest) {
    std::istringstream in(text);
    std::string line;
    const std::string prefix = std::string(kDigestKey) + "=";
    while (std::getline(in, line)) {
        if (line.compare(0, prefix.size(), prefix) == 0) {
            *digest = line.substr(prefix.size());
            return !digest->empty();
        }
    }
    return false;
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
