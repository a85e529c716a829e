// Packs the blocks of several save-data clients into one file, "SYSM.DAT" under the user id
// "SYSM": a table of named, fixed-size blocks, checked against the registered blocks on load.
#pragma once

#include <cstdint>
#include <vector>

#include "App/SduHandler.h"
#include "Fp/FwCrc.h"
#include "Resources/Resource.h"

class SaveDataSerialiser {
public:
    using Callback = void (*)(char* block, unsigned int size, bool loaded, void* argument);
    static constexpr const char* kUserId = "SYSM";
    static constexpr const char* kFileName = "SYSM.DAT";
    static constexpr unsigned kHeaderSize = 8;
    static constexpr unsigned kTableEntrySize = 12;
    // Stored names hold 7 bytes and a terminator; a longer name could never match on load.
    static constexpr unsigned kMaxNameLength = 7;

    SaveDataSerialiser();
    ~SaveDataSerialiser();
    SaveDataSerialiser(const SaveDataSerialiser&) = delete;
    SaveDataSerialiser& operator=(const SaveDataSerialiser&) = delete;

    bool RegisterDataType(const char* name, unsigned int size, Callback callback, void* argument);
    bool Initialise(SduHandler* handler, ResourcePtr icon, ResourcePtr picture);
    bool Load();
    bool Save(bool synchronous);
    bool IsLoadComplete() const { return m_loadClient.done; }
    bool IsSaveComplete() const { return m_saveClient.done; }
    bool GetDataTypeBuffer(const char* name, char*& block) const;
    void Notify(bool loaded);
    void SaveTypeDataTable(FwHashedString const& id);
    bool VerifyTypeDataTable();
    void CheckKxId();
    static FwHashedString ComputeNewKxId();
    static void LoadCb(int byteCount, intptr_t serialiser);

    const uint8_t* GetImage() const { return m_image; }
    unsigned GetImageSize() const { return m_imageSize; }
    bool IsLoadNotified() const { return m_loadNotified; }
    bool HasKxIdChanged() const { return m_kxIdChanged; }

private:
    struct Type {
        char name[32];
        char* block;
        uint32_t size;
        Callback callback;
        void* argument;
    };

    std::vector<Type> m_types;
    uint8_t* m_image = nullptr;
    unsigned m_imageSize = 0;
    bool m_initialised = false;
    bool m_loadNotified = false;
    uint32_t m_kxId = 0;
    bool m_kxIdChanged = false;
    SduHandler* m_sduHandler = nullptr;
    ResourcePtr m_icon;
    ResourcePtr m_picture;
    ISduClient m_loadClient;
    ISduClient m_saveClient;
};
