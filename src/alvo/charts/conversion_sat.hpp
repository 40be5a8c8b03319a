#pragma once
// Satellite pictures calibrated on a projected grid: for each picture, the
// grid coordinates of pixel (0, 0) and the size of a pixel, kept in
// cartesat.db, converted through the geodesy engine's definitions store.
// Mode 2 is the zoned system "UTM", mode 3 the system "LT 2+".
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>

#include "shared/types.hpp"

namespace corvel::geodesy {
class TDonnees;
}

namespace corvel::alvo::charts {

// A conversion that produced no number (system missing from the store, mode
// without a system, text that does not read as a number).
class ErreurConversionSat : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

struct CalibrationSat {
  int fuseau = 0;
  double x_depart = 0.0;
  double y_depart = 0.0;
  double increment_x = 0.0;
  double increment_y = 0.0;
};

struct PixelSat {
  bool trouve = false;
  int x = 0;
  int y = 0;
};

struct PositionSat {
  bool trouve = false;
  shared::t_position position;
};

class ConversionSat {
 public:
  ConversionSat();
  ~ConversionSat();
  ConversionSat(const ConversionSat&) = delete;
  ConversionSat& operator=(const ConversionSat&) = delete;

  // Builds the store and reads "\donnees.txt" of the data directory into it;
  // with `avec_table`, creates cartesat.db when missing and reads its rows.
  // False when the definitions file could not be read (the store keeps what
  // it had read, at least the built-in "WGS84"). A cartesat.db that cannot
  // be opened throws platform::TableError.
  bool InitialiserSat(const std::filesystem::path& dossier_donnees, bool avec_table);
  void LibererSat(bool avec_table);

  // Throws ErreurConversionSat when the calibration record exists but the
  // conversion gives no number.
  PixelSat GeoVersPixel(const std::string& carte, const shared::t_position& p, int mode) const;
  PositionSat PixelVersGeo(const std::string& carte, int x, int y, int mode) const;

  // Removes the chart's record when `confirmer` says yes. False when there is
  // no record or the answer was no.
  bool SupprimerSat(const std::string& carte, const std::function<bool()>& confirmer);

  std::optional<CalibrationSat> calibration(const std::string& carte) const;
  bool initialise() const { return donnees_ != nullptr; }

 private:
  std::string systeme(int mode) const;
  std::unique_ptr<geodesy::TDonnees> donnees_;
  std::filesystem::path table_;
  std::map<std::string, CalibrationSat> fiches_;
};

// The yes/no box of SupprimerSat.
inline constexpr const char* kLegendeSupprimerSat = "Carte satellite";
inline constexpr const char* kQuestionSupprimerSat =
    "Voulez vous supprimer définitivement la carte satellite";

}  // namespace corvel::alvo::charts
