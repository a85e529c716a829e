// The seals of a mounted save's files: an HMAC-SHA-256 of each file's contents keyed with the
// save's secure file id, kept in the save's PARAM.SFO and updated durably as files are closed
// after writing and renamed. PARAM.SFO is sealed as a whole for the save's folder. A file that
// matches none of its seals reads as damaged, and so does every file while the list is not
// sealed for the folder: changed since, another folder's, or in an older form, which the first
// mount of the product's saves on this console has sealed (see sealing_record.h).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "io/file_keeper.h"

namespace kivhost::apputil {

class SaveSeals : public io::FileKeeper {
public:
    // `folder`: the save's host folder; `folder_name`: its name in the store.
    SaveSeals(std::string folder, std::string folder_name, const uint8_t* secure_id);

    // Seals the list of a save stored in an older form as it is: one from before sealing with
    // each file that has no seal as it is now, one whose list seal named no folder for its
    // folder. 0 when done or not needed, else KIV_APPUTIL_ERROR_IO.
    int SealStoredForm();

    bool Verify(const std::string& host_path, int fd) override;
    void Unseal(const std::string& host_path) override;
    void Seal(const std::string& host_path) override;
    // Before the rename the target keeps its old seal beside the new one, so that a crash on
    // either side of the rename leaves the target readable; the old seal goes after it.
    int Rename(const std::string& from, const std::string& to,
               const std::function<int()>& rename) override;

private:
    // The file's name in the save; empty for a file outside it or for PARAM.SFO.
    std::string NameOf(const std::string& host_path) const;
    // The hex seal of an open file's contents, or empty when it cannot be read.
    std::string SealOf(int fd) const;
    std::string SealOfPath(const std::string& host_path) const;
    // The text with a seal of each file of the save that has none.
    std::string WithCurrentSeals(std::string text) const;
    // The list that seals are changed in: the list as it is when it is sealed for the folder,
    // else without any file's seal; false for the list of another id.
    bool TrustedList(const std::string& text, std::string* trusted) const;
    // Replaces the seals of one file in PARAM.SFO; false when it could not be written.
    bool StoreSeals(const std::string& name, const std::vector<std::string>& seals);

    std::string folder_;
    std::string folder_name_;
    std::string key_;
};

}  // namespace kivhost::apputil
