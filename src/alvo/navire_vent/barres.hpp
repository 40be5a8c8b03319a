#pragma once
// The eleven bars of the ship information window as plain values: their
// ranges, the texts of their fields, and the settings kept in the registry.
#include <array>
#include <optional>
#include <string>

#include "shared/types.hpp"

namespace corvel::alvo::navire_vent {

// Bars 1 to 11: route fond, route surface, vent apparent, vent géographique
// (direction, speed), remontée au vent, courant (direction, speed).
inline constexpr int kNombreBarres = 11;
enum Barre : int {
  kFondCap = 1, kFondVitesse, kSurfaceCap, kSurfaceVitesse, kApparentCap, kApparentVitesse,
  kVentCap, kVentVitesse, kRemontee, kCourantCap, kCourantVitesse
};

struct BorneBarre {
  int mini = 0;
  int maxi = 0;
  bool vitesse = false;  // tenths of a knot
};
BorneBarre borne(int barre);

// The field text of a bar: a direction right-aligned in 3 characters, a
// speed as position / 10 right-aligned in 5 characters with 1 decimal.
std::string texte_barre(int barre, int position);

// A field's text as the bar position it stands for: a number (comma or
// point) times 10 for speeds, rounded, kept within the bar's range; text that
// is not a number counts as 0.
int position_saisie(int barre, const std::string& texte);

class BarresNavire {
 public:
  BarresNavire();
  int operator[](int barre) const { return positions_.at(static_cast<std::size_t>(barre - 1)); }
  // Kept within the bar's range, as a scroll bar does.
  void regler(int barre, int position);
  double valeur(int barre) const;  // knots for speeds, degrees otherwise
  shared::t_vecteur vecteur(int barre_cap) const { return {valeur(barre_cap + 1), valeur(barre_cap)}; }
  // The wind as `vent_reel` sets it: cleared wind bars, then direction and
  // speed × 10, each rounded.
  void vent_reel(const shared::t_vecteur& v);
  void raz_vent();

 private:
  std::array<int, kNombreBarres> positions_{};
};

// "remonte", "vent" and "vent_f" of the registry as bar positions; a value
// outside its bar's range is refused (nothing), the caller keeps the default.
std::optional<int> valeur_admise(int barre, int valeur);

// A direction or speed text of the main window: right-aligned, as the bars'.
std::string texte_cap_fond(double cap);      // 3 characters, no decimals
std::string texte_vitesse_fond(double vitesse);  // 4 characters, 1 decimal

}  // namespace corvel::alvo::navire_vent
