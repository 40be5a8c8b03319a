/*
 * Holds the fixed tables of gauges and tab pages as function-local statics built on first call,
 * and answers lookups by scanning them in order. jauges_page keeps the gauge table's order within
 * a page, and colonnes_page merges those gauges' columns into one request list without
 * case-insensitive duplicates. Every pointer and reference handed out points into the static
 * vectors, so it stays valid for the rest of the program.
 */
#include "repetiteurs/pages.hpp"

#include <algorithm>
#include <stdexcept>

#include "platform/text.hpp"

namespace corvel::repetiteurs {

namespace {
// Shared scales: the two wind dials, both engine dials and both speed dials each use one constant,
// so each pair stays on the same scale.
constexpr Echelle kVent{30, -120}, kMoteur{4, 8}, kVitesse{2, 4};
}  // namespace

// Built once on first call; the returned reference is to that one vector.
const std::vector<Jauge>& jauges() {
  using enum Sorte;
  using P = Page;
  // Order here is placement order within each page. Entries ending at the scale leave absolu false
  // and role Aucun; Sondeur alone sets absolu, so its dial shows the magnitude. Column spellings
  // differ in case ("huile_moteur_1" and "Huile_moteur_2"); this is harmless because Releve folds
  // case on every lookup.
  static const std::vector<Jauge> t{
      {P::Meteo, "Historique vent apparent", "historique_vent_apparent", Histo, {"Vent_apparent_vitesse"},
       "    Historique vent apparent", "Knts", {}},
      {P::Meteo, "Vent apparent", "vent_apparent", Cadran,
       {"vent_apparent_vitesse", "vent_apparent_origine", "Remonte_vent"}, "  Vent apparent", "", kVent, false,
       RoleCadran::VentApparent},
      {P::Meteo, "Pression atmosphérique", "pression_atmospherique", DemiCadran, {"Baro"},
       "    Pression atmospherique", "", {2, 72}},
      {P::Meteo, "Historique vent réel", "historique_vent_reel", Histo, {"Vent_reel_vitesse"},
       "        Historique vent réel", "Knts", {}},
      {P::Meteo, "Vent réel", "vent_reel", Cadran, {"Vent_reel_vitesse", "Vent_reel_origine"}, "     Vent réel", "",
       kVent, false, RoleCadran::VentReel},
      {P::Meteo, "Température air", "temperature_air", Thermometre, {"Temp_air"}, "           Temperature air", "",
       {10, -30}},
      {P::Moteurs, "Moteur 1", "moteur_1", Cadran, {"moteur_1"}, "      Moteur 1", "", kMoteur, false,
       RoleCadran::Moteur},
      {P::Moteurs, "Température moteur 1", "temperature_moteur_1", Thermometre, {"Temperature_moteur_1"},
       "      Temperature moteur 1", "", {10, 60}},
      {P::Moteurs, "Pression huile moteur 1", "pression_huile_moteur_1", DemiCadran, {"huile_moteur_1"},
       "     Pression huile moteur 1", "", {25, 25}},
      {P::Moteurs, "Moteur 2", "moteur_2", Cadran, {"moteur_2"}, "      Moteur 2", "", kMoteur, false,
       RoleCadran::Moteur},
      {P::Moteurs, "Température moteur 2", "temperature_moteur_2", Thermometre, {"Temperature_moteur_2"},
       "      Temperature moteur 2", "", {10, 60}},
      {P::Moteurs, "Pression huile moteur 2", "pression_huile_moteur_2", DemiCadran, {"Huile_moteur_2"},
       "     Pression huile moteur 2", "", {25, 25}},
      {P::Energie, "Batterie 1", "Batterie_1", DemiCadran, {"Batterie_1"}, "                Batterie 1", "v", {5, 5}},
      {P::Energie, "Batterie 2", "Batterie_2", DemiCadran, {"Batterie_2"}, "                Batterie 2", "v", {5, 5}},
      {P::Energie, "Générateur 1", "Generateur_1", DemiCadran, {"Generateur_1"}, "       220V  Générateur 1", "v",
       {10, 200}},
      {P::Energie, "Réservoirs fuel", "Reservoir_fuel", Reservoirs, {"fuel_1", "fuel_2", "fuel_3"},
       "                   Fuel", "", {}},
      {P::Energie, "Batterie 3", "Batterie_3", DemiCadran, {"Batterie_3"}, "                Batterie 3", "v", {5, 5}},
      {P::Energie, "Batterie 4", "Batterie_4", DemiCadran, {"Batterie_4"}, "                Batterie 4", "v", {5, 5}},
      {P::Energie, "Réservoirs eau", "Reservoir_eau", Reservoirs, {"eau_1", "eau_2", "eau_3"},
       "                   Eau", "", {}},
      {P::Energie, "Générateur 2", "Generateur_2", DemiCadran, {"Generateur_2"}, "       220V  Générateur 2", "v",
       {10, 200}},
      {P::Route, "Cap fond", "Cap_fond", Compas, {"Latitude", "Longitude", "Cap_fond"}, "              Route fond", "",
       {}},
      {P::Route, "Ecart de route", "Ecart_de_route", Wp, {"WP", "WP_dist", "WP_route"},
       "                Ecart de route", "", {}},
      {P::Route, "Vitesse fond", "Vitesse_fond", Cadran, {"vitesse_fond", "VMG"}, "  Vitesse fond", "", kVitesse,
       false, RoleCadran::Vitesse},
      {P::Route, "Cap surface", "Cap_surface", Compas, {"Latitude", "Longitude", "Cap_surface"},
       "           Route surface", "", {}},
      {P::Route, "Vitesse surface", "Vitesse_surface", Cadran, {"Vitesse_surface", "Vitesse_theorique"},
       "Vitesse surface", "", kVitesse, false, RoleCadran::Vitesse},
      {P::Route, "Sondeur", "Sondeur", DemiCadran, {"Sondeur"}, "                 Sondeur", "m", {15, 15}, true},
      {P::Route, "Temperature eau", "Temperature_eau", Thermometre, {"Temp_eau"}, "          Temperature eau", "",
       {5, 0}},
      {P::Route, "Angle de barre", "Angle_de_barre", DemiCadran, {"Angle_barre"}, "           Angle de barre",
       "\u00B0", {20, -40}},
  };
  return t;
}

const std::vector<DefinitionPage>& definitions_pages() {
  // One entry per page, tabs 4 to 7; only Route draws its text in white.
  static const std::vector<DefinitionPage> t{
      {Page::Meteo, 4, "Répétiteurs Météo", 0x00FFFF, 0x000000},
      {Page::Moteurs, 5, "Répétiteurs Moteurs", 0xFFFF00, 0x000000},
      {Page::Energie, 6, "Répétiteurs Energie", 0xFF0000, 0x000000},
      {Page::Route, 7, "Répétiteurs Route", 0x008080, 0xFFFFFF},
  };
  return t;
}

// Throws std::logic_error for a Page value missing from the table, such as static_cast<Page>(0).
const DefinitionPage& definition(Page p) {
  for (const auto& d : definitions_pages())
    if (d.page == p) return d;
  throw std::logic_error("page inconnue");
}

// A tab without a page, such as 3, gives nullptr, so callers must test before use.
const DefinitionPage* page_onglet(int onglet) {
  for (const auto& d : definitions_pages())
    if (d.onglet == onglet) return &d;
  return nullptr;
}

// Pointers into the static gauge vector, in its order; an unknown page gives an empty list.
std::vector<const Jauge*> jauges_page(Page p) {
  std::vector<const Jauge*> r;
  for (const auto& j : jauges())
    if (j.page == p) r.push_back(&j);
  return r;
}

// Keeps the first spelling and order of each column. For Route, Latitude and Longitude come from
// "Cap fond" and are skipped again for "Cap surface", giving Latitude, Longitude, Cap_fond, WP,
// WP_dist, WP_route, vitesse_fond, VMG, Cap_surface, Vitesse_surface, Vitesse_theorique, Sondeur,
// Temp_eau, Angle_barre.
std::vector<std::string> colonnes_page(Page p) {
  std::vector<std::string> r;
  for (const auto* j : jauges_page(p))
    for (auto c : j->colonnes) {
      const bool deja = std::any_of(r.begin(), r.end(), [&](const std::string& x) {
        return platform::equals_no_case(x, c);
      });
      if (!deja) r.emplace_back(c);
    }
  return r;
}

}  // namespace corvel::repetiteurs
