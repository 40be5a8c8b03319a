#pragma once
// The analysis of a ship's readings: its settings, the window of time walked
// over the readings with the chosen variable and its running average, the
// preparation of a working copy for the polar comparison (sensor corrections
// and steady sailing only) and the file the readings simulator reads.
#include <array>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/registry.hpp"
#include "shared/date_time.hpp"

namespace corvel::alvo::releves {

// The seven "An…" values of the registry (section "ALVO"), kept in range.
struct ReglagesAnalyse {
  int girouette = 0;     // "Angirouette", tenths of a degree, -200 … 200
  int anemometre = 0;    // "Ananemometre", tenths of a percent, -300 … 300
  int loch = 0;          // "Anloch", tenths of a percent, -300 … 300
  int allure = 60;       // "Anallure", seconds, 0 … 120
  int intervalle = 1;    // "Aninterval", quarters of an hour, 1 … 8760
  std::string source = "Vitesse_fond";  // "Ansource", the variable drawn

  static ReglagesAnalyse lire(const platform::Registry& r);
  void ecrire(platform::Registry& r) const;
};

// The variables the chart can draw: field names of the readings table.
const std::vector<std::string>& variables_analyse();

// One reading as the analysis uses it.
struct ReleveAnalyse {
  shared::DateTime date;
  std::string slatitude, slongitude;
  double vitesse_fond = 0, cap_fond = 0, vitesse_surface = 0, cap_surface = 0;
  double vent_apparent_origine = 0, vent_apparent_vitesse = 0;
  double vent_reel_origine = 0, vent_reel_vitesse = 0;
  double sondeur = 0, loch = 0, distance = 0;
  // The value of a variable of variables_analyse(); 0 for an unknown name.
  double valeur(std::string_view variable) const;
};

// Ship `navire`'s readings of `table` in table order; rows without a
// readable date are left out. Throws platform::TableError.
std::vector<ReleveAnalyse> charger_releves(const std::filesystem::path& table, std::string_view navire);

// The interval scroll bar's maximum: 4 × round((last − first) × 24 + 1)
// quarters of an hour; 4 without readings.
int maximum_intervalle(const std::vector<ReleveAnalyse>& r);

// The window of time walked over the readings: from reading `debut` to its
// date + `quarts` quarters of an hour.
class FenetreAnalyse {
 public:
  FenetreAnalyse(const std::vector<ReleveAnalyse>& releves, int quarts) : r_(releves), quarts_(quarts) {}
  void set_quarts(int quarts) { quarts_ = quarts; }
  void aller_debut();
  // The latest start whose window still reaches the last reading.
  void aller_fin();
  void suivant();
  void precedent();
  std::size_t debut() const { return debut_; }
  // The window's span; nothing without readings.
  std::optional<std::pair<shared::DateTime, shared::DateTime>> periode() const;
  // The indices of the readings inside the window.
  std::vector<std::size_t> dedans() const;

 private:
  double duree() const { return quarts_ / 96.0; }
  std::size_t premier_depuis(double jour) const;
  const std::vector<ReleveAnalyse>& r_;
  int quarts_;
  std::size_t debut_ = 0;
};

// The chart's two series over the window: the values and their running
// average rounded to two decimals; `moyenne` the last average.
struct SerieAnalyse {
  std::vector<std::pair<shared::DateTime, double>> valeurs, moyennes;
  double moyenne = 0;
};
SerieAnalyse serie(const std::vector<ReleveAnalyse>& r, const std::vector<std::size_t>& dedans,
                   std::string_view variable);

// The true wind angle off the heading, in whole degrees 0 … 360.
int angle_vent_reel(double vent_reel_origine, double cap_surface);

// The steady-sailing filter over readings in table order (angle in whole
// degrees, time in days): true for each reading kept. A reading within 1° of
// the reference angle stays; one further off makes its angle the reference
// and goes, with the following ones as long as they stay within 1° of it
// and within `allure` seconds of the change. The first reading only sets the
// reference (nothing to settle from) and the last one always stays.
std::vector<bool> filtre_allure(const std::vector<std::pair<int, double>>& angles_dates, int allure);

// The working copy for the polar comparison: `source` copied to `copie`
// (replaced), other ships' rows deleted, the vane offset added to both wind
// directions, both wind speeds and the speed through the water corrected,
// then the steady-sailing filter. Returns the readings left; 0 (an empty
// copy) stops the comparison. Throws on a table that cannot be used.
int preparer_copie(const std::filesystem::path& source, const std::filesystem::path& copie, std::string_view navire,
                   const ReglagesAnalyse& reglages);

// "util/parametres.txt": the window's readings, tab-separated, every value
// followed by a tab, numbers to one decimal with a decimal comma, CR LF,
// Windows-1252. Written whole or not at all.
void ecrire_parametres(const std::filesystem::path& fichier, std::string_view navire,
                       const std::vector<ReleveAnalyse>& r, const std::vector<std::size_t>& dedans);

}  // namespace corvel::alvo::releves
