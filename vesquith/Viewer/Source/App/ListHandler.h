// ListHandler: writes one older-format reading list as numbered block files, starting a new
// block when an entry does not fit.
#pragma once

#include "App/SimplelistBlock.h"

class ListHandler {
public:
    ListHandler(const char* folder, const char* kind);

    // False when a full block could not be written whole, or the entry can never fit a block.
    bool Write(const void* data, int length);
    // Writes the current block; true when all of it was written.
    bool Flush();

    int GetBlockIndex() const { return m_index; }

private:
    void RestartBlock();

    char m_kind[80];
    char m_folder[255];
    int m_index = 0;
    SimplelistBlock m_block;
};
