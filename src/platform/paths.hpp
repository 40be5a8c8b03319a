#pragma once
// File names below the data directory, the common folder and the installation
// are resolved without case: an existing file or folder whose name matches
// without case is used, a new one gets its lower-case name. Relative names may
// use "\" or "/" as separators ("\bd\log.DB" and "bd/log.db" are one file).
#include <filesystem>
#include <string_view>

namespace corvel::platform {

// Resolves `relative` below `base`. Components that exist (matched without
// case, an exact match first) keep their spelling on disk; the first missing
// component and all after it are lower-cased. Nothing is created.
std::filesystem::path resolve_path(const std::filesystem::path& base, std::string_view relative);

// resolve_path against the current directory (the data directory).
std::filesystem::path data_path(std::string_view relative);

// The common folder shared by the programs of the suite: the registry value
// (kKeyCorvel, "Chemins", "Commun") when set, else $XDG_DATA_HOME/corvel/commun
// (default ~/.local/share/corvel/commun).
std::filesystem::path common_folder();

// The folder holding the running executable.
std::filesystem::path executable_folder();

}  // namespace corvel::platform
