#include "apputil/param_store.h"

#include <fcntl.h>
#include <kiv/apputil.h>
#include <unistd.h>

#include <cerrno>

#include "apputil/param_file.h"
#include "io/stored_file.h"

namespace kivhost::apputil {

int ReadParamFile(const std::string& folder, std::string* text) {
    const int fd =
        io::OpenRegularFile(folder + "/" + kParamFileName, O_RDONLY, 0, io::Links::kNeverFollow);
    if (fd == -ENOENT || fd == -ENOTDIR) return KIV_APPUTIL_ERROR_SAVEDATA_NOT_FOUND;
    if (fd == -ENXIO || fd == -EISDIR) return KIV_APPUTIL_ERROR_BROKEN_SAVEDATA;
    if (fd < 0) return KIV_APPUTIL_ERROR_IO;
    const int rc = io::ReadWithin(fd, kMaxParamFileBytes, text);
    ::close(fd);
    if (rc == -EFBIG) return KIV_APPUTIL_ERROR_BROKEN_SAVEDATA;
    return rc < 0 ? KIV_APPUTIL_ERROR_IO : 0;
}

int WriteFileDurably(const std::string& folder, const std::string& name, const std::string& bytes) {
    std::string final_path = folder + "/" + name;
    std::string temp_path = folder + "/~" + name;
    int fd = io::CreateFreshFile(temp_path, 0644);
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

}  // namespace kivhost::apputil
