// The option sets read from "options.xml", their values in the registry, and the options file
// "OPTDATA.DAT" (with the first-release 92-byte form) through the save-data handler.
#pragma once

#include <atomic>
#include <cstdint>
#include <vector>

#include "App/Option.h"
#include "App/OptionsRegistry.h"
#include "App/SduHandler.h"
#include "Resources/Resource.h"

class SaveDataSerialiser;

// The options screens read the sets through OptionsSource.
class OptionsManager : public OptionsSource {
public:
    static constexpr unsigned kStoredSize = 32500;
    static constexpr unsigned kRel1Size = 92;
    static constexpr uint32_t kRel1Mark = 7;
    static constexpr const char* kUserId = "OPTS";
    static constexpr const char* kFileName = "OPTDATA.DAT";
    static constexpr const char* kShowAutosaveWarning = "internal_showAutosaveWarning";
    static constexpr const char* kConvertedFromRel1 = "internal_convertedFromRel1";

    OptionsManager();
    ~OptionsManager() override;
    OptionsManager(const OptionsManager&) = delete;
    OptionsManager& operator=(const OptionsManager&) = delete;

    void InsertInternalKeys();
    // Reads the description from a registered archive; false when it is missing or broken.
    bool ParseSpec(int archiveId, const char* fileName);
    // The same from text (copied); a failed parse leaves no option behind.
    bool ParseSpecText(const char* text, unsigned size);
    void SetSduData(SduHandler* handler, ResourcePtr icon, ResourcePtr picture);
    void SetSduData(SaveDataSerialiser* serialiser);
    Option* GetOption(int set, const char* tag) override;
    int GetNumSets() const { return int(m_sets.size()); }
    int GetNumOptions(int set) const override;
    Option* GetOptionAt(int set, int index) override;

    void Store() override;
    bool EqualToStored() const override;
    bool Save() override;
    void Load();
    // Once per frame on the main thread: starts the pending current-format load and tells the
    // listeners of values a load applied on the save-data worker.
    void Update();
    bool IsLoadComplete() const;
    bool IsDataLoaded() const { return m_dataLoaded; }
    void Restore();

    static void LoadCb(int size, intptr_t manager);
    static void LoadCbRel1(int size, intptr_t manager);
    static void OnSerialiseCb(char* data, unsigned size, bool loaded, void* manager);

    OptionsRegistry& GetRegistry() { return m_registry; }
    int GetOptionCount() const { return m_optionCount; }
    int GetValueOptionCount() const { return m_valueOptionCount; }
    int GetVersion() const { return m_version; }
    const uint8_t* GetStoredOptions() const { return m_storedOptions; }

private:
    using OptionSet = std::vector<Option*>;
    bool BuildSets();
    void DestroySets();
    void SignalAll(int mode);
    void ApplyLoaded();

    FpXmlParser m_parser;
    char* m_specText = nullptr;
    int32_t m_version = 0;
    std::vector<OptionSet*> m_sets;
    int32_t m_optionCount = 0;
    int32_t m_valueOptionCount = 0;
    uint8_t m_storedOptions[kStoredSize] = {};
    uint8_t* m_rel1Buffer = nullptr;
    std::atomic<bool> m_reloadPending{false};
    OptionsRegistry m_registry;
    SduHandler* m_sduHandler = nullptr;
    ResourcePtr m_icon;
    ResourcePtr m_picture;
    ISduClient m_loadClient;
    ISduClient m_saveClient;
    ISduClient m_rel1Client;
    SaveDataSerialiser* m_serialiser = nullptr;
    char* m_serialiserBlock = nullptr;
    unsigned m_serialiserBlockSize = 0;
    std::atomic<bool> m_dataLoaded{false};
    std::atomic<bool> m_signalPending{false};
};
