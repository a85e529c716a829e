// ViewerMediaItem: the display item's texts from the media item's metadata.
#include "App/ViewerMediaItem.h"

#include <cstring>

#include "Fp/String.h"

namespace {

// The texts exist once the metadata has been read, and need room for at least their end.
bool CanWrite(const MediaItem& item, char* out, unsigned size) {
    if (!out || size == 0) return false;
    out[0] = '\0';
    return item.IsPopulated();
}

}  // namespace

bool ViewerMediaItem::Initialise(const char* path) {
    m_item.Reset();
    if (!path || !path[0] || std::strlen(path) >= MediaItem::kPathSize) return false;
    m_item.Initialise(path, nullptr);
    return true;
}

bool ViewerMediaItem::GetDisplayName(char* out, unsigned size) const {
    if (!CanWrite(m_item, out, size)) return false;
    String text(out, size);
    m_item.GetMetadata().MakeDisplayName(text);
    return true;
}

bool ViewerMediaItem::GetPublisherName(char* out, unsigned size) const {
    if (!CanWrite(m_item, out, size)) return false;
    String(out, size).SetTo(m_item.GetMetadata().m_publisher);
    return true;
}

bool ViewerMediaItem::GetSummary(char* out, unsigned size) const {
    if (!CanWrite(m_item, out, size)) return false;
    String text(out, size);
    return m_item.GetMetadata().GetElementLocalised(MetadataInfo::kElementSummary, text, 0,
                                                    nullptr);
}
