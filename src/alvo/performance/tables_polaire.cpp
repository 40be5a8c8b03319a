/*
 * Moves the polar between text files, the tables in the common folder and Grille. ChargerPolaire
 * checks the boat name, parses the whole archived text, then rewrites the working table, its old
 * copy and a zeroed init table. lire_table_polaire reads a table back by matching each row's
 * signed key. MettreAJourPolaire scans a readings table for one ship and date range, raises cells
 * to the best surface speed seen and zeroes the no-go cells. The last three readers give a
 * readings table's first identification and its first and last dates.
 */
#include "alvo/performance/tables_polaire.hpp"

#include <cmath>
#include <fstream>
#include <map>
#include <sstream>
#include <system_error>
#include <vector>

#include "platform/paths.hpp"
#include "platform/process_files.hpp"
#include "shared/contrats/fichier_atomique.hpp"
#include "shared/contrats/nombre.hpp"

namespace corvel::alvo::performance {

namespace fs = std::filesystem;
using platform::Table;
using platform::TableTransaction;

namespace {

constexpr const char* kVentReel = "Vent Reel";

std::string lire_fichier(const fs::path& f) {
  std::ifstream in(f, std::ios::binary);
  // The whole file is read as raw bytes; a file that cannot be opened throws ErreurPolaire.
  if (!in) throw ErreurPolaire("Impossible de lire " + f.string());
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// Removes a working file when the load is over, whatever happened.
struct Effacement {
  fs::path f;
  // Removal errors are ignored, so the destructor never throws during unwinding.
  ~Effacement() {
    std::error_code ec;
    fs::remove(f, ec);
  }
};

void ecrire_grille(const fs::path& fichier, const Grille& g, bool zeros) {
  Table t = Table::open_or_create(fichier, schema_valpol());
  TableTransaction tr(t);
  // The table is emptied and rebuilt inside one transaction: 72 rows keyed by cle(k), each with 11
  // speeds, or all zeros when zeros is set.
  t.empty();
  for (int k = 1; k <= kRangees; ++k) {
    t.append();
    t.set_integer(kVentReel, cle(k));
    for (int j = 1; j <= kColonnes; ++j)
      t.set_float(nom_colonne(j), zeros ? 0.0 : g[static_cast<std::size_t>(k - 1)][static_cast<std::size_t>(j - 1)]);
    t.post();
  }
  tr.commit();
}

int rangee_de_cle(std::int64_t c) {
  for (int k = 1; k <= kRangees; ++k)
    if (cle(k) == c) return k;
  return 0;
}

std::optional<shared::DateTime> date_de(const Table& t) {
  return shared::DateTime::from_table_text(t.as_string("Date"));
}

// Raises one polar table with the cells the records reached.
void relever(const fs::path& fichier, const std::map<std::pair<int, int>, double>& maxi,
             const std::map<std::pair<int, int>, bool>& interdites) {
  Table t = Table::open_or_create(fichier, schema_valpol());
  TableTransaction tr(t);
  for (t.first(); !t.eof(); t.next()) {
    const int k = rangee_de_cle(t.as_integer(kVentReel));
    if (k == 0) continue;
    bool change = false;
    for (int j = 1; j <= kColonnes; ++j) {
      const auto cellule = std::make_pair(k, j);
      const std::string champ = nom_colonne(j);
      // No-go cells go to 0 whatever they held. Other cells are only raised to the best reading,
      // never lowered. A row enters edit mode on its first change and is posted only when
      // something changed.
      if (interdites.count(cellule)) {
        if (!change) t.edit();
        change = true;
        t.set_float(champ, 0.0);
      } else if (const auto m = maxi.find(cellule); m != maxi.end() && t.as_float(champ) < m->second) {
        if (!change) t.edit();
        change = true;
        t.set_float(champ, m->second);
      }
    }
    if (change) t.post();
  }
  tr.commit();
}

}  // namespace

platform::TableSchema schema_valpol() {
  platform::TableSchema s;
  s.fields.push_back({kVentReel, platform::FieldType::Integer, 0});
  for (int j = 1; j <= kColonnes; ++j) s.fields.push_back({nom_colonne(j), platform::FieldType::Float, 0});
  s.key = {kVentReel};
  return s;
}

bool nom_fichier_valide(std::string_view nom) {
  // Turns away an empty name, a name starting with a dot, path separators and NUL, so the name
  // stays one entry inside the archive folder.
  return !nom.empty() && nom.front() != '.' && nom.find_first_of("/\\") == std::string_view::npos &&
         nom.find('\0') == std::string_view::npos;
}

fs::path fichier_archive(const fs::path& commun, std::string_view nom, bool courant) {
  if (!nom_fichier_valide(nom))
    throw ErreurPolaire("Nom de navire inutilisable comme nom de fichier : « " + std::string(nom) + " »");
  // The current polar is the bare ship name; the reference one adds ".pol".
  return platform::resolve_path(platform::resolve_path(commun, kArchive), std::string(nom) + (courant ? "" : ".pol"));
}

Grille lire_texte_polaire(std::string_view texte) {
  Grille g{};
  int k = 0;
  int numero = 0;
  std::size_t debut = 0;
  // The test uses <=, so the text after the last newline is read too, even when it is empty.
  while (debut <= texte.size()) {
    std::size_t fin = texte.find('\n', debut);
    if (fin == std::string_view::npos) fin = texte.size();
    std::string ligne(texte.substr(debut, fin - debut));
    debut = fin + 1;
    ++numero;
    // Decimal commas become points, and tabs or carriage returns become spaces, before the line is
    // split on whitespace.
    for (char& c : ligne)
      if (c == ',') c = '.';
      else if (c == '\t' || c == '\r') c = ' ';
    std::istringstream mots(ligne);
    std::vector<double> nombres;
    std::string mot;
    while (mots >> mot) {
      const auto v = contrats::lire_nombre(mot, '.');
      if (!v || !std::isfinite(*v))
        throw ErreurPolaire("Polaire : ligne " + std::to_string(numero) + ", « " + mot + " » n'est pas un nombre");
      nombres.push_back(*v);
    }
    // Blank lines are skipped but still counted in numero, so error messages give the file's own
    // line numbers.
    if (nombres.empty()) continue;
    if (k == kRangees)
      throw ErreurPolaire("Polaire : plus de 72 lignes (ligne " + std::to_string(numero) + ")");
    // Each data line needs 12 numbers. The first is not stored; the other 11 fill the row's speed
    // bands, each within 0..100.
    if (nombres.size() != kColonnes + 1)
      throw ErreurPolaire("Polaire : ligne " + std::to_string(numero) + ", 12 nombres attendus, " +
                          std::to_string(nombres.size()) + " lus");
    for (int j = 0; j < kColonnes; ++j) {
      const double v = nombres[static_cast<std::size_t>(j + 1)];
      if (v < 0.0 || v > 100.0)
        throw ErreurPolaire("Polaire : ligne " + std::to_string(numero) + ", vitesse hors limites");
      g[static_cast<std::size_t>(k)][static_cast<std::size_t>(j)] = v;
    }
    ++k;
  }
  // Exactly 72 data lines are needed; fewer throw here.
  if (k != kRangees) throw ErreurPolaire("Polaire : 72 lignes attendues, " + std::to_string(k) + " lues");
  return g;
}

Grille ChargerPolaire(const fs::path& commun, std::string_view nom, bool courant) {
  // An unusable name throws before any file is touched.
  const fs::path archive = fichier_archive(commun, nom, courant);
  const fs::path polaires = platform::resolve_path(commun, kPolairesTxt);
  const fs::path tmp = platform::resolve_path(commun, kTmpTxt);
  Grille g{};
  std::error_code ec;
  // The previous text copy is removed before the archive is copied in its place.
  fs::remove(polaires, ec);
  // Without an archive, g stays all zeros and every table is rewritten with zeros.
  const bool present = fs::is_regular_file(archive);
  if (present) {
    if (!platform::copy_file(archive, polaires, false)) throw ErreurPolaire("Impossible de copier " + archive.string());
    std::string texte = lire_fichier(polaires);
    for (char& c : texte)
      if (c == ',') c = '.';
    // Declared before the write, so tmp is removed even when writing or parsing throws.
    const Effacement efface{tmp};
    contrats::ecrire_fichier_atomique(tmp, texte);
    g = lire_texte_polaire(lire_fichier(tmp));  // checked whole before any table is emptied
  }
  // The working and old tables get the grid; the init table always gets zeros.
  ecrire_grille(platform::resolve_path(commun, kValpol), g, false);
  ecrire_grille(platform::resolve_path(commun, kValpolOld), g, false);
  ecrire_grille(platform::resolve_path(commun, kValpolInit), g, true);
  return g;
}

Grille lire_table_polaire(const fs::path& table) {
  Grille g{};
  // The table is opened, not created. Rows with unknown keys are skipped, and rows that are
  // missing stay 0.
  Table t = Table::open(table);
  for (t.first(); !t.eof(); t.next()) {
    const int k = rangee_de_cle(t.as_integer(kVentReel));
    if (k == 0) continue;
    for (int j = 1; j <= kColonnes; ++j)
      g[static_cast<std::size_t>(k - 1)][static_cast<std::size_t>(j - 1)] = t.as_float(nom_colonne(j));
  }
  return g;
}

int MettreAJourPolaire(const fs::path& commun, const fs::path& releves, shared::DateTime debut, shared::DateTime fin) {
  Table r = Table::open(releves);
  // An empty readings table changes nothing and returns 0.
  if (r.is_empty()) return 0;
  r.first();
  // Only rows of the first row's ship are used.
  const std::string navire = r.as_string("Identification");
  std::map<std::pair<int, int>, double> maxi;
  std::map<std::pair<int, int>, bool> interdites;
  int n = 0;
  for (; !r.eof(); r.next()) {
    if (r.as_string("Identification") != navire) continue;
    const auto d = date_de(r);
    // Dates are compared by whole day, with both ends included; a row with an unreadable date is
    // skipped.
    if (!d || d->days() < debut.days() || d->days() > fin.days()) continue;
    const double origine = r.as_float("vent_reel_origine");
    const double cap = r.as_float("Cap_surface");
    const double vitesse = r.as_float("Vitesse_surface");
    const double vent = r.as_float("vent_reel_vitesse");
    // Rows holding any non-finite value are skipped.
    if (!std::isfinite(origine) || !std::isfinite(cap) || !std::isfinite(vitesse) || !std::isfinite(vent)) continue;
    const int k = rangee(angle_vent(origine, cap));
    const auto cellule = std::make_pair(k, colonne(vent));
    // n counts every row used, no-go rows included.
    ++n;
    if (interdite(cle(k))) {
      interdites[cellule] = true;
    } else {
      auto [it, nouveau] = maxi.emplace(cellule, vitesse);
      // Each cell keeps the highest surface speed among its readings.
      if (!nouveau && it->second < vitesse) it->second = vitesse;
    }
  }
  // Only the working and init tables are raised; the old copy stays as it was.
  relever(platform::resolve_path(commun, kValpol), maxi, interdites);
  relever(platform::resolve_path(commun, kValpolInit), maxi, interdites);
  return n;
}

std::optional<std::string> premiere_identification(const fs::path& releves) {
  Table t = Table::open(releves);
  if (t.is_empty()) return std::nullopt;
  t.first();
  return t.as_string("Identification");
}

std::optional<shared::DateTime> premiere_date(const fs::path& releves) {
  Table t = Table::open(releves);
  if (t.is_empty()) return std::nullopt;
  t.first();
  return date_de(t);
}

std::optional<shared::DateTime> derniere_date(const fs::path& releves) {
  Table t = Table::open(releves);
  if (t.is_empty()) return std::nullopt;
  t.last();
  return date_de(t);
}

}  // namespace corvel::alvo::performance
