/*
 * Paints the cells onto a QPainter. Each cell is first filled with the deep tint inside its
 * coverage, then its areas, lines and point symbols are drawn in a fixed order. Cell limits and
 * the graticule then go over every cell. Peintre caches the view's extent and plane transform when
 * it is built, and keeps the safety and deep contours of the current cell, which cellule() sets
 * before anything reads them.
 */
#include "chartengine/dessin.hpp"

#include <QPainterPath>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string_view>

#include "chartengine/palette.hpp"
#include "chartengine/symboles.hpp"

namespace corvel::chartengine {

namespace {

bool parmi(std::string_view classe, std::initializer_list<std::string_view> liste) {
  return std::find(liste.begin(), liste.end(), classe) != liste.end();
}

// Tints a depth area from DRVAL1 against the contours picked for the cell; a missing DRVAL1 reads
// as 0. With safety 10 and deep 30: -1 gives drying, 1.5 very shallow, 5 shallow, 12 medium and 40
// deep.
QColor teinte_profondeur(const ObjetCarte& o, double securite, double profond) {
  const double d1 = o.reel("DRVAL1", 0.0);
  if (d1 < 0.0) return palette::kEstran;
  if (d1 >= profond) return palette::kProfond;
  if (d1 >= securite) return palette::kMoyen;
  if (d1 >= 2.0) return palette::kPeuProfond;
  return palette::kTresPeuProfond;
}

// Cosmetic pens keep their width in screen pixels whatever scale the plane transform has.
QPen crayon(const QColor& c, double largeur, Qt::PenStyle style = Qt::SolidLine) {
  QPen p(c, largeur, style);
  p.setCosmetic(true);
  return p;
}

class Peintre {
 public:
  Peintre(QPainter& p, const Vue& v, const Reglages& r)
      : p_(p), vue_(v), r_(r), emprise_(v.emprise()), t_(v.transformation()) {}

  void cellule(const Cellule& c) {
    // The safety contour is the cell's shallowest contour at or below the
    // chosen depth, as S-52 does when that exact contour is not charted.
    securite_ = contour_present(c, r_.contour_securite());
    // The wanted deep contour is 30 m, rounded up to a charted contour in the same way.
    profond_ = contour_present(c, 30.0);
    p_.save();
    p_.setTransform(t_);
    // Clipping to a path is costly: only when the coverage does not hold the whole view.
    if (!c.chemin_couverture.contains(emprise_)) p_.setClipPath(c.chemin_couverture);
    p_.setRenderHint(QPainter::Antialiasing, false);
    p_.fillPath(c.chemin_couverture, palette::kProfond);
    // Example: a 1:22000 cell viewed at 1:800000 exceeds 22000 × 32 = 704000, so only its land is
    // filled.
    if (vue_.echelle() > static_cast<double>(c.en_tete.echelle) * kFacteurGeneralisation) {
      // Too coarse for this cell: its land only, so that the coast shows.
      for (const auto& o : c.objets)
        if (o.classe == "LNDARE" && o.primitive == Primitive::surface && visible(o)) p_.fillPath(o.chemin, palette::kTerre);
      p_.restore();
      return;
    }
    surfaces(c);
    p_.setRenderHint(QPainter::Antialiasing, true);
    lignes(c);
    p_.restore();
    // Points are drawn after restore(), so they get neither the plane transform nor the coverage
    // clip.
    points(c);
  }

  void limites(const Cellule& c) {
    p_.save();
    p_.setTransform(t_);
    p_.setPen(crayon(palette::kGris, 1, Qt::DashLine));
    p_.setBrush(Qt::NoBrush);
    p_.drawPath(c.chemin_couverture);
    p_.restore();
  }

  void grille() {
    // Aims for grid lines about 150 pixels apart. That span in metres is turned into degrees using
    // the length of a degree at the equator, then rounded up to the next step in kPas. At 10 m per
    // pixel, 1500 m is about 0.0135 degrees, so the step is one minute; any span wider than 30
    // degrees keeps a step of 30.
    const double metres = 150.0 * vue_.metres_par_pixel();
    const double degres = metres / (kRayonSphere * M_PI / 180.0);
    static constexpr double kPas[] = {1 / 60.0, 2 / 60.0, 5 / 60.0, 10 / 60.0, 0.5, 1, 2, 5, 10, 30};
    double pas = kPas[std::size(kPas) - 1];
    for (double c : kPas)
      if (c >= degres) {
        pas = c;
        break;
      }
    const QRectF e = emprise_;
    const auto bas = mercator_vers_degres({e.left(), e.top()});
    const auto haut = mercator_vers_degres({e.right(), e.bottom()});
    p_.save();
    p_.setTransform(t_);
    p_.setPen(crayon(palette::kGrille, 1));
    // Starting at the multiple of the step at or below the west edge puts the lines on round
    // longitudes.
    for (double lon = std::floor(bas.longitude / pas) * pas; lon <= haut.longitude; lon += pas) {
      const double x = degres_vers_mercator(0, lon).est;
      p_.drawLine(QPointF(x, e.top()), QPointF(x, e.bottom()));
    }
    for (double lat = std::floor(bas.latitude / pas) * pas; lat <= haut.latitude; lat += pas) {
      const double y = degres_vers_mercator(lat, 0).nord;
      p_.drawLine(QPointF(e.left(), y), QPointF(e.right(), y));
    }
    p_.restore();
  }

