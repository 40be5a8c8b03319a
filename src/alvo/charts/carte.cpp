#include "alvo/charts/carte.hpp"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "alvo/charts/conversion_sat.hpp"
#include "alvo/charts/mercator.hpp"
#include "shared/rounding.hpp"

namespace corvel::alvo::charts {

namespace {
constexpr int kBorne = 4000;
constexpr int kLargeurVueMini = 17;
// The virtual zoom keeps the top-left corner and takes picture pixel
// (500, 500) as the new bottom-right one: a 1000 x 1000 picture at twice the scale.
constexpr int kDemiZoom = 500;
}  // namespace

void t_carte::calculer_projection() {
  x_gauche = mercator_x(haut_long);
  x_droite = mercator_x(bas_long);
  y_haut = mercator_y(haut_lat);
  y_bas = mercator_y(bas_lat);
  ecart_long = std::fabs(haut_long - bas_long);
}

bool t_carte::charger(const FicheCarte& f) {
  t_carte essai;
  essai.largeur = f.largeur;
  essai.hauteur = f.hauteur;
  essai.fichier = f.fichier;
  if (!essai.valide()) return false;
  largeur = f.largeur;
  hauteur = f.hauteur;
  fichier = f.fichier.substr(0, 140);
  nom = f.nom;
  offset_x = 0;
  offset_y = 0;
  niveau_zoom = 0;
  redessiner = true;
  codage = f.codage;
  haut_lat = f.haut_lat;
  haut_long = f.haut_long;
  bas_lat = f.bas_lat;
  bas_long = f.bas_long;
  corr_lat = f.wgs84_lat / 60.0;
  corr_long = f.wgs84_long / 60.0;
  calculer_projection();
  coin_hg_wgs84 = {haut_lat - corr_lat, haut_long - corr_long};
  coin_bd_wgs84 = {bas_lat - corr_lat, bas_long - corr_long};
  return true;
}

Echelles t_carte::echelles() const {
  Echelles e;
  double largeur_m = x_droite - x_gauche;
  if (x_gauche > 0.0 && x_droite < 0.0) {
    // Across the 180th meridian.
    largeur_m = (mercator_x180() - x_gauche) + (mercator_x180() + x_droite);
  }
  e.horizontale = largeur > 0 ? largeur_m / largeur : 0.0;
  e.verticale = hauteur > 0 ? (y_haut - y_bas) / hauteur : 0.0;
  return e;
}

PixelVue t_carte::geo_vers_pixel(const shared::t_position& p, bool borner) const {
  const double lat = p.latitude + corr_lat;
  const double lon = p.longitude + corr_long;
  PixelVue r;
  if (codage < 0) {
    if (sat == nullptr) throw ErreurConversionSat("Carte satellite " + nom + " : calibration absente");
    const PixelSat ps = sat->GeoVersPixel(nom, {lat, lon}, std::abs(codage));
    r.x = ps.x - offset_x;
    r.y = ps.y - offset_y;
  } else {
    const Echelles e = echelles();
    const double x = mercator_x(lon);
    double dx = x_droite - x;
    if (x > 0.0 && x_droite < 0.0 && x_droite < x_gauche) {
      dx = (mercator_x180() - x) + (mercator_x180() + x_droite);
    }
    const double px = e.horizontale != 0.0 ? largeur - dx / e.horizontale : 0.0;
    const double py = e.verticale != 0.0 ? (y_haut - mercator_y(lat)) / e.verticale : 0.0;
    // Saturate before narrowing: a position at the other side of the world
    // must not overflow an int.
    auto entier = [](double v) {
      return static_cast<int>(std::clamp<std::int64_t>(shared::round_half_even_int(v), -2000000000LL,
                                                       2000000000LL));
    };
    r.x = entier(px) - offset_x;
    r.y = entier(py) - offset_y;
  }
  r.dans_vue = r.x >= 0 && r.x <= vue_largeur && r.y >= 0 && r.y <= vue_hauteur &&
               vue_largeur >= kLargeurVueMini;
  if (borner) {
    while (std::abs(r.x) > kBorne || std::abs(r.y) > kBorne) {
      r.x /= 2;
      r.y /= 2;
    }
  }
  return r;
}

shared::t_position t_carte::pixel_vers_geo(int x, int y) const {
  const int px = x + offset_x;
  const int py = y + offset_y;
  shared::t_position p;
  if (codage < 0) {
    if (sat == nullptr) throw ErreurConversionSat("Carte satellite " + nom + " : calibration absente");
    p = sat->PixelVersGeo(nom, px, py, std::abs(codage)).position;
  } else {
    const Echelles e = echelles();
    const double ym = y_haut - py * e.verticale;
    p.latitude = mercator_latitude(ym);
    double xm = x_gauche + px * e.horizontale;
    if (xm > mercator_x180()) xm -= 2.0 * mercator_x180();
    p.longitude = mercator_longitude(xm);
  }
  p.latitude -= corr_lat;
  p.longitude -= corr_long;
  return p;
}

t_carte::ResultatZoomVirtuel t_carte::zoom_virtuel(bool zoom_image_coche) {
  if (!zoom_image_coche || est_carte_monde(nom) || codage < 0 || !valide()) {
    return ResultatZoomVirtuel::NonApplicable;
  }
  offset_x = 0;
  offset_y = 0;
  corr_lat = 0.0;
  corr_long = 0.0;
  if (niveau_zoom == 1) {
    // The drawing magnifies by 2 x level at most, so the geometry must stay
    // that of the first step: recomputing it would halve the scale again and
    // put every overlay out of place.
    redessiner = true;
    return ResultatZoomVirtuel::DejaAuMaximum;
  }
  niveau_zoom = 1;
  const shared::t_position coin = pixel_vers_geo(kDemiZoom, kDemiZoom);
  bas_lat = coin.latitude;
  bas_long = coin.longitude;
  x_droite = mercator_x(bas_long);
  y_bas = mercator_y(bas_lat);
  largeur = 2 * kDemiZoom;
  hauteur = 2 * kDemiZoom;
  ecart_long = std::fabs(haut_long - bas_long);
  redessiner = true;
  return ResultatZoomVirtuel::Applique;
}

bool t_carte::contient_wgs84(const shared::t_position& p) const {
  return contient(coin_hg_wgs84.latitude, coin_hg_wgs84.longitude, coin_bd_wgs84.latitude,
                  coin_bd_wgs84.longitude, p);
}

bool contient(double haut_lat, double haut_long, double bas_lat, double bas_long,
              const shared::t_position& p) {
  const double lon_min = std::min(haut_long, bas_long);
  const double lon_max = std::max(haut_long, bas_long);
  return p.latitude >= bas_lat && p.latitude <= haut_lat && p.longitude >= lon_min &&
         p.longitude <= lon_max;
}

}  // namespace corvel::alvo::charts
