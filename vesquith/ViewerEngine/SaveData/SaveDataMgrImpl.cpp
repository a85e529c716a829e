// The save-data worker: requests checked and queued, silent save and load over the platform's
// save-data mount, and results delivered on the main thread.
#include "SaveData/SaveDataMgrImpl.h"

#include <kiv/apputil.h>

#include <cstdio>
#include <cstring>
#include <utility>

#include "Fs/Streamer.h"
#include "Os/Fs.h"
#include "Os/Mutex.h"
#include "Os/Thread.h"
#include "SaveData/SaveDataNames.h"

namespace {
// Performs one save-data request at a time on a worker thread. A request is checked and its
// parameters are stored under the lock, then Accept publishes an operation code that the worker
// polls for. The worker holds the same lock while it mounts the save, reads or writes files and
// unmounts, then stores the result and resets the code to kNone. Update sees a busy manager with
// no code left, calls the matching callback on its own thread and clears the busy flag, which ends
// the request.
constexpr FileServerStack::FileServerType kSaveDataServer = 5;  // "savedata0:"
constexpr int kStreamRead = 1;
constexpr int kStreamWriteNew = 2 | 8;  // write, create, and fail when the name is taken
constexpr unsigned kIdlePollMicros = 1000;
constexpr unsigned kWorkerStack = 16384;
// Written under a name the file-name rule never accepts, then renamed over the real one.
constexpr char kTemporaryPrefix = '~';

const char* const kSysFileNames[SaveDataMgr::kNumSysFiles] = {"ICON0.PNG", "ICON1.PMF", "PIC1.PNG",
                                                              "SND0.AT3", "PIC0.PNG"};

struct LanguageInfo {
    int32_t language;
    int32_t systemLanguage;
    const char* locale;
};
// GetSystemLanguage searches these rows by the first column and falls back to the first row, so
// English must stay at the top.
const LanguageInfo kLanguageInfo[] = {{0, 0, "en-XX"}, {1, 1, "fr-FR"}, {2, 2, "it-IT"},
                                      {3, 3, "de-DE"}, {4, 4, "es-ES"}, {5, 5, "pt-PT"},
                                      {6, 6, "ru-RU"}};

// Copies at most `capacity - 1` characters; false when the text was cut.
bool CopyText(char* out, size_t capacity, const char* text) {
    const char* source = text ? text : "";
    const size_t length = std::strlen(source);
    // One place is kept for the terminator. With capacity 4, "abc" fits whole, while "abcd" is cut
    // to "abc" and gives false.
    const size_t kept = length < capacity ? length : capacity - 1;
    std::memcpy(out, source, kept);
    out[kept] = '\0';
    return kept == length;
}

// A block of `size` bytes: never negative, and a null pointer only for nothing.
bool IsValidBlock(const void* data, int32_t size) {
    return size >= 0 && (data || size == 0);
}

// Holds the mutex to the end of the scope, so early returns release it too.
class ScopedLock {
public:
    explicit ScopedLock(KivUID lock) : m_lock(lock) { Mutex::Lock(m_lock); }
    ~ScopedLock() { Mutex::Unlock(m_lock); }

private:
    KivUID m_lock;
};
}  // namespace

SaveDataMgrImpl::SaveDataMgrImpl() {
    // Created before the worker is spawned, because the worker takes this lock.
    m_lock = Mutex::Create("SaveDataMgrLock", 2);
    m_worker = Thread::Spawn("SaveDataMgrThr", WorkerEntry, Thread::GetCurrentPriority() + 1,
                             kWorkerStack, this, 0);
    KivAppUtilInitParam init{};
    KivAppUtilBootParam boot{};
    kivAppUtilInit(&init, &boot);
}

// Stops and joins the worker before deleting the mutex it uses. A callback that Update has not yet
// delivered is never called.
SaveDataMgrImpl::~SaveDataMgrImpl() {
    if (Thread::IsValidHandle(m_worker)) {
        Terminate();
        Thread::WaitEnd(m_worker, 0);
        Thread::Destroy(m_worker);
    }
    Mutex::Delete(m_lock);
    kivAppUtilShutdown();
}

void SaveDataMgrImpl::Terminate() {
    // The worker keeps the lock for a whole operation, so this waits until a running one ends. It
    // also means the worker's reset to kNone cannot overwrite the stop.
    ScopedLock lock(m_lock);
    m_opCode = kStop;  // a request the worker has not started is dropped
}

