#pragma once
// What the start prepares on disk: the common folder and its templates, the
// regional chart packs of alvobase.ini, the marker files of the last session.
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace corvel::platform {
class Registry;
}

namespace corvel::alvo::session {

// Creates the common folder with "analyse" and "analyse/archive" and, when
// "valpolold.db" is not there yet, copies the polar templates of the data
// directory's "temp" folder into it (each copy on its own; missing templates
// are skipped). Returns how many files were copied.
int preparer_dossier_commun(const std::filesystem::path& commun, const std::filesystem::path& dossier_donnees);

// Deletes "bd/journal.val", "bd/boîtier.val", "bd/historique.val",
// "bd/serveur.val" and "nmea.txt".
void supprimer_marqueurs(const std::filesystem::path& dossier_donnees);

// Creates "Dessin" and "Releves" in the data directory.
void creer_dossiers_session(const std::filesystem::path& dossier_donnees);

// The "Repertoires" keys of alvobase.ini in the order the pack check visits them.
const std::vector<std::string>& cles_packs();

// Records, under "Repertoires" of the installation's alvobase.ini, the folder
// of each regional pack found through the registry.
void enregistrer_packs(const platform::Registry& registre, const std::filesystem::path& installation);

struct PackEnAttente {
  std::filesystem::path dossier;
  std::string commande;  // "<dir>/packsetup.exe <dir>"
};

// The first pack of alvobase.ini whose folder still holds "cartes.ini" (an
// installation not finished); nothing when there is none.
std::optional<PackEnAttente> pack_en_attente(const std::filesystem::path& installation);

}  // namespace corvel::alvo::session
