/*
 * Turns drawing points into view pixels, traces them, builds the zone polygons for the ship test
 * and finds the point under the cursor. Each function pairs points and pixels by index, so the
 * pixel vector must come from the same points in the same order; dessiner and polygones_zones stop
 * at the shorter of the two.
 */
#include "alvo/dessin/trace_dessins.hpp"

#include <QPainter>

#include <cstdlib>
#include <map>
#include <string>
#include <string_view>

#include "alvo/dessin/couleurs.hpp"
#include "alvo/dessin/lignes.hpp"

namespace corvel::alvo::dessin {

std::vector<QPoint> pixels_points(const std::vector<PointDessin>& points, const charts::t_carte& carte) {
  std::vector<QPoint> pixels;
  pixels.reserve(points.size());
  for (const auto& p : points) {
    const auto v = carte.geo_vers_pixel(p.position, false);
    pixels.emplace_back(v.x, v.y);
  }
  return pixels;
}

namespace {

// Everything of a chart that places a position on its picture; the view's
// origin and size only move the view over it.
bool meme_calage(const charts::t_carte& a, const charts::t_carte& b) {
  // offset_x and offset_y are not compared, so panning the view keeps the cached picture pixels.
  return a.nom == b.nom && a.fichier == b.fichier && a.codage == b.codage && a.largeur == b.largeur &&
         a.hauteur == b.hauteur && a.haut_lat == b.haut_lat && a.haut_long == b.haut_long && a.bas_lat == b.bas_lat &&
         a.bas_long == b.bas_long && a.corr_lat == b.corr_lat && a.corr_long == b.corr_long &&
         a.x_gauche == b.x_gauche && a.x_droite == b.x_droite && a.y_haut == b.y_haut && a.y_bas == b.y_bas &&
         a.niveau_zoom == b.niveau_zoom && a.sat == b.sat;
}

}  // namespace

const std::vector<QPoint>& PixelsDessins::calculer(const std::vector<PointDessin>& points, std::uint64_t version,
                                                   const charts::t_carte& carte) {
  if (!valide_ || version != version_ || image_.size() != points.size() || !meme_calage(carte, carte_)) {
    // Marked stale first: if the projection throws, the next call recomputes instead of reusing
    // old pixels.
    valide_ = false;
    image_ = pixels_points(points, carte);  // may throw: nothing kept then
    for (auto& px : image_) px += QPoint(carte.offset_x, carte.offset_y);
    carte_ = carte;
    version_ = version;
    valide_ = true;
  }
  vue_.resize(image_.size());
  const QPoint origine(carte.offset_x, carte.offset_y);
  // A point projected at (30,40) with offset (100,200) is kept at (130,240); after a pan to offset
  // (110,200) it comes out at (20,40) without a new projection.
  for (std::size_t i = 0; i < image_.size(); ++i) vue_[i] = image_[i] - origine;
  return vue_;
}

void PixelsDessins::oublier() {
  valide_ = false;
  image_.clear();
  vue_.clear();
}

void dessiner(QPainter& p, QImage& image, const std::vector<PointDessin>& points, const std::vector<QPoint>& pixels) {
  const std::size_t n = std::min(points.size(), pixels.size());
  if (n == 0) return;
  p.save();
  p.setRenderHint(QPainter::Antialiasing, false);
  TraceurLignes traceur(p, image);
  std::string_view couleur;
  bool pose = false;      // a colour has been given to the tracer
  std::size_t debut = 0;  // first point of the current drawing
  // Closes in the tracer's current colour, which is the colour of the run's last segment; a run of
  // one point draws nothing.
  auto fermer = [&](std::size_t dernier) {
    // A zone is closed back to its first point, in its last colour.
    if (points[debut].nature == Nature::Zone && dernier > debut) traceur.ligne(pixels[dernier], pixels[debut]);
  };
  // With names A,A,A (a zone) then B, segments 0-1 and 1-2 are drawn, then the closing 2-0 when B
  // starts; runs split only where the name changes.
  for (std::size_t i = 1; i < n; ++i) {
    if (points[i].nom == points[i - 1].nom) {
      if (!pose || points[i].couleur != couleur) {
        couleur = points[i].couleur;
        traceur.couleur(couleur_dessin(couleur));
        pose = true;
      }
      traceur.ligne(pixels[i - 1], pixels[i]);
    } else {
      fermer(i - 1);
      debut = i;
    }
  }
  fermer(n - 1);
  p.restore();
}

std::vector<QPolygon> polygones_zones(const std::vector<PointDessin>& points, const std::vector<QPoint>& pixels) {
  std::vector<QPolygon> zones;
  const std::size_t n = std::min(points.size(), pixels.size());
  if (n <= 1) return zones;
  // Grouping is by name over the whole table, so the zone points of one name need not be
  // consecutive.
  std::map<std::string, std::size_t, std::less<>> rang;
  for (std::size_t i = 0; i < n; ++i) {
    if (points[i].nature != Nature::Zone) continue;
    auto [it, nouveau] = rang.try_emplace(points[i].nom, zones.size());
    if (nouveau) zones.emplace_back();
    zones[it->second] << pixels[i];
  }
  return zones;
}

bool dans_les_zones(const std::vector<QPolygon>& zones, QPoint p) {
  for (const auto& z : zones)
    if (z.size() >= 3 && z.containsPoint(p, Qt::OddEvenFill)) return true;
  return false;
}

std::optional<std::size_t> point_touche(const std::vector<QPoint>& pixels, QPoint p) {
  for (std::size_t i = 0; i < pixels.size(); ++i)
    if (std::abs(pixels[i].x() - p.x()) < kSeuilPoint && std::abs(pixels[i].y() - p.y()) < kSeuilPoint) return i;
  return std::nullopt;
}

bool EtatZones::changement(bool dedans) {
  // Successive calls with false, true, true, false return false, true, false, true.
  if (dedans == dedans_) return false;
  dedans_ = dedans;
  return true;
}

}  // namespace corvel::alvo::dessin