 private:
  // Returns the smallest DEPCNT VALDCO at or above voulu, with 1e-6 of slack, or voulu itself when
  // there is none. Contours 5, 15 and 20 with voulu 10 give 15.
  static double contour_present(const Cellule& c, double voulu) {
    double meilleur = -1.0;
    for (const auto& o : c.objets) {
      if (o.classe != "DEPCNT") continue;
      const double v = o.reel("VALDCO", -1.0);
      if (v >= voulu - 1e-6 && (meilleur < 0 || v < meilleur)) meilleur = v;
    }
    return meilleur < 0 ? voulu : meilleur;
  }

  bool visible(const ObjetCarte& o) const {
    // SCAMIN hides an object when the view's denominator is greater than it. The box is widened by
    // one plane unit so that a point's zero-size box can still meet the view.
    if (o.scamin > 0 && vue_.echelle() > static_cast<double>(o.scamin)) return false;
    if (!o.boite.adjusted(-1, -1, 1, 1).intersects(emprise_)) return false;
    // Objects with no switch always pass. Depth-layer objects pass too, because surfaces() and
    // lignes() check that switch themselves to choose between tint and outline.
    return o.couche < 0 || o.couche == static_cast<int>(Couche::profondeurs) ||
           r_.montre(static_cast<Couche>(o.couche));
  }

  // Runs three passes so that land and built-up fills cover the depth tints, and outlines lie over
  // both.
  void surfaces(const Cellule& c) {
    const bool profondeurs = r_.montre(Couche::profondeurs);
    p_.setPen(Qt::NoPen);
    for (const auto& o : c.objets) {
      if (o.primitive != Primitive::surface || !visible(o)) continue;
      if (parmi(o.classe, {"DEPARE", "DRGARE"})) {
        if (profondeurs) p_.fillPath(o.chemin, teinte_profondeur(o, securite_, profond_));
        // The hatch is drawn even when depths are off, so dredged areas stay marked.
        if (o.classe == "DRGARE") p_.fillPath(o.chemin, QBrush(palette::kGris, Qt::BDiagPattern));
      } else if (parmi(o.classe, {"LAKARE", "RIVERS", "CANALS", "DOCARE", "LOKBSN"})) {
        p_.fillPath(o.chemin, palette::kPeuProfond);
      }
    }
    for (const auto& o : c.objets) {
      if (o.primitive != Primitive::surface || !visible(o)) continue;
      if (parmi(o.classe, {"LNDARE", "PONTON", "HULKES", "CAUSWY", "DAMCON", "FLODOC", "SLCONS", "DRYDOC"}))
        p_.fillPath(o.chemin, palette::kTerre);
      else if (parmi(o.classe, {"BUAARE", "BUISGL"}))
        p_.fillPath(o.chemin, palette::kBati);
      else if (o.classe == "UNSARE")
        p_.fillPath(o.chemin, palette::kSansDonnees);
    }
    p_.setBrush(Qt::NoBrush);
    for (const auto& o : c.objets) {
      // The outline rules are tried in order, and an area that matches none of them gets no
      // outline.
      if (o.primitive != Primitive::surface || !visible(o)) continue;
      if (parmi(o.classe, {"RESARE", "MIPARE", "CTNARE"}) ||
          (o.couche == static_cast<int>(Couche::zones_prudence))) {
        p_.setPen(crayon(palette::kMagenta, 1, Qt::DashLine));
        p_.drawPath(o.chemin);
      } else if (o.couche == static_cast<int>(Couche::routes)) {
        p_.setPen(crayon(palette::kGris, 1, Qt::DashDotLine));
        p_.drawPath(o.chemin);
      } else if (parmi(o.classe, {"OBSTRN", "WRECKS", "UWTROC"})) {
        p_.setPen(crayon(palette::kNoir, 1, Qt::DotLine));
        p_.drawPath(o.chemin);
      } else if (o.couche == static_cast<int>(Couche::limites)) {
        p_.setPen(crayon(palette::kGris, 1, Qt::DashDotDotLine));
        p_.drawPath(o.chemin);
      }
    }
  }

