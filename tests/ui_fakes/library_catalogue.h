// A library of comics browsed as the loaded set browses it: a stack of filters over a catalogue
// (media type, genre, publisher, series), rows grouped by the top filter's element when it has
// no value, observers told of each recomputed level, covers and rows that are ready, loading or
// never load by frame; and the twelve-comic catalogue of the screen runs with its one- and no-type
// variants.
#pragma once

#include <cstdint>
#include <cstdlib>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "frontend_fakes.h"

namespace ui_fakes {

class BrowseLibrary : public FakeLoadedSet {
public:
    struct Comic {
        FakeMetadata metadata;  // its elements 3, 4, 7 and 8 are what the filters read
        int readyFrame = 0;     // the row loads until this frame
        bool failing = false;   // the row never loads
        bool recent = false;    // in the recently added list
    };

    // Replaces the catalogue and clears the filters.
    void SetCatalogue(std::vector<Comic> comics) {
        m_catalogue = std::move(comics);
        m_filters.clear();
        Rebuild();
    }
    const std::vector<Comic>& Catalogue() const { return m_catalogue; }
    // The frame number rows compare with their ready frame.
    void SetFrame(int frame) { m_frame = frame; }

    // Stepping into a series names it by its row ("3") while the rows are series.
    void PushFilter(MetadataInfo::Element element, const char* tag, bool noRefresh) override {
        std::string value = tag ? tag : "";
        FakeLoadedSet::PushFilter(element, value.c_str(), noRefresh);
        if (element == MetadataInfo::kElementSeries && IsFilteredBySeries() && !value.empty() &&
            value.find_first_not_of("0123456789") == std::string::npos) {
            const int row = CatalogueIndex(std::atoi(value.c_str()));
            value = row < 0 ? "" : Value(m_catalogue[size_t(row)], MetadataInfo::kElementSeries);
        }
        m_filters.emplace_back(int(element), value);
        Rebuild();
        if (!noRefresh) Refreshed(true);
    }
    void PopFilter(bool noRefresh) override {
        if (!m_filters.empty()) m_filters.pop_back();
        Rebuild();
        FakeLoadedSet::PopFilter(noRefresh);
        if (!noRefresh) Refreshed(true);
    }
    void ClearFilter(bool refresh) override {
        FakeLoadedSet::ClearFilter(refresh);
        m_filters.clear();
        Rebuild();
        if (refresh) Refreshed(true);
    }
    void Refresh(MediaState state, bool notify, bool retrieveTags) override {
        FakeLoadedSet::Refresh(state, notify, retrieveTags);
        Refreshed(notify);
    }
    int GetFilterType() const override {
        if (m_filters.empty()) return 0;
        const auto& [element, tag] = m_filters.back();
        if (element < 0) return 1;
        return tag.empty() ? 2 : 3;
    }
    MetadataInfo::Element GetFilterKeyElement() const override {
        return MetadataInfo::Element(m_filters.empty() ? -2 : m_filters.back().first);
    }
    bool HasEmptyFilterValue() const override {
        return m_filters.empty() || m_filters.back().second.empty();
    }
    bool IsFilteredBySeries() const override { return Grouping() == MetadataInfo::kElementSeries; }
    // Grouped by genre, publisher or type, the level lists its groups (the menus read them);
    // grouped by series, each row is a series shown by its first comic.
    int GetNumFilteredItems() const override {
        if (filteredOverride != -3) return filteredOverride;
        const int grouping = Grouping();
        return grouping >= 0 && grouping != MetadataInfo::kElementSeries ? int(m_groups.size())
                                                                         : int(items.size());
    }
    const char* GetFilterItem(unsigned index, int* count) override {
        if (index >= m_groups.size()) return nullptr;
        if (count) *count = m_groups[index].second;
        return m_groups[index].first.c_str();
    }
    int GetFilterItemCount(unsigned row) const override {
        auto found = groupSizes.find(int(row));
        return found == groupSizes.end() ? 1 : found->second;
    }
    bool GetNumItemsFromVirtualFilter(int* count, MetadataInfo::Element element,
                                      const char*) override {
        std::set<std::string> values;
        for (const Comic* comic : Restricted()) values.insert(Value(*comic, element));
        if (count) *count = int(values.size());
        return true;
    }
    int GetItem(int index, const MetadataInfo** metadata, TexturePtr* cover) override {
        if (const int state = RowState(index); state != 2) return state;
        return FakeLoadedSet::GetItem(index, metadata, cover);
    }
    int GetMediaItem(int index, const MediaItem** item) override {
        if (const int state = RowState(index); state != 2) return state;
        return FakeLoadedSet::GetMediaItem(index, item);
    }
    int GetDisplayItem(bool, int index, const char**, TexturePtr* cover,
                       unsigned& coverWidth) override {
        if (const int state = RowState(index); state != 2) return state;
        auto found = items.find(index);
        if (cover) *cover = found->second.cover;
        coverWidth = unsigned(found->second.sdWidth);
        return 2;
    }
    bool DeleteMedia(unsigned row) override {
        calls.push_back("delete " + std::to_string(row));
        if (row >= m_rows.size()) return false;
        // A series row deletes the whole series.
        const std::string series = Value(m_catalogue[m_rows[row]], MetadataInfo::kElementSeries);
        const bool whole = Grouping() == MetadataInfo::kElementSeries;
        std::vector<Comic> kept;
        for (size_t i = 0; i < m_catalogue.size(); ++i)
            if (whole ? Value(m_catalogue[i], MetadataInfo::kElementSeries) != series
                      : i != m_rows[row])
                kept.push_back(m_catalogue[i]);
        m_catalogue.swap(kept);
        Rebuild();
        return true;
    }
    int GetNumRepositoryItems() const override { return busy ? -2 : int(m_catalogue.size()); }
    // The catalogue index of a row.
    int CatalogueIndex(int row) const {
        return row >= 0 && row < int(m_rows.size()) ? int(m_rows[size_t(row)]) : -1;
    }

private:
    // As the loaded set tells its observers after recomputing (a non-null argument: reset).
    void Refreshed(bool notify) {
        for (MediaLoadedSetObserver* observer : std::vector<MediaLoadedSetObserver*>(observers))
            observer->OnDatabaseStatusUpdate(
                MediaLoadedSetObserver::kEventRefreshed,
                notify ? reinterpret_cast<void*>(uintptr_t(1)) : nullptr);
    }
    static std::string Value(const Comic& comic, int element) {
        auto found = comic.metadata.elements.find(element);
        return found == comic.metadata.elements.end() ? "" : found->second;
    }
    // The element the rows are grouped by: the top filter's when it has no value, else -1.
    int Grouping() const {
        if (m_filters.empty()) return -1;
        const auto& [element, tag] = m_filters.back();
        return element >= 0 && tag.empty() ? element : -1;
    }
    std::vector<const Comic*> Restricted() const {
        std::vector<const Comic*> kept;
        for (const Comic& comic : m_catalogue) {
            bool keep = true;
            for (const auto& [element, tag] : m_filters)
                if (element == MetadataInfo::kElementRecentlyAdded)
                    keep = keep && comic.recent;
                else if (element >= 0 && !tag.empty())
                    keep = keep && Value(comic, element) == tag;
            if (keep) kept.push_back(&comic);
        }
        return kept;
    }
    int RowState(int index) const {
        const int catalogued = CatalogueIndex(index);
        if (catalogued < 0) return 0;
        const Comic& comic = m_catalogue[size_t(catalogued)];
        return comic.failing || m_frame < comic.readyFrame ? 1 : 2;
    }
    void Rebuild() {
        items.clear();
        groupSizes.clear();
        m_groups.clear();
        m_rows.clear();
        const int grouping = Grouping();
        std::vector<std::string> seen;
        for (const Comic& comic : m_catalogue) {
            const std::vector<const Comic*> restricted = Restricted();
            if (std::find(restricted.begin(), restricted.end(), &comic) == restricted.end())
                continue;
            const size_t catalogued = size_t(&comic - m_catalogue.data());
            if (grouping < 0) {
                items[int(m_rows.size())] = comic.metadata;
                m_rows.push_back(catalogued);
                continue;
            }
            const std::string value = Value(comic, grouping);
            auto found = std::find(seen.begin(), seen.end(), value);
            if (found != seen.end()) {
                ++m_groups[size_t(found - seen.begin())].second;
                if (grouping == MetadataInfo::kElementSeries)
                    ++groupSizes[int(found - seen.begin())];
                continue;
            }
            seen.push_back(value);
            m_groups.emplace_back(value, 1);
            if (grouping == MetadataInfo::kElementSeries) {
                groupSizes[int(m_rows.size())] = 1;
                items[int(m_rows.size())] = comic.metadata;
                m_rows.push_back(catalogued);
            }
        }
    }

