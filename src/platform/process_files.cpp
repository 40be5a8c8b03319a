#include "platform/process_files.hpp"

#include <unistd.h>

#include <system_error>

namespace corvel::platform {

bool copy_file(const std::filesystem::path& from, const std::filesystem::path& to, bool fail_if_exists) {
  std::error_code ec;
  if (!std::filesystem::is_regular_file(from, ec)) return false;
  if (std::filesystem::equivalent(from, to, ec)) return false;  // a file cannot replace itself
  const auto options = fail_if_exists ? std::filesystem::copy_options::none
                                      : std::filesystem::copy_options::overwrite_existing;
  return std::filesystem::copy_file(from, to, options, ec) && !ec;
}

bool delete_file(const std::filesystem::path& file) {
  // unlink, not filesystem::remove: DeleteFile does not remove folders.
  return ::unlink(file.c_str()) == 0;
}

}  // namespace corvel::platform
