// Save-data serialiser: layout, header table, verification on load and the image id.
#include "App/SaveDataSerialiser.h"

#include <chrono>
#include <cstdio>
#include <cstring>

#include "App/LocaleManager.h"
#include "Fp/FwMem.h"
#include "SaveData/SaveDataMgr.h"
#include "System/Network.h"

namespace {

// Assembles the word byte by byte, low byte first, so the file format depends neither on the
// host's byte order nor on the alignment of p: the bytes 2C 01 00 00 read as 300.
uint32_t ReadWord(const uint8_t* p) {
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}
void WriteWord(uint8_t* p, uint32_t value) {
    for (int i = 0; i < 4; ++i) p[i] = uint8_t(value >> (8 * i));
}

// With no locale manager the key itself becomes the text, so the caller's buffer is still filled
// in.
void LookupInto(const char* key, char* out, unsigned size) {
    String text(out, size);
    if (LocaleManager* locales = LocaleManager::ms_pSingleton)
        locales->Lookup(FwHashedString(key), text, nullptr, kLanguageNone);
    else
        text.SetTo(key);
}

}  // namespace

SaveDataSerialiser::SaveDataSerialiser() {
    m_types.reserve(4);
}

SaveDataSerialiser::~SaveDataSerialiser() {
    if (m_image) FwMem::CallFreeCallback(m_image);
}

bool SaveDataSerialiser::RegisterDataType(const char* name, unsigned int size, Callback callback,
                                          void* argument) {
    // Refused once Initialise has succeeded, because the image size, the table and the block
    // pointers are fixed there. Equal names are accepted; GetDataTypeBuffer then finds the one
    // registered last.
    if (m_initialised || !name || std::strlen(name) > kMaxNameLength) return false;
    Type type = {};
    std::strncpy(type.name, name, sizeof type.name - 1);
    type.size = size;
    type.callback = callback;
    type.argument = argument;
    m_types.push_back(type);
    return true;
}

// Needs m_image. Writes the id at offset 0, the type count at 4, then 12-byte entries of 8 name
// bytes and a size. The name padding must be zero because VerifyTypeDataTable compares all 8
// bytes.
void SaveDataSerialiser::SaveTypeDataTable(FwHashedString const& id) {
    WriteWord(m_image, id.GetHash());
    WriteWord(m_image + 4, uint32_t(m_types.size()));
    uint8_t* entry = m_image + kHeaderSize;
    for (const Type& type : m_types) {
        std::memset(entry, 0, kTableEntrySize);
        std::memcpy(entry, type.name, std::min<size_t>(std::strlen(type.name), kMaxNameLength));
        WriteWord(entry + 8, type.size);
        entry += kTableEntrySize;
    }
}

bool SaveDataSerialiser::Initialise(SduHandler* handler, ResourcePtr icon, ResourcePtr picture) {
    if (!handler || m_initialised) return false;
    // Summed in 64 bits so that large block sizes do not wrap before the limit test; the limit
    // keeps the total valid as the int32_t that SduHandler passes on. Two types of 100 and 50
    // bytes give 8 + 24 + 150 = 182.
    uint64_t size = kHeaderSize + uint64_t(kTableEntrySize) * m_types.size();
    for (const Type& type : m_types) size += type.size;
    if (size > 0x7FFFFFFF) return false;
    m_image =
        static_cast<uint8_t*>(FwMem::CallAllocCallback(unsigned(size), 16, __FILE__, __LINE__));
    if (!m_image) return false;
    m_imageSize = unsigned(size);
    std::memset(m_image, 0, m_imageSize);
    SaveTypeDataTable(FwHashedString::FromKey(0));
    // The blocks follow the table in registration order without padding, so a block's alignment
    // depends on the number of types and on the sizes before it.
    char* block = reinterpret_cast<char*>(m_image) + kHeaderSize + kTableEntrySize * m_types.size();
    for (Type& type : m_types) {
        type.block = block;
        block += type.size;
    }
    m_initialised = true;
    // The callbacks see their zeroed blocks here, before any load, with loaded set to false.
    Notify(false);
    m_sduHandler = handler;
    m_icon = icon;
    m_picture = picture;
    // Both requests use the image as their buffer: a load overwrites the same blocks that a save
    // writes out.
    for (ISduClient* client : {&m_loadClient, &m_saveClient}) {
        client->userId = kUserId;
        client->fileName = kFileName;
        client->buffer = m_image;
        client->size = m_imageSize;
        client->ResetResult();
    }
    m_loadClient.callback = LoadCb;
    m_loadClient.argument = reinterpret_cast<intptr_t>(this);
    return true;
}

