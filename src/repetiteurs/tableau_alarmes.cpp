/*
 * Loads and saves each boat's marker names, positions and background as one row of the capteurs
 * table, keyed by Identification. It fills defaults for anything unset. It also reads the markers'
 * states from the boat's last row in the event log, seeding a first row when the boat has none.
 * The four arrays below are parallel: index i names the same marker in each.
 */
#include "repetiteurs/tableau_alarmes.hpp"

#include <algorithm>

#include "platform/table.hpp"
#include "repetiteurs/capteurs.hpp"
#include "shared/date_time.hpp"

namespace corvel::repetiteurs {

namespace {
const char* const kX[kMarqueurs] = {"AL1_X", "AL2_X", "AL3_X", "AL4_X", "RE1_X", "RE2_X"};
const char* const kY[kMarqueurs] = {"AL1_Y", "AL2_Y", "AL3_Y", "AL4_Y", "RE1_Y", "RE2_Y"};
const char* const kNoms[kMarqueurs] = {"Alarme1", "Alarme2", "Alarme3", "Alarme4", "Relais1", "Relais2"};
const char* const kEtats[kMarqueurs] = {"AL1", "AL2", "AL3", "AL4", "R1", "R2"};
}  // namespace

ConfigTableau config_defaut(int x, int haut_panneau) {
  ConfigTableau c;
  // All markers share column x, stacked at these offsets under the panel top.
  const int decalages[kMarqueurs] = {14, 46, 78, 112, 144, 176};
  c.noms = {"AL1", "AL2", "AL3", "AL4", "Relais 1", "Relais 2"};
  for (int i = 0; i < kMarqueurs; ++i) c.positions[i] = {x, haut_panneau + decalages[i]};
  return c;
}

ConfigTableau lire_tableau(const std::filesystem::path& capteurs, const std::string& navire,
                           const ConfigTableau& defaut) {
  // With no boat, nothing is read or written.
  if (navire.empty()) return defaut;
  auto t = platform::Table::open_or_create(capteurs, schema_capteurs());
  // A boat without a row gets one written from the defaults, so the next read finds it.
  if (!t.locate("Identification", navire)) {
    ecrire_tableau(capteurs, navire, defaut);
    return defaut;
  }
  ConfigTableau c;
  for (int i = 0; i < kMarqueurs; ++i) {
    // An empty stored name falls back to the same marker's default name.
    c.noms[i] = t.as_string(kNoms[i]);
    if (c.noms[i].empty()) c.noms[i] = defaut.noms[i];
    // Only X is tested for null; Y is read whenever X is set.
    c.positions[i] = t.is_null(kX[i]) ? defaut.positions[i]
                                      : Point{static_cast<int>(t.as_integer(kX[i])), static_cast<int>(t.as_integer(kY[i]))};
  }
  // Out-of-range backgrounds are pinned: 5 becomes 2, -1 becomes 0.
  c.fond = static_cast<int>(std::clamp<std::int64_t>(t.as_integer("Fond"), 0, 2));
  return c;
}

void ecrire_tableau(const std::filesystem::path& capteurs, const std::string& navire, const ConfigTableau& c) {
  if (navire.empty()) return;
  auto t = platform::Table::open_or_create(capteurs, schema_capteurs());
  if (t.locate("Identification", navire)) {
    t.edit();
  } else {
    t.append();
    t.set_string("Identification", navire);
    // Ecran is set only when the row is first made; an existing row keeps its value.
    t.set_float("Ecran", 0);
  }
  for (int i = 0; i < kMarqueurs; ++i) {
    // Names are cut to their first 20 characters before storing.
    t.set_string(kNoms[i], c.noms[i].substr(0, 20));
    t.set_integer(kX[i], c.positions[i].x);
    t.set_integer(kY[i], c.positions[i].y);
  }
  t.set_integer("Fond", c.fond);
  t.post();
}

// Only spaces change; every other character is kept.
std::string nom_marqueur(std::string saisi) {
  std::replace(saisi.begin(), saisi.end(), ' ', 'x');
  return saisi;
}

std::optional<EtatsTableau> lire_etats(const std::filesystem::path& log, const std::string& navire) {
  // Unlike the capteurs table, a missing log is not created.
  if (navire.empty() || !std::filesystem::exists(log)) return std::nullopt;
  auto t = platform::Table::open(log);
  t.set_filter({{"Identification", navire}});
  if (t.is_empty()) {
    // The filter is cleared for the append, then set again so last() lands on this boat's rows.
    t.clear_filter();
    t.append();
    t.set_string("Identification", navire);
    t.set_float("Type", 13);
    t.set_string("Nature", "Création");
    t.set_string("Date", shared::DateTime::now().to_table_text());
    for (auto e : kEtats) t.set_boolean(e, false);
    t.post();
    t.set_filter({{"Identification", navire}});
  }
  t.last();
  // Type 12 or below gives nothing; the seeded row's type 13 passes with all markers off.
  if (t.as_float("Type") <= 12) return std::nullopt;
  EtatsTableau r;
  for (int i = 0; i < kMarqueurs; ++i) r.allumes[i] = t.as_boolean(kEtats[i]);
  const auto d = shared::DateTime::from_table_text(t.as_string("Date"));
  // The short date is used when Date parses; otherwise the stored text is shown as is.
  r.legende = "Etat au " + (d ? d->to_short_text() : t.as_string("Date")) + ": -" + t.as_string("Nature") + "-";
  return r;
}

}  // namespace corvel::repetiteurs
