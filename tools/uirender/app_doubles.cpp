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

std::vector<std::pair<FwHashedString, std::string>> g_strings;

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
    g_strings.clear();
    std::ifstream in(path);
    if (!in) return true;
    std::string line;
    while (std::getline(in, line)) {
        const size_t equals = line.find('=');
        if (line.empty() || line[0] == '#' || equals == std::string::npos) continue;
        g_strings.emplace_back(FwHashedString(line.substr(0, equals).c_str()),
                               line.substr(equals + 1));
    }
    return !in.bad();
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

bool LocaleManager::Lookup(FwHashedString const& key, String& out, Locale*, LanguageId) const {
    for (auto const& [hashed, text] : uirender::g_strings)
        if (hashed == key) {
            out.SetTo(text.c_str());
            return true;
        }
    return false;
}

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

FwStd::IntrusivePtr<Texture> NetworkImageLoader::GetImage(unsigned int id, int, int, bool) {
    const uirender::Cover* cover = id ? CoverOf(int(id - 1)) : nullptr;
    return cover ? cover->texture : FwStd::IntrusivePtr<Texture>();
}

// The options at their defaults: the second control scheme.
bool Option::GetValue(int& value) const {
    value = 1;
    return true;
}

Option* OptionsManager::GetOption(int set, char const* tag) const {
    static Option controls;
    return set == 2 && tag && std::strcmp(tag, "options_controls") == 0 ? &controls : nullptr;
}

int MediaLoadedSet::GetFilterItemCount(unsigned int) {
    return uirender::kLibrarySize;
}

int MediaLoadedSet::GetMediaState() const {
    return uirender::g_covers.empty() ? 1 : 0;
}

// The sample library has no filters, metadata texts or bookmarks.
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

Bookmark const* BookmarkManager::GetBookmark(int, int) const {
    return nullptr;
}

void FrontendManager::GetFormattedDate(DateTime const*, char* out, unsigned int size) const {
    if (size) out[0] = 0;
}
