#pragma once
// The full harmonic prediction: every constituent of a port's TICON-4 set
// ("harmoniques.db": amplitude in mm, Greenwich phase lag in degrees) with
// its equilibrium argument from the mean longitudes of the day and its nodal
// factor and angle, summed on the mean level Z0. Times are UT.
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "marees/journee.hpp"
#include "platform/table.hpp"

namespace corvel::marees {

struct OndeHarmonique {
  std::string nom;
  double amplitude = 0;  // millimetres
  double phase = 0;      // degrees
};

platform::TableSchema schema_harmoniques();
// The constituents of `port` in table order (empty when the port has none).
std::vector<OndeHarmonique> lire_harmoniques(const std::filesystem::path& table, std::string_view port);

// Whether the engine knows a constituent by this name.
bool onde_connue(std::string_view nom);

class PredicteurComplet {
 public:
  // Throws std::invalid_argument for a constituent the engine does not know.
  PredicteurComplet(const std::vector<OndeHarmonique>& ondes, double z0_mm);
  // Height in metres above chart datum at `jours` days (UT) since 1 January
  // 1970 0 h.
  double hauteur(double jours) const;

 private:
  struct Terme;
  std::vector<OndeHarmonique> ondes_;
  std::vector<int> index_;  // into the engine's table of constituents
  double z0_;
};

// Days since 1 January 1970 of a civil date (UT midnight).
double jours_1970(int annee, int mois, int jour);

// The high and low waters of a UT day, to the second, in time order
// (minutes of the day may carry a fraction).
struct ExtremeComplet {
  bool pleine_mer = false;
  double minute = 0;
  double hauteur = 0;
};
std::vector<ExtremeComplet> extremes_complets(const PredicteurComplet& p, int annee, int mois, int jour);

}  // namespace corvel::marees
