// The panel after a comic's last page: the next issue's cover when the library has it (else a
// pointer to the store), the arrow back into the comic, turning back a page, leaving the reader.
#pragma once

#include "Frontend/FrontendManager.h"
#include "UiSystem/source/BuiltinGadgets.h"
#include "UiSystem/source/DataPlug.h"

class MediaitemGadget;

// The comic engine's input controller, as far as the panel reads and feeds it.
class FrontendComicController {
public:
    virtual ~FrontendComicController() = default;
    // The input id that a control input (1 and 3 turn back a page) has in the current scheme.
    virtual int GetControlInput(int controlInput) const = 0;
    virtual void FeedGoPrevPageInput() = 0;
    // 0 left to right, 1 right to left.
    virtual int GetReadingDirection() const = 0;
};

class EndOfComicGadget : public UiSystem::GadgetBase, public UiSystem::IDataAwareness {
public:
    ~EndOfComicGadget() override;
    bool HandoffEvent(UiSystem::IGadget* source, UiSystem::EventType event) override;
    void HandleInput(UiSystem::InputActions& actions) override;
    bool PostParse() override;
    bool IsListening() const override { return false; }
    void OnAlert(const UiSystem::DataHeader*, bool) override {}

    // Called once the whole description is built.
    void SetViewer(FrontendViewer* viewer);
    void SetComicController(FrontendComicController* controller) { m_controller = controller; }
    void SetHasNextIssue(const char* archivePath, unsigned number);
    void UpdateAlternativePlug(const char* text);
    bool IsBackPageAction(UiSystem::Action action) const;
    bool HasNextIssue() const { return m_hasNextIssue; }

private:
    UiSystem::GadgetBase* Find(const char* id) const;
    void FindParts();
    void Leave();

    FrontendViewer* m_viewer = nullptr;
    UiSystem::GadgetBase* m_noIssueGadget = nullptr;
    MediaitemGadget* m_thumbGadget = nullptr;
    UiSystem::GadgetBase* m_arrowLeftGadget = nullptr;
    UiSystem::GadgetBase* m_arrowRightGadget = nullptr;
    FrontendComicController* m_controller = nullptr;
    UiSystem::DataPlugHelper* m_choicePlug = nullptr;
    bool m_hasNextIssue = false;
};

using EndOfComicGadgetBuilder =
    UiSystem::AbilityGadgetBuilder<EndOfComicGadget, UiSystem::IShowableAbility,
                                   UiSystem::IActivatableAbility, UiSystem::IFocusableAbility>;
