#pragma once
// The chart server's display settings as the configuration dialog edits
// them: what it reads from the mailbox when shown and what "Valider" writes
// back, in that order, before the server redraws.
#include <array>
#include <string>
#include <string_view>

#include "platform/registry.hpp"

namespace corvel::alvo::vectorielle_fenetres {

// The check boxes stored as "1"/"0", in the order "Valider" writes them.
inline constexpr std::array<std::string_view, 14> kCasesCouches = {
    "Dlabel", "Slight", "Landmarks", "Depths", "Soundings", "Seabed", "Ports",
    "Cautions", "Tracks", "Lights", "Buoys", "Names", "Front", "Grid"};

struct ReglagesVectoriels {
  bool points = true, lignes = true, zones = false;  // "Type d'objets cliquables"
  bool profondeur = true;                             // "Profondeur :"
  std::string profondeur_texte = "019";
  std::array<bool, kCasesCouches.size()> couches{};   // by kCasesCouches

  ReglagesVectoriels() { couches.fill(true); }
  bool couche(std::string_view nom) const;
  void regler_couche(std::string_view nom, bool vue);
};

// "Objets": 4 for points, 2 for lines, 1 for areas; 4 when none is chosen.
int objets_vers_valeur(bool points, bool lignes, bool zones);
struct Cliquables {
  bool points = false, lignes = false, zones = false;
};
Cliquables valeur_vers_objets(int objets);

// The dialog's show algorithm over the mailbox values (absent ones take the
// defaults "Objets" 6, "Depth" -1, every box 1); `actuels` keeps the depth
// text when "Depth" is -1.
ReglagesVectoriels lire_reglages(const platform::Registry& r, const ReglagesVectoriels& actuels);
// "Valider": "Objets", "Depth", the boxes, then "Tides" "1".
void ecrire_reglages(platform::Registry& r, const ReglagesVectoriels& v);

}  // namespace corvel::alvo::vectorielle_fenetres
