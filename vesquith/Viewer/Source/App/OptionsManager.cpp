// Options manager: reading the description, the load sequence (first-release file, then the
// current one), storing, saving and restoring values.
#include "App/OptionsManager.h"

#include <algorithm>
#include <cstring>

#include "App/LocaleManager.h"
#include "App/SaveDataSerialiser.h"
#include "Archive/ArchiveManager.h"
#include "Fp/FwMem.h"
#include "SaveData/SaveDataMgr.h"

namespace {

// The first-release file's values, words 1 to 11, in this order.
const char* const kRel1Tags[] = {
    "options_page",   "options_cam",        "options_help",        "options_controls",
    "options_format", "options_autosave",   "options_applanguage", "options_sfx",
    "options_mp3",    "options_soundtrack", "options_track",
};

// Builds the option sets from an XML description and moves their values between the registry and
// save data. Values travel as pairs of key and value, four bytes each, through m_storedOptions. A
// description must be parsed before a serialiser is attached, as the option count sets the block
// size. Saving and loading go through the serialiser if one is registered, otherwise through the
// save-data handler. Load callbacks apply the values and leave flags; Update, called regularly on
// the main thread, starts the second load and tells the listeners.
uint32_t ReadWord(const uint8_t* p) {
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}
// Lowest byte first, whatever the processor's own order, to match ReadWord: 0x01020304 is written
// as 04 03 02 01.
void WriteWord(uint8_t* p, uint32_t value) {
    for (int i = 0; i < 4; ++i) p[i] = uint8_t(value >> (8 * i));
}

// The hash of the tag is the key in the registry and in the converted saved pairs, so renaming a
// tag cuts the option off from its saved value.
uint32_t KeyOf(const char* tag) {
    return FwHashedString(tag).GetHash();
}

int AttributeS32(FpXmlParser& parser, const char* name, int fallback) {
    return parser.FindAttribute(name) ? parser.GetAttributeValueS32(fallback) : fallback;
}
int ChildS32(FpXmlParser& parser, const char* name, int fallback) {
    return parser.FindChildAttribute(name) ? parser.GetChildAttributeValueS32(fallback) : fallback;
}

// Without a locale manager the key itself serves as the text.
void LookupInto(const char* key, char* out, unsigned size) {
    String text(out, size);
    if (LocaleManager* locales = LocaleManager::ms_pSingleton)
        locales->Lookup(FwHashedString(key), text, nullptr, kLanguageNone);
    else
        text.SetTo(key);
}

}  // namespace

OptionsManager::OptionsManager() {
    // Cleared so that Restore can test the first word before a load has filled the buffer; Restore
    // also copes with a failed allocation.
    m_rel1Buffer =
        static_cast<uint8_t*>(FwMem::CallAllocCallback(kRel1Size, 16, __FILE__, __LINE__));
    if (m_rel1Buffer) std::memset(m_rel1Buffer, 0, kRel1Size);
}

OptionsManager::~OptionsManager() {
    DestroySets();
    if (m_specText) FwMem::CallFreeCallback(m_specText);
    if (m_rel1Buffer) FwMem::CallFreeCallback(m_rel1Buffer);
}

// These two entries have no option in a set; they sit in the registry beside the options' values.
// LoadCbRel1 later raises the second one to 1.
void OptionsManager::InsertInternalKeys() {
    m_registry.AddEntry(KeyOf(kShowAutosaveWarning), 1);
    m_registry.AddEntry(KeyOf(kConvertedFromRel1), 0);
}

// The sets own their options, and each option deletes its gadget data. Registry entries are left
// alone, so values outlast the sets.
void OptionsManager::DestroySets() {
    for (OptionSet* set : m_sets) {
        for (Option* option : *set) delete option;
        delete set;
    }
    m_sets.clear();
}

bool OptionsManager::ParseSpec(int archiveId, const char* fileName) {
    ArchiveManager* archives = ArchiveManager::ms_pSingleton;
    if (!archives || !fileName) return false;
    unsigned size = 0;
    // One attempt: a missing description would make a retrying load wait for ever.
    void* text = archives->LoadFile(archiveId, fileName, &size);
    if (!text) return false;
    // The parse keeps its own copy of the text, so the loaded file can be freed straight after.
    const bool ok = ParseSpecText(static_cast<const char*>(text), size);
    FwMem::CallFreeCallback(text);
    return ok;
}

