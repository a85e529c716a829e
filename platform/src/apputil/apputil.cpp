// Save-data mount, create-and-mount, unmount, existence, sizes and the store's free space over
// folders of the run root.
#include <fcntl.h>
#include <kiv/apputil.h>
#include <kiv/testing.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <sstream>
#include <string>

#include "apputil/param_file.h"
#include "apputil/save_names.h"
#include "core/settings.h"
#include "io/device_map.h"

using namespace kivhost::apputil;

namespace {

constexpr char kDevice[] = "savedata0";

struct State {
    std::mutex lock;
    bool initialized = false;
    bool mounted = false;
};

State& TheState() {
    static State* state = new State;
    return *state;
}

bool IsMountPoint(const char* mount_point) {
    if (!mount_point) return false;
    std::string name(mount_point);
    return name == KIV_APPUTIL_MOUNT_POINT || name == kDevice;
}

// The text of a save's PARAM.SFO: 0, or KIV_APPUTIL_ERROR_SAVEDATA_NOT_FOUND when the file
// is not there.
int ReadParamFile(const std::string& folder, std::string* text) {
    std::string path = folder + "/" + kParamFileName;
    struct stat st;
    if (stat(path.c_str(), &st) != 0) {
        return errno == ENOENT || errno == ENOTDIR ? KIV_APPUTIL_ERROR_SAVEDATA_NOT_FOUND
                                                   : KIV_APPUTIL_ERROR_IO;
    }
    if (!S_ISREG(st.st_mode)) return KIV_APPUTIL_ERROR_BROKEN_SAVEDATA;
    std::ifstream in(path, std::ios::binary);
    if (!in) return KIV_APPUTIL_ERROR_IO;
    std::ostringstream bytes;
    bytes << in.rdbuf();
    *text = bytes.str();
    return 0;
}

// Writes the whole file under a temporary name, flushes it and renames it into place, so a
// crash leaves either no file or the whole one.
int WriteFileDurably(const std::string& folder, const std::string& name, const std::string& bytes) {
    std::string final_path = folder + "/" + name;
    std::string temp_path = folder + "/~" + name;
    int fd = ::open(temp_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return KIV_APPUTIL_ERROR_IO;
    size_t done = 0;
    while (done < bytes.size()) {
        ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        done += size_t(n);
    }
    bool ok = done == bytes.size() && fsync(fd) == 0;
    ok = ::close(fd) == 0 && ok;
    if (!ok || ::rename(temp_path.c_str(), final_path.c_str()) != 0) {
        ::unlink(temp_path.c_str());
        return KIV_APPUTIL_ERROR_IO;
    }
    int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        fsync(dir);
        ::close(dir);
    }
    return 0;
}

// Checks the id against the save's PARAM.SFO text and binds the device to the folder.
int MountFolder(State& s, const std::string& folder, const std::string& param_text,
                const uint8_t* secure_id) {
    std::string stored;
    if (!ReadIdDigest(param_text, &stored)) return KIV_APPUTIL_ERROR_BROKEN_SAVEDATA;
    if (stored != SecureIdDigest(secure_id)) return KIV_APPUTIL_ERROR_WRONG_SECURE_ID;
    kivhost::io::BindDevice(kDevice, folder);
    s.mounted = true;
    return 0;
}

// The common checks of a mount; 0 when it may go on.
int CheckMount(const State& s, const char* product_code, const char* user_id,
               const char* mount_point, const uint8_t* secure_id) {
    if (!product_code || !user_id || !secure_id || !IsMountPoint(mount_point)) {
        return KIV_APPUTIL_ERROR_PARAMETER;
    }
    if (!s.initialized) return KIV_APPUTIL_ERROR_NOT_INITIALIZED;
    if (s.mounted) return KIV_APPUTIL_ERROR_BUSY;
    return 0;
}

void Unbind(State& s) {
    kivhost::io::UnbindDevice(kDevice);
    s.mounted = false;
}

// The free space a test has set, in KiB; negative: the file system's own.
std::atomic<long long> g_test_free_kib{-1};

// The store folder, or the nearest folder above it that exists (the store is made with the
// first save).
std::string ExistingStoreFolder() {
    std::filesystem::path folder = kivhost::RunRoot() + "/" + kDevice;
    std::error_code error;
    while (!std::filesystem::is_directory(folder, error) && folder.has_parent_path() &&
           folder.parent_path() != folder)
        folder = folder.parent_path();
    return folder.string();
}

}  // namespace

namespace kivhost::apputil {
void ResetTestSwitches() {
    g_test_free_kib = -1;
}
}  // namespace kivhost::apputil

