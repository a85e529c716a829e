// One modal dialog of the UI description: its context, the listener that closes it on the
// primary action, and the optional heading and body text plugs.
#pragma once

#include "Frontend/CancelContextListener.h"
#include "UiSystem/source/DataPlug.h"
#include "UiSystem/source/UiManager.h"

class UiDialog {
public:
    UiDialog() = default;
    ~UiDialog() { Terminate(); }
    UiDialog(const UiDialog&) = delete;
    UiDialog& operator=(const UiDialog&) = delete;

    void Init(UiSystem::UiManager* manager, const char* name, const char* headingPlug,
              const char* bodyPlug);
    // A null text leaves the plug as it is.
    static void SetPlugText(UiSystem::DataPlugHelper* plug, const char* text);
    void Show(const char* heading, const char* body);
    void Terminate();

    UiSystem::UiContext* GetContext() const { return m_context; }
    UiSystem::DataPlugHelper* GetHeadingPlug() const { return m_headingPlug; }
    UiSystem::DataPlugHelper* GetBodyPlug() const { return m_bodyPlug; }

private:
    UiSystem::UiManager* m_manager = nullptr;
    UiSystem::UiContext* m_context = nullptr;
    CancelContextListener m_listener;
    UiSystem::DataPlugHelper* m_headingPlug = nullptr;
    UiSystem::DataPlugHelper* m_bodyPlug = nullptr;
};
