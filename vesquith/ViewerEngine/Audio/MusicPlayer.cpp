// The music player: requests, the player thread's messages and states, decoding into the port.
#include "Audio/MusicPlayer.h"

#include <strings.h>

#include <cstring>
#include <new>

#include "Audio/AudioOutput.h"
#include "Audio/Mp3Decoder.h"
#include "Audio/WaveDecoder.h"
#include "Fp/FwMem.h"
#include "Fs/AsyncStreamer.h"
#include "Os/Thread.h"

namespace {

// Client calls check a request and post it as a message; the player thread takes the message,
// changes the state and, while playing, tops up the stream data and decodes one piece per pass
// into the port. Both sides share one atomic message slot and one atomic state, so a request is
// refused or waits while another is pending. A stream source must be set before a register, which
// needs the async streamer made for it. A track that has stopped or finished must be unregistered
// before the next can be registered.
constexpr unsigned kInputBytes = 0x30000;  // the larger of the two decoders' minimum
// Two of Mp3Decoder's output halves, 2 * 4,608 bytes.
constexpr unsigned kOutputBytes = 9216;
constexpr unsigned kStackSize = 10240;
constexpr unsigned kIdleMicroseconds = 15000;
constexpr unsigned kMessagePollMicroseconds = 1500;
constexpr unsigned kOpenPollMicroseconds = 100;
constexpr unsigned kStarvedMicroseconds = 1000;

// Returns null when the allocation fails. The object must be given back through Destroy, since its
// memory comes from the FwMem callbacks and not from operator new.
template <class T, class... Args>
T* Make(Args&&... args) {
    void* block = FwMem::CallAllocCallback(unsigned(sizeof(T)), 16, nullptr, 0);
    return block ? new (block) T(static_cast<Args&&>(args)...) : nullptr;
}

template <class T>
void Destroy(T*& object) {
    if (object) {
        object->~T();
        FwMem::CallFreeCallback(object);
    }
    object = nullptr;
}

}  // namespace

// The pool and the last argument are ignored. The decoders are placed at the indexes that Slot
// computes from their format bits; no kMp4 decoder is made, so its slot stays null and
// RequestRegister refuses such tracks.
MusicPlayer::MusicPlayer(SupportedFormat formats, Memory::MemoryPool*, bool) : m_formats(formats) {
    m_in = static_cast<unsigned char*>(FwMem::CallAllocCallback(kInputBytes, 256, nullptr, 0));
    m_out = static_cast<unsigned char*>(FwMem::CallAllocCallback(kOutputBytes, 256, nullptr, 0));
    m_output = Make<BgmAudioHandle>();
    if (formats & kMp3) m_decoders[0] = Make<Mp3Decoder>();
    if (formats & kWave) m_decoders[2] = Make<WaveDecoder>();
    for (AudioDecoder* decoder : m_decoders) {
        // The decoders share one pair of buffers, so only one of them may be active at a time;
        // SetupAudioDecoder terminates the old one before it switches.
        if (decoder && m_in && m_out) decoder->SetIOBuffers(m_in, kInputBytes, m_out, kOutputBytes);
        if (decoder && !m_decoder) m_decoder = decoder;
    }
    // Spawned last, because the thread starts using the members set up above.
    m_thread = Thread::Spawn("MusicPlayerThread", ThreadUpdateStatic,
                             Thread::GetUserHighestPriority(), kStackSize, this, 0);
}

// The thread is ended first, as it uses everything released below. The decoders go before m_async
// so that they can drop their reads while the streamer still exists.
MusicPlayer::~MusicPlayer() {
    m_quit.store(true);
    if (m_thread > 0) {
        Thread::WaitEnd(m_thread, 0);
        Thread::Destroy(m_thread);
    }
    for (AudioDecoder*& decoder : m_decoders) {
        if (decoder) decoder->Terminate();
        Destroy(decoder);
    }
    m_decoder = nullptr;
    Destroy(m_output);
    Destroy(m_async);
    UnbindArchive();
    if (m_in) FwMem::CallFreeCallback(m_in);
    if (m_out) FwMem::CallFreeCallback(m_out);
}

