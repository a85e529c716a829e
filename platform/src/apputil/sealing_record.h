// What this console remembers of the saves it seals: an empty file
// "<run root>/sealed-saves/<product>" for each product whose saves it has sealed. It is made at
// the first mount of one of the product's saves, once every save of the product stored in an
// older form (from before sealing, or sealed before the list's seal named its folder) has been
// sealed as it is. It lies outside the save store, so that a save folder copied from another
// card never brings it along: from then on a save of the product in an older form was put back
// by hand, and its files read as damaged.
#pragma once

#include <cstdint>
#include <string>

namespace kivhost::apputil {

// "<run root>/sealed-saves/<product>".
std::string SealingRecordPath(const std::string& product_code);

// True once this console seals the product's saves.
bool SealsSavesOf(const std::string& product_code);

// Seals each save of the product that is stored in an older form for this id, then records
// that this console seals the product's saves: 0, or KIV_APPUTIL_ERROR_IO with nothing
// recorded, so that the next mount tries again and no save is taken for damaged meanwhile.
int StartSealingSavesOf(const std::string& product_code, const uint8_t* secure_id);

}  // namespace kivhost::apputil
