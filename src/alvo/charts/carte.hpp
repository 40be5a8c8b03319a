#pragma once
// The chart object: the chart on screen (or the one used for overview
// drawing) with its calibration, its view and its virtual zoom level.
#include <string>

#include "alvo/charts/catalogue.hpp"
#include "shared/types.hpp"

namespace corvel::alvo::charts {

class ConversionSat;

struct Echelles {
  double horizontale = 0.0;  // metres per pixel
  double verticale = 0.0;
};

struct PixelVue {
  int x = 0;
  int y = 0;
  bool dans_vue = false;
};

struct t_carte {
  std::string nom;
  std::string fichier;  // "Nom du fichier", at most 140 characters
  int codage = 0;
  int largeur = 0;      // picture size, pixels
  int hauteur = 0;
  double haut_lat = 0.0, haut_long = 0.0, bas_lat = 0.0, bas_long = 0.0;
  double corr_lat = 0.0, corr_long = 0.0;  // datum corrections, degrees
  double x_gauche = 0.0, x_droite = 0.0, y_haut = 0.0, y_bas = 0.0;
  double ecart_long = 0.0;  // |left - right|, degrees
  int offset_x = 0, offset_y = 0;       // view origin in picture pixels
  int vue_largeur = 0, vue_hauteur = 0;  // view size
  int niveau_zoom = 0;                   // virtual zoom, 0 or 1
  shared::t_position coin_hg_wgs84;      // picture corners, WGS84
  shared::t_position coin_bd_wgs84;
  bool redessiner = false;
  // Calibration of satellite pictures ("Codage" < 0); not owned.
  const ConversionSat* sat = nullptr;

  bool valide() const { return largeur >= 1 && fichier.size() >= 3; }
  bool charge() const { return valide() && !nom.empty(); }

  // Takes a catalogue record. False, leaving the object as it was, when the
  // record is not valid.
  bool charger(const FicheCarte& fiche);

  Echelles echelles() const;
  // Position (WGS84, decimal degrees) to view pixel. With `borner`, pixels
  // far outside the view are halved until within +-4000. Throws
  // ErreurConversionSat for a satellite picture whose conversion fails.
  PixelVue geo_vers_pixel(const shared::t_position& p, bool borner) const;
  shared::t_position pixel_vers_geo(int x, int y) const;

  // One virtual zoom step in; see the implementation for what changes.
  enum class ResultatZoomVirtuel { NonApplicable, Applique, DejaAuMaximum };
  ResultatZoomVirtuel zoom_virtuel(bool zoom_image_coche);

  // True when p lies within the picture's WGS84 corners.
  bool contient_wgs84(const shared::t_position& p) const;

 private:
  void calculer_projection();
};

// On or inside the edges (bottom <= lat <= top, longitude between the two
// edge longitudes whichever is larger; no 180-degree handling).
bool contient(double haut_lat, double haut_long, double bas_lat, double bas_long,
              const shared::t_position& p);

}  // namespace corvel::alvo::charts
