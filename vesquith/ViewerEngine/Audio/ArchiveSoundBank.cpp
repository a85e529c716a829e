// ArchiveManager::RequestSoundBank: a bank of the sound manager filled by a queued file load.
// It lives with the sound manager, whose library stands on the archive library.
#include "Archive/ArchiveManager.h"
#include "Audio/SoundManager.h"
#include "Resources/ResourceManager.h"

Bank* ArchiveManager::RequestSoundBank(int id, char const* name, Priority priority,
                                       Allocator* allocator) {
    SoundManager* sounds = SoundManager::ms_pSingleton;
    if (!sounds || !ResourceManager::ms_pSingleton || !IsRegisteredArchiveId(id)) return nullptr;
    Resource** holder = nullptr;
    Bank* bank = sounds->CreateForLoad(holder);
    if (!holder) {
        // A bank without its resource would wait for ever.
        delete bank;
        return nullptr;
    }
    // The request id lands in the bank's resource, which is what Bank::SetRequestId sets.
    QueueForResource(holder, allocator, [&](Allocator* chosen, Resource** waiting) {
        return RequestLoadFile(id, name, priority, chosen, ResourceManager::LoadArcMgrCallback,
                               waiting);
    });
    return bank;
}