int SaveDataMgrImpl::WorkerEntry(void* self) {
    static_cast<SaveDataMgrImpl*>(self)->WorkerLoop();
    return 0;
}

void SaveDataMgrImpl::WorkerLoop() {
    for (;;) {
        // Read without the lock, so an idle worker does not hold up threads that are making
        // requests.
        const int32_t opCode = m_opCode.load();
        if (opCode == kStop) return;
        if (opCode == kNone) {
            Thread::Delay(kIdlePollMicros);
            continue;
        }
        ScopedLock lock(m_lock);
        const int32_t current = m_opCode.load();  // a stop may have come in between
        if (current == kStop) return;
        Perform(current);
        // Written after the result, because Update takes kNone on a busy manager to mean that the
        // result is ready.
        m_opCode = kNone;
    }
}

void SaveDataMgrImpl::Perform(int32_t opCode) {
    switch (opCode) {
        case kSilentSave:
        case kSilentSaveAlt:
            m_result = SilentSave();
            break;
        case kSilentLoad:
        case kSilentLoadAlt:
            m_result = SilentLoad();
            break;
        case kFreeSpace:
            m_result = MeasureSpace();
            break;
        case kDataSize:
            // There is nothing to measure: Update works the answer out from the byte count.
            m_result = 0;
            break;
        default:
            // A code without a case still ends as a normal request, and its callback reports
            // failure.
            m_result = kResultUnsupported;
            break;
    }
}

// Tries the existing save first. Only a save that is not found is created, and only when asked, so
// the title, subtitle, detail and attribute are applied to new saves alone; any other error is
// returned as it is.
int32_t SaveDataMgrImpl::Mount(bool create) {
    const int32_t mounted =
        kivAppUtilSaveDataMount(m_mountProduct, m_userId, m_mountPoint, m_secureId);
    if (mounted != KIV_APPUTIL_ERROR_SAVEDATA_NOT_FOUND || !create) return mounted;
    KivAppUtilSaveDataParam param{};
    CopyText(param.title, sizeof param.title, m_title);
    CopyText(param.subtitle, sizeof param.subtitle, m_subtitle);
    CopyText(param.detail, sizeof param.detail, m_detail);
    param.attribute = m_attribute;
    return kivAppUtilSaveDataCreateAndMount(m_mountProduct, m_userId, m_mountPoint, m_secureId,
                                            &param);
}

// Measures the free space and, when a user id is set, the size of that user's save.
int32_t SaveDataMgrImpl::MeasureSpace() {
    constexpr KivUInt64 kMost = 0x7FFFFFFF;
    KivUInt64 freeKiB = 0, existing = 0;
    int32_t result = kivAppUtilSaveDataGetFreeSpace(&freeKiB);
    if (result == 0 && m_userId[0])
        result = kivAppUtilSaveDataGetSize(m_mountProduct, m_userId, &existing);
    // The platform's 64-bit figures are capped at 0x7FFFFFFF to fit the callback's int arguments.
    m_freeKiB = int32_t(freeKiB < kMost ? freeKiB : kMost);
    // This size comes in bytes and is rounded down to whole KiB: 5000 bytes give 4.
    m_existingKiB = int32_t(existing / 1024 < kMost ? existing / 1024 : kMost);
    return result;
}

// Keeps the first error. An unmount failure is returned only if the work before it gave 0, so a
// size mismatch is not hidden by a later unmount error.
int32_t SaveDataMgrImpl::Unmount(int32_t result) {
    const int32_t unmounted = kivAppUtilSaveDataUnmount(m_mountPoint);
    return result == 0 && unmounted != 0 ? unmounted : result;
}

