#pragma once
// The eight alarm thresholds of the settings window. Each edit has a fixed
// mask and the ship record keeps its digits without the point: a WP distance
// shown 01.50 is stored "0150" and compared as 0150 / 100 = 1.50 NM.
#include <array>
#include <string>
#include <string_view>

#include "alvo/ownship/actualiser.hpp"

namespace corvel::alvo::parametres {

enum class Masque {
  Distance,  // 99.99, NM, text / 100
  Vitesse,   // 99.9, knots, text / 10
  Sondeur,   // 999, metres, the text itself
};

struct FormeMasque {
  int entiers;   // digits before the point
  int decimales; // digits after it (0: no point)
};
FormeMasque forme(Masque m);
int chiffres(Masque m);  // digits stored

// A stored text arms its threshold only when it is digits and nothing else,
// no more than the mask holds. A shorter one is read as if zeros led it,
// which keeps its value ("150" is 1.50 NM as "0150" is).
bool texte_valide(std::string_view texte, Masque m);

// The text the mask shows ("0150" → "01.50"); an invalid one shows blank.
std::string texte_affiche(std::string_view stocke, Masque m);

// The digits of what the mask shows ("01.50" → "0150"). A blank position
// stays a blank, which makes the text invalid; a mask left all blank gives "".
std::string texte_stocke(std::string_view affiche, Masque m);

// The thresholds in window order: minimum WP proximity, speed over ground,
// apparent wind, depth; then the maximum ones (WP distance, ...).
enum Seuil : int {
  MiniDistanceWp, MiniVitesseFond, MiniVentApparent, MiniSondeur,
  MaxiDistanceWp, MaxiVitesseFond, MaxiVentApparent, MaxiSondeur,
  NombreSeuils
};
Masque masque(Seuil s);
// The alarm each threshold raises (3 to 10).
int alarme(Seuil s);

struct SeuilsFenetre {
  bool alarme = false;  // "Alarme sonore" (the record's "Alarme")
  std::array<ownship::Seuil, NombreSeuils> seuils;
};

// What the position cycle may use: a ticked threshold whose text is not
// valid arms nothing.
ownship::Seuil arme(const ownship::Seuil& s, Masque m);
ownship::SeuilsAlarmes seuils_armes(const ownship::SeuilsAlarmes& s);

}  // namespace corvel::alvo::parametres
