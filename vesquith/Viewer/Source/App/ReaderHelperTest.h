// ReaderHelperTest: the reader helper of the reader self-test: fixed answers (no page turn,
// the default controls, no sound, no details), and the busy requests only remembered.
#pragma once

#include "Comic/ReaderHelper.h"

class ReaderHelperTest : public ReaderHelper {
public:
    void ShowBusy() override { m_busyShown = true; }
    void HideBusy() override { m_busyShown = false; }
    bool IsBusyShown() const { return m_busyShown; }

private:
    bool m_busyShown = false;
};
