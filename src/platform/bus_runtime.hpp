#pragma once
// Where the bus endpoints live and how titles become file names.
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

namespace corvel::platform {

class BusError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The runtime folder: $CORVEL_RUNTIME_DIR when set, else
// $XDG_RUNTIME_DIR/corvel, else /tmp/corvel-<uid>. Created with mode 0700 when
// missing. Throws BusError when it is not a real folder owned by this user
// with no permission for group or others: another user could then read or
// plant endpoints.
std::filesystem::path bus_runtime_folder();

// The runtime folder's path as bus_runtime_folder() finds it, without
// creating or checking anything.
std::filesystem::path bus_runtime_folder_path();

// File name of a title's endpoint: every byte outside [A-Za-z0-9._-] and a
// leading '.' become %XX (upper-case hex), so the exact title can be listed
// back and no title gives a hidden or special name. Throws BusError for an
// empty title.
std::string encode_title(std::string_view title);

// The title of an endpoint file name; empty when the name is not an encoding
// made by encode_title (the lock file, foreign files).
std::optional<std::string> decode_title(std::string_view file_name);

// Serialises registration and stale-endpoint removal among all programs of
// the user, so that a removal never hits an endpoint just bound by another.
class BusFolderLock {
 public:
  explicit BusFolderLock(const std::filesystem::path& folder);
  ~BusFolderLock();
  BusFolderLock(const BusFolderLock&) = delete;
  BusFolderLock& operator=(const BusFolderLock&) = delete;

 private:
  int fd_ = -1;
};

}  // namespace corvel::platform
