// ListHandler: a block is written when the next entry would pass its 16,379th byte.
#include "App/ListHandler.h"

#include <cstdio>

namespace {

// Gathers entries in one memory block and saves it under a running index when the next entry would
// not fit. Write saves nothing before that point, so Flush has to be called at the end to store
// the last, partly filled block.
constexpr unsigned kLimit = SimplelistBlock::kBlockSize - 5;  // 16,379
constexpr unsigned kEntryOverhead = RepositoryCommon::ms_s32Size + RepositoryCommon::ms_u8Size;

}  // namespace

ListHandler::ListHandler(const char* folder, const char* kind) {
    std::snprintf(m_kind, sizeof m_kind, "%s", kind ? kind : "");
    std::snprintf(m_folder, sizeof m_folder, "%s", folder ? folder : "");
    RestartBlock();
}

void ListHandler::RestartBlock() {
    m_block.Clear();
    m_block.Bytes()[SimplelistBlock::kBlockSize - 1] = 3;
}

bool ListHandler::Write(const void* data, int length) {
    // An entry too long even for an empty block is refused at once, since saving the current block
    // would not make room for it.
    if (length < 0 || unsigned(length) + kEntryOverhead > kLimit) return false;
    if (m_block.GetUsed() + unsigned(length) + kEntryOverhead > kLimit) {
        // On failure the block and its index stay as they are and the new entry is not added.
        if (m_block.Save(m_folder, m_kind, m_index) != SimplelistBlock::kBlockSize) return false;
        RestartBlock();
        ++m_index;
    }
    m_block.Append(data, length);
    return true;
}

bool ListHandler::Flush() {
    const bool whole = m_block.Save(m_folder, m_kind, m_index) == SimplelistBlock::kBlockSize;
    RestartBlock();
    return whole;
}
