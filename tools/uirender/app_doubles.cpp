// The application services of the renderers, answered from uirender's own tables.
#include "app_doubles.h"

#include <cstring>
#include <fstream>
#include <utility>
#include <vector>

#include "Archive/ArchiveManager.h"
#include "Ui/FrontendServices.h"

namespace uirender {
namespace {

Locale* g_strings = nullptr;  // registered with the front-end manager's locales

struct Cover {
    TexturePtr texture;
    unsigned sdWidth = 0;
};
std::vector<Cover> g_covers;
int g_frame = 0;
constexpr int kLibrarySize = 8;
constexpr int kReadyFrame = 3;
// The width a thumbnail record gives each cover: the 256-wide thumbnail holds a 180-wide image.
const std::pair<const char*, unsigned> kCoverFiles[] = {{"covers/cover_quad_a.dds", 128},
                                                        {"covers/cover_quad_b.dds", 128},
                                                        {"covers/cover_sd.dds", 180},
                                                        {"covers/cover_padded.dds", 100}};

const Cover* CoverOf(int index) {
    if (g_covers.empty() || index < 0 || index >= kLibrarySize) return nullptr;
    return &g_covers[size_t(index) % g_covers.size()];
}

MetadataInfo g_metadata[kLibrarySize];

}  // namespace

bool LoadStringTable(const std::string& path) {
    CloseStringTable();
    std::ifstream in(path);
    if (!in) return true;
    LocaleManager* locales = LocaleManager::ms_pSingleton;
    if (!locales) return false;
    const LanguageId language = locales->GetCurrentLanguage();
    Locale* locale = LocaleManager::Create(LocaleManager::kStatic, nullptr);
    if (!locale || !locale->SetLanguage(1) || !locale->AddTable(language)) {
        LocaleManager::Destroy(locale);
        return false;
    }
    std::string line;
    while (std::getline(in, line)) {
        const size_t equals = line.find('=');
        if (line.empty() || line[0] == '#' || equals == std::string::npos) continue;
        locale->AddEntry(language, line.substr(0, equals).c_str(), line.c_str() + equals + 1);
    }
    locales->Add(LocaleManager::kStatic, locale);
    g_strings = locale;
    return !in.bad();
}

void CloseStringTable() {
    if (g_strings && LocaleManager::ms_pSingleton) LocaleManager::ms_pSingleton->Remove(g_strings);
    g_strings = nullptr;
}

FrontendOption* DefaultOptions::GetOption(int set, const char* tag) {
    // The only option the renderers read; its value stays at the default.
    class Controls : public FrontendOption {
    public:
        const char* GetTag() const override { return "options_controls"; }
        int GetForward() const override { return -1; }
        int GetBack() const override { return -1; }
        Kind GetKind() const override { return kCombo; }
        bool GetValue(int& value) const override {
            value = 1;
            return true;
        }
        bool SetValue(int) override { return false; }
        bool CanIncrement() const override { return false; }
        bool CanDecrement() const override { return false; }
    };
    static Controls controls;
    return set == 2 && tag && std::strcmp(tag, "options_controls") == 0 ? &controls : nullptr;
}

void OpenSampleLibrary(int archiveId) {
    g_covers.clear();
    ArchiveManager* archives = ArchiveManager::ms_pSingleton;
    if (!archives || archiveId <= 0) return;
    // Covers the archive lacks fail to load and are left out.
    for (auto [name, sdWidth] : kCoverFiles) {
        TexturePtr texture = archives->RequestTexture(archiveId, name, ArchiveManager::kPriority2,
                                                      nullptr, nullptr, 0);
        if (!texture) continue;
        texture->WaitForLoad();
        if (texture->IsReady()) g_covers.push_back({texture, sdWidth});
    }
}

void CloseSampleLibrary() {
    g_covers.clear();
}

void SetLibraryFrame(int frame) {
    g_frame = frame;
}

}  // namespace uirender

using uirender::CoverOf;

unsigned int MetadataInfo::GetThumbImageWidth(char const*) const {
    const uirender::Cover* cover = CoverOf(int(this - uirender::g_metadata));
    return cover ? cover->sdWidth : 0;
}

unsigned int MetadataInfo::GetThumbImageHeight(char const*) const {
    return 256;
}

int MediaLoadedSet::GetNumFilteredItems() const {
    return uirender::g_covers.empty() ? 0 : uirender::kLibrarySize;
}

int MediaLoadedSet::GetItem(int index, MetadataInfo const** metadata,
                            FwStd::IntrusivePtr<Texture>* cover) {
    const uirender::Cover* found = CoverOf(index);
    if (!found) return 0;
    if (uirender::g_frame < uirender::kReadyFrame) return 1;
    if (metadata) *metadata = &uirender::g_metadata[index];
    if (cover) *cover = found->texture;
    return 2;
}

int MediaLoadedSet::GetDisplayItem(bool, int index, char const**,
                                   FwStd::IntrusivePtr<Texture>* cover, unsigned int& coverWidth) {
    const uirender::Cover* found = CoverOf(index);
    if (!found) return 0;
    if (uirender::g_frame < uirender::kReadyFrame) return 1;
    if (cover) *cover = found->texture;
    coverWidth = found->sdWidth;
    return 2;
}

int MediaLoadedSet::GetFilterItemCount(unsigned int) {
    return uirender::kLibrarySize;
}

int MediaLoadedSet::GetMediaState() const {
    return uirender::g_covers.empty() ? 1 : 0;
}

// The sample library has no filters or metadata texts.
int MediaLoadedSet::GetFilterType() const {
    return 0;
}

int MediaLoadedSet::GetFilterKeyElement() const {
    return -2;
}

bool MetadataInfo::GetElementLocalised(int, String&, int, bool*) const {
    return false;
}

char const* MetadataInfo::GetElementData(int, int) const {
    return nullptr;
}

void MetadataInfo::MakeDisplayName(String& out) const {
    out.SetTo("Comic");
}

int MetadataInfo::GetCreditCount() const {
    return 0;
}

DateTime const* MetadataInfo::GetFirstPublicationDate() const {
    return nullptr;
}

bool MetadataInfo::IsCleared() const {
    return false;
}
