/*
 * Draws the simulated values and position step from one shared generator, and writes the alarm-box
 * report into the events table. Every random value goes through tirage, so a fixed seed replays
 * the same values only if the calls come in the same order.
 */
#include "alvo/navire_vent/simulation.hpp"

#include "alvo/intake/schemas.hpp"
#include "platform/table.hpp"
#include "shared/navigation.hpp"

namespace corvel::alvo::navire_vent {

namespace {

// One instrument column and its range: the value is base plus a draw of 0 to etendue - 1, so
// "Temp_eau" gives 15 to 19.
struct Tirage {
  const char* colonne;
  int base;
  int etendue;
};

constexpr Tirage kTirages[] = {
    {"Temp_eau", 15, 5},       {"Angle_barre", -5, 10},     {"Temp_air", 24, 5},
    {"Baro", 75, 4},           {"Moteur_1", 1600, 20},      {"Moteur_2", 1600, 20},
    {"Temperature_moteur_1", 98, 24}, {"Temperature_moteur_2", 98, 24},
    {"Huile_moteur_1", 72, 5}, {"Huile_moteur_2", 72, 5},   {"Batterie_1", 12, 2},
    {"Batterie_2", 12, 2},     {"Batterie_3", 12, 2},       {"Batterie_4", 12, 2},
    {"Eau_1", 92, 15},         {"Eau_2", 92, 15},           {"Eau_3", 92, 15},
    {"Fuel_1", 85, 15},        {"Fuel_2", 85, 15},          {"Fuel_3", 85, 15},
    {"Generateur_1", 210, 15}, {"Generateur_2", 210, 15},
};

constexpr int kLignesLogGardees = 2000;

}  // namespace

// n must be at least 1, since the distribution needs 0 <= n - 1; tirage(g, 11) returns 0 to 10.
int tirage(Generateur& g, int n) { return std::uniform_int_distribution<int>(0, n - 1)(g); }

std::vector<std::pair<std::string, double>> remplir_simulation(Generateur& g) {
  std::vector<std::pair<std::string, double>> v;
  v.reserve(std::size(kTirages));
  for (const auto& t : kTirages) v.emplace_back(t.colonne, static_cast<float>(t.base + tirage(g, t.etendue)));
  return v;
}

void pas_simule(ownship::t_navire& navire, int intervalle_ms, Generateur& g) {
  // Distance is speed times hours: 6 at 3000 ms gives 6 × 3000 / 3600000 = 0.005 in the speed's
  // unit-hours.
  const double distance = navire.fond.longueur * intervalle_ms / 3600000.0;
  // A draw of 0 is raised to 1, so the depth runs from 1 to 10.
  navire.sondeur = std::max(1, tirage(g, 11));
  navire.position = shared::estime(navire.position, {distance, navire.fond.direction});
}

std::string texte_etat(const RapportBoitier& r) {
  std::string t(kTexteEtatBoitier);
  // Each ticked box sets one '0' of the template to '1', at index 6 + 6 × i. Alarm 2 (i = 1) is
  // index 12, and relay 2 (i = 5) is index 36.
  const std::array<bool, 6> cases{r.alarmes[0], r.alarmes[1], r.alarmes[2], r.alarmes[3], r.relais[0], r.relais[1]};
  for (std::size_t i = 0; i < cases.size(); ++i)
    if (cases[i]) t[6 + 6 * i] = '1';
  return t;
}

void enregistrer_rapport(const std::filesystem::path& dossier, const RapportBoitier& r,
                         const shared::t_position& position, shared::DateTime date) {
  auto t = intake::ouvrir_log(dossier);
  enregistrer_rapport(t, r, position, date);
}

void enregistrer_rapport(platform::Table& t, const RapportBoitier& r, const shared::t_position& position,
                         shared::DateTime date) {
  // Rows are deleted from the first one until fewer than 2000 remain, so the table holds at most
  // 2000 rows after the append.
  while (t.record_count() >= kLignesLogGardees) {
    t.first();
    t.remove();
  }
  t.append();
  t.set_string("Identification", r.bateau);
  t.set_float("Type", kTypeBoitier);
  for (std::size_t i = 0; i < 4; ++i) t.set_boolean("AL" + std::to_string(i + 1), r.alarmes[i]);
  for (std::size_t i = 0; i < 2; ++i) t.set_boolean("R" + std::to_string(i + 1), r.relais[i]);
  t.set_float("Rlatitude", position.latitude);
  t.set_float("Rlongitude", position.longitude);
  t.set_string("Date", date.to_table_text());
  t.set_string("Nature", std::string(kPrefixeNatureBoitier) + texte_etat(r));
  t.post();
}

}  // namespace corvel::alvo::navire_vent