// Writes the data to a temporary file beside the target and renames it into place only when every
// byte was written, so a failed write leaves the previous file intact. The save must be mounted,
// since both paths start at the mount point.
int32_t SaveDataMgrImpl::WriteWhole(const char* name, const void* data, int32_t size) {
    char temporary[258];
    std::snprintf(temporary, sizeof temporary, "%c%s", kTemporaryPrefix, name);
    char temporaryPath[sizeof m_mountPoint + sizeof temporary];  // room for any name
    char targetPath[sizeof temporaryPath];
    std::snprintf(temporaryPath, sizeof temporaryPath, "%s%s", m_mountPoint, temporary);
    std::snprintf(targetPath, sizeof targetPath, "%s%s", m_mountPoint, name);
    // The temporary is made afresh: whatever has its name (a cut save's, or a link or FIFO in
    // a save copied from elsewhere) goes first, and is never written through.
    Fs::Remove(temporaryPath);
    FsStreamer streamer;
    if (!streamer.Open(kSaveDataServer, temporary, kStreamWriteNew, nullptr))
        return kSaveFileNotOpened;
    const int written = streamer.Write(data, size);
    // Closed before the rename, so that the file is complete when it takes the real name.
    streamer.Close();  // the host makes the file durable as it closes
    if (written != size || !Fs::Rename(temporaryPath, targetPath)) {
        Fs::Remove(temporaryPath);  // the old file stays as it was
        return kResultShortWrite;
    }
    return 0;
}

// Writes the data file first and then the system files that have been set, stopping at the first
// failure. Each file is replaced on its own, so those written before the failure keep their new
// contents. Once mounted, every path ends in Unmount.
int32_t SaveDataMgrImpl::SilentSave() {
    const int32_t mounted = Mount(true);
    if (mounted != 0) return mounted;
    int32_t result = WriteWhole(m_fileName, m_saveData, m_byteCount);
    for (int32_t type = 0; type < SaveDataMgr::kNumSysFiles && result == 0; ++type) {
        const Resource* file = m_sysFiles[type].resource.Get();
        // Slots with no resource, or with one that has no data, are skipped, and the save keeps
        // whatever file it already has under that name.
        if (file && file->GetData())
            result = WriteWhole(kSysFileNames[type], file->GetData(), int32_t(file->GetSize()));
    }
    return Unmount(result);
}

// Loads only when the file is exactly as long as the caller's buffer. With a request for 1000
// bytes, a file of 999 or 1001 is a size mismatch and nothing is read into the buffer.
int32_t SaveDataMgrImpl::SilentLoad() {
    const int32_t mounted = Mount(false);
    if (mounted != 0) return mounted;
    int32_t result = 0;
    FsStreamer streamer;
    int size = 0;
    if (!streamer.Open(kSaveDataServer, m_fileName, kStreamRead, &size)) {
        result = KIV_APPUTIL_ERROR_SAVEDATA_NOT_FOUND;
    } else if (size != m_byteCount) {
        result = kResultSizeMismatch;
    } else {
        result = streamer.Read(m_loadBuffer, m_byteCount) == m_byteCount ? 0 : kResultSizeMismatch;
    }
    // The file is closed before the save it lives in is unmounted.
    streamer.Close();
    return Unmount(result);
}

// Narrows raw results to the codes callers know: 0 and -104 to -100 pass through, the platform's
// not-found error becomes kResultMissing, and anything else becomes kResultUnsupported. So -103
// stays -103, while any other mount error is reported as unsupported.
int32_t SaveDataMgrImpl::ReportedResult(int32_t raw) {
    if (raw == 0 || (raw >= -104 && raw <= -100)) return raw;
    if (raw == KIV_APPUTIL_ERROR_SAVEDATA_NOT_FOUND) return kResultMissing;
    return kResultUnsupported;
}

int32_t SaveDataMgrImpl::GetResult() const {
    return ReportedResult(m_result.load());  // also asked from inside a callback
}

bool SaveDataMgrImpl::SetProductCode(const char* text) {
    if (!IsReady()) return false;
    CopyText(m_productCode, sizeof m_productCode, text);
    return true;
}

bool SaveDataMgrImpl::SetSysFileParamInfo(const char* title, const char* subtitle,
                                          const char* detail, int32_t attribute) {
    if (!IsReady()) return false;
    CopyText(m_title, sizeof m_title, title);
    CopyText(m_subtitle, sizeof m_subtitle, subtitle);
    CopyText(m_detail, sizeof m_detail, detail);
    m_attribute = attribute;
    return true;
}

// An empty resource clears the slot. Slot 0 must be filled before a save is accepted.
bool SaveDataMgrImpl::SetSysFile(int32_t type, ResourcePtr resource) {
    if (!IsReady() || type < 0 || type >= SaveDataMgr::kNumSysFiles) return false;
    // The unsigned size is checked as a signed one, since it is later written as an int32_t:
    // 0x80000000 turns negative and is refused.
    if (resource && !IsValidBlock(resource->GetData(), int32_t(resource->GetSize()))) return false;
    m_sysFiles[type].resource = std::move(resource);
    ++m_sysFileSetCount;
    return true;
}

