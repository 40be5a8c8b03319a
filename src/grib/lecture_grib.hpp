#pragma once
// The 10 m wind of a GRIB file (editions 1 and 2), read with ecCodes: the
// fields named 10u and 10v whatever their level, on a latitude/longitude,
// Gaussian or projected grid, as east and north components in knots.
#include <filesystem>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

namespace corvel::grib {

// A file that gives no usable wind; the text names the file and what it holds.
class ErreurGrib : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

struct PointVent {
  double latitude = 0.0;   // degrees, north positive
  double longitude = 0.0;  // degrees in [-180, 180], east positive
  double est = 0.0;        // knots, towards the east
  double nord = 0.0;       // knots, towards the north
};

struct ChampVent {
  std::filesystem::path fichier;
  long edition = 0;
  std::string grille;         // ecCodes gridType
  long echeance = 0;          // forecast step, hours
  std::string validite;       // "2011-01-15 12:00 UTC"
  bool tourne_au_nord = false;  // grid-relative components were turned to true north
  std::vector<long> echeances;  // every step holding both components, file order
  std::vector<PointVent> points;  // grid order, missing values left out
};

inline constexpr double kNoeudsParMetreSeconde = 3600.0 / 1852.0;

// Reads the wind of step `echeance` (hours), or of the first step holding
// both components. Throws ErreurGrib for a missing, empty, truncated or
// foreign file, a file without 10 m wind, components on two grids, or
// grid-relative components on a grid this reader cannot turn.
// Each message's frame is checked before ecCodes decodes it; a damaged
// message refuses the whole file.
ChampVent lire_vent_10m(const std::filesystem::path& fichier, std::optional<long> echeance = {});
// The same on the file's bytes; `fichier` names it in the field and the messages.
ChampVent lire_vent_10m(std::span<const unsigned char> octets, const std::filesystem::path& fichier,
                        std::optional<long> echeance = {});

}  // namespace corvel::grib
