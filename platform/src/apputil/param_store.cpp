#include "apputil/param_store.h"

#include <fcntl.h>
#include <kiv/apputil.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <fstream>
#include <sstream>

#include "apputil/param_file.h"

namespace kivhost::apputil {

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

}  // namespace kivhost::apputil
