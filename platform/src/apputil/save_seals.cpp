/*
 * Keeps the contents of a save's files tied to keyed hashes listed in the save's PARAM.SFO. Verify
 * compares an open file with its listed seals, while Unseal, Seal and Rename change the list.
 * Those changes read the list, pass it through TrustedList, edit one or two names, seal the text
 * again for the folder and replace the file durably. One process-wide lock covers each such read
 * and write, since two updates at once would lose one of them. The helpers below the lock do not
 * take it themselves.
 */
#include "apputil/save_seals.h"

#include <fcntl.h>
#include <kiv/apputil.h>
#include <kiv/io.h>
#include <openssl/core_names.h>
#include <openssl/evp.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <mutex>

#include "apputil/param_file.h"
#include "apputil/param_store.h"
#include "io/stored_file.h"

namespace kivhost::apputil {
namespace {

// One lock for every update of a PARAM.SFO: a file opened before an unmount may be closed
// after the next mount of the same save.
std::mutex& SealLock() {
    // Allocated once and never freed, so a file closed while the process exits still finds a live
    // mutex.
    static std::mutex* lock = new std::mutex;
    return *lock;
}

bool Contains(const std::vector<std::string>& seals, const std::string& seal) {
    return std::find(seals.begin(), seals.end(), seal) != seals.end();
}

}  // namespace

SaveSeals::SaveSeals(std::string folder, std::string folder_name, const uint8_t* secure_id)
    : folder_(std::move(folder)), folder_name_(std::move(folder_name)), key_(SealKey(secure_id)) {}

// The name is the path below the folder: with folder "/s/a", "/s/a/x/y" gives "x/y". The test for
// '/' right after the prefix keeps a sibling such as "/s/ab/x" out. An empty result tells the
// callers that no seal applies.
std::string SaveSeals::NameOf(const std::string& host_path) const {
    if (host_path.size() <= folder_.size() + 1 ||
        host_path.compare(0, folder_.size(), folder_) != 0 || host_path[folder_.size()] != '/')
        return "";
    std::string name = host_path.substr(folder_.size() + 1);
    // The list cannot hold a seal of its own file, since storing that seal would change the
    // contents it was made from. SealParamText covers PARAM.SFO as a whole instead.
    return name == kParamFileName ? "" : name;
}

std::string SaveSeals::SealOf(int fd) const {
    // The size is checked before any reading, so an oversized file yields no seal.
    if (!io::SizeWithin(fd, kMaxSaveFileBytes)) return "";
    EVP_MAC* mac = EVP_MAC_fetch(nullptr, "HMAC", nullptr);
    EVP_MAC_CTX* context = mac ? EVP_MAC_CTX_new(mac) : nullptr;
    char digest_name[] = "SHA256";
    OSSL_PARAM params[] = {OSSL_PARAM_construct_utf8_string(OSSL_MAC_PARAM_DIGEST, digest_name, 0),
                           OSSL_PARAM_construct_end()};
    bool ok = context && EVP_MAC_init(context, reinterpret_cast<const unsigned char*>(key_.data()),
                                      key_.size(), params) == 1;
    unsigned char buffer[65536];
    for (off_t offset = 0; ok;) {
        // pread leaves the descriptor's own offset alone, so checking a file does not move the
        // position its user reads from. An interrupted read is repeated at the same offset, and
        // any other error drops the seal, so a partly read file never gets one.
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
    // The digest is finished only when all steps before it worked. Both free calls accept null, so
    // this one exit serves a failed fetch as well.
    ok = ok && EVP_MAC_final(context, seal, &length, sizeof seal) == 1;
    EVP_MAC_CTX_free(context);
    EVP_MAC_free(mac);
    return ok ? HexText(seal, length) : "";
}

std::string SaveSeals::SealOfPath(const std::string& host_path) const {
    // Links are not followed, so a seal is taken from a regular file at this very path and not
    // from whatever a link there points to.
    int fd = io::OpenRegularFile(host_path, O_RDONLY, 0, io::Links::kNeverFollow);
    if (fd < 0) return "";
    std::string seal = SealOf(fd);
    ::close(fd);
    return seal;
}

std::string SaveSeals::WithCurrentSeals(std::string text) const {
    std::error_code error;
    std::filesystem::recursive_directory_iterator entry(folder_, error), end;
    for (; !error && entry != end; entry.increment(error)) {
        if (!entry->is_regular_file(error)) continue;
        const std::string path = entry->path().string();
        const std::string name = NameOf(path);
        // Skips PARAM.SFO, for which NameOf is empty, and the temporary file that an interrupted
        // replacement of it may have left behind.
        if (name.empty() || name == std::string("~") + kParamFileName) continue;
        // A file that already has seals keeps them, so one whose contents no longer match is not
        // accepted anew by this pass.
        if (!ReadFileSeals(text, name).empty()) continue;
        const std::string seal = SealOfPath(path);
        if (!seal.empty()) text = WithFileSeals(text, name, {seal});
    }
    return text;
}

// Decides which entries survive into the next sealed list. Sealing covers the whole text, so file
// seals from a list not sealed for this folder are dropped first; otherwise updating one file
// would also vouch for the others. For the remaining check results the function returns false and
// leaves `trusted` as it was.
bool SaveSeals::TrustedList(const std::string& text, std::string* trusted) const {
    switch (CheckParamText(text, key_, folder_name_)) {
        case ParamCheck::kSealed:
            *trusted = text;
            return true;
        case ParamCheck::kBeforeSealing:
        case ParamCheck::kSealedWithoutFolder:
        case ParamCheck::kBroken:
            *trusted = WithoutFileSeals(text);
            return true;
        default:
            return false;
    }
}

int SaveSeals::SealStoredForm() {
    std::lock_guard<std::mutex> guard(SealLock());
    std::string text;
    if (ReadParamFile(folder_, &text) != 0) return 0;
    const ParamCheck check = CheckParamText(text, key_, folder_name_);
    if (check != ParamCheck::kBeforeSealing && check != ParamCheck::kSealedWithoutFolder) return 0;
    // A list from before sealing gets seals of the files as they are now. One whose seal lacked
    // the folder keeps its file seals unchanged and gets just a new list seal.
    if (check == ParamCheck::kBeforeSealing) text = WithCurrentSeals(text);
    return WriteFileDurably(folder_, kParamFileName, SealParamText(text, key_, folder_name_));
}

// The caller must hold SealLock(). The mutex is not recursive, so taking it here as well would
// deadlock Seal and Unseal.
bool SaveSeals::StoreSeals(const std::string& name, const std::vector<std::string>& seals) {
    std::string text, trusted;
    if (ReadParamFile(folder_, &text) != 0 || !TrustedList(text, &trusted)) return false;
    const std::string updated =
        SealParamText(WithFileSeals(trusted, name, seals), key_, folder_name_);
    // An update that changes nothing, such as unsealing a file that has no seal, costs no write
    // and no flush.
    return updated == text || WriteFileDurably(folder_, kParamFileName, updated) == 0;
}

bool SaveSeals::Verify(const std::string& host_path, int fd) {
    std::string name = NameOf(host_path);
    // PARAM.SFO and files outside the save are not covered by the list, so they pass unchecked.
    if (name.empty()) return true;
    if (!io::SizeWithin(fd, kMaxSaveFileBytes)) return false;
    std::lock_guard<std::mutex> guard(SealLock());
    std::string text;
    if (ReadParamFile(folder_, &text) != 0) return false;
    // Only a list sealed for this folder vouches for a file: a list in an older form was
    // sealed at the first mount of the product's saves, so one seen now was put back since.
    return CheckParamText(text, key_, folder_name_) == ParamCheck::kSealed &&
           Contains(ReadFileSeals(text, name), SealOf(fd));
}

void SaveSeals::Unseal(const std::string& host_path) {
    std::string name = NameOf(host_path);
    if (name.empty()) return;
    std::lock_guard<std::mutex> guard(SealLock());
    // With an empty set of seals no contents match, so the file fails Verify until Seal has
    // recorded its new contents.
    StoreSeals(name, {});
}

void SaveSeals::Seal(const std::string& host_path) {
    std::string name = NameOf(host_path);
    if (name.empty()) return;
    std::lock_guard<std::mutex> guard(SealLock());
    // The file is read again by path, under the lock. If it cannot be read, its entry is emptied,
    // so that no earlier seal stays for contents that are gone.
    std::string seal = SealOfPath(host_path);
    StoreSeals(name, seal.empty() ? std::vector<std::string>{} : std::vector<std::string>{seal});
}

// The lock is held from reading the list to its last write, `rename` included. The callback must
// therefore not call Verify, Seal, Unseal or Rename of any SaveSeals, which would wait for the
// lock forever.
int SaveSeals::Rename(const std::string& from, const std::string& to,
                      const std::function<int()>& rename) {
    std::string from_name = NameOf(from), to_name = NameOf(to);
    std::lock_guard<std::mutex> guard(SealLock());
    std::string before, trusted;
    if ((from_name.empty() && to_name.empty()) || ReadParamFile(folder_, &before) != 0 ||
        !TrustedList(before, &trusted))
        return rename();

    // What the target is to be accepted with: the source's contents when they match its seals,
    // else the source's seals, so that a damaged or unsealed source stays damaged; a file
    // brought in from outside the save is taken as it is.
    std::vector<std::string> carried;
    // Say the source is listed with seal A. If its contents give A, the target gets {A}; if they
    // give B, the target still gets {A} and so fails Verify just as the source did. A source
    // without seals passes on none.
    if (!to_name.empty()) {
        const std::string now = SealOfPath(from);
        const std::vector<std::string> source =
            from_name.empty() ? std::vector<std::string>{now} : ReadFileSeals(trusted, from_name);
        carried = Contains(source, now) ? std::vector<std::string>{now} : source;
        // SealOfPath gives "" for a file it cannot read. For a source outside the save that ""
        // would match itself above and be stored as a seal, so it is taken out here.
        if (now.empty())
            carried.erase(std::remove(carried.begin(), carried.end(), ""), carried.end());
    }
    // Until the rename is done both names keep what they are accepted with, so that a crash
    // on either side of it leaves each name readable.
    std::string during = trusted;
    if (!to_name.empty()) {
        // With carried {N} and an old target seal {O}, the list written before the rename holds
        // {N, O}, which matches the target both before and after it.
        std::vector<std::string> both = carried;
        for (const std::string& old : ReadFileSeals(trusted, to_name))
            if (!Contains(both, old)) both.push_back(old);
        during = WithFileSeals(during, to_name, both);
    }
    during = SealParamText(during, key_, folder_name_);
    // The rename must not run unless this list is on disk, or the target could be replaced by
    // contents that no stored seal matches.
    if (during != before && WriteFileDurably(folder_, kParamFileName, during) != 0)
        return KIV_IO_ERROR_IO;
    int rc = rename();
    if (rc != 0) {
        // Nothing moved, so the text goes back exactly as it was read, without the extra seals.
        if (during != before) WriteFileDurably(folder_, kParamFileName, before);
        return rc;
    }
    // The source's entry is cleared before the target's is set. When both names are the same, the
    // second step puts the seals back; in the other order the file would end up with none.
    std::string after = from_name.empty() ? during : WithFileSeals(during, from_name, {});
    if (!to_name.empty()) after = WithFileSeals(after, to_name, carried);
    after = SealParamText(after, key_, folder_name_);
    // The files have already moved, so the result stays 0 even if this write fails. The list
    // written before the rename still accepts the target's new contents.
    if (after != during) WriteFileDurably(folder_, kParamFileName, after);
    return 0;
}

}  // namespace kivhost::apputil
