// A packed archive written file by file: each file's blocks go to disk as it is added, so an
// archive far larger than memory can be made; the archive appears under its name only once it
// is complete.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

#include "lodex_writer.h"

namespace kivlodex {

class ArchiveStream {
public:
    ArchiveStream() = default;
    ArchiveStream(const ArchiveStream&) = delete;
    ArchiveStream& operator=(const ArchiveStream&) = delete;
    // Removes what an unfinished archive left.
    ~ArchiveStream();

    // Starts an archive for `path` (its folders are made as needed); the layout options of
    // `options` apply, a sorted table and damages are not offered here.
    bool Open(const std::string& path, const Options& options, std::string* error);
    // Lays the file out and writes its blocks; only its table entries stay in memory.
    bool Add(const File& file, std::string* error);
    // Writes the header, the table and the manifest ahead of the blocks and renames the
    // archive into place. The bytes equal Write's for the same files and options.
    bool Finish(std::string* error);

private:
    void Discard();

    Options m_options;
    std::string m_path;
    std::FILE* m_blocks = nullptr;  // the data area after the manifest's, unnamed
    uint64_t m_blocksSize = 0;
    std::vector<std::string> m_names;
    std::vector<Entry> m_entries;
    std::vector<uint64_t> m_table;
};

}  // namespace kivlodex
