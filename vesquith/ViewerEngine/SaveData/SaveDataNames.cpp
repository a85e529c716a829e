// Save-data name rules: user ids, product codes and file names.
#include "SaveData/SaveDataNames.h"

#include <cstring>

namespace SaveDataNames {

namespace {
constexpr size_t kMaxUserId = 15;
constexpr size_t kMaxProductCode = 9;
constexpr size_t kMaxFileName = 255;
constexpr size_t kMaxStem = 8;
constexpr size_t kMaxExtension = 3;

bool IsDotName(const char* name) {
    return !std::strcmp(name, ".") || !std::strcmp(name, "..");
}

// Printable, none of the characters that folder names on the platform refuse.
bool IsNameText(const char* text, size_t maxLength) {
    // An empty text skips the loop and passes, which is how an empty user id is allowed.
    size_t length = 0;
    for (; text[length]; ++length) {
        const unsigned char c = static_cast<unsigned char>(text[length]);
        // The limit is tested only on a character that exists: with maxLength 9, nine characters
        // pass and a tenth, at index 9, fails.
        if (length >= maxLength || c < 32 || c > 126 || std::strchr("\"*/:<>?\\|", c)) return false;
    }
    return !IsDotName(text);
}
}  // namespace

bool IsValidUserId(const char* userId) {
    return userId && IsNameText(userId, kMaxUserId);
}

bool IsValidProductCode(const char* productCode) {
    return productCode && IsNameText(productCode, kMaxProductCode);
}

bool IsValidFileName(const char* fileName) {
    if (!fileName || !*fileName) return false;
    size_t length = 0, stem = 0, extension = 0;
    bool afterDot = false;
    for (; fileName[length]; ++length) {
        const char c = fileName[length];
        // Dots count towards no part, so this is the only bound on a name such as "A" followed by
        // many dots.
        if (length >= kMaxFileName) return false;
        if (c == '.') {
            afterDot = true;
            continue;
        }
        if (!((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'))) return false;
        // Later dots start no new part: "A.B.C" has a stem of 1 and an extension of 2 and passes,
        // while ".BIN" has a stem of 0 and fails.
        ++(afterDot ? extension : stem);
    }
    return stem >= 1 && stem <= kMaxStem && extension <= kMaxExtension;
}

}  // namespace SaveDataNames
