// The archive handle: recognising, describing, opening and mounting a registered archive.
#include "Archive/ArchiveHandle.h"

#include <strings.h>

#include <cstring>
#include <vector>

#include "Archive/ArchiveResult.h"
#include "Archive/Lodex.h"
#include "Archive/SyncLodexLoader.h"
#include "Mp4/MnbParser.h"

namespace {

// RetrieveInfo takes a packed archive that holds a file of this name as one with content.
constexpr char kContentName[] = "media.lodex";

// Ignores case. The length test comes first, as a text shorter than the suffix would put the
// compare before its start.
bool EndsWith(char const* text, char const* suffix) {
    const size_t length = std::strlen(text), suffixLength = std::strlen(suffix);
    return length >= suffixLength && strcasecmp(text + length - suffixLength, suffix) == 0;
}

}  // namespace

void ArchiveInfo::Reset() {
    m_size = 0;
    m_type = kTypeUnknown;
    m_format = kFormatNone;
    m_hasContent = 0;
    m_reserved = 0;
    m_metadataSize = m_coversSize = m_contentSize = 0;
    m_metadataOffset = m_coversOffset = m_contentOffset = 0;
}

// The streamer is closed before m_streamer is pointed back at the file streamer; the other way
// round, an open memory streamer would be left open. The pool pointer is kept, and each Initialise
// that succeeds sets it anew.
void ArchiveHandle::Reset() {
    CloseStreamer();
    m_path[0] = '\0';
    m_image = nullptr;
    m_serverType = -1;
    m_streamer = &m_fileStreamer;
    m_lodex.Release();
    m_info.Reset();
}

int ArchiveHandle::Initialise(FileServerStack::FileServerType type, char const* path,
                              Memory::MemoryPool* pool, bool open) {
    Reset();
    // A cut path would name another file.
    if (!path || std::strlen(path) >= kPathSize) return ArchiveResult::kInvalidParameter;
    std::strcpy(m_path, path);
    m_pool = pool;
    m_serverType = type;
    return Finish(open);
}

// Only the image's address is kept, and each later Open reads through it, so the image must
// outlive its use by this handle. The name serves to tell the type by its ending.
int ArchiveHandle::Initialise(char const* name, char* image, unsigned int size,
                              Memory::MemoryPool* pool, bool open) {
    Reset();
    if (!name || std::strlen(name) >= kPathSize || !image) return ArchiveResult::kInvalidParameter;
    std::strcpy(m_path, name);
    m_pool = pool;
    m_serverType = kMemoryServer;
    m_image = image;
    // Set before Finish, because RetrieveInfo asks the streamer for a size only when there is no
    // image.
    m_info.m_size = size;
    return Finish(open);
}

// The description is copied, so neither type detection nor a first open is needed. The copy uses
// its own streamers and mounts its own archive once opened, so both handles can be open at the
// same time.
int ArchiveHandle::Initialise(ArchiveHandle const& other, Memory::MemoryPool* pool, bool open) {
    Reset();
    std::memcpy(m_path, other.m_path, kPathSize);
    m_serverType = other.m_serverType;
    m_image = other.m_image;
    m_info = other.m_info;
    m_pool = pool;
    SetupStreamer(false);
    return SetPostInitState(open);
}

// The order matters: the type must be known before RetrieveInfo, since Open decides by it whether
// to mount and OpenStreamer passes an image's size only for a known type.
int ArchiveHandle::Finish(bool open) {
    SetupStreamer(false);
    RetrieveArchiveType();
    if (m_info.m_type == ArchiveInfo::kTypeUnknown) return ArchiveResult::kInvalid;
    const int result = RetrieveInfo();
    if (result != ArchiveResult::kAllOk) {
        Close();
        return result;
    }
    return SetPostInitState(open);
}

void ArchiveHandle::RetrieveArchiveType() {
    m_info.m_type = ArchiveInfo::kTypeUnknown;
    std::vector<char> full;
    char const* name = m_path;
    // A file is judged by the full path its server gives, an image by the bare name it was
    // registered with.
    if (!m_image) {
        full.resize(FileServerStack::GetFullPathLength(m_serverType, m_path) + 1);
        if (!FileServerStack::GetFullPath(full.data(), m_serverType, m_path)) return;
        name = full.data();
    }
    if (EndsWith(name, ".lodex"))
        m_info.m_type = ArchiveInfo::kTypeLodex;
    else if (EndsWith(name, ".mnb") || EndsWith(name, ".mp4"))
        m_info.m_type = ArchiveInfo::kTypeBook;
}

