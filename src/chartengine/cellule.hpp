#pragma once
// An S-57 ENC cell read through GDAL's S-57 driver with its updates applied:
// the header of the data set (DSID, DSPM), its coverage (M_COVR) and its
// feature objects on the engine's plane.
#include <QPainterPath>
#include <QRectF>
#include <cstddef>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <unordered_map>
#include <vector>

#include "chartengine/objet.hpp"

namespace corvel::chartengine {

class ErreurCellule : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// What the header and the files beside the base cell say, without the objects.
struct EnTeteCellule {
  std::filesystem::path fichier;  // the base cell "*.000"
  std::string nom;                // "US4MD81M"
  std::string edition;            // DSID_EDTN
  int mise_a_jour = 0;            // DSID_UPDN after the updates GDAL applied
  std::string date_edition;       // DSID_ISDT
  std::string date_mise_a_jour;   // DSID_UADT
  long long echelle = 0;          // DSPM_CSCL, compilation scale
  QRectF etendue;                 // Mercator extent of the coverage
  // Update files beside the cell that were not applied (a gap, another
  // edition, a damaged file): their numbers, and the reason in words.
  std::vector<int> mises_a_jour_ignorees;
  std::vector<std::string> anomalies;
};

struct Cellule {
  EnTeteCellule en_tete;
  std::vector<QPolygonF> couverture;  // M_COVR CATCOV 1 rings
  QPainterPath chemin_couverture;
  std::vector<ObjetCarte> objets;
  std::unordered_map<std::string, std::size_t> par_lnam;
  std::size_t octets = 0;             // estimate of the memory held

  const ObjetCarte* objet(const std::string& lnam) const;
  bool couvre(const QPointF& p) const;
};

// The open options every read uses.
std::vector<std::string> options_ouverture_s57();

// Reads a base cell and its updates. Throws ErreurCellule when GDAL cannot
// open it or it holds no DSID.
Cellule lire_cellule(const std::filesystem::path& fichier);

// The numbers of the update files lying beside a base cell (".001" -> 1).
std::vector<int> mises_a_jour_presentes(const std::filesystem::path& fichier);

}  // namespace corvel::chartengine