// Null or empty input leaves the present sets as they are. Past that check the old sets are gone,
// and a failure ends with no sets at all.
bool OptionsManager::ParseSpecText(const char* text, unsigned size) {
    if (!text || size == 0) return false;
    DestroySets();
    if (m_specText) FwMem::CallFreeCallback(m_specText);
    m_specText = static_cast<char*>(FwMem::CallAllocCallback(size + 1, 16, __FILE__, __LINE__));
    if (!m_specText) return false;
    std::memcpy(m_specText, text, size);
    m_specText[size] = '\0';
    m_parser.Reset();
    if (m_parser.SetXmlData(m_specText, size, false) && BuildSets()) {
        // Pairs stored under an earlier description must not pass for this one's.
        std::memset(m_storedOptions, 0, sizeof m_storedOptions);
        return true;
    }
    // The options point into the text: they go with it.
    DestroySets();
    m_parser.Reset();
    FwMem::CallFreeCallback(m_specText);
    m_specText = nullptr;
    return false;
}

bool OptionsManager::BuildSets() {
    FpXmlParser& parser = m_parser;
    if (!parser.FindElement("optionspec")) return false;
    m_version = AttributeS32(parser, "version", 0);
    if (!parser.FindAttribute("sets")) return false;
    const int sets = parser.GetAttributeValueS32(0);
    // The counts of the file bound the loops only; nothing is reserved from them.
    if (!parser.FindChildElement(nullptr) || !parser.IntoElement()) return sets <= 0;
    m_optionCount = 0;
    m_valueOptionCount = 0;
    // The position counts child elements, not sets. With a set, some other element and a set under
    // sets="3", the two sets must carry the ids 0 and 2.
    for (int p = 0; p < sets; ++p) {
        if (p > 0 && !parser.FindNextElement(nullptr)) return false;
        const char* name = parser.GetTagName();
        if (!name || std::strcmp(name, "set") != 0) continue;  // takes up the position
        if (AttributeS32(parser, "id", -1) != p) return false;
        auto* set = new OptionSet();
        // Listed before it is filled, so that on an early return ParseSpecText can still free it
        // through DestroySets.
        m_sets.push_back(set);
        const int options = AttributeS32(parser, "options", 0);
        const int back = AttributeS32(parser, "back", 0);
        for (int i = 0; i < options; ++i) {
            // Fewer elements than the "options" attribute announces fail the parse; surplus ones
            // are not read.
            if (!(i == 0 ? parser.FindChildElement(nullptr) : parser.FindNextChildElement(nullptr)))
                return false;
            if (!parser.FindChildAttribute("tag")) return false;
            const char* tag = parser.GetChildAttributeValue();
            const uint32_t key = KeyOf(tag);
            const char* gadget =
                parser.FindChildAttribute("gadget") ? parser.GetChildAttributeValue() : "";
            OptionGadgetData* data = nullptr;
            if (std::strcmp(gadget, "slider") == 0) {
                const int min = ChildS32(parser, "min", 0);
                const int max = ChildS32(parser, "max", 0);
                // The file counts defaults from one: 5 becomes 4, and a missing default gives -1,
                // which is raised to 0 when the entry is added.
                const int initial = ChildS32(parser, "default", 0) - 1;
                // An empty or reversed range leaves the option without a value, though it still
                // takes its place in the set.
                if (min < max) {
                    data = new OptionGadgetSliderData(&m_registry, key, min, max);
                    m_registry.AddEntry(key, std::max(initial, 0));
                }
            } else if (std::strcmp(gadget, "combo") == 0) {
                const int count = ChildS32(parser, "opts", 0);
                const int initial = ChildS32(parser, "default", 0) - 1;
                if (count != 0) {
                    auto* combo = new OptionGadgetComboData(&m_registry, key, count);
                    m_registry.AddEntry(key, std::max(initial, 0));
                    // The texts come from opt1, opt2 and so on, up to the first gap: opts="4"
                    // without opt3 yields two texts. The longest name, "opt" with ten digits and
                    // the zero, takes 14 of the 16 bytes.
                    for (int c = 1; c <= count; ++c) {
                        char attribute[16];
                        std::snprintf(attribute, sizeof attribute, "opt%d", c);
                        if (!parser.FindChildAttribute(attribute)) break;
                        combo->optionKeys.push_back(parser.GetChildAttributeValue());
                    }
                    data = combo;
                }
            }
            if (data) ++m_valueOptionCount;
            const int forward = ChildS32(parser, "forward", -1);
            set->push_back(new Option(tag, key, forward, back, data));
            ++m_optionCount;
        }
    }
    return true;
}

