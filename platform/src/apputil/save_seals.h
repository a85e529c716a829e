// The seals of a mounted save's files: an HMAC-SHA-256 of each file's contents keyed with the
// save's secure file id, kept in the save's PARAM.SFO and updated durably as files are closed
// after writing and renamed. PARAM.SFO is sealed as a whole with the same key. A file that
// matches none of its seals reads as damaged, and so does every file once the list was changed.
// In a save written before sealing a file without a seal reads as it is; the save's next write
// seals the list and every file as it is then, and from there a file without a seal is damaged.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "io/file_keeper.h"

namespace kivhost::apputil {

class SaveSeals : public io::FileKeeper {
public:
    SaveSeals(std::string folder, const uint8_t* secure_id);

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
    // The list that seals are changed in: a save from before sealing with every file sealed
    // as it is, a list changed since it was sealed without any file's seal; false for the list
    // of another id.
    bool TrustedList(const std::string& text, std::string* trusted) const;
    // Replaces the seals of one file in PARAM.SFO; false when it could not be written.
    bool StoreSeals(const std::string& name, const std::vector<std::string>& seals);

    std::string folder_;
    std::string key_;
};

}  // namespace kivhost::apputil
