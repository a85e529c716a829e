/*
 * Brings the stored saves of one product into the sealed form, then leaves a marker file that says
 * so. StartSealingSavesOf walks the product's user folders, has SaveSeals convert each, and calls
 * Record last, so the marker appears only after no conversion reported an error. SealsSavesOf
 * merely tests that the marker exists.
 */
#include "apputil/sealing_record.h"

#include <fcntl.h>
#include <kiv/apputil.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>

#include "apputil/save_names.h"
#include "apputil/save_seals.h"
#include "core/settings.h"
#include "io/stored_file.h"

namespace kivhost::apputil {
namespace {

std::string RecordFolder() {
    return RunRoot() + "/sealed-saves";
}

void SyncFolder(const std::string& folder) {
    int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    fsync(fd);
    ::close(fd);
}

// Makes the record durably; 0 or KIV_APPUTIL_ERROR_IO.
int Record(const std::string& product_code) {
    const std::string folder = RecordFolder();
    if (::mkdir(folder.c_str(), 0755) == 0) {
        // A new folder's entry lives in its parent, so the parent is flushed for the folder to
        // survive a crash.
        SyncFolder(RunRoot());
    } else if (errno != EEXIST) {
        return KIV_APPUTIL_ERROR_IO;
    }
    const std::string path = SealingRecordPath(product_code);
    const int fd = io::OpenRegularFile(path, O_WRONLY | O_CREAT, 0644, io::Links::kNeverFollow);
    if (fd < 0) return KIV_APPUTIL_ERROR_IO;
    ::close(fd);
    // The record is empty, so its directory entry is all that needs to reach the disk.
    SyncFolder(folder);
    return 0;
}

}  // namespace

std::string SealingRecordPath(const std::string& product_code) {
    return RecordFolder() + "/" + EscapeName(product_code);
}

bool SealsSavesOf(const std::string& product_code) {
    struct stat st;
    return ::lstat(SealingRecordPath(product_code).c_str(), &st) == 0;
}

int StartSealingSavesOf(const std::string& product_code, const uint8_t* secure_id) {
    const std::string product = EscapeName(product_code);
    std::error_code error;
    std::filesystem::directory_iterator entry(StoreFolder() + "/" + product, error), end;
    for (; !error && entry != end; entry.increment(error)) {
        std::error_code kind_error;
        // symlink_status does not follow links, so a link to a folder is passed over like a plain
        // file.
        if (entry->symlink_status(kind_error).type() != std::filesystem::file_type::directory)
            continue;
        const std::string user = entry->path().filename().string();
        // The folder on disk already bears the escaped user id. It is joined as it stands, to give
        // the same name as SaveFolderName; escaping it again would turn "%2F" into "%252F".
        int rc =
            SaveSeals(entry->path().string(), product + "/" + user, secure_id).SealStoredForm();
        if (rc != 0) return rc;
    }
    // A product without a store folder has no saves to convert and is recorded at once.
    if (error && error != std::errc::no_such_file_or_directory) return KIV_APPUTIL_ERROR_IO;
    return Record(product_code);
}

}  // namespace kivhost::apputil
