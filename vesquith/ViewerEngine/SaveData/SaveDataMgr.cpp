// The save-data manager's facade: owns the implementation and forwards to it.
#include "SaveData/SaveDataMgr.h"

#include <new>
#include <utility>

#include "Fp/FwMem.h"
#include "SaveData/SaveDataMgrImpl.h"

// Keeps the save-data implementation in a block from the FwMem callbacks and passes calls on to
// it. Initialise must succeed first; before that, and after Terminate, setters and requests return
// false, Update does nothing and the getters give fixed defaults. A request that is accepted
// finishes later, when a call to Update delivers its callback.
SaveDataMgr::~SaveDataMgr() {
    Terminate();
}

// A repeated call keeps the existing implementation and returns true. If the allocation fails
// nothing changes, so the call can be tried again.
bool SaveDataMgr::Initialise() {
    if (m_impl) return true;
    void* block = FwMem::CallAllocCallback(sizeof(SaveDataMgrImpl), 16, nullptr, 0);
    if (!block) return false;
    m_impl = new (block) SaveDataMgrImpl();
    return true;
}

void SaveDataMgr::Terminate() {
    if (!m_impl) return;
    // The object was built in place in a raw block, so it is destroyed by hand before the block is
    // freed. The destructor waits for the worker thread, so this can block while a request is
    // being performed.
    m_impl->~SaveDataMgrImpl();
    FwMem::CallFreeCallback(m_impl);
    m_impl = nullptr;
}

void SaveDataMgr::Update() {
    if (m_impl) m_impl->Update();
}
bool SaveDataMgr::IsReady() const {
    return m_impl && m_impl->IsReady();
}
int32_t SaveDataMgr::GetResult() const {
    return m_impl ? m_impl->GetResult() : SaveDataMgrImpl::kResultUnsupported;
}

bool SaveDataMgr::SetProductCode(const char* text) {
    return m_impl && m_impl->SetProductCode(text);
}
bool SaveDataMgr::SetSysFileParamInfo(const char* title, const char* subtitle, const char* detail,
                                      int32_t attribute) {
    return m_impl && m_impl->SetSysFileParamInfo(title, subtitle, detail, attribute);
}
bool SaveDataMgr::SetSysFile(int32_t type, ResourcePtr resource) {
    return m_impl && m_impl->SetSysFile(type, std::move(resource));
}
bool SaveDataMgr::SetLanguage(int32_t language) {
    return m_impl && m_impl->SetLanguage(language);
}
bool SaveDataMgr::SetSecureFileId(const uint8_t id[16]) {
    return m_impl && m_impl->SetSecureFileId(id);
}
bool SaveDataMgr::SetNewFileSaveDataTitle(const char* text) {
    return m_impl && m_impl->SetNewFileSaveDataTitle(text);
}
// The arguments are not used: this and the next three calls store nothing and only report whether
// the manager is ready.
bool SaveDataMgr::SetSysFileParamInfoToOverwrite(bool, bool, bool, bool) {
    return IsReady();
}
bool SaveDataMgr::SetButtonSetting(bool) {
    return IsReady();
}
bool SaveDataMgr::AddListValidUserId(const char*) {
    return IsReady();
}
bool SaveDataMgr::ClearListValidUserIdList() {
    return IsReady();
}
SaveDataMgr::LanguageId SaveDataMgr::GetSystemLanguage() const {
    return m_impl ? m_impl->GetSystemLanguage() : kEnglish;
}
bool SaveDataMgr::DataExists(const char* productCode, const char* userId) const {
    // Needs no instance, so it also answers before Initialise.
    return SaveDataMgrImpl::DataExists(productCode, userId);
}

// The data is not copied, so it must stay valid and unchanged until the callback has run.
bool SaveDataMgr::RequestSave(OpType opType, const char* userId, const char* fileName,
                              const void* data, int32_t size, SaveCallback callback, int user) {
    return m_impl && m_impl->RequestSave(opType, userId, fileName, data, size, callback, user);
}
bool SaveDataMgr::RequestLoad(OpType opType, const char* userId, const char* fileName, void* buffer,
                              int32_t size, LoadCallback callback, int user) {
    return m_impl && m_impl->RequestLoad(opType, userId, fileName, buffer, size, callback, user);
}
bool SaveDataMgr::RequestDelete(OpType opType, const char* userId, DeleteCallback callback,
                                int user) {
    return m_impl && m_impl->RequestDelete(opType, userId, callback, user);
}
bool SaveDataMgr::RequestGetFreeSpace(const char* userId, FreeSpaceCallback callback, int user) {
    return m_impl && m_impl->RequestGetFreeSpace(userId, callback, user);
}
bool SaveDataMgr::RequestGetDataSize(int32_t bytes, DataSizeCallback callback, int user) {
    return m_impl && m_impl->RequestGetDataSize(bytes, callback, user);
}
