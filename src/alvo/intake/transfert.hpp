#pragma once
// What a read cycle hands to the own ship, taken from the flagged codes of
// the decoding result, and the two indicator lights of the intake.
#include <cstddef>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "alvo/intake/regles.hpp"
#include "alvo/intake/resultat.hpp"
#include "shared/types.hpp"

namespace corvel::alvo::intake {

// Values received in this cycle; absent ones leave the own ship unchanged.
// Codes were applied in the order 3, 5, 6, 9, 8, 10, 11, 12, 13, 14, 15, so a
// 0-360 wind angle (code 12) wins over a side-of-bow one (code 10).
struct Transfert {
  std::optional<shared::t_position> position;  // codes 1 and 2 both received
  std::optional<double> cap_fond;
  std::optional<double> vitesse_fond;
  std::optional<double> cap_surface;      // heading
  std::optional<double> vitesse_surface;  // speed through the water
  bool donnees_eau = false;               // heading or water speed received
  std::optional<double> sondeur;          // depth, metres (positive)
  std::optional<double> vent_apparent_angle;
  std::optional<double> vent_apparent_vitesse;
  std::optional<double> vent_apparent_direction;
  std::optional<double> vent_reel_direction;
  std::optional<double> vent_reel_vitesse;
  std::optional<double> declinaison;  // east positive
  std::string declinaison_texte;
};

// Builds the transfer; the variation flag (code 15) is cleared, as it is
// handed on only once.
Transfert transfert(t_result_analyse& r);

// The fix light: out on the fourth cycle in a row without a position.
class VoyantFix {
 public:
  void cycle() {
    if (sans_fix_ == 3) {
      allume_ = false;
      sans_fix_ = 0;
    } else {
      ++sans_fix_;
    }
  }
  void fix() {
    allume_ = true;
    sans_fix_ = 0;
  }
  void eteindre() {
    allume_ = false;
    sans_fix_ = 0;
  }
  bool allume() const { return allume_; }

 private:
  bool allume_ = false;
  int sans_fix_ = 0;
};

// The data light comes on when the buffer holds more than its end marker and
// stays on until the intake is switched off.
inline bool donnees_presentes(std::size_t longueur_tampon) { return longueur_tampon > 5; }

// The history columns of this cycle: for each column-map row whose code was
// received, its column and that code's slot.
std::map<std::string, double> colonnes_recues(const std::vector<ColonneHistorique>& colonnes,
                                              const t_result_analyse& r);

}  // namespace corvel::alvo::intake
