/*
 * Renders the logbook, readings and marks tables as fixed-column text reports and writes them to
 * files. A Disposition gives a report's line width, the length of its dashed line, its heading
 * captions and the columns each record fills. texte walks the table, filtered to one ship when a
 * name is given, and lays out each value through valeur. The imprimer_ functions pick the table
 * and layout, then pass the text to ecrire_etat, which converts it to Windows-1252 and writes it
 * atomically.
 */
#include "alvo/journal/etats.hpp"

#include <initializer_list>
#include <utility>

#include "alvo/journal/texte_champ.hpp"
#include "platform/paths.hpp"
#include "platform/table.hpp"
#include "shared/colonnes_fixes.hpp"
#include "shared/contrats/cp1252.hpp"
#include "shared/contrats/fichier_atomique.hpp"
#include "shared/rounding.hpp"

namespace corvel::alvo::journal {

namespace fs = std::filesystem;

namespace {

// Every report line ends with CR LF, on any platform.
constexpr std::string_view kFin = "\r\n";
// Kept in UTF-8, like the rest of the report text until ecrire_etat converts it.
constexpr std::string_view kDegre = "°";

// What a column shows for a record.
enum class Forme { Texte, Direction, Suffixe };
// One value of a record line: the column where it starts, the field that feeds it and how it is
// shown.
struct Colonne {
  int colonne;
  std::string_view champ;  // empty: the running number
  Forme forme = Forme::Texte;
  std::string_view suffixe = {};
};

struct Disposition {
  // largeur is the line width given to LigneColonnes. tirets is the dash count, which for the
  // readings is one less than the width (141 against 142).
  int largeur;
  std::size_t tirets;
  std::initializer_list<std::pair<int, std::string_view>> entete;
  std::initializer_list<Colonne> colonnes;
  bool informations;  // the "Informations: " line under each record
};

// Position texts are 13 or 14 characters long: the longitude is laid after
// the longest latitude, never over its hemisphere.
constexpr int kColLongitude = 40;

// The logbook report is 85 wide. Latitude at 25 and longitude at 40 both sit under the single
// "Position" heading. Course over ground is shown in degrees, and speed and log carry their units.
const Disposition kJournal{85,
                           85,
                           {{1, "Num"}, {6, "Date"}, {25, "Position"}, {55, "Route fond"}, {72, "Loch"}},
                           {{1, ""},
                            {6, "Date"},
                            {25, "Slatitude"},
                            {kColLongitude, "Slongitude"},
                            {55, "Cap_fond", Forme::Direction},
                            {62, "Vitesse_fond", Forme::Suffixe, "Kn"},
                            {72, "Loch", Forme::Suffixe, "nm"}},
                           true};

// The readings report adds surface course, apparent and true wind and the sounder. Each heading
// sits over a direction column, with its speed seven places to the right: 55/62, 72/79, 89/96,
// 106/113.
const Disposition kReleves{142,
                           141,
                           {{1, "Num"},
                            {6, "Date"},
                            {25, "Position"},
                            {55, "Route fond"},
                            {72, "Route surface"},
                            {89, "Vent apparent"},
                            {106, "Vent reel"},
                            {123, "Loch"},
                            {133, "Sondeur"}},
                           {{1, ""},
                            {6, "Date"},
                            {25, "Slatitude"},
                            {kColLongitude, "Slongitude"},
                            {55, "Cap_fond", Forme::Direction},
                            {62, "Vitesse_fond", Forme::Suffixe, "Kn"},
                            {72, "Cap_surface", Forme::Direction},
                            {79, "Vitesse_surface", Forme::Suffixe, "Kn"},
                            {89, "Vent_apparent_origine", Forme::Direction},
                            {96, "Vent_apparent_vitesse", Forme::Suffixe, "Kn"},
                            {106, "Vent_reel_origine", Forme::Direction},
                            {113, "Vent_reel_vitesse", Forme::Suffixe, "Kn"},
                            {123, "Loch", Forme::Suffixe, "nm"},
                            {133, "Sondeur", Forme::Suffixe, "m"}},
                           true};

// The marks report has no Informations line. Its longitude starts at 46, fifteen places after the
// latitude, rather than at kColLongitude.
const Disposition kMarques{60,
                           60,
                           {{1, "Num"}, {6, "Marque"}, {31, "Position"}},
                           {{1, ""}, {6, "Nom_court"}, {31, "Slatitude"}, {46, "Slongitude"}},
                           false};

// An empty field shows nothing, not a bare unit.
std::string valeur(const platform::Table& t, const Colonne& c) {
  // Direction reads the field as a number and rounds it to a whole value with
  // shared::round_half_even_int; a field without a number gives an empty text.
  switch (c.forme) {
    case Forme::Texte:
      return texte_champ(t, c.champ);
    case Forme::Direction: {
      const auto n = nombre_champ(t, c.champ);
      return n ? std::to_string(shared::round_half_even_int(*n)) + std::string(kDegre) : std::string();
    }
    case Forme::Suffixe: {
      const std::string s = texte_champ(t, c.champ);
      // The unit is appended with no space: "12.3" with "Kn" gives "12.3Kn".
      return s.empty() ? s : s + std::string(c.suffixe);
    }
  }
  // Reached only when forme holds a value outside the three enumerators.
  return {};
}

// `nom` absent: every record, numbered by its place in the table.
std::string texte(const fs::path& fichier, const Disposition& d, const std::string_view* nom) {
  // The table is opened anew on each call; a TableError from it reaches the caller before any text
  // is built.
  auto t = platform::Table::open(fichier);
  // With a name, only rows whose Identification equals it are visited.
  if (nom) t.set_filter({{"Identification", platform::Value(std::string(*nom))}});
  // One dashed line is built once and reused under the heading and after every record.
  const std::string tirets = std::string(d.tirets, '-') + std::string(kFin);
  std::string s;
  {
    shared::LigneColonnes l(d.largeur);
    for (const auto& [col, titre] : d.entete) l.placer(col, titre);
    s += l.texte() + std::string(kFin) + tirets;
  }
  // Each record gives its values line, then the Informations line when the layout asks for it,
  // then the dashes.
  for (t.first(); !t.eof(); t.next()) {
    shared::LigneColonnes l(d.largeur);
    for (const auto& c : d.colonnes)
      l.placer(c.colonne, c.champ.empty() ? std::to_string(t.record_number()) : valeur(t, c));
    s += l.texte() + std::string(kFin);
    // The Informations text is appended whole on its own line and is not cut to any column.
    if (d.informations) s += "Informations: " + texte_champ(t, "Informations") + std::string(kFin);
    s += tirets;
  }
  return s;
}

}  // namespace

// The logbook and readings reports pass the ship's name and so are filtered; the marks report
// passes none.
std::string texte_journal(const fs::path& journal, std::string_view nom) { return texte(journal, kJournal, &nom); }

std::string texte_releves(const fs::path& releves, std::string_view nom) { return texte(releves, kReleves, &nom); }

std::string texte_marques(const fs::path& marques) { return texte(marques, kMarques, nullptr); }

// The name is resolved within dossier, and the UTF-8 text is converted before the atomic write.
// The returned path lets the caller open the report.
fs::path ecrire_etat(const fs::path& dossier, std::string_view nom_fichier, const std::string& t) {
  const auto fichier = platform::resolve_path(dossier, nom_fichier);
  contrats::ecrire_fichier_atomique(fichier, contrats::utf8_to_cp1252(t));
  return fichier;
}

fs::path imprimer_journal(const fs::path& dossier, std::string_view nom) {
  // The logbook table is read from "bd/journal.db" under dossier, and the report is written into
  // dossier itself.
  return ecrire_etat(dossier, kFichierJournal, texte_journal(platform::resolve_path(dossier, "bd/journal.db"), nom));
}

fs::path imprimer_marques(const fs::path& dossier) {
  return ecrire_etat(dossier, kFichierMarques, texte_marques(platform::resolve_path(dossier, "bd/mark.db")));
}

// The readings table comes from the caller, so the same call serves the current table or an
// archive.
fs::path imprimer_releves(const fs::path& dossier, const fs::path& releves, std::string_view nom) {
  return ecrire_etat(dossier, kFichierReleves, texte_releves(releves, nom));
}

}  // namespace corvel::alvo::journal
