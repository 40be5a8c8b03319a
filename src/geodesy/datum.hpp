#pragma once
// A datum: an ellipsoid and the way to the pivot (WGS84 cartesian frame), by a
// seven- or three-parameter similarity, or by an IGN grid inside its rectangle.
#include <istream>
#include <memory>
#include <string>
#include <vector>

#include "geodesy/chemin.hpp"
#include "geodesy/ellipsoide.hpp"
#include "geodesy/grille_ign.hpp"
#include "geodesy/ign.hpp"

namespace corvel::geodesy {

// The Paris meridian east of Greenwich, radians.
double MeridienParis();

class TDatum {
 public:
  std::string nom;
  std::string description;
  const TEllipsoide* ellipsoide = nullptr;  // owned by the definitions store
  Similitude parametres;
  bool translation_seule = true;

  // Reads the rest of a "Datum=" line against the ellipsoids read before it.
  // Relative grid paths are taken from `dossier` when it is not empty.
  void Lire(std::istream& flux, const std::vector<std::unique_ptr<TEllipsoide>>& ellipsoides,
            const std::string& dossier = {}, const TResolveurChemin& resoudre = TrouverSansCasse);
  // Stores the path and loads the grid when the file exists; a missing file
  // leaves the datum without grid (GrilleIntrouvable() then tells so). The
  // file is looked for with `resoudre`, from the current folder first, then
  // from `dossier`; an absolute path from the root.
  void DefinirGrille(const std::string& chemin, const std::string& dossier = {},
                     const TResolveurChemin& resoudre = TrouverSansCasse);
  const std::string& FichierGrille() const { return fichier_grille_; }
  const TGrilleIgn* Grille() const { return grille_.get(); }
  // True when a grid file is named but was not found.
  bool GrilleIntrouvable() const { return grille_introuvable_; }

  Cartesien VersPivot(bool paris, double phi, double lambda) const;
  void DepuisPivot(bool paris, const Cartesien& c, double& phi, double& lambda) const;

 private:
  std::string fichier_grille_;
  bool grille_introuvable_ = false;
  std::unique_ptr<TGrilleIgn> grille_;
};

}  // namespace corvel::geodesy
