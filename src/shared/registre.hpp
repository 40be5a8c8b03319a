#pragma once
// Finding an installed directory from a registry value and a recursive
// directory search (unit_registre). The search returns its result instead of
// keeping it in unit-wide state, so two searches never interfere.
#include <filesystem>
#include <optional>
#include <string_view>

namespace corvel::platform {
class Registry;
}

namespace corvel::shared {

// Section of the values stored on the suite's key itself ("ALVO DIR"):
// kKeyCorvel with no section.
inline constexpr std::string_view kSectionRacine = "";
inline constexpr std::string_view kValeurDossierAlvo = "ALVO DIR";

// Depth-first search below `racine` for a directory whose name equals `nom`
// without case and that holds `fichier` (a name below it; "\" or "/"
// separators, matched without case; "x.exe" also matches a program "x"
// without the suffix). Directories are taken in name order (upper-cased),
// entries beginning with "." are skipped, a matching directory without the
// file is searched further, the first match wins. Unreadable directories are
// skipped and each directory is visited once (symbolic-link loops).
// Returns the directory as it is spelled on disk.
std::optional<std::filesystem::path> recherche_dossier(const std::filesystem::path& racine,
                                                       std::string_view nom,
                                                       std::string_view fichier);

enum class DepartRecherche {
  // From the folder named by the registry value.
  Valeur,
  // The updater's variant, meant to find an installation that moved away
  // from the value. A walk of all of "/" would cross every mounted file
  // system, so it starts from the folder that holds the value's folder (the
  // value's folder itself when that parent is "/"), which still finds an
  // installation moved or renamed beside where it was. A value of "/" gives
  // no search at all.
  DossierParent,
};

// Reads the string value `valeur` of kKeyCorvel (section kSectionRacine) and
// searches from there. Nothing when the value is missing or empty or when no
// directory matches.
std::optional<std::filesystem::path> dossier_registre(
    const platform::Registry& registre, std::string_view valeur, std::string_view nom,
    std::string_view fichier, DepartRecherche depart = DepartRecherche::Valeur);

// The installation directory of alvo_exe: dossier_registre("ALVO DIR", "ALVO", "alvo.exe").
std::optional<std::filesystem::path> dossier_installation(
    const platform::Registry& registre, DepartRecherche depart = DepartRecherche::Valeur);
// The same with the current user's registry.
std::optional<std::filesystem::path> dossier_installation(
    DepartRecherche depart = DepartRecherche::Valeur);

}  // namespace corvel::shared