void MusicPlayer::UnbindArchive() {
    m_archiveStreamer.Close();
    m_archiveStreamer.SetArchiveId(-1);
}

// The async streamer wraps one of the two member streamers, so it is destroyed before the archive
// is unbound. A source that is neither of the two leaves m_async null and m_source at -1, and
// RequestRegister then refuses.
void MusicPlayer::SetStreamSource(StreamSource source, int archiveId) {
    Destroy(m_async);
    UnbindArchive();
    m_source = -1;
    if (source == kFileServer) {
        m_async = Make<AsyncStreamer>(static_cast<IStreamer*>(&m_fileStreamer), false);
        m_source = source;
    } else if (source == kArchive) {
        m_archiveStreamer.SetArchiveId(archiveId);
        m_async = Make<AsyncStreamer>(static_cast<IStreamer*>(&m_archiveStreamer), false);
        m_source = source;
    }
    // Only the current decoder is updated here; another one gets the streamer when
    // SetupAudioDecoder selects it.
    if (m_decoder) m_decoder->SetStreamer(m_async);
}

// The index of the lowest set bit: kMp3 (1) gives 0, kMp4 (2) gives 1, and kWave (4) is shifted
// twice and gives 2. It expects a single format, not a mask.
unsigned MusicPlayer::Slot(SupportedFormat format) {
    unsigned bits = unsigned(format);
    unsigned slot = 0;
    while (bits && !(bits & 1)) {
        bits >>= 1;
        ++slot;
    }
    return slot;
}

// Goes by the text after the last dot alone, ignoring case, so "Theme.MP3" is kMp3 if the mask
// allows it. For a null path, an unknown ending or a format outside the mask, format is left at
// kNone.
bool MusicPlayer::CheckFormatIsSupported(char const* path, SupportedFormat mask,
                                         SupportedFormat& format) {
    format = kNone;
    char const* dot = path ? std::strrchr(path, '.') : nullptr;
    SupportedFormat found = kNone;
    if (dot) {
        if (strcasecmp(dot, ".mp3") == 0) found = kMp3;
        if (strcasecmp(dot, ".mp4") == 0 || strcasecmp(dot, ".m4a") == 0) found = kMp4;
        if (strcasecmp(dot, ".wav") == 0) found = kWave;
    }
    if (found == kNone || !(mask & found)) return false;
    format = found;
    return true;
}

// Runs on the caller's thread, which is possible only because RequestRegister has checked that the
// player is idle with no message pending: the player thread doesn't touch the decoder then.
void MusicPlayer::SetupAudioDecoder(SupportedFormat format) {
    if (m_decoder) m_decoder->Terminate();
    m_decoder = m_decoders[Slot(format)];
    if (m_decoder) m_decoder->SetStreamer(m_async);
}

// True means that the register was posted, not that the track plays. A failure on the player
// thread shows only as the state kStopped.
bool MusicPlayer::RequestRegister(MusicPlayerRequest const& request) {
    SupportedFormat format;
    if (!m_async || !m_output || m_state.load() != kIdle || HasPendingMessage() ||
        !CheckFormatIsSupported(request.path, m_formats, format) || !m_decoders[Slot(format)])
        return false;
    SetupAudioDecoder(format);
    if (m_source == kFileServer) {
        // The open is only started here; ThreadRegister waits for its result, so the caller isn't
        // held up by the file server.
        m_openPosted = m_async->RequestAsyncOpen(request.fileServerType, request.path, 1);
    } else {
        m_async->Open(-1, request.path, 1, nullptr);
    }
    m_requestedRepeat.store(request.repeatCount);
    m_endCallback = request.endCallback;
    m_endUser = request.endUser;
    m_restartCallback = request.restartCallback;
    m_restartUser = request.restartUser;
    m_startPosition = request.startPosition;
    // Stored last: this atomic store hands the plain fields written above to the player thread,
    // which reads them once it sees the message.
    m_message.store(kRegister);
    return true;
}

// Plays from the start, repeats forever (-1) and has no callbacks.
bool MusicPlayer::RequestRegister(FileServerStack::FileServerType type, char const* path) {
    return RequestRegister(
        MusicPlayerRequest{type, path, -1, nullptr, nullptr, nullptr, nullptr, 0.0f});
}

