// ClipPlayer: the music player as the reader helper drives it (request word, track state,
// register, pause and resume), and the player the helper owns.
#pragma once

#include "Audio/MusicPlayer.h"

class ClipPlayer {
public:
    virtual ~ClipPlayer() {}
    virtual void SetStreamSource(int archiveId) = 0;
    // A request the player's thread has not taken yet.
    virtual bool HasPendingRequest() const = 0;
    // 0: no track; MusicPlayer::kFinished counts as not playing.
    virtual int GetTrackState() const = 0;
    virtual bool RequestRegister(MusicPlayerRequest const& request) = 0;
    virtual bool RequestUnregister() = 0;
    virtual bool RequestPause() = 0;
    virtual bool RequestResume() = 0;
    virtual bool RequestSetVolume(float volume) = 0;
    virtual bool IsRepeating() const = 0;
    virtual bool IsRepeatingInfinite() const = 0;
    virtual float GetElapsedTrackTimeInSecs() const = 0;
    virtual float GetTotalTrackTimeInSecs() const = 0;
};

// MP3 clips streamed from the comic's archive.
class MusicClipPlayer : public ClipPlayer {
public:
    explicit MusicClipPlayer(Memory::MemoryPool* pool) : m_player(MusicPlayer::kMp3, pool, true) {}
    void SetStreamSource(int archiveId) override {
        m_player.SetStreamSource(MusicPlayer::kArchive, archiveId);
    }
    bool HasPendingRequest() const override { return m_player.HasPendingMessage(); }
    int GetTrackState() const override { return m_player.GetState(); }
    bool RequestRegister(MusicPlayerRequest const& request) override {
        return m_player.RequestRegister(request);
    }
    bool RequestUnregister() override { return m_player.RequestUnregister(); }
    bool RequestPause() override { return m_player.RequestPause(); }
    bool RequestResume() override { return m_player.RequestPlay(); }
    bool RequestSetVolume(float volume) override { return m_player.RequestSetVolume(volume); }
    bool IsRepeating() const override { return m_player.IsRepeating(); }
    bool IsRepeatingInfinite() const override { return m_player.IsRepeatingInfinite(); }
    float GetElapsedTrackTimeInSecs() const override {
        return m_player.GetElapsedTrackTimeInSecs();
    }
    float GetTotalTrackTimeInSecs() const override { return m_player.GetTotalTrackTimeInSecs(); }

private:
    MusicPlayer m_player;
};