    std::vector<Comic> m_catalogue;
    std::vector<std::pair<int, std::string>> m_filters;  // element, tag ("" groups)
    std::vector<std::pair<std::string, int>> m_groups;   // the level's values and counts
    std::vector<size_t> m_rows;                          // catalogue index of each row
    int m_frame = 0;
};

// The screen runs' library: twelve comics in three series ("Ashfall" 1-5, "Brightwater" 1-4,
// "Cinder Road" 1-3, archives "ashfall_1.mnb" ...) of four media types (nine comics, one manga,
// one fumetti, one preview), two genres and two publishers, with covers cycling
// through `covers` (texture, width of its standard cover). The first comic has chapters,
// extras and credits; the seventh has no version; the tenth loads until frame 90 and the
// twelfth never loads. `types` 1 keeps only comics, 0 gives comics without a type.
inline std::vector<BrowseLibrary::Comic> ScreenCatalogue(
    int types, const std::vector<std::pair<TexturePtr, int>>& covers) {
    static const char* const kTypes[4] = {"metadata_doctype_Comics", "metadata_doctype_Manga",
                                          "metadata_doctype_Fumetti", "metadata_doctype_Previews"};
    static const char* const kGenres[2] = {"metadata_genre_Horror", "metadata_genre_Western"};
    static const char* const kPublishers[2] = {"Northlight Press", "Tallow & Finch"};
    const struct {
        const char* name;
        const char* file;
        int issues;
    } series[3] = {{"Ashfall", "ashfall", 5},
                   {"Brightwater", "brightwater", 4},
                   {"Cinder Road", "cinder_road", 3}};
    std::vector<BrowseLibrary::Comic> comics;
    for (const auto& [name, file, issues] : series)
        for (int issue = 1; issue <= issues; ++issue) {
            const size_t n = comics.size();
            BrowseLibrary::Comic comic;
            FakeMetadata& m = comic.metadata;
            m.archive = std::string(file) + "_" + std::to_string(issue) + ".mnb";
            m.elements[MetadataInfo::kElementSeries] = name;
            m.issue = issue;
            // Nine comics, then one of each other type; Ashfall and the last two Brightwater
            // issues are horror.
            if (types > 0)
                m.elements[MetadataInfo::kElementType] = kTypes[types == 1 || n < 9 ? 0 : n - 8];
            m.elements[MetadataInfo::kElementGenre] = kGenres[n < 5 || n == 7 || n == 8 ? 0 : 1];
            m.elements[MetadataInfo::kElementPublisher] = kPublishers[n < 6 ? 0 : 1];
            m.elements[MetadataInfo::kElementSummary] = "sample_summary";
            if (!covers.empty()) {
                m.cover = covers[n % covers.size()].first;
                m.sdWidth = covers[n % covers.size()].second;
            }
            comic.recent = n >= 9;
            comics.push_back(comic);
        }
    FakeMetadata& first = comics[0].metadata;
    first.chapters = first.extras = true;
    first.lists[MetadataInfo::kElementChapter] = {{"chapter_opening", "chapter1"},
                                                  {"chapter_middle", "chapter2"},
                                                  {"chapter_end", "chapter3"}};
    first.lists[MetadataInfo::kElementExtra] = {{"extra_sketches", "extra1"},
                                                {"extra_interview", "extra2"}};
    first.lists[MetadataInfo::kElementCredit] = {{"credit_writer", "R. Okonkwo-Lind"},
                                                 {"credit_artist", "J. Varga"}};
    comics[6].metadata.version = false;
    comics[9].readyFrame = 90;
    comics[11].failing = true;
    return comics;
}

}  // namespace ui_fakes
