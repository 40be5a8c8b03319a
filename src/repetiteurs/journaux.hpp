#pragma once
// What the log window shows: the current boat's rows of the event table, the
// logbook, the readings and the strip's session log, each read whole (never
// created here), and the one editable column of two of them written back to
// the very row shown, found by the values it was shown with.
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace corvel::repetiteurs {

enum class TableJournal { Evenements, JournalBord, Releves, Connexion };

struct VueTable {
  std::vector<std::string> colonnes;
  std::vector<std::vector<std::string>> lignes;  // oldest first
  int colonne_modifiable = -1;                   // "Action_corrective", "Remarques"
  bool absente = false;
};

struct SourceJournal {
  TableJournal table;
  std::filesystem::path fichier;
  std::string champ_navire;                 // "Identification" or "Utilisateur"
  std::vector<std::string> colonnes;        // empty: every field but the boat's
  std::string modifiable;                   // empty: read only
  std::vector<std::string> cles;            // the fields that find a shown row again
};

// The four sources of the data folder. The readings table named in
// sponsor.ini ("Journal", "Releves") is taken only inside the data folder;
// elsewhere (or unset) it is "bd/Releves.db".
std::vector<SourceJournal> sources_journaux(const std::filesystem::path& dossier, const std::string& releves_ini);

VueTable lire_journal(const SourceJournal& s, const std::string& navire);

// Writes `texte` into the editable column of the row shown as `ligne`. False
// when that row is no longer there (trimmed or deleted meanwhile): nothing is
// written.
bool modifier_journal(const SourceJournal& s, const std::string& navire, const VueTable& vue, int ligne,
                      const std::string& texte);

}  // namespace corvel::repetiteurs