extern "C" {

KivInt32 kivAppUtilInit(const KivAppUtilInitParam* initParam, KivAppUtilBootParam* bootParam) {
    if (!initParam || !bootParam) return KIV_APPUTIL_ERROR_PARAMETER;
    State& s = TheState();
    std::lock_guard<std::mutex> guard(s.lock);
    if (s.initialized) return KIV_APPUTIL_ERROR_BUSY;
    s.initialized = true;
    return 0;
}

KivInt32 kivAppUtilShutdown(void) {
    State& s = TheState();
    std::lock_guard<std::mutex> guard(s.lock);
    if (!s.initialized) return KIV_APPUTIL_ERROR_NOT_INITIALIZED;
    if (s.mounted) Unbind(s);
    s.initialized = false;
    return 0;
}

KivInt32 kivAppUtilSaveDataMount(const char* productCode, const char* userId,
                                 const char* mountPoint,
                                 const uint8_t secureId[KIV_APPUTIL_SECURE_ID_SIZE]) {
    State& s = TheState();
    std::lock_guard<std::mutex> guard(s.lock);
    int rc = CheckMount(s, productCode, userId, mountPoint, secureId);
    if (rc < 0) return rc;
    std::string folder = SaveFolder(productCode, userId);
    std::string text;
    rc = ReadParamFile(folder, &text);
    if (rc < 0) return rc;
    return MountFolder(s, folder, text, secureId);
}

KivInt32 kivAppUtilSaveDataCreateAndMount(const char* productCode, const char* userId,
                                          const char* mountPoint,
                                          const uint8_t secureId[KIV_APPUTIL_SECURE_ID_SIZE],
                                          const KivAppUtilSaveDataParam* param) {
    State& s = TheState();
    std::lock_guard<std::mutex> guard(s.lock);
    int rc = CheckMount(s, productCode, userId, mountPoint, secureId);
    if (rc < 0) return rc;
    if (!param) return KIV_APPUTIL_ERROR_PARAMETER;
    std::string folder = SaveFolder(productCode, userId);
    std::string text;
    rc = ReadParamFile(folder, &text);
    if (rc == KIV_APPUTIL_ERROR_SAVEDATA_NOT_FOUND) {
        std::error_code error;
        std::filesystem::create_directories(folder, error);
        if (error) return KIV_APPUTIL_ERROR_IO;
        text = FormatParamFile(*param, SecureIdDigest(secureId));
        rc = WriteFileDurably(folder, kParamFileName, text);
    }
    if (rc < 0) return rc;
    return MountFolder(s, folder, text, secureId);
}

KivInt32 kivAppUtilSaveDataUnmount(const char* mountPoint) {
    if (!IsMountPoint(mountPoint)) return KIV_APPUTIL_ERROR_PARAMETER;
    State& s = TheState();
    std::lock_guard<std::mutex> guard(s.lock);
    if (!s.initialized) return KIV_APPUTIL_ERROR_NOT_INITIALIZED;
    if (!s.mounted) return KIV_APPUTIL_ERROR_NOT_MOUNTED;
    Unbind(s);
    return 0;
}

KivInt32 kivAppUtilSaveDataExists(const char* productCode, const char* userId) {
    if (!productCode || !userId) return KIV_APPUTIL_ERROR_PARAMETER;
    std::string text;
    int rc = ReadParamFile(SaveFolder(productCode, userId), &text);
    if (rc == KIV_APPUTIL_ERROR_SAVEDATA_NOT_FOUND) return 0;
    return rc < 0 ? rc : 1;
}

KivInt32 kivAppUtilSaveDataGetFreeSpace(KivUInt64* freeKiB) {
    if (!freeKiB) return KIV_APPUTIL_ERROR_PARAMETER;
    const long long set = g_test_free_kib.load();
    if (set >= 0) {
        *freeKiB = KivUInt64(set);
        return 0;
    }
    struct statvfs room;
    if (statvfs(ExistingStoreFolder().c_str(), &room) != 0) return KIV_APPUTIL_ERROR_IO;
    *freeKiB = KivUInt64(room.f_bavail) * KivUInt64(room.f_frsize) / 1024;
    return 0;
}

KivInt32 kivAppUtilSaveDataGetSize(const char* productCode, const char* userId, KivUInt64* bytes) {
    if (!productCode || !userId || !bytes) return KIV_APPUTIL_ERROR_PARAMETER;
    *bytes = 0;
    std::error_code error;
    std::filesystem::directory_iterator entry(SaveFolder(productCode, userId), error), end;
    if (error) return error == std::errc::no_such_file_or_directory ? 0 : KIV_APPUTIL_ERROR_IO;
    for (; entry != end; entry.increment(error)) {
        if (error) return KIV_APPUTIL_ERROR_IO;
        if (entry->is_regular_file(error)) *bytes += entry->file_size(error);
    }
    return error ? KIV_APPUTIL_ERROR_IO : 0;
}

void kivTestSetSaveDataFreeSpace(KivInt64 freeKiB) {
    g_test_free_kib = freeKiB < 0 ? -1 : freeKiB;
}

}  // extern "C"
