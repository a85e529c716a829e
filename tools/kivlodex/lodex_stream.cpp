// The streamed archive: files are laid out one at a time by the writer's own block layout into
// an unnamed data file; at the end the manifest, which names every file and comes first, is laid
// out, the other entries are moved behind it, and header, table, manifest and data are written
// to "<path>.part", which is then renamed.
#include "lodex_stream.h"

#include <filesystem>

namespace kivlodex {
namespace {

// One file laid out alone, as the whole archive's layout lays it out at its start.
bool LayOutAlone(const File& file, const Options& options, const Digest& digest, Layout* layout,
                 std::string* error) {
    return StartLayout(options, layout, error) && LayOut(file, digest, layout, error);
}

bool WriteAll(std::FILE* out, const uint8_t* data, size_t size) {
    return size == 0 || std::fwrite(data, 1, size, out) == size;
}

}  // namespace

ArchiveStream::~ArchiveStream() {
    Discard();
}

void ArchiveStream::Discard() {
    if (m_blocks) std::fclose(m_blocks);
    m_blocks = nullptr;
}

bool ArchiveStream::Open(const std::string& path, const Options& options, std::string* error) {
    if (options.sorted || !options.damage.empty()) {
        *error = "a streamed archive has no sorted table or damage";
        return false;
    }
    std::error_code code;
    std::filesystem::path parent = std::filesystem::path(path).parent_path();
    if (!parent.empty()) std::filesystem::create_directories(parent, code);
    m_blocks = std::tmpfile();
    if (code || !m_blocks) {
        *error = "cannot write " + path + (code ? ": " + code.message() : "");
        Discard();
        return false;
    }
    m_options = options;
    m_path = path;
    return true;
}

bool ArchiveStream::Add(const File& file, std::string* error) {
    Layout alone;
    if (!LayOutAlone(file, m_options, NameDigest(file.name, m_options.upper), &alone, error))
        return false;
    Entry entry = alone.entries.at(0);
    entry.offset = m_blocksSize;
    if (entry.firstBlock != kStoredWhole) entry.firstBlock += uint32_t(m_table.size());
    if (!WriteAll(m_blocks, alone.data.data(), alone.data.size())) {
        *error = "cannot write " + m_path;
        return false;
    }
    m_blocksSize += alone.data.size();
    m_entries.push_back(entry);
    m_table.insert(m_table.end(), alone.table.begin(), alone.table.end());
    m_names.push_back(file.name);
    return true;
}

bool ArchiveStream::Finish(std::string* error) {
    File manifest;
    for (const std::string& name : m_names) {
        manifest.bytes.insert(manifest.bytes.end(), name.begin(), name.end());
        manifest.bytes.push_back('\n');
    }
    Layout layout;
    if (!LayOutAlone(manifest, m_options, Digest{}, &layout, error)) return false;
    const uint64_t manifestData = layout.data.size();
    const uint32_t manifestBlocks = uint32_t(layout.table.size());
    for (Entry entry : m_entries) {
        entry.offset += manifestData;
        if (entry.firstBlock != kStoredWhole) entry.firstBlock += manifestBlocks;
        layout.entries.push_back(entry);
    }
    layout.table.insert(layout.table.end(), m_table.begin(), m_table.end());
    const Bytes head = Serialize(layout);  // header, table and the manifest's blocks

    const std::string part = m_path + ".part";
    std::FILE* out = std::fopen(part.c_str(), "wb");
    bool ok = out && WriteAll(out, head.data(), head.size()) && std::fflush(m_blocks) == 0 &&
              std::fseek(m_blocks, 0, SEEK_SET) == 0;
    std::vector<uint8_t> buffer(1 << 20);
    for (size_t got; ok && (got = std::fread(buffer.data(), 1, buffer.size(), m_blocks)) > 0;)
        ok = WriteAll(out, buffer.data(), got);
    ok = ok && !std::ferror(m_blocks);
    if (out && std::fclose(out) != 0) ok = false;
    std::error_code code;
    if (ok) std::filesystem::rename(part, m_path, code);
    if (!ok || code) {
        std::filesystem::remove(part, code);
        *error = "cannot write " + m_path;
        return false;
    }
    Discard();
    return true;
}

}  // namespace kivlodex