bool SaveDataMgrImpl::SetLanguage(int32_t language) {
    if (!IsReady()) return false;
    m_language = language;
    return true;
}

bool SaveDataMgrImpl::SetSecureFileId(const uint8_t id[16]) {
    if (!IsReady() || !id) return false;
    std::memcpy(m_secureId, id, sizeof m_secureId);
    return true;
}

bool SaveDataMgrImpl::SetNewFileSaveDataTitle(const char* text) {
    if (!IsReady()) return false;
    // A title that is too long is still stored, cut to fit, and the call returns false.
    return CopyText(m_newEntryTitle, sizeof m_newEntryTitle, text);
}

// Answers from the language given to SetLanguage, not from a platform query; an unknown value
// gives English.
SaveDataMgr::LanguageId SaveDataMgrImpl::GetSystemLanguage() const {
    for (const LanguageInfo& row : kLanguageInfo)
        if (row.language == m_language) return SaveDataMgr::LanguageId(row.systemLanguage);
    return SaveDataMgr::LanguageId(kLanguageInfo[0].systemLanguage);
}

bool SaveDataMgrImpl::DataExists(const char* productCode, const char* userId) {
    if (!SaveDataNames::IsValidProductCode(productCode) || !SaveDataNames::IsValidUserId(userId))
        return false;
    // Only an answer of exactly 1 counts as present, so an error code reads as no save.
    return kivAppUtilSaveDataExists(productCode, userId) == 1;
}

// Null means that the request has no such argument and skips its check. The names that go into the
// mount call and file paths are checked here, before a request stores them.
bool SaveDataMgrImpl::CheckRequest(const char* userId, const char* fileName) {
    if (!IsReady()) return false;
    if (!SaveDataNames::IsValidProductCode(m_productCode)) return false;
    if (userId && !SaveDataNames::IsValidUserId(userId)) return false;
    if (fileName && !SaveDataNames::IsValidFileName(fileName)) return false;
    return true;
}

// Called with the lock held, after the request's own fields are stored.
void SaveDataMgrImpl::Accept(int32_t opCode, RequestKind kind, int user) {
    m_user = user;
    m_kind = kind;
    m_busy = true;
    m_opCode = opCode;  // last: the worker starts once it sees the code
}

namespace {
// Operation codes of save and load by op type 0 to 3.
constexpr int32_t kSaveCodes[4] = {SaveDataMgrImpl::kSilentSave, 3, 1,
                                   SaveDataMgrImpl::kSilentSaveAlt};
// Indexed directly by op type, so requests check the range 0 to 3 before using either table.
constexpr int32_t kLoadCodes[4] = {SaveDataMgrImpl::kSilentLoad, 4, 2,
                                   SaveDataMgrImpl::kSilentLoadAlt};
}  // namespace

// Copies the names, so the caller's strings need not outlive the request. Null becomes an empty
// string, and the result of the previous request is reset to 0.
void SaveDataMgrImpl::SetTarget(const char* userId, const char* fileName) {
    CopyText(m_userId, sizeof m_userId, userId);
    CopyText(m_mountProduct, sizeof m_mountProduct, m_productCode);
    CopyText(m_fileName, sizeof m_fileName, fileName);
    m_result = 0;
}

bool SaveDataMgrImpl::RequestSave(int32_t opType, const char* userId, const char* fileName,
                                  const void* data, int32_t size,
                                  SaveDataMgr::SaveCallback callback, int user) {
    // Everything is checked before any field is touched, so a refused request changes nothing and
    // its callback is never called.
    if (!CheckRequest(userId, fileName) || opType < 0 || opType > 3 || !m_sysFiles[0].resource ||
        !IsValidBlock(data, size))
        return false;
    ScopedLock lock(m_lock);
    SetTarget(userId, fileName);
    // Only the pointer is kept; the worker reads the block later.
    m_saveData = data;
    m_byteCount = size;
    m_saveCallback = callback;
    Accept(kSaveCodes[opType], kSave, user);
    return true;
}

