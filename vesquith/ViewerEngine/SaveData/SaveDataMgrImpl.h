// The save-data manager's state and its worker: requests, the silent save and load on the
// "savedata0:" device, and the hand-back of results.
#pragma once

#include <atomic>
#include <cstdint>

#include <kiv/types.h>

#include "SaveData/SaveDataMgr.h"

// Holds one save-data request from its acceptance to its callback. The Request methods take the
// caller's arguments, an operation code tells the worker thread what to do, and Update makes the
// callback that the request kind selects. The two sides share the fields at the end: m_busy,
// m_opCode and m_result are atomic, while names, pointers and sizes are plain members. Those plain
// members must not change while the worker uses them, and there is one set of them, so a second
// request has to wait until IsReady is true.
class SaveDataMgrImpl {
public:
    // Work for the worker thread.
    enum OpCode : int32_t {
        // Zero is also what m_opCode starts with, so a worker that looks before the first request
        // finds no work.
        kNone = 0,
        kSilentSave = 5,
        kSilentLoad = 6,
        kSilentSaveAlt = 7,
        kSilentLoadAlt = 8,
        kDelete = 11,
        kFreeSpace = 12,
        kDataSize = 13,
        kStop = 14
    };
    // Which callback Update calls.
    enum RequestKind : int32_t {
        // Counted up from zero, so kSave is 1 and kDataSizeRequest is 5. These are not operation
        // codes, where 5 means kSilentSave.
        kNoRequest = 0,
        kSave,
        kLoad,
        kDeleteRequest,
        kFreeSpaceRequest,
        kDataSizeRequest
    };

    static constexpr int32_t kResultShortWrite = -101;
    static constexpr int32_t kResultSizeMismatch = -103;
    static constexpr int32_t kResultMissing = -100;
    static constexpr int32_t kResultUnsupported = -1000;
    // The literal is above the int32_t range, so the cast turns it into -2146433536, negative like
    // the other result constants.
    static constexpr int32_t kSaveFileNotOpened = int32_t(0x80100600);
    static constexpr int32_t kClusterKiB = 32;

    SaveDataMgrImpl();
    ~SaveDataMgrImpl();
    SaveDataMgrImpl(const SaveDataMgrImpl&) = delete;
    SaveDataMgrImpl& operator=(const SaveDataMgrImpl&) = delete;

    void Terminate();  // only asks the worker to stop
    void Update();
    bool IsReady() const { return !m_busy.load(); }
    int32_t GetResult() const;
    static int32_t ReportedResult(int32_t raw);

    bool SetProductCode(const char* text);
    bool SetSysFileParamInfo(const char* title, const char* subtitle, const char* detail,
                             int32_t attribute);
    bool SetSysFile(int32_t type, ResourcePtr resource);
    bool SetLanguage(int32_t language);
    bool SetSecureFileId(const uint8_t id[16]);
    bool SetNewFileSaveDataTitle(const char* text);
    SaveDataMgr::LanguageId GetSystemLanguage() const;
    static bool DataExists(const char* productCode, const char* userId);

    bool RequestSave(int32_t opType, const char* userId, const char* fileName, const void* data,
                     int32_t size, SaveDataMgr::SaveCallback callback, int user);
    bool RequestLoad(int32_t opType, const char* userId, const char* fileName, void* buffer,
                     int32_t size, SaveDataMgr::LoadCallback callback, int user);
    bool RequestDelete(int32_t opType, const char* userId, SaveDataMgr::DeleteCallback callback,
                       int user);
    bool RequestGetFreeSpace(const char* userId, SaveDataMgr::FreeSpaceCallback callback, int user);
    bool RequestGetDataSize(int32_t bytes, SaveDataMgr::DataSizeCallback callback, int user);

private:
    // A counted reference, so that a resource dropped by its owner stays readable.
    struct SysFile {
        ResourcePtr resource;
    };

    // Static, so that it can serve as a plain thread function; self brings the object back.
    static int WorkerEntry(void* self);
    void WorkerLoop();
    void Perform(int32_t opCode);
    bool CheckRequest(const char* userId, const char* fileName);
    void SetTarget(const char* userId, const char* fileName);
    void Accept(int32_t opCode, RequestKind kind, int user);
    int32_t Mount(bool create);
    int32_t Unmount(int32_t result);
    int32_t SilentSave();
    int32_t SilentLoad();
    int32_t WriteWhole(const char* name, const void* data, int32_t size);
    // The card's room and the size of the target user's save, for the free-space answer.
    int32_t MeasureSpace();

    std::atomic<bool> m_busy{false};
    std::atomic<int32_t> m_opCode{kNone};
    RequestKind m_kind = kNoRequest;
    KivUID m_lock = -1;
    // Terminate does not wait, so this thread can still be using the members after it returns;
    // they must outlive it.
    KivUID m_worker = -1;
    std::atomic<int32_t> m_result{0};
    // Room for the 15 characters that IsValidUserId allows, plus the terminator.
    char m_userId[16] = {};
    // Nine characters and the terminator, the longest code that IsValidProductCode accepts.
    char m_mountProduct[10] = {};
    char m_title[128] = {};
    char m_subtitle[128] = {};
    char m_detail[1024] = {};
    int32_t m_attribute = 1;
    uint8_t m_secureId[16] = {};
    char m_mountPoint[16] = "savedata0:";
    char m_productCode[256] = {};
    char m_newEntryTitle[13] = {};
    SysFile m_sysFiles[SaveDataMgr::kNumSysFiles];
    int32_t m_sysFileSetCount = 0;
    int32_t m_language = 0;
    const void* m_saveData = nullptr;
    void* m_loadBuffer = nullptr;
    // One count for both directions: the bytes behind m_saveData or the room in m_loadBuffer.
    int32_t m_byteCount = 0;
    // In KiB a signed 32-bit field reaches just under 2 TiB; in bytes it would end just under 2
    // GiB.
    int32_t m_freeKiB = 0;
    int32_t m_existingKiB = 0;
    char m_fileName[256] = {};
    // One pointer for each kind because the signatures differ; m_kind tells which one belongs to
    // the current request.
    SaveDataMgr::SaveCallback m_saveCallback = nullptr;
    SaveDataMgr::LoadCallback m_loadCallback = nullptr;
    SaveDataMgr::DeleteCallback m_deleteCallback = nullptr;
    SaveDataMgr::FreeSpaceCallback m_freeSpaceCallback = nullptr;
    SaveDataMgr::DataSizeCallback m_dataSizeCallback = nullptr;
    int m_user = 0;
};
