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
#include "apputil/param_store.h"
#include "apputil/save_names.h"
#include "apputil/save_seals.h"
#include "apputil/sealing_record.h"
#include "core/settings.h"
#include "io/device_map.h"
#include "io/file_keeper.h"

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

// Checks the id against the save's PARAM.SFO text and binds the device to the folder.
int MountFolder(State& s, const std::string& product_code, const std::string& user_id,
                const std::string& param_text, const uint8_t* secure_id) {
    // A list that is not sealed for the folder still mounts: its files read as damaged.
    const std::string name = SaveFolderName(product_code, user_id);
    ParamCheck check = CheckParamText(param_text, SealKey(secure_id), name);
    if (check == ParamCheck::kNoId) return KIV_APPUTIL_ERROR_BROKEN_SAVEDATA;
    if (check == ParamCheck::kWrongId) return KIV_APPUTIL_ERROR_WRONG_SECURE_ID;
    if (!SealsSavesOf(product_code)) {
        int rc = StartSealingSavesOf(product_code, secure_id);
        if (rc < 0) return rc;
    }
    const std::string folder = SaveFolder(product_code, user_id);
    kivhost::io::BindDevice(kDevice, folder);
    kivhost::io::SetFileKeeper(kDevice, std::make_shared<SaveSeals>(folder, name, secure_id));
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
    kivhost::io::SetFileKeeper(kDevice, nullptr);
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
    return MountFolder(s, productCode, userId, text, secureId);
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
        text = FormatParamFile(*param, SealKey(secureId), SaveFolderName(productCode, userId));
        rc = WriteFileDurably(folder, kParamFileName, text);
    }
    if (rc < 0) return rc;
    return MountFolder(s, productCode, userId, text, secureId);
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
