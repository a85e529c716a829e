// Where each save lives: the folder of a product code and user id under the run root's
// "savedata0/", with both names percent-encoded so that neither can climb out.
#pragma once

#include <string>

namespace kivhost::apputil {

// Bytes outside A-Z, a-z, 0-9, '-' and '_' as %XX; the empty name as "%".
std::string EscapeName(const std::string& name);

// "<product>/<user>": the save's folder within the store, which its seals are bound to.
std::string SaveFolderName(const std::string& product_code, const std::string& user_id);

// "<run root>/savedata0", the store of every save.
std::string StoreFolder();

// "<run root>/savedata0/<product>/<user>".
std::string SaveFolder(const std::string& product_code, const std::string& user_id);

}  // namespace kivhost::apputil
