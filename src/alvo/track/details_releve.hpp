#pragma once
// The record details window's figures: the wind and speed situation of one
// recorded moment, and its vector diagram (true wind, polar speed, speed
// through the water, speed over ground) relative to the bow, in plot units
// of a +-100 plot.
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>

#include "shared/date_time.hpp"

namespace corvel::alvo::track {

// Record source types: 1 the readings table, 2 the readings table named in
// the readings window, 3 the logbook, 4 the history table.
inline constexpr int kTypeReleves = 1;
inline constexpr int kTypeArchive = 2;
inline constexpr int kTypeJournal = 3;
inline constexpr int kTypeHistorique = 4;

struct EnregistrementDetails {
  shared::DateTime date;
  double vent_reel_origine = 0.0;
  double vent_reel_vitesse = 0.0;
  double cap_surface = 0.0;
  double cap_fond = 0.0;
  double vitesse_surface = 0.0;
  double vitesse_fond = 0.0;
};

struct Fleche {
  int x = 0;
  int y = 0;
  bool operator==(const Fleche&) const = default;
};

struct Details {
  double angle_vent = 0.0;    // W: true wind off the bow, clockwise, [0, 360)
  double derive = 0.0;        // D: course over ground off the heading, [0, 360)
  double angle_affiche = 0.0; // W up to 180, else 360 - W rounded
  double maximum = 0.0;       // M: the largest speed
  double echelle = 90.0;      // k = 90 / M
  Fleche vent, polaire, surface, fond;
};

// The arrow from the origin along angle `degres` (clockwise from straight up)
// of `longueur` plot units, its end rounded to whole units.
Fleche fleche(double degres, double longueur);

// The figures of a record with the polar table's boat speed for it.
// Speeds that are not numbers count as 0; when no speed is positive every
// arrow has length 0.
Details calculer_details(const EnregistrementDetails& e, double vitesse_polaire);

// The line under "Vent réel:": the speed, " Knts  ", the shown angle, "°".
std::string texte_vent(const EnregistrementDetails& e, const Details& d);
// A speed as the window shows it before its "Knts" label.
std::string texte_vitesse(double noeuds);

class ErreurDetails : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Record `numero` (1 = first row of the whole table, 0 = last row). Nothing
// when the table is missing, empty or has no "Date" field; a missing speed
// or angle field reads as 0. ErreurDetails (French message) when the number
// lies outside the table.
std::optional<EnregistrementDetails> lire_enregistrement(const std::filesystem::path& table, int numero);

}  // namespace corvel::alvo::track
