// ReaderHelper: what a reader asks of and tells the application (options, notices, jump bars,
// audio clips), with the answers of a helper that has no application behind it.
#pragma once

class ReaderHelper {
public:
    enum SoundFormat { kSoundMp3 = 1 };

    virtual ~ReaderHelper() {}
    virtual float GetAnimationSpeed() const { return 1.0f; }
    virtual bool GetDoPageTurnAnimation() const { return false; }
    virtual unsigned GetControlScheme() const { return 0; }
    virtual void OnInitialise(unsigned /*spreadCount*/, bool /*rightToLeft*/) {}
    virtual void ShowBusy() {}
    virtual void HideBusy() {}
    virtual void OnReachedStart() {}
    virtual void OnReachedEnd() {}
    virtual void OnNoSpread() {}
    virtual void OnChangedPosition(unsigned /*newSpread*/, unsigned /*oldSpread*/, bool /*flag*/) {}
    virtual void RegisterSoundFinishedCb(void (* /*callback*/)(void*), void* /*data*/) {}
    virtual bool InitialiseSound(int /*archiveId*/) { return true; }
    virtual bool StartSound(char const* /*name*/, unsigned /*playCount*/) { return false; }
    virtual bool StartSound(SoundFormat, char const*, unsigned, unsigned) { return false; }
    virtual bool StopSound() { return true; }
    virtual bool CancelInfiniteSound() { return true; }
    virtual void PauseSound() {}
    virtual void ResumeSound() {}
    virtual bool IsSoundPlaying() const { return false; }
    virtual bool IsSoundRepeating() const { return false; }
    virtual float GetSoundElapsedTimeInSeconds() const { return 0.0f; }
    virtual float GetSoundTotalTimeInSeconds() const { return 0.0f; }
    virtual void SetSoundUIIndicator(float /*progress*/, unsigned /*state*/) {}
    virtual bool GetShowDetails() const { return false; }
};
