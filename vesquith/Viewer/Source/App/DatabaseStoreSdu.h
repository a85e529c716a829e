// DatabaseStoreSdu: the media database store that keeps its image as save data ("DBID.DAT" of
// the user id "DTBS") through the save-data handler.
#pragma once

#include "App/DatabaseStore.h"
#include "App/SduHandler.h"
#include "Resources/Resource.h"

class DatabaseStoreSdu : public DatabaseStore {
public:
    static constexpr const char* kUserId = "DTBS";
    static constexpr const char* kSduFileName = "DBID.DAT";

    DatabaseStoreSdu() = default;
    ~DatabaseStoreSdu() override;

    void SetSduData(SduHandler* handler, ResourcePtr icon, ResourcePtr picture);
    unsigned Load(char* buffer, unsigned size) override;
    bool Save(char* buffer, unsigned size) override;
    bool GetHeader(DatabaseHeader& header) override;
    bool Delete() override { return false; }

    bool IsLoadComplete() const { return m_loadClient.done; }
    bool IsSaveComplete() const { return m_saveClient.done; }
    void SetSynchronousSave(bool synchronous) { m_synchronousSave = synchronous; }
    // Completion of the load on the handler's worker: keeps a whole valid image, else empties
    // the database.
    static void LoadCb(int byteCount, intptr_t store);
    // Terminates every text of every record in use and marks records whose file name is not one
    // plain path component invalid.
    void SanitiseImage();

private:
    void FillClient(ISduClient& client, ISduClient::Callback callback);

    SduHandler* m_sduHandler = nullptr;
    ResourcePtr m_icon;
    ResourcePtr m_picture;
    ISduClient m_loadClient;
    ISduClient m_saveClient;
    bool m_synchronousSave = false;
};