bool MusicPlayer::RequestRegister(char const* path) {
    FileServerStack* stack = FileServerStack::ms_pSingleton;
    return RequestRegister(stack ? stack->GetFileServerType() : 0, path);
}

bool MusicPlayer::RequestUnregister() {
    if (m_state.load() == kIdle || HasPendingMessage()) return false;
    m_message.store(kUnregister);
    return true;
}

bool MusicPlayer::RequestSetVolume(float volume) {
    // The negated range check also refuses NaN. Unlike the repeat request, this one doesn't wait
    // for a pending message.
    if (!(volume >= 0.0f && volume <= 1.0f) || HasPendingMessage()) return false;
    m_requestedVolume.store(volume);
    m_message.store(kSetVolume);
    return true;
}

// True says only that the message was posted; with no track registered the player thread clears it
// without effect.
bool MusicPlayer::RequestSetRepeatCounter(int repeats) {
    // A message still pending (a register) must not be overwritten: wait for it as pause does.
    while (HasPendingMessage() && !m_quit.load()) Thread::Delay(kMessagePollMicroseconds);
    m_requestedRepeat.store(repeats);
    m_message.store(kSetRepeat);
    return true;
}

bool MusicPlayer::RequestSetInfiniteRepeatState(bool infinite) {
    // Turning it off sets 0, so the current pass is the last.
    return RequestSetRepeatCounter(infinite ? -1 : 0);
}

bool MusicPlayer::PostWhenClear(Message message) {
    // A register still pending is waited for first: the track counts as registered then.
    while (HasPendingMessage()) Thread::Delay(kMessagePollMicroseconds);
    if (m_state.load() == kIdle) return false;
    m_message.store(message);
    return true;
}

int MusicPlayer::GetRepeatCounter() const {
    return m_decoder ? m_decoder->GetRepeatCounter() : -1;
}
// Goes by the count last applied by the player thread, which passes already played don't lower.
bool MusicPlayer::IsRepeating() const {
    return m_decoder ? m_repeat.load() != 0 : true;
}
bool MusicPlayer::IsRepeatingInfinite() const {
    return m_decoder ? m_repeat.load() == -1 : true;
}
float MusicPlayer::GetElapsedTrackTimeInSecs() const {
    return m_decoder ? m_decoder->GetElapsedTrackTimeInSecs() : 0.0f;
}
float MusicPlayer::GetTotalTrackTimeInSecs() const {
    return m_decoder ? m_decoder->GetTotalTrackTimeInSecs() : 0.0f;
}
float MusicPlayer::GetVolume() const {
    return m_output ? m_output->GetVolume() : 0.0f;
}

// The clean-up runs on the player thread itself, so it is done by the time the destructor's wait
// returns.
int MusicPlayer::ThreadUpdateStatic(void* self) {
    MusicPlayer* player = static_cast<MusicPlayer*>(self);
    player->ThreadUpdate();
    player->ThreadCleanUp();
    return 0;
}

// Handles at most one message per pass and then does one step of the current state, so a pause or
// an unregister takes effect between two decoded pieces.
void MusicPlayer::ThreadUpdate() {
    while (!m_quit.load()) {
        if (!ThreadReadMessage()) {
            m_state.store(kStopped);
            Thread::Delay(kIdleMicroseconds);
            continue;
        }
        // Loaded after the message was handled, since that may have changed it.
        int state = m_state.load();
        if (state == kPlaying) {
            bool finished = false;
            // Data is added before decoding so that the decoder has the newest input. A failure of
            // either step gives up the track.
            if (m_decoder->AddStreamData() && ThreadConsume(&finished)) {
                if (finished) m_state.store(kFinished);
            } else {
                ThreadStop();
                m_state.store(kStopped);
            }
        } else if (state >= kIdle && state <= kFinished) {
            // Keeps the loop from spinning; a message posted meanwhile is taken on the next pass,
            // after about 15 ms at most.
            Thread::Delay(kIdleMicroseconds);
        } else {
            m_state.store(kStopped);
        }
    }
}

