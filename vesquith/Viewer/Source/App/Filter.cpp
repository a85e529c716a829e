// Filter: a browse condition's push into the media manager, its count and its removal.
#include "App/Filter.h"

#include <cstdlib>

#include "App/MediaManager.h"
#include "Fp/StringUtils.h"

namespace {

// Applies one browse condition to the shared media manager for as long as the object lives: the
// constructor pushes it and takes a count, and the destructor pushes neutral values back. The
// condition itself lives in the manager, so the filters that exist at one time affect each other's
// counts. An element without a value stands for a list to choose from, such as all publishers,
// while one with a value narrows the items.
Filter::Kind KindOf(MetadataInfo::Element element, const char* value) {
    // These elements are virtual whatever value is passed. For the rest, a null value and an empty
    // string are treated alike.
    if (element == MetadataInfo::kElementRecentlyAdded || element == MetadataInfo::kElementUnread ||
        element == MetadataInfo::kElementAll)
        return Filter::kKindVirtual;
    return value && value[0] ? Filter::kKindValue : Filter::kKindEmptyValue;
}

}  // namespace

Filter::Filter(MetadataInfo::Element element, const char* value)
    : m_kind(KindOf(element, value)), m_element(element) {
    // The value has to be stored before OnPush, which reads m_value to choose what to push.
    StringUtils::StrCopy(m_value, value ? value : "", int(kValueSize));
    OnPush();
}

Filter::~Filter() {
    OnPop();
}

void Filter::OnPush() {
    if (MediaManager* media = MediaManager::ms_pSingleton) {
        const bool empty = IsEmptyValue();
        switch (m_element) {
            case MetadataInfo::kElementRecentlyAdded:
                media->PushFilterGenre(MetadataInfo::kGenreRecentlyAdded, true);
                break;
            case MetadataInfo::kElementUnread:
                media->PushFilterGenre(MetadataInfo::kGenreUnread, true);
                break;
            case MetadataInfo::kElementPublisher:
                if (empty)
                    media->PushFilterPublishers();
                else
                    media->PushPublisher(m_value);
                break;
            case MetadataInfo::kElementType:
                // An empty type or genre pushes nothing, whereas an empty publisher or series has
                // a push of its own. kElementAll falls to the default and pushes nothing either.
                if (!empty)
                    media->PushFilterType(
                        MetadataInfo::TypeFlags(MetadataInfo::GetTypeFlagByTag(m_value)), true);
                break;
            case MetadataInfo::kElementGenre:
                if (!empty)
                    media->PushFilterGenre(
                        MetadataInfo::GenreFlags(MetadataInfo::GetGenreFlagByTag(m_value)), true);
                break;
            case MetadataInfo::kElementSeries:
                if (empty)
                    media->PushFilterSeries();
                else
                    // Read as an unsigned decimal number: text without a leading digit is 0.
                    media->PushSeries(int(std::strtoul(m_value, nullptr, 10)));
                break;
            default:
                break;
        }
    }
    // Counting comes after the push so that the totals reflect this condition. Without a manager,
    // Update returns at once and m_count keeps its value.
    Update();
}

void Filter::Update() {
    MediaManager* media = MediaManager::ms_pSingleton;
    if (!media) return;
    const bool empty = IsEmptyValue();
    switch (m_element) {
        case MetadataInfo::kElementRecentlyAdded:
        case MetadataInfo::kElementUnread:
            m_count = media->GetNumItems();
            break;
        case MetadataInfo::kElementAll:
            m_count = 0;
            break;
        case MetadataInfo::kElementPublisher:
            // The count follows what the condition offers: with no value it is the number of
            // publishers, and with one set it is the number of items left. Type, genre and series
            // work the same way.
            m_count = empty ? media->GetNumPublishers() : media->GetNumItems();
            break;
        case MetadataInfo::kElementType:
            m_count = empty ? media->GetNumTypes() : media->GetNumItems();
            break;
        case MetadataInfo::kElementGenre:
            m_count = empty ? media->GetNumGenres() : media->GetNumItems();
            break;
        case MetadataInfo::kElementSeries:
            m_count = empty ? media->GetNumSeries() : media->GetNumItems();
            break;
        default:
            break;
    }
}

// Pushes fixed neutral values and does not bring back what was set before this filter. If a genre
// filter was made while another genre was in force, its removal pushes kGenreAll, not the earlier
// genre.
void Filter::OnPop() {
    MediaManager* media = MediaManager::ms_pSingleton;
    if (!media) return;
    switch (m_element) {
        case MetadataInfo::kElementGenre:
            media->PushFilterGenre(MetadataInfo::kGenreAll, true);
            // A series choice is cleared together with the genre or publisher above it, so it does
            // not outlast the list it was picked from.
            media->PushSeries(-1);
            break;
        case MetadataInfo::kElementSeries:
            media->PushSeries(-1);
            break;
        case MetadataInfo::kElementPublisher:
            media->PushPublisher(nullptr);
            media->PushSeries(-1);
            break;
        default:
            // Type, unread, recently added and kElementAll have no case of their own and end here,
            // where type and genre are both reset and the series and publisher are not touched.
            media->PushFilterType(MetadataInfo::kTypeAll, false);
            media->PushFilterGenre(MetadataInfo::kGenreAll, false);
            break;
    }
}