// Opens the archive to describe it and leaves it open on success; SetPostInitState then keeps or
// closes it. For a book the format is still kFormatNone at this first Open, so only the streamer
// opens and RetrieveMnbInfo does the mounting.
int ArchiveHandle::RetrieveInfo() {
    const int opened = Open(false);
    if (opened != ArchiveResult::kAllOk) return opened;
    if (!m_image) m_info.m_size = m_streamer->GetFileSize();
    switch (m_info.m_type) {
        case ArchiveInfo::kTypeLodex:
        case ArchiveInfo::kTypeLodexWithContent: {
            m_info.m_format = ArchiveInfo::kFormatComic;
            m_info.m_hasContent = 0;
            m_info.m_metadataSize = m_info.m_coversSize = m_info.m_contentSize = 0;
            m_info.m_metadataOffset = m_info.m_coversOffset = m_info.m_contentOffset = 0;
            unsigned int stored = 0, offset = 0;
            if (SyncLodexLoader::GetFileInfo(m_lodex, kContentName, stored, offset)) {
                m_info.m_hasContent = 1;
                m_info.m_contentSize = stored;
                m_info.m_contentOffset = offset;
                // All that is not the content file counts as metadata and as covers alike: an
                // archive of 1,000 bytes with 900 stored for the content gives 100 for both.
                m_info.m_metadataSize = m_info.m_coversSize = m_info.m_size - stored;
                m_info.m_type = ArchiveInfo::kTypeLodexWithContent;
            } else {
                m_info.m_type = ArchiveInfo::kTypeLodex;
            }
            return ArchiveResult::kAllOk;
        }
        case ArchiveInfo::kTypeBook:
            return RetrieveMnbInfo();
        default:
            return ArchiveResult::kInvalid;
    }
}

// Needs the streamer already open, as RetrieveInfo leaves it. Formats other than the three listed
// are refused as kInvalidMnb.
int ArchiveHandle::RetrieveMnbInfo() {
    MnbParser parser;
    parser.SetStreamer(m_streamer);
    MnbFileInfo book;
    if (!parser.Parse(book)) return ArchiveResult::kInvalidMnb;
    m_info.m_hasContent = 1;
    m_info.m_metadataSize = book.GetSizeOfMetadata();
    m_info.m_metadataOffset = book.GetOffsetToMetadata();
    m_info.m_coversSize = book.GetSizeOfCovers();
    m_info.m_coversOffset = book.GetOffsetToCovers();
    m_info.m_contentSize = book.GetSizeOfContent();
    m_info.m_contentOffset = book.GetOffsetToContent();
    switch (book.GetFormat()) {
        case ArchiveInfo::kFormatBookSurfing:
        case ArchiveInfo::kFormatXmdf:
            m_info.m_format = book.GetFormat();
            return ArchiveResult::kAllOk;
        case ArchiveInfo::kFormatComic:
            // The comic format's private section is the book's metadata archive.
            m_info.m_format = ArchiveInfo::kFormatComic;
            // The offsets must be filled in by now, since SetupLodexHandle mounts at
            // m_metadataOffset.
            return SetupLodexHandle(false);
        default:
            m_info.m_format = ArchiveInfo::kFormatNone;
            return ArchiveResult::kInvalidMnb;
    }
}

// Closes whatever was open, so it also serves to switch between the metadata and the content
// section. A failed mount closes the streamer again, which keeps IsOpen false after an error.
int ArchiveHandle::Open(bool content) {
    Close();
    SetupStreamer(content);
    const int opened = OpenStreamer();
    if (opened != ArchiveResult::kAllOk) return opened;
    const int type = m_info.m_type;
    // Books of the other formats get an open streamer but no mounted archive.
    if (type == ArchiveInfo::kTypeLodex || type == ArchiveInfo::kTypeLodexWithContent ||
        (type == ArchiveInfo::kTypeBook && m_info.m_format == ArchiveInfo::kFormatComic)) {
        const int mounted = SetupLodexHandle(content);
        if (mounted != ArchiveResult::kAllOk) {
            Close();
            return mounted;
        }
    }
    return ArchiveResult::kAllOk;
}

void ArchiveHandle::Close() {
    CloseStreamer();
    m_lodex.Release();
}

void ArchiveHandle::CloseStreamer() {
    if (m_streamer->IsOpen()) m_streamer->Close();
}

// The choice rests on the image alone; which section is read is settled by the offset in
// SetupLodexHandle.
void ArchiveHandle::SetupStreamer(bool) {
    m_streamer = m_image ? static_cast<IStreamer*>(&m_memoryStreamer) : &m_fileStreamer;
}

int ArchiveHandle::OpenStreamer() {
    if (m_image) {
        const unsigned size = IsValid() ? m_info.m_size : 0;
        return m_memoryStreamer.Open(m_image, size) ? ArchiveResult::kAllOk
                                                    : ArchiveResult::kNotFound;
    }
    return m_fileStreamer.Open(m_serverType, m_path, 1, nullptr) ? ArchiveResult::kAllOk
                                                                 : ArchiveResult::kNotFound;
}

// The section is chosen by its start within the file: with a content offset of 4096, Open(true)
// mounts at 4096 and Open(false) at the metadata offset, which is 0 for a plain packed archive.
int ArchiveHandle::SetupLodexHandle(bool content) {
    unsigned int base = 0;
    if (IsValid()) base = content ? m_info.m_contentOffset : m_info.m_metadataOffset;
    NUK::Lodex::Lodex::Request request(m_path, m_pool, base);
    request.m_streamer = m_streamer;
    if (m_image) request.LoadFromMemory(m_image, IsValid() ? m_info.m_size : 0);
    return SyncLodexLoader::OpenArchive(request, m_lodex);
}

int ArchiveHandle::SetPostInitState(bool open) {
    // After RetrieveInfo the handle is still open and is used as it is; a handle copied from
    // another is not, so it is opened here.
    if (open) return IsOpen() ? int(ArchiveResult::kAllOk) : Open(false);
    // Only the streamer is closed. The mounted archive stays in m_lodex, but GetLodexHandle hands
    // out an empty handle while the streamer is closed.
    CloseStreamer();
    return ArchiveResult::kAllOk;
}
