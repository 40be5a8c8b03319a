#pragma once
// The overlays this module draws itself.
#include <filesystem>
#include <map>
#include <unordered_map>
#include <string>
#include <vector>

#include <QFont>
#include <QImage>

#include "alvo/charts/calques.hpp"
#include "alvo/charts/catalogue.hpp"

class QPainter;

namespace corvel::alvo::charts {

// The default own-ship symbol: a red triangle along the course over ground,
// the ground vector and the name as the ship menu asks.
void dessiner_navire(ContexteCalque& c);

// "ZOOM IMAGE" banner while a virtual zoom is shown, and the scale bar when
// "Echelle" is ticked.
void dessiner_bandeau_echelle(ContexteCalque& c);

// Outline and name of every catalogued chart in view (pen red, width 2).
void cadres_cartes(const t_carte& carte, const std::vector<FicheCarte>& fiches, QPainter& painter);

// Mark icons, loaded once per file: transparent on white, 16 x 16.
class IconesMarques {
 public:
  explicit IconesMarques(std::filesystem::path dossier_donnees) : dossier_(std::move(dossier_donnees)) {}
  const QImage& icone(const std::string& fichier);

 private:
  std::filesystem::path dossier_;
  std::map<std::string, QImage> icones_;
  QImage defaut_;
};

// Mark names rendered once into small transparent pictures, kept from one
// refresh to the next: laying a text out and rasterising it costs far more
// than copying its picture, and the same names come back every cycle.
class NomsMarques {
 public:
  // The name in `police`, black, its top-left corner at (0, 0).
  const QImage& image(const std::string& nom, const QFont& police);

 private:
  std::unordered_map<std::string, QImage> images_;
  QFont police_;
};

// Draws the marks of the ticked layers that are in view, and the active
// waypoint wherever it is; fills `dessinees` for the hit test.
void dessiner_marques(ContexteCalque& c, const std::vector<MarqueCarte>& marques, const std::string& wp_actif,
                      IconesMarques& icones, NomsMarques& noms, std::vector<MarqueDessinee>& dessinees);

// The active waypoint's leg from the ship (pen blue, width 2) and its
// off-screen state.
InfoWp dessiner_wp_actif(ContexteCalque& c, const std::vector<MarqueCarte>& marques, const std::string& wp_actif);

}  // namespace corvel::alvo::charts
