// Questions about files on a file server (existence, size, dates, type by extension) and the
// renames, deletions and folders the reader makes; X(path) is XFs(current server, path).
#pragma once

#include "Fp/FwSingleton.h"
#include "Fs/FileServerStack.h"

class DateTime;

class FileManager : public FwSingleton<FileManager> {
public:
    using Type = FileServerStack::FileServerType;

    bool FileExistsFs(Type type, const char* path);
    bool GetFileSizeFs(Type type, const char* path, unsigned int* size);
    // which: 1 creation, 2 modification; any other value leaves the date untouched.
    bool GetFileDateFs(Type type, const char* path, unsigned char which, DateTime* date);
    bool RenameFs(Type type, const char* from, const char* to);
    bool DeleteFs(Type type, const char* path);
    bool MakeDirFs(Type type, const char* path);
    // The text from the last '.' of the full path equals ext (dot included), any case.
    bool IsFileTypeFs(Type type, const char* path, const char* ext);
    bool IsLodexFileFs(Type type, const char* path) { return IsFileTypeFs(type, path, ".lodex"); }
    bool IsMnbBookFileFs(Type type, const char* path) {
        return IsFileTypeFs(type, path, ".mnb") || IsFileTypeFs(type, path, ".mp4");
    }

    bool FileExists(const char* path) { return FileExistsFs(Current(), path); }
    bool GetFileSize(const char* path, unsigned int* size) {
        return GetFileSizeFs(Current(), path, size);
    }
    bool GetFileDateCreated(const char* path, DateTime* date) {
        return GetFileDateFs(Current(), path, 1, date);
    }
    bool GetFileDateModified(const char* path, DateTime* date) {
        return GetFileDateFs(Current(), path, 2, date);
    }
    bool Rename(const char* from, const char* to) { return RenameFs(Current(), from, to); }
    bool Delete(const char* path) { return DeleteFs(Current(), path); }
    bool MakeDir(const char* path) { return MakeDirFs(Current(), path); }
    bool IsFileType(const char* path, const char* ext) {
        return IsFileTypeFs(Current(), path, ext);
    }
    bool IsLodexFile(const char* path) { return IsLodexFileFs(Current(), path); }
    bool IsMnbBookFile(const char* path) { return IsMnbBookFileFs(Current(), path); }

    // The current server's type, -1 without a file-server stack.
    static Type Current();
};
