#pragma once
// File copy and removal with the results Windows' CopyFile and DeleteFile
// give: a success flag, never an exception.
#include <filesystem>

namespace corvel::platform {

// Copies a file. With fail_if_exists an existing target is kept and the copy
// fails; without it the target is replaced. False when the source is missing
// or not a file, or the copy fails.
bool copy_file(const std::filesystem::path& from, const std::filesystem::path& to, bool fail_if_exists);

// Removes a file; false when it is missing or is a folder.
bool delete_file(const std::filesystem::path& file);

}  // namespace corvel::platform
