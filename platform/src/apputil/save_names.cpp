/*
 * Builds the host path of a save from its product code and user id. Both pass through EscapeName
 * first, so each stays a single path component below the store's folder.
 */
#include "apputil/save_names.h"

#include "core/settings.h"

namespace kivhost::apputil {

std::string EscapeName(const std::string& name) {
    if (name.empty()) return "%";
    static const char kHex[] = "0123456789ABCDEF";
    std::string out;
    for (unsigned char c : name) {
        bool plain = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                     c == '-' || c == '_';
        if (plain) {
            out += char(c);
        } else {
            // '%' is itself not plain, so it is escaped too and different names stay different:
            // "a/b" gives "a%2Fb" and "%" gives "%25", which leaves the lone "%" to the empty
            // name.
            out += '%';
            out += kHex[c >> 4];
            out += kHex[c & 15];
        }
    }
    return out;
}

std::string SaveFolderName(const std::string& product_code, const std::string& user_id) {
    return EscapeName(product_code) + "/" + EscapeName(user_id);
}

std::string StoreFolder() {
    return RunRoot() + "/savedata0";
}

std::string SaveFolder(const std::string& product_code, const std::string& user_id) {
    return StoreFolder() + "/" + SaveFolderName(product_code, user_id);
}

}  // namespace kivhost::apputil
