// ParentalControlMgr: the code is read only while an entry is checked, compared in full, and
// wiped from the stack afterwards.
#include "System/ParentalControlMgr.h"

#include <kiv/regmgr.h>

#include <cstring>

namespace {

constexpr int kCodeLength = 4;

// Constant-time comparison of the code with the entry's first four characters.
bool Matches(const char (&code)[kCodeLength], const char* entry) {
    unsigned difference = 0;
    for (int i = 0; i < kCodeLength; ++i) difference |= unsigned(code[i] ^ entry[i]);
    return difference == 0;
}

}  // namespace

int ParentalControlMgr::AllowedLevel() {
    if (m_allowedLevel < 0) m_allowedLevel = 0;
    return m_allowedLevel;
}

bool ParentalControlMgr::IsContentLocked(unsigned level) {
    if (level > kHighestLevel) return true;
    if (!m_enabled) return false;
    const int allowed = AllowedLevel();
    return allowed != 0 && level > unsigned(allowed);
}

bool ParentalControlMgr::IsContentAllowed(unsigned level) {
    if (level > kHighestLevel) return false;
    if (!m_enabled) return true;
    const int allowed = AllowedLevel();
    return allowed == 0 || level <= unsigned(allowed);
}

bool ParentalControlMgr::UnlockApplication(const char* entry) {
    if (!m_enabled) return true;
    // A null or short entry is never read past its end.
    if (!entry || strnlen(entry, kCodeLength) < size_t(kCodeLength)) return false;
    char code[kCodeLength];
    if (kivRegMgrGetParentalCode(code) != 0) return false;  // nothing unlocks without a code
    const bool match = Matches(code, entry);
    volatile char* wipe = code;
    for (int i = 0; i < kCodeLength; ++i) wipe[i] = 0;
    if (match) m_enabled = false;
    return !m_enabled;
}
