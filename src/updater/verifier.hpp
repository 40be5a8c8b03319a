#pragma once
// `updater --verifier`: connection, download and analysis without a window,
// in the current directory, for scripts and the package's checks.
#include <filesystem>
#include <iosfwd>

#include "updater/reglages_ftp.hpp"

namespace corvel::updater {

enum CodeVerification : int {
  kCodeAJour = 0,
  kCodeEchec = 1,
  kCodeDisponible = 10,
  kCodeImpossible = 11,
};

// Prints the outcome's text on `sortie` (the failure's reason on `erreurs`)
// and returns the exit code. The log is saved in `dossier_local`.
int verifier(const ReglagesFtp& reglages, const std::filesystem::path& installation,
             const std::filesystem::path& dossier_local, std::ostream& sortie, std::ostream& erreurs);

}  // namespace corvel::updater