// The buffer is filled on the worker thread, so it must stay valid, and should not be read, until
// the callback has run.
bool SaveDataMgrImpl::RequestLoad(int32_t opType, const char* userId, const char* fileName,
                                  void* buffer, int32_t size, SaveDataMgr::LoadCallback callback,
                                  int user) {
    if (!CheckRequest(userId, fileName) || opType < 0 || opType > 3 || !IsValidBlock(buffer, size))
        return false;
    ScopedLock lock(m_lock);
    SetTarget(userId, fileName);
    m_loadBuffer = buffer;
    m_byteCount = size;
    m_loadCallback = callback;
    Accept(kLoadCodes[opType], kLoad, user);
    return true;
}

bool SaveDataMgrImpl::RequestDelete(int32_t, const char* userId,
                                    SaveDataMgr::DeleteCallback callback, int user) {
    if (!CheckRequest(userId, nullptr)) return false;
    ScopedLock lock(m_lock);
    SetTarget(userId, nullptr);
    m_deleteCallback = callback;
    Accept(kDelete, kDeleteRequest, user);
    return true;
}

bool SaveDataMgrImpl::RequestGetFreeSpace(const char* userId,
                                          SaveDataMgr::FreeSpaceCallback callback, int user) {
    // Only readiness is required: an invalid user id does not refuse the request, it just leaves
    // out the size of the save.
    if (!IsReady()) return false;
    ScopedLock lock(m_lock);
    // The user's save is measured as what a new save of it replaces; without a valid user id
    // nothing is.
    SetTarget(CheckRequest(userId, nullptr) ? userId : "", nullptr);
    m_freeSpaceCallback = callback;
    Accept(kFreeSpace, kFreeSpaceRequest, user);
    return true;
}

// Touches neither the target names nor the mount; the byte count passes through the worker and
// comes back to Update.
bool SaveDataMgrImpl::RequestGetDataSize(int32_t bytes, SaveDataMgr::DataSizeCallback callback,
                                         int user) {
    if (!IsReady()) return false;
    ScopedLock lock(m_lock);
    m_byteCount = bytes;
    m_dataSizeCallback = callback;
    Accept(kDataSize, kDataSizeRequest, user);
    return true;
}

void SaveDataMgrImpl::Update() {
    // Checked first without the lock, because the worker holds it during file work and a frame
    // would otherwise stall until that ends.
    if (!m_busy.load() || m_opCode.load() != kNone) return;
    ScopedLock lock(m_lock);
    // A request being made on another thread holds the lock between marking the manager busy and
    // handing the worker its code: seen in between, it had not yet run.
    if (!m_busy.load() || m_opCode.load() != kNone) return;
    // Callbacks below run with the lock held and the request still marked busy, so a long one
    // delays other threads that want to make a request.
    const bool success = ReportedResult(m_result) == 0;
    switch (m_kind) {
        case kSave:
            if (m_saveCallback) m_saveCallback(success, m_user);
            m_saveCallback = nullptr;
            break;
        case kLoad:
            // The loaded size always equals the requested one, so that count is passed. A failure
            // passes 0, as does a successful empty load; GetResult tells them apart.
            if (m_loadCallback) m_loadCallback(success ? m_byteCount : 0, m_user);
            m_loadCallback = nullptr;
            break;
        case kDeleteRequest:
            if (m_deleteCallback) m_deleteCallback(success, m_user);
            m_deleteCallback = nullptr;
            break;
        case kFreeSpaceRequest:
            // This callback has no success argument, so a failed measurement shows only in
            // GetResult.
            if (m_freeSpaceCallback)
                m_freeSpaceCallback(m_freeKiB, m_freeKiB / kClusterKiB, kClusterKiB, m_existingKiB,
                                    m_user);
            m_freeSpaceCallback = nullptr;
            break;
        case kDataSizeRequest:
            if (m_dataSizeCallback) {
                // Anything under one 32 KiB cluster is reported as a full one: 100 bytes give 32
                // KiB in 1 cluster.
                if (m_byteCount < 32768)
                    m_dataSizeCallback(32, 1, 32, m_user);
                else
                    m_dataSizeCallback(m_byteCount / 1024, m_byteCount / 32768, m_byteCount / 1024,
                                       m_user);
            }
            m_dataSizeCallback = nullptr;
            m_byteCount = 0;
            break;
        default:
            break;
    }
    m_user = 0;
    m_kind = kNoRequest;
    m_busy = false;  // last: a request from inside a callback is refused
}
