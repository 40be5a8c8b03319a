/*
 * Finds the installation folder: the registry's folder value is used only when the program alvo
 * exists in it, and otherwise the shared search from the parent folder decides.
 */
#include "updater/installation.hpp"

#include <string>
#include <system_error>

#include "platform/paths.hpp"
#include "platform/registry.hpp"
#include "shared/registre.hpp"

namespace corvel::updater {

namespace fs = std::filesystem;

std::optional<fs::path> trouver_installation(const platform::Registry& registre) {
  const std::string valeur =
      registre.read_string(platform::kKeyCorvel, shared::kSectionRacine, shared::kValeurDossierAlvo, "");
  if (!valeur.empty()) {
    // Normalising removes "." and ".." parts without touching the disk; the error_code form turns
    // a missing or unreadable folder into false rather than an exception.
    const fs::path dossier = fs::path(valeur).lexically_normal();
    std::error_code ec;
    if (fs::is_regular_file(platform::resolve_path(dossier, "alvo"), ec)) return dossier;
  }
  return shared::dossier_installation(registre, shared::DepartRecherche::DossierParent);
}

}  // namespace corvel::updater
