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
  // Longitude and latitude in degrees. Only nodes that exist carry weight:
  // none lies beyond the last column or row, and in the text layout a node
  // the file does not give is missing too. The weights of the nodes left are
  // scaled to sum to one; with none left the position is not found.
  Translation Interpoler(double longitude, double latitude) const;

  double lon_min = 0, lon_max = 0, lat_min = 0, lat_max = 0, pas_lon = 0, pas_lat = 0;
  int colonnes = 0, lignes = 0;
  std::vector<double> tx, ty, tz;  // nodes not given by the file hold 0

 private:
  // Sizes the arrays from the header; refuses a header that is inconsistent
  // or announces more than `noeuds_max` nodes.
  void Dimensionner(double noeuds_max);
  void LireTexte(std::istream& flux);
  void LireMnt(std::istream& flux, double taille_fichier);

  std::vector<bool> donne_;  // per node, given by the file; empty when all are
};

}  // namespace corvel::geodesy
