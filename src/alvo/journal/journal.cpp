/*
 * Logbook table operations. entree_auto writes one automatic entry, and raz_journal deletes a
 * ship's rows from the logbook and event tables. CurseurJournal browses one ship's entries: it
 * keeps the whole-table record numbers of that ship's rows in numeros_ and an index into them.
 * Every move sets indice_ and then places the table on that record, so entree and
 * ecrire_informations act on the row under the cursor. After other programs change the table,
 * relire rebuilds the list.
 */
#include "alvo/journal/journal.hpp"

#include <algorithm>

#include "alvo/journal/schema_journal.hpp"
#include "alvo/journal/texte_champ.hpp"
#include "platform/paths.hpp"
#include "platform/table_index.hpp"
#include "shared/journal_auto.hpp"

namespace corvel::alvo::journal {

namespace fs = std::filesystem;

namespace {

constexpr std::string_view kIdentification = "Identification";

// Deletes every row of `nom` in one transaction.
void supprimer_navire(const fs::path& fichier, std::string_view nom) {
  auto t = platform::Table::open(fichier);
  // commit is reached only after the last removal, so a removal that throws leaves the commit
  // undone.
  platform::TableTransaction tx(t);
  t.set_filter({{std::string(kIdentification), platform::Value(std::string(nom))}});
  // From the last: each removal then leaves the next one current at once.
  t.last();
  while (!t.is_empty()) t.remove();
  tx.commit();
}

}  // namespace

bool entree_auto(Mode mode, const fs::path& dossier, std::string_view nom, const fs::path& historique,
                 const shared::t_entree_journal& e, const std::function<void()>& releve) {
  // Fleet mode returns before any file is created or touched.
  if (mode == Mode::Flotte) return false;
  const auto fichier = fichier_journal(dossier);
  // Only a missing table is created; an existing one keeps its rows.
  if (!fs::exists(fichier)) platform::Table::create(fichier, schema_journal());
  // The ship's last entry is found under its filter: indexed, that reads the
  // ship's entries only, not every ship's.
  platform::ensure_index(fichier, {std::string(kIdentification)});
  shared::entree_journal_auto(nom, fichier, historique, e);
  // The reading is taken only after the entry is written; if the entry throws, releve is not
  // called.
  if (releve) releve();
  return true;
}

void raz_journal(const fs::path& dossier, std::string_view nom) {
  // The logbook comes first, then the event table, each in its own transaction. A failure on the
  // second leaves the first already cleared.
  for (const char* table : {"bd/journal.db", "bd/log.db"}) {
    const auto fichier = platform::resolve_path(dossier, table);
    if (fs::exists(fichier)) supprimer_navire(fichier, nom);
  }
}

// ---- CurseurJournal ----

CurseurJournal::CurseurJournal(const fs::path& fichier, std::string nom)
    : fichier_(fichier), nom_(std::move(nom)), table_(platform::Table::open_or_create(fichier, schema_journal())) {
  // Ends on the ship's last entry, or at indice_ -1 when the ship has none.
  lire_numeros();
  dernier();
}

// Scans the whole table from its first row. It keeps, in table order, the record numbers of rows
// whose Identification is a string equal to the ship's name; a value of any other type never
// matches.
void CurseurJournal::lire_numeros() {
  numeros_.clear();
  table_.first();
  const int id = table_.field_index(kIdentification);
  while (!table_.eof()) {
    const auto v = table_.value(id);
    if (const auto* s = std::get_if<std::string>(&v); s && *s == nom_) numeros_.push_back(table_.record_number());
    table_.next();
  }
}

// avant is 0 when there was no entry, and aller_a(0) fails, so the cursor then falls back to the
// ship's last entry.
void CurseurJournal::relire() {
  const int avant = numero();
  table_.refresh();
  lire_numeros();
  if (!aller_a(avant)) dernier();
}

int CurseurJournal::numero() const {
  // The constructor and relire reset indice_ right after rebuilding numeros_, and the moves keep
  // it below compte().
  return indice_ < 0 ? 0 : numeros_[static_cast<std::size_t>(indice_)];
}

void CurseurJournal::placer() {
  // Without an entry the table is left on whatever row it was on.
  if (indice_ >= 0) table_.move_to(numero());
}

void CurseurJournal::premier() {
  indice_ = numeros_.empty() ? -1 : 0;
  placer();
}

void CurseurJournal::precedent() {
  // At the first entry the index stays put, but the table is still placed on that record.
  if (indice_ > 0) --indice_;
  placer();
}

void CurseurJournal::suivant() {
  // With 3 entries and indice_ 2, suivant leaves the index at 2.
  if (indice_ >= 0 && indice_ + 1 < compte()) ++indice_;
  placer();
}

void CurseurJournal::dernier() {
  // With no entries compte() is 0, which gives -1.
  indice_ = compte() - 1;
  placer();
}

bool CurseurJournal::aller_a(int n) {
  const auto it = std::find(numeros_.begin(), numeros_.end(), n);
  // n <= 0 rejects the 0 that numero() returns when there is no entry, so asking for it never
  // moves the cursor.
  if (n <= 0 || it == numeros_.end()) return false;
  indice_ = static_cast<int>(it - numeros_.begin());
  placer();
  return true;
}

EntreeJournal CurseurJournal::entree() const {
  // Without an entry every field is an empty string.
  if (indice_ < 0) return {};
  const auto& t = table_;
  // Reads the row the table is on, which placer keeps at the current entry.
  return {texte_champ(t, "Date"),         texte_champ(t, "Slatitude"), texte_champ(t, "Slongitude"),
          texte_champ(t, "Cap_fond"),     texte_champ(t, "Vitesse_fond"), texte_champ(t, "Distance"),
          texte_champ(t, "Loch"),         texte_champ(t, "Informations")};
}

void CurseurJournal::ecrire_informations(const std::string& texte) {
  if (indice_ < 0) return;
  // On any failure the edit is cancelled before rethrowing, so the table does not stay in edit
  // state.
  table_.edit();
  try {
    table_.set_string("Informations", texte);
    table_.post();
  } catch (...) {
    table_.cancel();
    throw;
  }
}

}  // namespace corvel::alvo::journal