int OptionsManager::GetNumOptions(int set) const {
    return set >= 0 && set < int(m_sets.size()) ? int(m_sets[set]->size()) : 0;
}

// The manager keeps ownership; the pointer is good until the next description is parsed.
Option* OptionsManager::GetOptionAt(int set, int index) {
    if (set < 0 || set >= int(m_sets.size())) return nullptr;
    OptionSet& options = *m_sets[set];
    return index >= 0 && index < int(options.size()) ? options[index] : nullptr;
}

// Compares hashes, not the tag texts, and returns the first match in the set.
Option* OptionsManager::GetOption(int set, const char* tag) {
    if (!tag || set < 0 || set >= int(m_sets.size())) return nullptr;
    const uint32_t key = KeyOf(tag);
    for (Option* option : *m_sets[set])
        if (option->key == key) return option;
    return nullptr;
}

// All three clients name the same user id and file, so LoadCbRel1 tells the first-release format
// by its size. That client has its own buffer and shows no load error dialog, as a mismatch merely
// leads on to the second load. Loading and saving the current format share m_storedOptions.
void OptionsManager::SetSduData(SduHandler* handler, ResourcePtr icon, ResourcePtr picture) {
    m_sduHandler = handler;
    m_icon = icon;
    m_picture = picture;
    auto fill = [](ISduClient& client, void* buffer, uint32_t size, uint32_t flags,
                   ISduClient::Callback callback, intptr_t argument) {
        client.userId = kUserId;
        client.fileName = kFileName;
        client.buffer = buffer;
        client.size = size;
        client.flags = flags;
        client.callback = callback;
        client.argument = argument;
        client.ResetResult();
    };
    const intptr_t self = reinterpret_cast<intptr_t>(this);
    fill(m_loadClient, m_storedOptions, kStoredSize, 0, LoadCb, self);
    fill(m_saveClient, m_storedOptions, kStoredSize, 0, nullptr, 0);
    fill(m_rel1Client, m_rel1Buffer, kRel1Size, ISduClient::kFlagNoLoadErrorDialog, LoadCbRel1,
         self);
}

// If registration fails, m_serialiser stays as it was, and with none set Save and Load keep to the
// handler.
void OptionsManager::SetSduData(SaveDataSerialiser* serialiser) {
    if (!serialiser) return;
    if (serialiser->RegisterDataType(kUserId, unsigned(m_optionCount + 1) * 4, OnSerialiseCb, this))
        m_serialiser = serialiser;
}

// Also renews the copy EqualToStored compares with, so the values count as unchanged right after a
// store.
void OptionsManager::Store() {
    m_registry.Serialize(m_storedOptions, kStoredSize);
    // The serialiser's block holds as many leading pairs as fit.
    if (m_serialiser && m_serialiserBlock)
        std::memcpy(m_serialiserBlock, m_storedOptions,
                    std::min<unsigned>(m_serialiserBlockSize, kStoredSize));
}

bool OptionsManager::EqualToStored() const {
    return m_registry.CompareBuffer(m_storedOptions, kStoredSize) == OptionsRegistry::kOk;
}

// The result says whether a save was started, not whether it succeeded. It is false when the
// handler is missing or busy or the save-data manager is not ready.
bool OptionsManager::Save() {
    Store();
    bool started = false;
    if (m_serialiser) {
        m_serialiser->Save(false);
        started = true;
    } else if (m_sduHandler && !m_sduHandler->HasClient()) {
        SaveDataMgr* saveData = SaveDataMgr::ms_pSingleton;
        if (saveData && saveData->IsReady()) {
            char title[128], subtitle[128], detail[512];
            LookupInto("options_sd_title", title, sizeof title);
            LookupInto("options_sd_sdtitle", subtitle, sizeof subtitle);
            LookupInto("options_sd_detail", detail, sizeof detail);
            saveData->SetSysFile(SaveDataMgr::kIcon0, m_icon);
            if (m_picture) saveData->SetSysFile(SaveDataMgr::kPic1, m_picture);
            saveData->SetSysFileParamInfo(title, subtitle, detail, 1);
            started = m_sduHandler->Save(&m_saveClient, false);
        }
    }
    // Told even when no save could be started, as the values have been stored in memory by then.
    SignalAll(IOptionsAwareness::kNotifyOnSave);
    return started;
}

