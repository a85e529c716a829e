// Stand-ins for the engine services the application's fuzz targets link against without the
// host layer: one thread, no save-data manager, no archives, no textures, no network.
#include <kiv/rtc.h>

#include <cstdint>

#include "App/NetworkImageLoader.h"
#include "App/SaveDataSerialiser.h"
#include "App/SduHandler.h"
#include "Archive/ArchiveManager.h"
#include "Os/Mutex.h"
#include "Os/Thread.h"
#include "Resources/Resource.h"
#include "SaveData/SaveDataMgr.h"
#include "System/Network.h"

// All mutexes share handle 1, which works because Lock and Unlock ignore the handle and succeed.
KivUID Mutex::Create(const char*, unsigned) {
    return 1;
}
bool Mutex::Delete(KivUID& handle) {
    // Overwrites the 1 that Create gave, so the caller's variable no longer looks like a live
    // handle.
    handle = -1;
    return true;
}
bool Mutex::Lock(KivUID, unsigned) {
    return true;
}
bool Mutex::Unlock(KivUID) {
    return true;
}
// Returns at once, so a requested delay adds no time to a run.
bool Thread::Delay(unsigned) {
    return true;
}

void Resource::Release() {}

SaveDataMgr::~SaveDataMgr() = default;
// Ready from the first call, although RequestSave and RequestLoad refuse everything.
bool SaveDataMgr::IsReady() const {
    return true;
}
int32_t SaveDataMgr::GetResult() const {
    return -1000;
}
bool SaveDataMgr::SetLanguage(int32_t) {
    return true;
}
SaveDataMgr::LanguageId SaveDataMgr::GetSystemLanguage() const {
    return kEnglish;
}
bool SaveDataMgr::SetSysFile(int32_t, ResourcePtr) {
    return true;
}
bool SaveDataMgr::SetSysFileParamInfo(const char*, const char*, const char*, int32_t) {
    return true;
}
bool SaveDataMgr::RequestSave(OpType, const char*, const char*, const void*, int32_t, SaveCallback,
                              int) {
    return false;
}
// The callback is neither kept nor called; the save image target calls SaveDataSerialiser::LoadCb
// itself to deliver its bytes.
bool SaveDataMgr::RequestLoad(OpType, const char*, const char*, void*, int32_t, LoadCallback, int) {
    return false;
}

bool SduHandler::Accept(ISduClient*, Mode) {
    return false;
}
bool SduHandler::Save(ISduClient*, bool) {
    return false;
}

// The size behind the pointer is left unwritten, so callers must go by the null result.
void* ArchiveManager::LoadFile(int, char const*, unsigned int*, Allocator*) {
    return nullptr;
}

// The address stays as the caller had it; only the result tells of the failure.
bool Network::GetEtherAddr(EtherAddr&) {
    return false;
}

// Every image gets the same id, so ids cannot tell two images apart here.
uint32_t NetworkImageLoader::RegisterImage(unsigned, unsigned, const char*) {
    return 1;
}
void NetworkImageLoader::RegisterAdditionalImage(uint32_t, unsigned, unsigned, const char*) {}

// The banner time stamps are read as texts; the clock is never asked.
int kivRtcGetCurrentClockLocalTime(KivDateTime*) {
    return -1;
}
// Fails without writing the output, as does the conversion below.
int kivRtcSetPosixTime(KivDateTime*, KivInt64) {
    return -1;
}
int kivRtcGetPosixTime(const KivDateTime*, KivInt64*) {
    return -1;
}
