// MusicPlayer: one music track at a time, streamed from a file and played on its own thread.
#pragma once

#include <kiv/kernel.h>

#include <atomic>

#include "Archive/SyncLodexStreamer.h"
#include "Fs/FileServerStack.h"
#include "Fs/Streamer.h"

// Lets a client register a track and control it through requests that a dedicated thread carries
// out. Each request fills the one message slot, and the thread clears the slot when it is done.
// The current decoder reads through m_async, which wraps either the file or the archive streamer,
// and its samples go to m_output. Getters may be called at any time and show what the thread has
// applied so far, not what was last requested.
class AsyncStreamer;
class AudioDecoder;
class BgmAudioHandle;
namespace Memory {
class MemoryPool;
}

// RequestRegister copies the callbacks, their user pointers, the repeat count and the start
// position. What the user pointers refer to must live until the track has ended or been
// unregistered.
struct MusicPlayerRequest {
    FileServerStack::FileServerType fileServerType;
    char const* path;
    int repeatCount;  // -1 forever, n: n + 1 plays
    // Both callbacks run on the player thread, so a slow one delays the next samples.
    void (*endCallback)(void*);
    void* endUser;
    void (*restartCallback)(void*);
    void* restartUser;
    float startPosition;  // fraction of the track
};

class MusicPlayer {
public:
    // Single bits, so that a mask can combine them: kMp3 and kWave together are 5. Slot turns a
    // bit into an index of m_decoders.
    enum SupportedFormat { kNone = 0, kMp3 = 1, kMp4 = 2, kWave = 4 };
    enum StreamSource { kFileServer = 0, kArchive = 1 };
    enum Message {
        kNoMessage = 0,
        kRegister = 1,
        kUnregister = 2,
        kPlay = 3,
        kPause = 4,
        kRestart = 5,
        kSetRepeat = 6,
        kSetVolume = 7
    };
    // The order counts: ThreadUpdate and ThreadCleanUp compare ranges, and each state from
    // kStopped to kFinished means that a track is still registered.
    enum State { kIdle = 0, kStopped = 1, kPlaying = 2, kPaused = 3, kFinished = 4 };

    MusicPlayer(SupportedFormat formats, Memory::MemoryPool* pool, bool);
    ~MusicPlayer();
    MusicPlayer(MusicPlayer const&) = delete;
    MusicPlayer& operator=(MusicPlayer const&) = delete;

    // 0: the current file server; 1: the registered archive of the id, through the archive
    // streamer (its tracks must be stored uncompressed). Called before tracks are registered.
    void SetStreamSource(StreamSource source, int archiveId);
    bool RequestRegister(MusicPlayerRequest const& request);
    bool RequestRegister(FileServerStack::FileServerType type, char const* path);
    bool RequestRegister(char const* path);
    bool RequestUnregister();
    bool RequestSetVolume(float volume);
    bool RequestSetRepeatCounter(int repeats);
    bool RequestSetInfiniteRepeatState(bool infinite);
    // Pause, play and restart: each waits for the pending message to clear.
    bool RequestPause() { return PostWhenClear(kPause); }
    bool RequestPlay() { return PostWhenClear(kPlay); }
    bool RequestRestart() { return PostWhenClear(kRestart); }

    int GetRepeatCounter() const;
    bool IsRepeating() const;
    bool IsRepeatingInfinite() const;
    float GetElapsedTrackTimeInSecs() const;
    float GetTotalTrackTimeInSecs() const;
    float GetVolume() const;
    int GetState() const { return m_state.load(); }
    // Stays true until the message has been carried out, not merely read, since the slot is
    // cleared last.
    bool HasPendingMessage() const { return m_message.load() != kNoMessage; }

    static bool CheckFormatIsSupported(char const* path, SupportedFormat mask,
                                       SupportedFormat& format);

private:
    static int ThreadUpdateStatic(void* self);
    bool PostWhenClear(Message message);
    void SetupAudioDecoder(SupportedFormat format);
    void ThreadUpdate();
    bool ThreadReadMessage();
    bool ThreadRegister();
    bool ThreadConsume(bool* finished);
    void ThreadStop();
    void ThreadCleanUp();
    void UnbindArchive();
    static unsigned Slot(SupportedFormat format);

    FsStreamer m_fileStreamer;
    SyncLodexStreamer m_archiveStreamer;
    AsyncStreamer* m_async = nullptr;
    // A StreamSource, or -1 when none is set.
    int m_source = -1;
    BgmAudioHandle* m_output = nullptr;
    // The entry of m_decoders in use; it owns nothing itself.
    AudioDecoder* m_decoder = nullptr;
    AudioDecoder* m_decoders[3] = {};
    KivUID m_thread = -1;
    std::atomic<bool> m_quit{false};
    unsigned char* m_in = nullptr;
    unsigned char* m_out = nullptr;
    SupportedFormat m_formats;
    // Set by RequestRegister and used up by ThreadRegister; the message store between them passes
    // it across the threads.
    bool m_openPosted = false;
    std::atomic<int> m_message{kNoMessage};
    // The wish of the caller; m_repeat takes it over only when the player thread handles the
    // message.
    std::atomic<int> m_requestedRepeat{0};
    std::atomic<float> m_requestedVolume{0.0f};
    std::atomic<int> m_state{kIdle};
    std::atomic<int> m_repeat{0};
    void (*m_endCallback)(void*) = nullptr;
    void* m_endUser = nullptr;
    void (*m_restartCallback)(void*) = nullptr;
    void* m_restartUser = nullptr;
    float m_startPosition = 0.0f;
};
