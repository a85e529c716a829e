// Sound banks, the sound manager and the music library manager.
#include "Audio/SoundManager.h"

#include <kiv/audiodec.h>

#include <cstdint>

#include "Fp/FwMem.h"
#include "Os/Thread.h"
#include "Resources/LoadKeyTable.h"
#include "Resources/ResourceManager.h"

namespace {

// Creates sound banks and ties a load to its bank by a key instead of a pointer. A bank enters
// itself in the key table when built; Request and CreateForLoad hand that key to the resource
// manager, and LoadedCallBack looks it up again to set the loaded flag that WaitForLoad polls.
// Bank memory comes from the FwMem callbacks, and the music manager ties the MP3 library's start
// and stop to its own lifetime.
constexpr unsigned kLoadPollMicroseconds = 100;

LoadKeyTable<Bank>& Banks() {
    static LoadKeyTable<Bank> banks;
    return banks;
}

}  // namespace

Bank::Bank() : m_loadKey(Banks().Enter(this)) {}

Bank::~Bank() {
    // The key goes before the data: from here on a completion finds no bank, so none can reach one
    // whose data are being released.
    Banks().Remove(m_loadKey);
    m_data.Reset();
}

// A completion for a bank already deleted does nothing.
void Bank::Loaded(unsigned key) {
    Banks().Visit(key, [](Bank& bank) { bank.PostLoadInit(); });
}

void* Bank::operator new(size_t size) {
    return FwMem::CallAllocCallback(unsigned(size), 16, nullptr, 0);
}
void Bank::operator delete(void* block) {
    FwMem::CallFreeCallback(block);
}

void Bank::WaitForLoad() const {
    while (!m_loaded.load()) Thread::Delay(kLoadPollMicroseconds);
}

void Bank::SetRequestId(int id) {
    if (m_data) m_data->SetArchiveRequestId(id);
}

Bank* SoundManager::Request(char const* path, int priority) {
    Bank* bank = new Bank;
    if (bank && ResourceManager::ms_pSingleton)
        bank->Data() = ResourceManager::ms_pSingleton->Request(path, priority, LoadedCallBack,
                                                               bank->GetLoadKey());
    return bank;
}

Bank* SoundManager::CreateForLoad(Resource**& holder) {
    holder = nullptr;
    Bank* bank = new Bank;
    if (bank && ResourceManager::ms_pSingleton) {
        // The key travels in a pointer-sized argument, widened through uintptr_t; it is a number
        // and must not be dereferenced.
        holder = ResourceManager::ms_pSingleton->CreateForLoad(
            LoadedCallBack, reinterpret_cast<void*>(uintptr_t(bank->GetLoadKey())));
        if (holder) bank->Data() = ResourcePtr(*holder);
    }
    return bank;
}

void SoundManager::LoadedCallBack(unsigned int bank) {
    Bank::Loaded(bank);
}

void* SoundManager::AllocCb(int size, int, int*) {
    return FwMem::CallAllocCallback(unsigned(size), 16, nullptr, 0);
}
void SoundManager::FreeCb(void* block) {
    FwMem::CallFreeCallback(block);
}

MusicLibManager::MusicLibManager() {
    KivAudiodecInitParam param = {sizeof(KivAudiodecInitParam), 1};
    kivAudiodecInitLibrary(KIV_AUDIODEC_TYPE_MP3, &param);
}

MusicLibManager::~MusicLibManager() {
    kivAudiodecTermLibrary(KIV_AUDIODEC_TYPE_MP3);
}
