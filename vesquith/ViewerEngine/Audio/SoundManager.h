// Sound banks, the sound manager that requests them, and the music library's start and stop.
#pragma once

#include <atomic>

#include "Fp/FwSingleton.h"
#include "Resources/Resource.h"

// A loaded bank file. This engine plays no interface sound, so every call is safe at any time.
class Bank {
public:
    Bank();
    ~Bank();
    Bank(Bank const&) = delete;
    Bank& operator=(Bank const&) = delete;

    static void* operator new(size_t size);
    static void operator delete(void* block);

    void WaitForLoad() const;
    bool IsReady() const { return m_loaded.load() && m_playable != 0; }
    bool IsLoaded() const { return m_loaded.load(); }
    int PlaySound(char const*) { return 0; }
    void StopSound(unsigned int) {}
    void SetRequestId(int id);
    void PostLoadInit() { m_loaded.store(true); }
    ResourcePtr& Data() { return m_data; }
    // The 32-bit word a load completion carries to find this bank again.
    unsigned GetLoadKey() const { return m_loadKey; }
    static void Loaded(unsigned key);

private:
    std::atomic<bool> m_loaded{false};
    ResourcePtr m_data;
    int m_playable = 0;  // no bank is ever made playable
    int m_reserved = 1;
    unsigned m_loadKey;
};

class SoundManager : public FwSingleton<SoundManager> {
public:
    SoundManager() = default;
    Bank* Request(char const* path, int priority);
    // The bank and, through `holder`, the empty resource the archive manager fills.
    Bank* CreateForLoad(Resource**& holder);
    static void LoadedCallBack(unsigned int bank);
    float GetMasterVolume() const { return 0.0f; }
    void SetMasterVolume(float) const {}
    static void* AllocCb(int size, int, int*);
    static void FreeCb(void* block);
};

class MusicLibManager : public FwSingleton<MusicLibManager> {
public:
    MusicLibManager();
    ~MusicLibManager();
};
