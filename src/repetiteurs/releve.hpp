#pragma once
// The values of one refresh, read from the history table "bd/historique.db"
// (written by alvo_exe, read only here) in one opening: for each column the
// newest row of the boat that holds it, and the column's history for charts.
//
// A sensor that falls silent leaves its column empty in the newer rows: the
// value shown is then the last one it gave, marked stale once older than the
// time-out, and nothing at all when it never gave one.
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "shared/date_time.hpp"

namespace corvel::repetiteurs {

enum class Etat {
  Absente,   // no row of the boat holds it: shown blank
  Fraiche,
  Perimee,   // older than the time-out: shown greyed
  Invalide,  // no such column, or a text that is not a number
};

// The state a gauge fed by two columns shows: the worse of the two.
constexpr Etat pire(Etat a, Etat b) {
  auto rang = [](Etat e) {
    switch (e) {
      case Etat::Fraiche: return 0;
      case Etat::Perimee: return 1;
      case Etat::Absente: return 2;
      case Etat::Invalide: return 3;
    }
    return 3;
  };
  return rang(a) >= rang(b) ? a : b;
}

struct ValeurColonne {
  Etat etat = Etat::Absente;
  double nombre = 0.0;
  std::string texte;  // text columns ("WP"), and the raw text of an invalid one
};

struct PointCourbe {
  double date = 0.0;  // days since 30/12/1899
  double valeur = 0.0;
};

class Releve {
 public:
  // Column names compare without case.
  const ValeurColonne& valeur(std::string_view colonne) const;
  const std::vector<PointCourbe>& courbe(std::string_view colonne) const;
  bool table_absente = false;
  std::string erreur;  // why the table could not be read, when it could not
  int ouvertures = 0;  // table openings of this refresh

  std::map<std::string, ValeurColonne> valeurs;  // keyed by folded name
  std::map<std::string, std::vector<PointCourbe>> courbes;
};

struct DemandeReleve {
  std::filesystem::path table;  // bd/historique.db
  std::string navire;           // "Identification"
  std::vector<std::string> colonnes;
  std::vector<std::string> courbes;  // columns whose history is charted
  shared::DateTime maintenant;
  double delai_secondes = 180.0;     // older values are stale
};

// Never throws: a missing table or a failed read gives every column absent
// and says why in `erreur`.
Releve lire_releve(const DemandeReleve& d);

}  // namespace corvel::repetiteurs
