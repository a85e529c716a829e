#include "misc/file/local_file.h"

#include <kiv/io.h>

#include <cstring>
#include <new>

#include "misc/allocator/heap_allocator.h"
#include "misc/file/zorb/local_file_zorb_impl.h"
#include "misc/file/zorb/to_quv_error.h"
#include "std/stdc++/kiv_quv_malloc.h"

namespace quv {
namespace {

datetime::DateTime FromPlatform(const KivDateTime& t) {
    return datetime::DateTime(t.year, t.month, t.day, t.hour, t.minute, t.second, t.microsecond);
}

KivDateTime ToPlatform(const datetime::DateTime& t) {
    return KivDateTime{t.year, t.month, t.day, t.hour, t.minute, t.second, t.microsecond};
}

bool ModeHas(const char* path, uint16_t bits) {
    LocalFileStat stat;
    return LocalFile::Getstat(path, &stat) == 0 && (stat.st_mode & bits) != 0;
}

}  // namespace

LocalFile::LocalFile() : LocalFile(GetGlobalHeapAllocator()) {}

LocalFile::LocalFile(memory::HeapAllocator* allocator)
    : m_lock_mutex("LocalFile::CSLOCK"), m_allocator(allocator) {
    CreateImpl();
}

void LocalFile::CreateImpl() {
    if (!m_allocator) return;
    void* memory = m_allocator->kiv_quv_memalign(8, sizeof(LocalFileZorbImpl));
    if (memory) m_pimpl = new (memory) LocalFileZorbImpl();
}

LocalFile::~LocalFile() {
    if (!m_pimpl) return;
    {
        thread::ScopedLock<thread::RMutex> lock(m_lock_mutex);
        m_pimpl->WaitAsync(nullptr);
    }
    {
        thread::ScopedLock<thread::RMutex> lock(m_lock_mutex);
        m_pimpl->Close();
    }
    m_pimpl->~LocalFileImpl();
    m_allocator->kiv_quv_free(m_pimpl);
}

template <class R, class Call>
R LocalFile::Locked(R missing, Call call) {
    thread::ScopedLock<thread::RMutex> lock(m_lock_mutex);
    if (!m_pimpl) return missing;
    return call(*m_pimpl);
}

FilePtr LocalFile::Open(const char* path, uint32_t flag, uint32_t mode, int32_t* result) {
    OpenArg arg(path, flag, mode);
    return OpenAndShare(new (std::nothrow) LocalFile(), arg, result);
}

FilePtr LocalFile::OpenUrl(const char* url, uint32_t flag, uint32_t mode, int32_t* result,
                           bool* ignored) {
    if (!ignored || *ignored) return FilePtr();
    return Open(url, flag, mode, result);
}

int64_t LocalFile::GetFileSize(const char* path) {
    KivIoStat stat;
    int result = kivIoGetstat(path, &stat);
    if (result < 0) return file_error::SignExtended(ToQuvError(result));
    return stat.st_size;
}

int32_t LocalFile::RemoveFile(const char* path) {
    int result = kivIoRemove(path);
    return result < 0 ? ToQuvError(result) : result;
}

int32_t LocalFile::RenameFile(const char* oldname, const char* newname) {
    int result = kivIoRename(oldname, newname);
    return result < 0 ? ToQuvError(result) : result;
}

int32_t LocalFile::Getstat(const char* path, LocalFileStat* stat) {
    if (!stat) return file_error::kInvalidArgument;
    KivIoStat platform;
    int result = kivIoGetstat(path, &platform);
    if (result < 0) return result;
    stat->st_mode = platform.st_mode;
    stat->st_attr = platform.st_attr;
    stat->st_size = platform.st_size;
    stat->st_create_time = FromPlatform(platform.st_create_time);
    stat->st_access_time = FromPlatform(platform.st_access_time);
    stat->st_modify_time = FromPlatform(platform.st_modify_time);
    return 0;
}

int32_t LocalFile::Chstat(const char* path, const LocalFileStat* stat, uint32_t cbit) {
    if (!stat) return file_error::kInvalidArgument;
    KivIoStat platform;
    std::memset(&platform, 0, sizeof platform);
    platform.st_mode = stat->st_mode;
    platform.st_attr = stat->st_attr;
    platform.st_size = stat->st_size;
    platform.st_create_time = ToPlatform(stat->st_create_time);
    platform.st_access_time = ToPlatform(stat->st_access_time);
    platform.st_modify_time = ToPlatform(stat->st_modify_time);
    return kivIoChstat(path, &platform, cbit);
}

bool LocalFile::Exists(const char* path) {
    return ModeHas(path, LocalFileStat::MODE_DIRECTORY | LocalFileStat::MODE_REGULAR);
}
bool LocalFile::IsFile(const char* path) {
    return ModeHas(path, LocalFileStat::MODE_REGULAR);
}
bool LocalFile::IsDirectory(const char* path) {
    return ModeHas(path, LocalFileStat::MODE_DIRECTORY);
}

int64_t LocalFile::GetFileSize() {
    return Locked(file_error::ZeroExtended(file_error::kNoMemory),
                  [](LocalFileImpl& impl) { return impl.GetFileSize(); });
}

int32_t LocalFile::Open(const File::OpenArg* arg) {
    if (!arg || arg->file_type != FILE_TYPE) return file_error::kInvalidArgument;
    auto* local = static_cast<const OpenArg*>(arg);
    return Locked(file_error::kNoMemory, [local](LocalFileImpl& impl) {
        // Opening again would lose the descriptor that is open.
        if (impl.IsOpened()) return file_error::kAlreadyOpened;
        return impl.Open(local->path, local->flag, local->mode);
    });
}

int32_t LocalFile::OpenAsync(const File::OpenArg* arg) {
    if (!arg || arg->file_type != FILE_TYPE) return file_error::kInvalidArgument;
    auto* local = static_cast<const OpenArg*>(arg);
    return Locked(file_error::kNoMemory, [local](LocalFileImpl& impl) {
        if (impl.IsOpened()) return file_error::kAlreadyOpened;
        return impl.OpenAsync(local->path, local->flag, local->mode);
    });
}

int32_t LocalFile::Close() {
    return Locked(file_error::kNoMemory, [](LocalFileImpl& impl) { return impl.Close(); });
}
int32_t LocalFile::CloseAsync() {
    return Locked(file_error::kNoMemory, [](LocalFileImpl& impl) { return impl.CloseAsync(); });
}
bool LocalFile::IsOpened() {
    return Locked(false, [](LocalFileImpl& impl) { return impl.IsOpened(); });
}
bool LocalFile::IsEof() {
    return Locked(false, [](LocalFileImpl& impl) { return impl.IsEof(); });
}
int32_t LocalFile::Abort() {
    return Locked(file_error::kNoMemory, [](LocalFileImpl& impl) { return impl.Abort(); });
}
int32_t LocalFile::Read(void* buf, size_t count) {
    return Locked(file_error::kNoMemory,
                  [&](LocalFileImpl& impl) { return impl.Read(buf, count); });
}
int32_t LocalFile::ReadAsync(void* buf, size_t count) {
    return Locked(file_error::kNoMemory,
                  [&](LocalFileImpl& impl) { return impl.ReadAsync(buf, count); });
}
int32_t LocalFile::Write(const void* buf, size_t count) {
    return Locked(file_error::kNoMemory,
                  [&](LocalFileImpl& impl) { return impl.Write(buf, count); });
}
int32_t LocalFile::WriteAsync(const void* buf, size_t count) {
    return Locked(file_error::kNoMemory,
                  [&](LocalFileImpl& impl) { return impl.WriteAsync(buf, count); });
}
int64_t LocalFile::Seek(int64_t offset, int32_t whence) {
    return Locked(file_error::ZeroExtended(file_error::kNoMemory),
                  [&](LocalFileImpl& impl) { return impl.Seek(offset, whence); });
}
int32_t LocalFile::SeekAsync(int64_t offset, int32_t whence) {
    return Locked(file_error::kNoMemory,
                  [&](LocalFileImpl& impl) { return impl.SeekAsync(offset, whence); });
}
int32_t LocalFile::Flush() {
    return Locked(file_error::kNoMemory, [](LocalFileImpl& impl) { return impl.Flush(); });
}
int32_t LocalFile::FlushSync() {
    return Locked(file_error::kNoMemory, [](LocalFileImpl& impl) { return impl.FlushAsync(); });
}
int32_t LocalFile::WaitAsync(Result* result) {
    return Locked(file_error::kNoMemory,
                  [&](LocalFileImpl& impl) { return impl.WaitAsync(result); });
}
int32_t LocalFile::PollAsync(Result* result) {
    return Locked(file_error::kNoMemory,
                  [&](LocalFileImpl& impl) { return impl.PollAsync(result); });
}

}  // namespace quv
