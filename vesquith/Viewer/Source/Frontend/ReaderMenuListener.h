// The in-reader menu, the leave prompt and the go-to-page screen: application states, leaving
// the comic, and the back cover while pages are chosen.
#pragma once

#include "Frontend/FrontendManager.h"
#include "UiSystem/source/GadgetEventListener.h"

class ReaderMenuListener : public UiSystem::GadgetEventListener {
public:
    void Init(FrontendViewer* viewer, UiSystem::UiManager* manager);
    bool OnEvent(UiSystem::IGadget* source, UiSystem::EventType event) override;
    void HandleReturnToPreviousAppState();
    int GetReturnState() const { return m_returnState; }

private:
    void Focus(const char* id, UiSystem::IGadget* source);

    FrontendViewer* m_viewer = nullptr;
    UiSystem::UiManager* m_uiManager = nullptr;
    int m_returnState = FrontendViewer::STATE_VIEW_COMIC;
    bool m_backCoverHidden = false;
};
