#pragma once
// The tide window's computation without its widgets: the port and the day
// shown, the day of the prediction time T (which may differ: a picked date
// stays shown while the magnifier's fields and the stream table follow T),
// the texts of each group and of the magnifier, and the offset from high
// water.
#include <filesystem>
#include <optional>
#include <string>

#include "marees/harmonique.hpp"
#include "marees/journee.hpp"
#include "marees/tsmar.hpp"

namespace corvel::alvo::tides {

struct Jour {
  int annee = 1980, mois = 1, jour = 1;
  bool operator==(const Jour&) const = default;
};

// A local date and minute of the day (0 to 1439).
struct Instant {
  Jour jour;
  int minute = 0;
};

struct TextesExtreme {
  std::string heure, minute, hauteur;  // all empty when there is none
};

// What the window and the magnifier show after a computation.
struct Affichage {
  // "Actuellement": T's hour, minute and height.
  std::string heure, minute, hauteur;
  // "Pleine mer" and "Basse mer" of the day shown.
  TextesExtreme pm1, pm2, bm1, bm2;
  // The magnifier's fields: port, T's day's high waters, the offset label.
  std::string port;
  TextesExtreme loupe_pm1, loupe_pm2;
  std::optional<int> decalage;  // minutes from high water at T
  std::string texte_decalage;
  std::optional<int> intervalle;
};

TextesExtreme textes(const marees::Extreme& e);

class CalculMaree {
 public:
  // `reference`: the port constants table; `maree`: the curve table written
  // with the day shown. Neither is opened here.
  CalculMaree(std::filesystem::path reference, std::filesystem::path maree, int decalage_ut,
              marees::RegleExtreme regle = marees::RegleExtreme::MilieuPalier);

  // Takes the port's constants: false, changing nothing, when the port is
  // not one of the list or has no record. Throws platform::TableError when
  // the table cannot be read.
  bool choisir_port(const std::string& port);
  const std::string& port() const { return port_; }
  bool pret() const { return a_.has_value(); }
  int decalage_ut() const { return decalage_ut_; }

  // The written method (21 constituents from reference.db) or every
  // constituent of the port's full set in `harmoniques` (on the mean level
  // Z0 of reference.db). False, changing nothing, when the full set of the
  // port is missing; throws platform::TableError when the table cannot be read.
  bool choisir_methode(bool complete, const std::filesystem::path& harmoniques);
  bool complete() const { return complet_.has_value(); }

  // The day shown (curve, extremes, maree.db); recomputed when it changes.
  void montrer_jour(const Jour& j);
  const Jour& jour_montre() const { return jour_montre_; }

  // The display for prediction time T; T's day is recomputed whenever its
  // date differs from the last one computed.
  Affichage calculer(const Instant& t);

  const marees::JourMaree& journee_montree() const { return montre_; }
  const marees::Extremes& extremes_montres() const { return ext_montre_; }
  const marees::JourMaree& journee_t() const { return de_t_; }
  const marees::Extremes& extremes_t() const { return ext_t_; }
  // Times the day of T was computed (the tests check the turn of the day).
  int calculs_jour_t() const { return calculs_t_; }

 private:
  marees::JourMaree journee(const Jour& j) const;
  void ecrire_maree();
  void recalculer();

  std::filesystem::path reference_, maree_;
  int decalage_ut_;
  marees::RegleExtreme regle_;
  std::string port_;
  std::optional<std::array<double, 24>> a_;
  std::filesystem::path harmoniques_;
  std::optional<marees::PredicteurComplet> complet_;
  Jour jour_montre_;
  marees::JourMaree montre_{};
  marees::Extremes ext_montre_;
  std::optional<Jour> jour_t_;
  marees::JourMaree de_t_{};
  marees::Extremes ext_t_;
  int calculs_t_ = 0;
};

}  // namespace corvel::alvo::tides
