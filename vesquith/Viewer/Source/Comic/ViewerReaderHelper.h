// ViewerReaderHelper: the application's reader helper: answers from the user's options, the
// start, end and no-spread notices, the page jump bars and the comic's audio clips.
#pragma once

#include "App/OptionsManager.h"
#include "Comic/ClipPlayer.h"
#include "Comic/ReaderFrontend.h"
#include "Comic/ReaderHelper.h"
#include "UiSystem/source/DataPlug.h"
#include "memory/memory_pool.h"

namespace UiSystem {
class UiManager;
}

class ViewerReaderHelper : public ReaderHelper {
public:
    static constexpr float kTimeMultipliers[11] = {0.5f, 0.6f, 0.7f, 0.8f, 0.9f, 1.0f,
                                                   1.1f, 1.2f, 1.3f, 1.4f, 1.5f};
    // Waits for the player's request word: polls of 15 ms (register) and 1.5 ms (pause and
    // resume), given up after about a second so a stalled player cannot hang the frame loop.
    static constexpr unsigned kRegisterPollMicros = 15000;
    static constexpr FileServerStack::FileServerType kClipRequestKind = 1;
    static constexpr unsigned kPausePollMicros = 1500;
    static constexpr unsigned kRequestWaitMicros = 1000000;

    // The player is the helper's own MP3 player unless one is given (not owned then).
    ViewerReaderHelper(Memory::MemoryPool* pool, UiSystem::UiManager* ui, OptionsManager* options,
                       ReaderFrontend* frontend, ClipPlayer* player = nullptr);
    ~ViewerReaderHelper() override;
    ViewerReaderHelper(ViewerReaderHelper const&) = delete;
    ViewerReaderHelper& operator=(ViewerReaderHelper const&) = delete;

    float GetAnimationSpeed() const override { return m_cameraSpeed; }
    bool GetDoPageTurnAnimation() const override { return m_doPageTurnAnimation; }
    unsigned GetControlScheme() const override { return m_controlScheme; }
    void OnInitialise(unsigned spreadCount, bool rightToLeft) override;
    void ShowBusy() override;
    void HideBusy() override;
    void OnReachedStart() override { ShowNotice("atstartTimed"); }
    // The end-of-comic panel offers the next issue when the library holds one, else the store.
    void OnReachedEnd() override { ShowNotice("endOfComicHandler"); }
    void OnNoSpread() override { ShowNotice("nospreadTimed"); }
    void OnChangedPosition(unsigned newSpread, unsigned oldSpread, bool flag) override;
    void RegisterSoundFinishedCb(void (*callback)(void*), void* data) override {
        m_soundFinishedCb = callback;
        m_soundFinishedData = data;
    }
    bool InitialiseSound(int archiveId) override;
    bool StartSound(char const* name, unsigned playCount) override;
    bool StartSound(SoundFormat, char const*, unsigned, unsigned) override { return false; }
    bool StopSound() override;
    bool CancelInfiniteSound() override;
    void PauseSound() override { PostPauseOrResume(true); }
    void ResumeSound() override { PostPauseOrResume(false); }
    bool IsSoundPlaying() const override;
    bool IsSoundRepeating() const override { return m_player->IsRepeating(); }
    float GetSoundElapsedTimeInSeconds() const override {
        return m_player->GetElapsedTrackTimeInSecs();
    }
    float GetSoundTotalTimeInSeconds() const override {
        return m_player->GetTotalTrackTimeInSecs();
    }
    void SetSoundUIIndicator(float progress, unsigned state) override;
    bool GetShowDetails() const override { return m_showDetails; }

    void SetCameraSpeed(float speed) { m_cameraSpeed = speed; }
    void SetSoundVolume(float volume) { m_player->RequestSetVolume(volume); }
    void SetShowSoundIndicator(bool show) { m_showSoundIndicator = show; }
    void SetDoPageTurnAnimation(bool turn) { m_doPageTurnAnimation = turn; }
    void SetControlScheme(unsigned scheme) { m_controlScheme = scheme; }
    bool IsShowSoundIndicator() const { return m_showSoundIndicator; }

    static void MusicPlayerFinishedCb(void* helper);

private:
    // One listener per option; each links itself to its option and writes one member.
    class OptionListener : public IOptionsAwareness {
    public:
        using Apply = void (*)(ViewerReaderHelper& helper, unsigned value);
        OptionListener(unsigned set, char const* key, int32_t notify, bool onlyIfPresent,
                       Apply apply)
            : m_set(set),
              m_key(key),
              m_notify(notify),
              m_onlyIfPresent(onlyIfPresent),
              m_apply(apply) {}
        void OnOptionIndexChange(int value, void* data) override {
            m_apply(*static_cast<ViewerReaderHelper*>(data), unsigned(value));
        }
        void LinkOption(OptionsManager* options, ViewerReaderHelper* helper);
        void UnlinkOption(OptionsManager* options);

    private:
        unsigned m_set;
        char const* m_key;
        int32_t m_notify;
        bool m_onlyIfPresent;
        Apply m_apply;
    };

    void LinkOptions();
    void ShowNotice(char const* gadgetId);
    bool WaitForFreeRequest(unsigned pollMicros) const;
    void PostPauseOrResume(bool pause);

    ClipPlayer* m_player;
    ClipPlayer* m_ownPlayer = nullptr;
    void (*m_soundFinishedCb)(void*) = nullptr;
    void* m_soundFinishedData = nullptr;
    bool m_busyShown = false;
    bool m_showSoundIndicator = false;
    UiSystem::UiManager* m_ui;
    OptionsManager* m_options;
    ReaderFrontend* m_frontend;
    UiSystem::DataPlugHelper* m_timerPlug = nullptr;
    UiSystem::DataPlugHelper* m_interruptPlug = nullptr;
    float m_cameraSpeed = 0.0f;
    bool m_doPageTurnAnimation = false;
    unsigned m_controlScheme = 0;
    OptionListener m_listeners[5];
    bool m_showDetails = false;
};
