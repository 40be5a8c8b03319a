#pragma once
// The outside programs the help menu starts, found by the suite's program
// lookup: never through a shell, never by scanning the process list.
#include <filesystem>
#include <optional>

#include "platform/process_lookup.hpp"

namespace corvel::alvo::aide {

// The suite's lookup with `dossier` as the data directory: beside the
// running executable, then `dossier`, then PATH. The updater ("updater.exe")
// and "\atelier\vncconfig.exe" are started through it.
platform::ProgramSearch recherche_programmes(const std::filesystem::path& dossier);

// The remote-assistance server: the installation's own "atelier/winvnc4"
// (names without case, ".exe" dropped), else x11vnc. Both are given the
// same arguments (arguments_serveur).
std::optional<std::filesystem::path> serveur_assistance(const platform::ProgramSearch& s);

}  // namespace corvel::alvo::aide
