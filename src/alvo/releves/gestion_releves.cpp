/*
 * Moves a ship's readings into an archive, thins out the readings table, and appends the table to
 * an existing archive. archiver copies the ship's rows of the readings file into a new file
 * through copier_navire, and does the same for the logbook when it has an Identification field.
 * copier_navire copies the whole base, strips the other ships and compares row counts; the
 * readings are erased only after every copy has passed. purger gives supprimer_positions a filter
 * that remembers each ship's last kept position. ajouter_a_archive copies records field by field
 * inside one transaction and checks the count before committing.
 */
#include "alvo/releves/gestion_releves.hpp"

#include <map>
#include <vector>
#include <string>

#include "alvo/dessin/copie_sqlite.hpp"
#include "alvo/releves/lignes_directes.hpp"
#include "alvo/releves/releves.hpp"
#include "alvo/releves/schema_releves.hpp"
#include "platform/paths.hpp"
#include "platform/table.hpp"
#include "shared/navigation.hpp"

namespace corvel::alvo::releves {

namespace fs = std::filesystem;
using platform::Table;

namespace {

constexpr std::string_view kIdentification = "Identification";

// A table without an Identification field counts as 0, so archiver refuses such a source as having
// nothing to archive.
int compter_navire(const fs::path& fichier, std::string_view nom) {
  Table t = Table::open(fichier);
  if (!t.has_field(kIdentification)) return 0;
  t.set_filter({{std::string(kIdentification), platform::Value(std::string(nom))}});
  return t.record_count();
}

// Leaves only ship `nom`'s rows in the copy `fichier`.
void garder_navire(const fs::path& fichier, std::string_view nom) {
  supprimer_navire(fichier, kIdentification, nom, true);
}

// Also removes the side files SQLite may leave beside a copy. The error_code overload keeps a
// missing file from throwing, which is why it can be called inside catch blocks.
void effacer_fichier(const fs::path& f) {
  std::error_code ec;
  for (const char* suffixe : {"", "-wal", "-shm", "-journal"}) fs::remove(f.string() + suffixe, ec);
}

// Copies the ship's rows of `source` to the new file `copie` and checks them.
void copier_navire(const fs::path& source, const fs::path& copie, std::string_view nom) {
  try {
    dessin::copier_base(source, copie);
    garder_navire(copie, nom);
    // Counted after the copy: a row written meanwhile makes the copy short,
    // and the erase must then wait.
    if (compter_navire(copie, nom) != compter_navire(source, nom))
      throw ErreurGestion("Copie incomplète de " + source.string() + " : rien n'a été effacé");
  } catch (const ErreurGestion&) {
    // The partial copy is removed, so a retry with the same name is not refused as already
    // existing. Other exceptions are rewrapped so that callers catch a single type.
    effacer_fichier(copie);
    throw;
  } catch (const std::exception& e) {
    effacer_fichier(copie);
    throw ErreurGestion(e.what());
  }
}

}  // namespace

fs::path journal_archive(const fs::path& archive) {
  return archive.parent_path() / (archive.stem().string() + "_journal.db");
}

int archiver(const fs::path& dossier, std::string_view nom, const fs::path& archive) {
  const auto source = fichier_releves(dossier);
  const auto journal = platform::resolve_path(dossier, "bd/journal.db");
  const auto archive_journal = journal_archive(archive);
  // Checked before anything is written, so this refusal leaves no file behind.
  if (fs::exists(archive) || fs::exists(archive_journal)) throw ErreurGestion("Ce fichier existe déjà");
  if (!fs::exists(source) || compter_navire(source, nom) == 0)
    throw ErreurGestion("Pas de relevé à archiver pour " + std::string(nom));

  copier_navire(source, archive, nom);
  // copier_navire has already removed its own partial logbook copy. The readings archive is
  // removed here too, so on failure neither file remains and nothing is erased.
  try {
    if (fs::exists(journal) && Table::open(journal).has_field(kIdentification))
      copier_navire(journal, archive_journal, nom);
  } catch (const std::exception& e) {
    effacer_fichier(archive);
    throw ErreurGestion(e.what());
  }
  // Read from the archive before the erase; copier_navire has checked that it equals the source's
  // count.
  const int n = compter_navire(archive, nom);
  effacer(dossier, nom);
  return n;
}

int purger(const fs::path& dossier, double espacement) {
  const auto fichier = fichier_releves(dossier);
  if (!fs::exists(fichier)) throw ErreurGestion("Pas de relevé à purger");
  // std::less<> lets find take the string_view name without building a string.
  std::map<std::string, shared::t_position, std::less<>> derniers;  // each ship's last kept reading
  try {
    return supprimer_positions(fichier, [&](std::string_view nom, const shared::t_position& p) {
      const auto it = derniers.find(nom);
      // Compared with the last kept reading, not the last one seen. With espacement 0.5 and one
      // ship at 0, 0.3 and 0.6 miles along a line: 0 is kept, 0.3 is deleted, and 0.6 is 0.6 from
      // the kept point, so it is kept.
      if (it != derniers.end() && shared::distance_orthodromique(it->second, p).distance < espacement) return true;
      derniers.insert_or_assign(std::string(nom), p);
      return false;
    });
  } catch (const platform::TableError& e) {
    throw ErreurGestion(e.what());
  }
}

int ajouter_a_archive(const fs::path& dossier, const fs::path& archive) {
  const auto fichier = fichier_releves(dossier);
  std::error_code ec;
  if (!fs::exists(fichier)) throw ErreurGestion("Pas de relevé à ajouter");
  if (!fs::is_regular_file(archive, ec)) throw ErreurGestion(archive.string() + " : archive absente");
  if (fs::equivalent(fichier, archive, ec))
    throw ErreurGestion("L'archive ne peut pas être la table des relevés en cours");
  try {
    Table source = Table::open(fichier);
    Table cible = Table::open(archive);
    // Only a readings table takes readings.
    for (const auto& champ : schema_releves().fields)
      if (!cible.has_field(champ.name))
        throw ErreurGestion(archive.string() + " n'est pas une archive de relevés (champ " + champ.name + " absent)");
    // Fields are matched by name. Source fields the archive lacks are dropped, and archive fields
    // absent from the source are not set.
    std::vector<std::pair<int, int>> champs;  // source index, archive index
    for (int i = 0; i < source.field_count(); ++i) {
      const auto& nom_champ = source.fields()[static_cast<std::size_t>(i)].name;
      if (cible.has_field(nom_champ)) champs.emplace_back(i, cible.field_index(nom_champ));
    }
    // Taken before appending. For example, with 100 rows before and 40 appended, the check below
    // expects 140.
    const int avant = cible.record_count();
    int ajoutes = 0;
    // Committed only after the count check, so a throw below leaves the archive without any of the
    // new records.
    platform::TableTransaction tx(cible);
    if (source.is_empty()) throw ErreurGestion("Pas de relevé à ajouter");
    for (source.first(); !source.eof(); source.next()) {
      cible.append();
      for (const auto& [i, j] : champs) cible.set_value(j, source.value(i));
      cible.post();
      ++ajoutes;
    }
    if (cible.record_count() != avant + ajoutes) throw ErreurGestion(archive.string() + " : ajout incomplet");
    tx.commit();
    return ajoutes;
  } catch (const ErreurGestion&) {
    throw;
  } catch (const std::exception& e) {
    throw ErreurGestion(e.what());
  }
}

}  // namespace corvel::alvo::releves
