// The save-data manager: one request at a time performed on "SaveDataMgrThr", its result
// handed back on the main thread by the per-frame Update.
#pragma once

#include <cstdint>

#include "Fp/FwSingleton.h"
#include "Resources/Resource.h"

class SaveDataMgrImpl;

class SaveDataMgr : public FwSingleton<SaveDataMgr> {
public:
    enum SysFileType : int32_t {
        kIcon0 = 0,
        kIcon1 = 1,
        kPic1 = 2,
        kSnd0 = 3,
        kPic0 = 4,
        kNumSysFiles = 5
    };
    enum LanguageId : int32_t {
        kEnglish = 0,
        kFrench,
        kItalian,
        kGerman,
        kSpanish,
        kPortuguese,
        kRussian
    };
    // The first argument of save, load and delete requests: 0 to 3.
    using OpType = int32_t;

    using SaveCallback = void (*)(bool success, int user);
    using LoadCallback = void (*)(int bytesLoaded, int user);
    using DeleteCallback = void (*)(bool success, int user);
    // The room on the card and the KiB that the user's save already takes (which a new save
    // of it replaces).
    using FreeSpaceCallback = void (*)(int freeKiB, int freeClusters, int clusterKiB,
                                       int existingKiB, int user);
    using DataSizeCallback = void (*)(int kiB, int clusters, int clusterKiB, int user);

    SaveDataMgr() = default;
    ~SaveDataMgr();
    SaveDataMgr(const SaveDataMgr&) = delete;
    SaveDataMgr& operator=(const SaveDataMgr&) = delete;

    bool Initialise();
    void Terminate();
    void Update();
    bool IsReady() const;
    int32_t GetResult() const;

    bool SetProductCode(const char* text);
    bool SetSysFileParamInfo(const char* title, const char* subtitle, const char* detail,
                             int32_t attribute);
    // The resource is held until it is replaced or the manager is terminated.
    bool SetSysFile(int32_t type, ResourcePtr resource);
    bool SetLanguage(int32_t language);
    bool SetSecureFileId(const uint8_t id[16]);
    bool SetNewFileSaveDataTitle(const char* text);
    bool SetSysFileParamInfoToOverwrite(bool, bool, bool, bool);
    bool SetButtonSetting(bool);
    bool AddListValidUserId(const char*);
    bool ClearListValidUserIdList();
    LanguageId GetSystemLanguage() const;
    bool DataExists(const char* productCode, const char* userId) const;

    bool RequestSave(OpType opType, const char* userId, const char* fileName, const void* data,
                     int32_t size, SaveCallback callback, int user);
    bool RequestLoad(OpType opType, const char* userId, const char* fileName, void* buffer,
                     int32_t size, LoadCallback callback, int user);
    bool RequestDelete(OpType opType, const char* userId, DeleteCallback callback, int user);
    bool RequestGetFreeSpace(const char* userId, FreeSpaceCallback callback, int user);
    bool RequestGetDataSize(int32_t bytes, DataSizeCallback callback, int user);

private:
    SaveDataMgrImpl* m_impl = nullptr;
};
