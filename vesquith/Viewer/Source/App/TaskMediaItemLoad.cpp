// TaskMediaItemLoad: the load of its type, answered in the succeeded flag.
#include "App/TaskMediaItemLoad.h"

#include "App/MediaItem.h"

// Runs the one load chosen in Initialise on a borrowed item and keeps its outcome in a flag, which
// Initialise clears so that a reused task does not show the previous result.
void TaskMediaItemLoad::Initialise(MediaItem* item, LoadType type) {
    m_item = item;
    m_loadType = type;
    m_succeeded = false;
}

void TaskMediaItemLoad::Execute() {
    // Without an item the flag stays as it was.
    if (!m_item) return;
    switch (m_loadType) {
        case kLoadAll:
            m_succeeded = m_item->Load();
            break;
        case kLoadMetadata:
            m_succeeded = m_item->LoadMetadata();
            break;
        case kLoadCover:
            m_succeeded = m_item->LoadCover();
            break;
        default:
            m_succeeded = false;
            break;
    }
}
