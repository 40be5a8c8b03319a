#pragma once
// The logbook "bd/journal.db": the automatic entry, the erase of a ship's
// entries, and the browsing of one ship's entries as the logbook window and
// the repeaters number them.
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "alvo/noyau/mode.hpp"
#include "platform/table.hpp"
#include "shared/types.hpp"

namespace corvel::alvo::journal {

// One automatic entry for ship `nom` (the logbook timer's tick and the entry
// after an erase). Nothing in fleet mode: a control station keeps no logbook
// of its own. The logbook table is created when missing; the entry takes over
// the ship's last record of `historique`. Then `releve` (when set) records a
// reading. Returns false when nothing was written (fleet mode). Raises
// platform::TableError when a table cannot be used; nothing is written then.
bool entree_auto(Mode mode, const std::filesystem::path& dossier, std::string_view nom,
                 const std::filesystem::path& historique, const shared::t_entree_journal& e,
                 const std::function<void()>& releve = {});

// Deletes ship `nom`'s entries from "bd/journal.db", then its events from
// "bd/log.db" (a missing table has nothing to delete). Each table changes in
// one transaction: all of the ship's rows go, or none. Other ships' rows stay.
void raz_journal(const std::filesystem::path& dossier, std::string_view nom);

// An entry as the logbook window shows it (texts in the fields' text forms).
struct EntreeJournal {
  std::string date;  // "dd/mm/yyyy hh:mm:ss"
  std::string latitude, longitude;
  std::string cap_fond, vitesse_fond, distance, loch;
  std::string informations;
};

// One ship's entries of the logbook, in table order. The current entry is
// named by its record number in the whole table (1-based), the number the
// repeaters' log window uses: a filtered position would point them at
// another ship's row.
class CurseurJournal {
 public:
  // Opens the table (created when missing) on the ship's last entry.
  CurseurJournal(const std::filesystem::path& fichier, std::string nom);

  // Reads the table again (rows of other programs), staying on the same
  // entry when it is still there, else on the ship's last one.
  void relire();

  int compte() const { return static_cast<int>(numeros_.size()); }
  bool vide() const { return numeros_.empty(); }
  // 0-based place among the ship's entries; -1 without any.
  int indice() const { return indice_; }
  // Record number in the whole table; 0 without any entry.
  int numero() const;

  void premier();
  void precedent();
  void suivant();
  void dernier();
  // Moves to the ship's entry of whole-table record number `n`; false (and
  // no move) when that record is not one of the ship's.
  bool aller_a(int n);

  EntreeJournal entree() const;
  // Writes the current entry's "Informations" (cut at the field's 255
  // characters). Raises platform::TableError when the entry is gone.
  void ecrire_informations(const std::string& texte);

 private:
  void lire_numeros();
  void placer();
  std::filesystem::path fichier_;
  std::string nom_;
  platform::Table table_;
  std::vector<int> numeros_;
  int indice_ = -1;
};

}  // namespace corvel::alvo::journal
