// ReaderUnitTest: the archive list of the media folder, one reader at a time in the media-cache
// pool, stepping with start and select, and the details band over the comic.
#include "App/ReaderUnitTest.h"

#include <cstdio>
#include <cstring>

#include "App/MediaFileHelpers.h"
#include "Comic/ReaderFactory.h"
#include "Fp/FwMath.h"
#include "Fs/DirParser.h"
#include "Fs/FileManager.h"
#include "Fs/FileServerStack.h"
#include "Graphics/Graphics.h"
#include "Input/Input.h"
#include "Memory/MemManager.h"
#include "Os/Utils.h"

namespace {

// Steps through the comics of one folder, with a single reader alive at a time in the shared
// media-cache pool. Init sets up the file server and media state and then loads the first archive;
// each Run handles input and the reader before drawing. Every change of archive goes through
// DropReader, which resets the pool, so nothing allocated there may be kept across a step.
Memory::MemoryPool* MediaCachePool() {
    MemManager* memory = MemManager::ms_pSingleton;
    return memory ? memory->GetMediaCachePool() : nullptr;
}

}  // namespace

// Also runs after Shutdown, so DropReader must cope with nothing being loaded.
ReaderUnitTest::~ReaderUnitTest() {
    DropReader();
}

void ReaderUnitTest::Init() {
    if (FileServerStack* servers = FileServerStack::ms_pSingleton)
        m_pushedFileServer = servers->PushFileServerType(FileServerStack::FileServerType(2));
    m_mediaState.Initialise();
    m_mediaState.RegisterMediaStateAwareness(this);
    // Comes last because it already opens the first archive, which needs the file server chosen
    // above.
    RetrieveArchiveList();
}

void ReaderUnitTest::Run() {
    Update();
    Render();
}

void ReaderUnitTest::Shutdown() {
    UnloadArchive();
    m_archives.clear();
    m_index = -1;
    m_mediaState.UnregisterMediaStateAwareness(this);
    if (m_pushedFileServer) FileServerStack::ms_pSingleton->PopFileServerType();
    m_pushedFileServer = false;
}

void ReaderUnitTest::RetrieveArchiveList() {
    m_archives.clear();
    m_archives.reserve(4);
    m_index = -1;
    DirParser* parser = DirParser::ms_pSingleton;
    // This and the next return leave an empty list and index -1, the state Render reports as no
    // archives.
    if (!parser) return;
    int handle = parser->OpenDir(kMediaDir, 0);
    if (handle < 0) return;
    EntryStat entry;
    while (parser->GetNextEntryInDir(handle, &entry, DirParser::kSkipDots)) {
        if (entry.isDirectory) continue;
        std::string path = std::string(kMediaDir) + "/" + entry.name;
        if (MediaFileHelpers::IsSupportedMediaFile(path.c_str())) m_archives.push_back(path);
    }
    parser->CloseDir(handle);
    if (!m_archives.empty()) LoadArchive(0);
}

void ReaderUnitTest::DropReader() {
    // The reader and the media item were both given the pool, so they must go before it is reset.
    ReaderFactory::Delete(m_reader);
    m_mediaItem.Reset();
    // Everything the reader left in the pool goes at once.
    if (Memory::MemoryPool* pool = MediaCachePool()) pool->Reset(false);
}

void ReaderUnitTest::LoadArchive(int index) {
    DropReader();
    // Set before anything can fail, so an archive that does not open still counts as current and
    // the buttons can step past it.
    m_index = index;
    m_fileSize = 0;
    if (index < 0 || index >= int(m_archives.size())) return;
    const char* path = m_archives[size_t(index)].c_str();
    if (FileManager* files = FileManager::ms_pSingleton) files->GetFileSize(path, &m_fileSize);
    m_mediaItem.Initialise(path, MediaCachePool());
    if (!m_mediaItem.LoadMediaInfo()) return;
    ArchiveResult::ErrorConstants error = ArchiveResult::kAllOk;
    m_reader = ReaderFactory::Create(m_mediaItem, MediaCachePool(), &m_helper, error);
    if (!m_reader) return;
    // A reader that cannot initialise is deleted at once; the details band is then drawn without
    // it.
    if (m_reader->Initialise("", true, nullptr) != ArchiveResult::kAllOk)
        ReaderFactory::Delete(m_reader);
}

void ReaderUnitTest::UnloadArchive() {
    DropReader();
}

void ReaderUnitTest::Update() {
    Input* input = Input::ms_pSingleton;
    if (input) input->Update();
    if (!m_archives.empty() && input) {
        const int count = int(m_archives.size());
        if (input->HasPulsed(1, nullptr))
            LoadArchive((m_index + 1) % count);
        else if (input->HasPulsed(0, nullptr))
            LoadArchive((m_index + count - 1) % count);
    }
    if (m_reader) m_reader->Update(input);
}

std::string ReaderUnitTest::DetailsLine() const {
    if (m_index < 0 || m_index >= int(m_archives.size())) return std::string();
    const std::string& path = m_archives[size_t(m_index)];
    size_t slash = path.rfind('/');
    const char* name = path.c_str() + (slash == std::string::npos ? 0 : slash + 1);
    char line[384];
    // The index is shown from 1 and the count padded to two places, so the first of four reads
    // "[1/ 4]". A line too long for the buffer is cut.
    std::snprintf(line, sizeof line, "Archive: %s (%.2f MB) [%d/%2d]", name,
                  double(m_fileSize) / (1024.0 * 1024.0), m_index + 1, int(m_archives.size()));
    return line;
}

void ReaderUnitTest::Render() {
    // Drawn first so that the band and its text lie over the page.
    if (m_reader) m_reader->Render(true);
    if (m_archives.empty()) {
        char line[64];
        std::snprintf(line, sizeof line, "NO ARCHIVES FOUND [dir=%s]", kMediaDir);
        Utils::PrintAt(0.05f, 0.5f, 0xFFFFFFFF, line);
        return;
    }
    if (!m_showDetails) return;
    if (Graphics* graphics = Graphics::ms_pSingleton)
        graphics->DrawFilledRectangleScreenRelative(
            FwPoint(0.0f, 0.0f, 0.0f), FwPoint(1.0f, 0.1f, 0.0f), kDetailsColour, true);
    Utils::PrintAt(0.02f, 0.02f, 0xFFFFFFFF, DetailsLine().c_str());
    if (m_reader) m_reader->ShowDetails();
}
