// Reading a save's PARAM.SFO and replacing files of a save folder so that a crash leaves
// either the old file or the whole new one.
#pragma once

#include <string>

namespace kivhost::apputil {

// The text of the folder's PARAM.SFO: 0, KIV_APPUTIL_ERROR_SAVEDATA_NOT_FOUND when the file
// is not there, KIV_APPUTIL_ERROR_BROKEN_SAVEDATA when it is no file, else
// KIV_APPUTIL_ERROR_IO.
int ReadParamFile(const std::string& folder, std::string* text);

// Writes the whole file under a temporary name ("~" and the name), flushes it and renames it
// into place, then flushes the folder: 0 or KIV_APPUTIL_ERROR_IO.
int WriteFileDurably(const std::string& folder, const std::string& name, const std::string& bytes);

}  // namespace kivhost::apputil
