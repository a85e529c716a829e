// DatabaseStoreSdu: load and save requests of the database image through the save-data
// handler, and the checks that an image from storage passes before it is used.
#include "App/DatabaseStoreSdu.h"

#include <cstring>

#include "App/DatabaseRecord.h"
#include "App/LocaleManager.h"
#include "Fp/FwCrc.h"
#include "SaveData/SaveDataMgr.h"

namespace {

// Passes the store's block to a save-data handler as load and save requests, and checks what comes
// back. SetSduData has to follow Initialise, because it copies the block's address and size into
// both requests; a new block needs a new call. Load only starts the transfer, and LoadCb later
// decides whether the image is kept or zeroed. The buffer arguments of Load and Save are ignored
// in favour of the block.
void Terminate(char* field, unsigned size) {
    // A field with no zero byte loses its last character: four bytes "abcd" become "abc".
    if (!std::memchr(field, 0, size)) field[size - 1] = 0;
}

void LookupText(const char* key, char* out, unsigned size) {
    // Leaves an empty text when there is no locale manager, so the caller never reads an unset
    // array.
    out[0] = 0;
    String text(out, size);
    if (LocaleManager* locales = LocaleManager::ms_pSingleton)
        locales->Lookup(FwHashedString(key), text, nullptr, kLanguageNone);
}

}  // namespace

DatabaseStoreSdu::~DatabaseStoreSdu() {
    m_icon = ResourcePtr();
    m_picture = ResourcePtr();
}

void DatabaseStoreSdu::FillClient(ISduClient& client, ISduClient::Callback callback) {
    client.userId = kUserId;
    client.fileName = kSduFileName;
    client.buffer = m_buffer;
    client.size = m_bufferSize;
    client.size2 = 0;
    client.size3 = 0;
    client.flags = 0;
    client.callback = callback;
    // The load request carries this object's address for LoadCb, so the store must outlive a
    // pending load. The save request has no callback and carries 0.
    client.argument = callback ? reinterpret_cast<intptr_t>(this) : 0;
    client.ResetResult();
}

void DatabaseStoreSdu::SetSduData(SduHandler* handler, ResourcePtr icon, ResourcePtr picture) {
    if (!m_buffer) return;
    m_sduHandler = handler;
    m_icon = icon;
    m_picture = picture;
    FillClient(m_loadClient, &DatabaseStoreSdu::LoadCb);
    FillClient(m_saveClient, nullptr);
}

unsigned DatabaseStoreSdu::Load(char*, unsigned) {
    if (!m_sduHandler) return 0;
    m_loadClient.ResetResult();
    // The size returned means only that the handler took the request, not that the data has
    // arrived.
    return m_sduHandler->Load(&m_loadClient) ? m_bufferSize : 0;
}

bool DatabaseStoreSdu::Save(char*, unsigned) {
    // A handler that already has a client is left alone, and the caller gets false and has to ask
    // again.
    if (!m_sduHandler || m_sduHandler->HasClient()) return false;
    SaveDataMgr* saveData = SaveDataMgr::ms_pSingleton;
    if (!saveData || !saveData->IsReady()) return false;
    char title[128], subtitle[128], detail[512];
    LookupText("database_sd_title", title, sizeof title);
    LookupText("database_sd_sdtitle", subtitle, sizeof subtitle);
    LookupText("database_sd_detail", detail, sizeof detail);
    saveData->SetSysFile(0, m_icon);
    if (m_picture) saveData->SetSysFile(2, m_picture);
    saveData->SetSysFileParamInfo(title, subtitle, detail, 1);
    m_saveClient.ResetResult();
    return m_sduHandler->Save(&m_saveClient, m_synchronousSave);
}

bool DatabaseStoreSdu::GetHeader(DatabaseHeader& header) {
    // Reads the header from memory, not from storage, so it reflects the stored image only once a
    // load has completed.
    if (!m_buffer || m_bufferSize < sizeof header) return false;
    std::memcpy(&header, m_buffer, sizeof header);
    return true;
}

void DatabaseStoreSdu::SanitiseImage() {
    DatabaseHeader header;
    std::memcpy(&header, m_buffer, sizeof header);
    auto* entries = reinterpret_cast<DatabaseEntry*>(m_buffer + sizeof(DatabaseHeader));
    // Trusts header.count as the bound, so ValidateHeader must have passed first. A record with a
    // bad name loses its valid flag but stays in place, which keeps the count and the other
    // indices unchanged.
    for (uint32_t i = 0; i < header.count; ++i) {
        DatabaseEntry& entry = entries[i];
        Terminate(entry.fileName, sizeof entry.fileName);
        Terminate(entry.series, sizeof entry.series);
        Terminate(entry.publisher, sizeof entry.publisher);
        Terminate(entry.language, sizeof entry.language);
        if (!DatabaseRecord::IsPlainFileName(entry.fileName))
            entry.flags &= ~DatabaseEntry::kFlagValid;
    }
}

void DatabaseStoreSdu::LoadCb(int byteCount, intptr_t argument) {
    auto* store = reinterpret_cast<DatabaseStoreSdu*>(argument);
    if (!store || !store->m_buffer) return;
    // The sign is tested before the cast, since -1 would turn into a huge unsigned count. A
    // partial image is zeroed as a whole, because its header could still look valid while later
    // records are absent.
    if (byteCount >= 0 && unsigned(byteCount) == store->m_bufferSize && store->ValidateHeader())
        store->SanitiseImage();
    else
        std::memset(store->m_buffer, 0, store->m_bufferSize);
}