bool SaveDataSerialiser::Load() {
    if (!m_initialised) return false;
    // Cleared before the request goes out, since LoadCb sets it on the worker thread.
    m_loadNotified = false;
    m_sduHandler->Load(&m_loadClient);
    return true;
}

bool SaveDataSerialiser::Save(bool synchronous) {
    if (!m_initialised) return false;
    char title[128], subtitle[128], detail[512];
    LookupInto("options_sd_title", title, sizeof title);
    LookupInto("options_sd_sdtitle", subtitle, sizeof subtitle);
    LookupInto("options_sd_detail", detail, sizeof detail);
    if (SaveDataMgr* saveData = SaveDataMgr::ms_pSingleton) {
        saveData->SetSysFile(SaveDataMgr::kIcon0, m_icon);
        if (m_picture) saveData->SetSysFile(SaveDataMgr::kPic1, m_picture);
        saveData->SetSysFileParamInfo(title, subtitle, detail, 1);
    }
    m_sduHandler->Save(&m_saveClient, synchronous);
    return true;
}

bool SaveDataSerialiser::GetDataTypeBuffer(const char* name, char*& block) const {
    if (!m_initialised || !name) return false;
    bool found = false;
    // The loop runs on after a match, and block is left untouched when no name matches.
    for (const Type& type : m_types)
        if (std::strcmp(type.name, name) == 0) {
            block = type.block;
            found = true;
        }
    return found;
}

void SaveDataSerialiser::Notify(bool loaded) {
    for (const Type& type : m_types)
        if (type.callback) type.callback(type.block, type.size, loaded, type.argument);
}

bool SaveDataSerialiser::VerifyTypeDataTable() {
    // Registration order counts too, since entry i is compared with type i.
    bool valid = ReadWord(m_image + 4) == m_types.size();
    const uint8_t* entry = m_image + kHeaderSize;
    for (size_t i = 0; valid && i < m_types.size(); ++i, entry += kTableEntrySize) {
        char registered[8] = {};
        std::memcpy(registered, m_types[i].name, std::min<size_t>(std::strlen(m_types[i].name), 8));
        valid = std::memcmp(entry, registered, 8) == 0 && ReadWord(entry + 8) == m_types[i].size;
    }
    // A mismatch rewrites just the table, under a new id. The blocks keep the loaded bytes, and
    // LoadCb passes loaded as false to the callbacks.
    if (!valid) SaveTypeDataTable(ComputeNewKxId());
    CheckKxId();
    return valid;
}

void SaveDataSerialiser::CheckKxId() {
    const uint32_t stored = ReadWord(m_image);
    // Zero stands for no id seen yet, so the first load reports no change.
    if (m_kxId != 0 && m_kxId != stored) m_kxIdChanged = true;
    m_kxId = stored;
}

FwHashedString SaveDataSerialiser::ComputeNewKxId() {
    Network::EtherAddr address = {};
    if (Network* network = Network::ms_pSingleton) network->GetEtherAddr(address);
    const auto micros = std::chrono::duration_cast<std::chrono::microseconds>(
                            std::chrono::system_clock::now().time_since_epoch())
                            .count();
    // Twelve hex digits, at most ten decimal digits for the low 32 bits of the clock, and the
    // terminator make 23.
    char text[23];
    std::snprintf(text, sizeof text, "%02x%02x%02x%02x%02x%02x%u", address[0], address[1],
                  address[2], address[3], address[4], address[5], unsigned(uint64_t(micros)));
    return FwHashedString(text);
}

void SaveDataSerialiser::LoadCb(int byteCount, intptr_t serialiser) {
    auto* self = reinterpret_cast<SaveDataSerialiser*>(serialiser);
    // A failed, missing or short load ends here: no callback is called and IsLoadNotified stays
    // false.
    if (byteCount < 0 || unsigned(byteCount) != self->m_imageSize) return;
    const bool valid = self->VerifyTypeDataTable();
    self->Notify(valid);
    self->m_loadNotified = true;
}
