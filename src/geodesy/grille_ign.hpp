#pragma once
// A regular grid of geocentric translations in the IGN's datum-change format,
// interpolated bilinearly.
#include <string>
#include <vector>

namespace corvel::geodesy {

class TGrilleIgn {
 public:
  // Reads the file; the layout follows the extension (".MNT" in any case, or
  // the text layout). Numbers may use a decimal comma or point.
  explicit TGrilleIgn(const std::string& chemin);

  struct Translation {
    bool trouve = false;
    double tx = 0, ty = 0, tz = 0;
  };
  // Longitude and latitude in degrees.
  Translation Interpoler(double longitude, double latitude) const;

  double lon_min = 0, lon_max = 0, lat_min = 0, lat_max = 0, pas_lon = 0, pas_lat = 0;
  int colonnes = 0, lignes = 0;
  std::vector<double> tx, ty, tz;

 private:
  void Dimensionner();
  void LireTexte(std::istream& flux);
  void LireMnt(std::istream& flux);
};

}  // namespace corvel::geodesy