  void lignes(const Cellule& c) {
    const bool profondeurs = r_.montre(Couche::profondeurs);
    for (const auto& o : c.objets) {
      if (o.primitive != Primitive::ligne || !visible(o)) continue;
      if (o.classe == "DEPCNT") {
        const double v = o.reel("VALDCO", -1.0);
        // The safety contour is drawn thick even when the depth switch is off. The deep contour
        // and the other contours are drawn only when it is on; otherwise the contour is skipped.
        if (std::abs(v - securite_) < 0.01)
          p_.setPen(crayon(palette::kCote, 2.2));
        else if (std::abs(v - profond_) < 0.01 && profondeurs)
          p_.setPen(crayon(palette::kCote, 1));
        else if (profondeurs)
          p_.setPen(crayon(palette::kGris, 1));
        else
          continue;
      } else if (parmi(o.classe, {"COALNE", "SLCONS", "LNDARE", "CAUSWY", "DAMCON", "PONTON"})) {
        p_.setPen(crayon(palette::kCote, 1));
      } else if (parmi(o.classe, {"CBLSUB", "CBLOHD", "PIPSOL", "PIPOHD"})) {
        p_.setPen(crayon(palette::kMagenta, 1, Qt::DashLine));
      } else if (parmi(o.classe, {"RIVERS", "CANALS"})) {
        p_.setPen(crayon(palette::kTresPeuProfond, 1));
      } else if (o.couche == static_cast<int>(Couche::routes)) {
        p_.setPen(crayon(palette::kNoir, 1, Qt::DashLine));
      } else if (parmi(o.classe, {"BRIDGE", "ROADWY", "RAILWY"})) {
        p_.setPen(crayon(palette::kCote, 1));
      } else {
        p_.setPen(crayon(palette::kGris, 0.8));
      }
      for (const auto& l : o.lignes) p_.drawPolyline(l);
    }
  }

  void points(const Cellule& c) {
    Symboles s(p_, vue_, r_);
    // Soundings and dangers under the aids, names last.
    for (const auto& o : c.objets)
      if (o.classe == "SOUNDG" && visible(o)) s.sonde(o);
    if (r_.montre(Couche::etiquettes_profondeur))
      for (const auto& o : c.objets)
        if (o.classe == "DEPCNT" && visible(o)) s.etiquette_contour(o);
    for (const auto& o : c.objets)
      if (parmi(o.classe, {"WRECKS", "OBSTRN", "UWTROC"}) && o.primitive == Primitive::point && visible(o))
        s.danger(o);
    for (const auto& o : c.objets) {
      if (o.primitive != Primitive::point || !visible(o)) continue;
      // Buoys and beacons are told apart by the BOY and BCN prefixes of the class.
      if (o.classe.rfind("BOY", 0) == 0) s.bouee(o);
      else if (o.classe.rfind("BCN", 0) == 0) s.balise(o);
      else if (parmi(o.classe, {"LNDMRK", "SILTNK", "CTRPNT", "BUISGL"})) s.amer(o);
      else if (parmi(o.classe, {"HRBFAC", "SMCFAC", "MORFAC"})) s.port(o);
    }
    // LIGHTS are drawn whatever their primitive, after the aids, so a light shows over its buoy or
    // beacon.
    for (const auto& o : c.objets)
      if (o.classe == "LIGHTS" && visible(o)) s.feu(o);
    if (r_.montre(Couche::noms))
      for (const auto& o : c.objets)
        if (visible(o)) s.nom(o);
  }

  QPainter& p_;
  const Vue& vue_;
  const Reglages& r_;
  // The extent and transform are fixed when the Peintre is built, so a view changed afterwards is
  // not seen by this painter.
  QRectF emprise_;
  QTransform t_;
  double securite_ = 10.0;
  double profond_ = 30.0;
};

}  // namespace

void dessiner_carte(QPainter& p, const Vue& vue, const Reglages& reglages,
                    const std::vector<std::shared_ptr<const Cellule>>& cellules) {
  // The no-data grey covers the whole picture first, so anything outside every coverage stays
  // grey.
  p.fillRect(QRect(0, 0, vue.largeur(), vue.hauteur()), palette::kSansDonnees);
  p.setRenderHint(QPainter::Antialiasing, true);
  Peintre peintre(p, vue, reglages);
  for (const auto& c : cellules) peintre.cellule(*c);
  // Limits are drawn after all cells, so no finer cell paints over them.
  if (reglages.montre(Couche::limites))
    for (const auto& c : cellules) peintre.limites(*c);
  if (reglages.montre(Couche::grille)) peintre.grille();
}

}  // namespace corvel::chartengine