// With the handler, the first-release client goes first; its callback decides whether the current
// format has to be read.
void OptionsManager::Load() {
    m_dataLoaded = false;
    if (m_serialiser)
        m_serialiser->Load();
    else if (m_sduHandler)
        m_sduHandler->Load(&m_rel1Client);
}

void OptionsManager::Update() {
    // The second load waits until the handler has let go of its client. The flag is cleared once
    // the load is accepted, so a refusal is tried again at the next Update.
    if (m_reloadPending && m_sduHandler && !m_sduHandler->HasClient()) {
        if (m_sduHandler->Load(&m_loadClient)) m_reloadPending = false;
    }
    // Read and cleared in one atomic step, so a load that finishes meanwhile raises the flag again
    // and is not lost.
    if (m_signalPending.exchange(false)) SignalAll(2);
}

bool OptionsManager::IsLoadComplete() const {
    if (m_serialiser) return m_serialiser->IsLoadComplete();
    return m_loadClient.ok || m_rel1Client.done;
}

void OptionsManager::Restore() {
    OptionsRegistry::Lock lock(m_registry);
    // Word 0 holds the mark and words 1 to 11 the values. They are rewritten as pairs of eight
    // bytes: for i = 2, the key of "options_help" goes to offset 16 and word 3, from offset 12, to
    // offset 20.
    if (m_rel1Buffer && ReadWord(m_rel1Buffer) == kRel1Mark) {
        std::memset(m_storedOptions, 0, sizeof m_storedOptions);
        for (unsigned i = 0; i < 11; ++i) {
            WriteWord(m_storedOptions + 8 * i, KeyOf(kRel1Tags[i]));
            WriteWord(m_storedOptions + 8 * i + 4, ReadWord(m_rel1Buffer + 4 * (i + 1)));
        }
    }
    m_registry.Integrate(m_storedOptions, kStoredSize);
}

void OptionsManager::SignalAll(int mode) {
    for (OptionSet* set : m_sets)
        for (Option* option : *set) option->SignalListeners(mode);
}

// On the save-data worker: the values are applied under the registry's lock; the listeners
// (language, volume, the data bag) hear of them on the main thread in Update.
void OptionsManager::ApplyLoaded() {
    Restore();
    m_dataLoaded = true;
    // Raised last, so that the listeners read the new values when Update sees it.
    m_signalPending = true;
}

// The last argument is the manager itself, as SetSduData passed it. A size other than the first
// release's leaves the registry untouched and asks Update for the second load.
void OptionsManager::LoadCbRel1(int size, intptr_t manager) {
    auto* self = reinterpret_cast<OptionsManager*>(manager);
    if (size != int(kRel1Size)) {
        self->m_reloadPending = true;
        return;
    }
    // Held over both steps, so others who take the lock see the values and the conversion mark
    // change together. Restore locks again on the same thread, so the lock has to be re-entrant.
    OptionsRegistry::Lock lock(self->m_registry);
    self->ApplyLoaded();
    self->m_registry.UpdateEntry(KeyOf(kConvertedFromRel1), 1);
}

// The data already lies in m_storedOptions, the load client's buffer. A failed, empty or oversized
// load changes no value.
void OptionsManager::LoadCb(int size, intptr_t manager) {
    auto* self = reinterpret_cast<OptionsManager*>(manager);
    if (size <= 0 || unsigned(size) > kStoredSize) return;
    self->ApplyLoaded();
}

// The block is remembered on each call, loaded or not, because Store writes into it later; it must
// stay valid until another replaces it. On a load, a block shorter than m_storedOptions leaves
// zeros behind its data, and a longer one is cut.
void OptionsManager::OnSerialiseCb(char* data, unsigned size, bool loaded, void* manager) {
    auto* self = static_cast<OptionsManager*>(manager);
    self->m_serialiserBlock = data;
    self->m_serialiserBlockSize = size;
    if (!loaded) return;
    std::memset(self->m_storedOptions, 0, sizeof self->m_storedOptions);
    std::memcpy(self->m_storedOptions, data, std::min<unsigned>(size, kStoredSize));
    self->ApplyLoaded();
}