// The decoder is terminated before the stream it reads from is closed. The end callback is cleared
// without being called, so a track that is unregistered or fails ends without it.
void MusicPlayer::ThreadStop() {
    m_output->Flush();
    if (m_decoder) m_decoder->Terminate();
    if (m_async && m_async->GetStreamer()->IsOpen()) m_async->Close();
    m_endCallback = m_restartCallback = nullptr;
    m_endUser = m_restartUser = nullptr;
}

// False only when a message failed, upon which ThreadUpdate sets kStopped; an empty slot returns
// true. Messages that need a track are cleared without error when none is registered.
bool MusicPlayer::ThreadReadMessage() {
    int message = m_message.load();
    if (message == kNoMessage) return true;
    int state = m_state.load();
    bool registered = state != kIdle;
    bool ok = true;
    switch (message) {
        case kRegister:
            if (state != kIdle) {
                ok = false;
                break;
            }
            // A registered track starts playing at once, without a play request. A failed register
            // isn't a failed message: it ends in kStopped, from which only an unregister leads
            // back to kIdle.
            m_state.store(ThreadRegister() ? kPlaying : kStopped);
            break;
        case kUnregister:
            if (registered) {
                ThreadStop();
                m_state.store(kIdle);
            }
            break;
        case kPlay:
            if (registered) m_state.store(kPlaying);
            break;
        case kPause:
            if (registered) m_state.store(kPaused);
            break;
        case kRestart:
            if (registered) ok = m_output->Flush() && m_decoder->ResetPlayPosition();
            break;
        case kSetRepeat:
            if (registered) {
                m_repeat.store(m_requestedRepeat.load());
                ok = m_decoder->SetRepeatCounter(m_requestedRepeat.load());
            }
            break;
        case kSetVolume:
            m_output->SetVolume(m_requestedVolume.load());
            break;
        default:
            ok = false;
            break;
    }
    // A message whose step failed is cleared too: left pending it would block every request.
    m_message.store(kNoMessage);
    return ok;
}

// The order matters: the stream must be open before the decoder parses it, and the port comes last
// because its frame size and rate are known only from the parsed header.
bool MusicPlayer::ThreadRegister() {
    if (m_source == kFileServer) {
        if (!m_openPosted) return false;
        // Used up here, so that one posted open is waited for only once.
        m_openPosted = false;
        int result = 0;
        if (m_async->WaitForAsyncResult(&result, int(kOpenPollMicroseconds)) != 1 || result <= 0)
            return false;
    }
    if (!m_decoder->Initialise() || !m_decoder->SetPlayPosition(m_startPosition)) return false;
    m_startPosition = 0.0f;
    m_repeat.store(m_requestedRepeat.load());
    if (!m_decoder->SetRepeatCounter(m_requestedRepeat.load())) return false;
    if (!m_output->Initialise(m_decoder->GetOutputSamplePerAudioFrame(),
                              m_decoder->GetSamplingRate()))
        return false;
    m_decoder->PrintInfo();
    return true;
}

// False only when the port refuses the samples; a decode error is handled here and the track goes
// on or finishes.
bool MusicPlayer::ThreadConsume(bool* finished) {
    *finished = false;
    short* pcm = nullptr;
    int result = m_decoder->Decode(pcm, *finished);
    if (result < 0) {
        // Skips a hundredth of the track past data that can't be decoded: a failure at 0.42 goes
        // on at 0.43. Beyond 1.0, or if the move fails, the track counts as finished.
        float next = m_decoder->GetPlayPosition() + 0.01f;
        if (next > 1.0f || !m_decoder->SetPlayPosition(next))
            *finished = true;
        else
            return true;
    } else if (!*finished) {
        if (!pcm) {
            // The stream has not caught up: give the stream thread its turn.
            Thread::Delay(kStarvedMicroseconds);
            return true;
        }
        if (m_output->WriteBlocking(pcm) < 0) return false;
        if (m_decoder->UpdateElapsedTime() && m_restartCallback) m_restartCallback(m_restartUser);
        return true;
    }
    // Called before ThreadUpdate stores kFinished, so GetState still returns kPlaying inside the
    // callback.
    if (m_endCallback) m_endCallback(m_endUser);
    return true;
}

void MusicPlayer::ThreadCleanUp() {
    int state = m_state.load();
    if (state >= kStopped && state <= kFinished) ThreadStop();
}
