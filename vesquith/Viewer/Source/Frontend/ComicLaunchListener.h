// Opens the comic selected in the library (at its last position, or a chosen chapter or extra)
// and steps to the previous or next comic with the shoulder buttons.
#pragma once

#include "Frontend/FrontendManager.h"
#include "UiSystem/source/GadgetEventListener.h"

class ComicLaunchListener : public UiSystem::GadgetEventListener {
public:
    static constexpr unsigned kLaunchTextSize = 128;
    // Longest wait for a loading row while stepping, in microseconds: a load that fails is
    // only reported on the main loop this wait blocks.
    static constexpr unsigned kMaxRowWait = 2000000;
    static constexpr unsigned kWaitStep = 100;

    void Init(FrontendViewer* viewer, UiSystem::UiManager* manager, const char* name);
    bool OnEvent(UiSystem::IGadget* source, UiSystem::EventType event) override;
    // Keeps a copy of a chapter's or extra's launch text for the next open.
    void SetLaunchOverride(const char* launchText);
    const char* GetLaunchOverride() const {
        return m_launchOverride[0] ? m_launchOverride : nullptr;
    }

private:
    void Open(int row);
    void Step(UiSystem::IGadget* source, int row, int direction);

    FrontendViewer* m_viewer = nullptr;
    UiSystem::UiManager* m_uiManager = nullptr;
    char m_launchOverride[kLaunchTextSize] = {};
};
