// The rules that save-data names must pass before they reach the platform's store.
#pragma once

namespace SaveDataNames {

// Shorter than 16 characters (empty allowed), printable, none of " * / : < > ? \ |,
// and neither "." nor "..".
bool IsValidUserId(const char* userId);
// At most 9 characters under the user-id rule.
bool IsValidProductCode(const char* productCode);
// 1 to 8 of A-Z and 0-9 before the first dot, at most 3 after it (dots not counted).
bool IsValidFileName(const char* fileName);

}  // namespace SaveDataNames
