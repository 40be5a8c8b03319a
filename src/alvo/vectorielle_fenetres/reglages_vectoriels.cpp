/*
 * Converts between the chart server's mailbox strings and `ReglagesVectoriels`. `lire_reglages`
 * reads "Objets", "Depth" and one "1"/"0" entry per layer box over a copy of the current settings.
 * `ecrire_reglages` writes the same entries back in that order, then "Tides". "Objets" packs the
 * three clickable types as 4 + 2 + 1.
 */
#include "alvo/vectorielle_fenetres/reglages_vectoriels.hpp"

#include <algorithm>
#include <charconv>

#include "shared/contrats/serveur_carte.hpp"

namespace corvel::alvo::vectorielle_fenetres {

namespace sc = contrats::serveur_carte;

namespace {

std::size_t index_couche(std::string_view nom) {
  // An unknown name gives the array's size, so `couche` reads false and `regler_couche` does
  // nothing.
  return static_cast<std::size_t>(std::find(kCasesCouches.begin(), kCasesCouches.end(), nom) - kCasesCouches.begin());
}

// A whole number of the mailbox; text that is not one reads as the default.
int entier(const platform::Registry& r, std::string_view nom, int defaut) {
  const std::string t = r.read_string(sc::kCle, sc::kSection, nom, std::to_string(defaut));
  int v = 0;
  const char* debut = t.data();
  const char* fin = t.data() + t.size();
  while (debut < fin && *debut == ' ') ++debut;
  if (debut < fin && *debut == '+') ++debut;
  const auto [p, ec] = std::from_chars(debut, fin, v);
  return ec == std::errc() && p == fin ? v : defaut;
}

}  // namespace

bool ReglagesVectoriels::couche(std::string_view nom) const {
  const auto i = index_couche(nom);
  return i < couches.size() && couches[i];
}

void ReglagesVectoriels::regler_couche(std::string_view nom, bool vue) {
  const auto i = index_couche(nom);
  if (i < couches.size()) couches[i] = vue;
}

int objets_vers_valeur(bool points, bool lignes, bool zones) {
  const int v = (points ? 4 : 0) + (lignes ? 2 : 0) + (zones ? 1 : 0);
  // Nothing chosen is stored as 4, points only.
  return v == 0 ? 4 : v;
}

Cliquables valeur_vers_objets(int objets) {
  Cliquables c;
  int reste = objets;
  // 6 gives points and lines (6 − 4 = 2, then 2 − 2 = 0); 5 gives points and areas (5 − 4 = 1).
  if (reste > 3) {
    c.points = true;
    reste -= 4;
  }
  if (reste > 1) {
    c.lignes = true;
    reste -= 2;
  }
  c.zones = reste == 1;
  return c;
}

ReglagesVectoriels lire_reglages(const platform::Registry& r, const ReglagesVectoriels& actuels) {
  ReglagesVectoriels v = actuels;
  const auto c = valeur_vers_objets(entier(r, sc::kObjets, 6));
  v.points = c.points;
  v.lignes = c.lignes;
  v.zones = c.zones;
  const int depth = entier(r, sc::kDepth, -1);
  // "Depth" −1 means the box is off; the depth text then stays as in `actuels`.
  v.profondeur = depth != -1;
  // Read as raw text, so "019" keeps its leading zero.
  if (v.profondeur) v.profondeur_texte = r.read_string(sc::kCle, sc::kSection, sc::kDepth, "0");
  // Only exactly 1 shows a layer; 0 or any other number hides it.
  for (std::size_t i = 0; i < kCasesCouches.size(); ++i) v.couches[i] = entier(r, kCasesCouches[i], 1) == 1;
  return v;
}

void ecrire_reglages(platform::Registry& r, const ReglagesVectoriels& v) {
  r.write_string(sc::kCle, sc::kSection, sc::kObjets, std::to_string(objets_vers_valeur(v.points, v.lignes, v.zones)));
  // An unchecked depth is written as "-1", which `lire_reglages` reads back as off.
  r.write_string(sc::kCle, sc::kSection, sc::kDepth, v.profondeur ? v.profondeur_texte : "-1");
  for (std::size_t i = 0; i < kCasesCouches.size(); ++i)
    r.write_string(sc::kCle, sc::kSection, kCasesCouches[i], v.couches[i] ? "1" : "0");
  // "Tides" is always written as "1", whatever the boxes say.
  r.write_string(sc::kCle, sc::kSection, "Tides", "1");
}

}  // namespace corvel::alvo::vectorielle_fenetres
