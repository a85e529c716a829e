#include "apputil/save_seals.h"

#include <fcntl.h>
#include <kiv/apputil.h>
#include <kiv/io.h>
#include <openssl/core_names.h>
#include <openssl/evp.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <mutex>

#include "apputil/param_file.h"
#include "apputil/param_store.h"

namespace kivhost::apputil {
namespace {

// One lock for every update of a PARAM.SFO: a file opened before an unmount may be closed
// after the next mount of the same save.
std::mutex& SealLock() {
    static std::mutex* lock = new std::mutex;
    return *lock;
}

bool Contains(const std::vector<std::string>& seals, const std::string& seal) {
    return std::find(seals.begin(), seals.end(), seal) != seals.end();
}

}  // namespace

SaveSeals::SaveSeals(std::string folder, const uint8_t* secure_id)
    : folder_(std::move(folder)),
      key_(reinterpret_cast<const char*>(secure_id), KIV_APPUTIL_SECURE_ID_SIZE) {}

std::string SaveSeals::NameOf(const std::string& host_path) const {
    if (host_path.size() <= folder_.size() + 1 ||
        host_path.compare(0, folder_.size(), folder_) != 0 || host_path[folder_.size()] != '/')
        return "";
    std::string name = host_path.substr(folder_.size() + 1);
    return name == kParamFileName ? "" : name;
}

std::string SaveSeals::SealOf(int fd) const {
    EVP_MAC* mac = EVP_MAC_fetch(nullptr, "HMAC", nullptr);
    EVP_MAC_CTX* context = mac ? EVP_MAC_CTX_new(mac) : nullptr;
    char digest_name[] = "SHA256";
    OSSL_PARAM params[] = {OSSL_PARAM_construct_utf8_string(OSSL_MAC_PARAM_DIGEST, digest_name, 0),
                           OSSL_PARAM_construct_end()};
    bool ok = context && EVP_MAC_init(context, reinterpret_cast<const unsigned char*>(key_.data()),
                                      key_.size(), params) == 1;
    unsigned char buffer[65536];
    for (off_t offset = 0; ok;) {
        ssize_t n = ::pread(fd, buffer, sizeof buffer, offset);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            ok = n == 0;
            break;
        }
        ok = EVP_MAC_update(context, buffer, size_t(n)) == 1;
        offset += n;
    }
    unsigned char seal[EVP_MAX_MD_SIZE];
    size_t length = 0;
    ok = ok && EVP_MAC_final(context, seal, &length, sizeof seal) == 1;
    EVP_MAC_CTX_free(context);
    EVP_MAC_free(mac);
    return ok ? HexText(seal, length) : "";
}

std::string SaveSeals::SealOfPath(const std::string& host_path) const {
    int fd = ::open(host_path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return "";
    std::string seal = SealOf(fd);
    ::close(fd);
    return seal;
}

bool SaveSeals::StoreSeals(const std::string& name, const std::vector<std::string>& seals) {
    std::string text;
    if (ReadParamFile(folder_, &text) != 0) return false;
    if (ReadFileSeals(text, name) == seals) return true;
    return WriteFileDurably(folder_, kParamFileName, WithFileSeals(text, name, seals)) == 0;
}

bool SaveSeals::Verify(const std::string& host_path, int fd) {
    std::string name = NameOf(host_path);
    if (name.empty()) return true;
    std::lock_guard<std::mutex> guard(SealLock());
    std::string text;
    if (ReadParamFile(folder_, &text) != 0) return true;
    std::vector<std::string> seals = ReadFileSeals(text, name);
    return seals.empty() || Contains(seals, SealOf(fd));
}

void SaveSeals::Unseal(const std::string& host_path) {
    std::string name = NameOf(host_path);
    if (name.empty()) return;
    std::lock_guard<std::mutex> guard(SealLock());
    StoreSeals(name, {});
}

void SaveSeals::Seal(const std::string& host_path) {
    std::string name = NameOf(host_path);
    if (name.empty()) return;
    std::lock_guard<std::mutex> guard(SealLock());
    std::string seal = SealOfPath(host_path);
    StoreSeals(name, seal.empty() ? std::vector<std::string>{} : std::vector<std::string>{seal});
}

int SaveSeals::Rename(const std::string& from, const std::string& to,
                      const std::function<int()>& rename) {
    std::string from_name = NameOf(from), to_name = NameOf(to);
    std::lock_guard<std::mutex> guard(SealLock());
    std::string before;
    if ((from_name.empty() && to_name.empty()) || ReadParamFile(folder_, &before) != 0)
        return rename();

    // What the target is to be accepted with: the source's contents when they match its seals
    // (or it has none), else the source's seals, so that a damaged source stays damaged.
    std::vector<std::string> carried;
    if (!to_name.empty()) {
        std::vector<std::string> source =
            from_name.empty() ? std::vector<std::string>{} : ReadFileSeals(before, from_name);
        std::string now = SealOfPath(from);
        carried = source.empty() || Contains(source, now) ? std::vector<std::string>{now} : source;
        if (now.empty() && source.empty()) carried.clear();
    }
    std::string during = from_name.empty() ? before : WithFileSeals(before, from_name, {});
    if (!to_name.empty()) {
        std::vector<std::string> both = carried;
        for (const std::string& old : ReadFileSeals(before, to_name))
            if (!Contains(both, old)) both.push_back(old);
        during = WithFileSeals(during, to_name, both);
    }
    if (during != before && WriteFileDurably(folder_, kParamFileName, during) != 0)
        return KIV_IO_ERROR_IO;
    int rc = rename();
    if (rc != 0) {
        if (during != before) WriteFileDurably(folder_, kParamFileName, before);
        return rc;
    }
    if (!to_name.empty()) {
        std::string after = WithFileSeals(during, to_name, carried);
        if (after != during) WriteFileDurably(folder_, kParamFileName, after);
    }
    return 0;
}

}  // namespace kivhost::apputil
