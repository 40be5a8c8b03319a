#pragma once
// Finding the program named by a command line.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace corvel::platform {

// Where programs are looked for, in this order.
struct ProgramSearch {
  std::filesystem::path executable_folder;  // beside the running executable
  std::filesystem::path data_folder;        // the data directory
  std::string path_variable;                // PATH, ':'-separated

  // The running executable's folder, the current directory and $PATH.
  static ProgramSearch current();
};

// The executable file for a program name of a command line. A trailing
// ".exe" (any case) is dropped. A bare name is looked up beside the running
// executable, then in the data directory (both without case, as Windows file
// names), then on PATH. A name with a folder ("\util\simu.exe") is taken
// below the data directory, or as is when it is an absolute POSIX path.
// Empty when no executable file is found: absent outside programs are
// skipped silently.
std::optional<std::filesystem::path> resolve_program(std::string_view name, const ProgramSearch& search);
std::optional<std::filesystem::path> resolve_program(std::string_view name);

}  // namespace corvel::platform
