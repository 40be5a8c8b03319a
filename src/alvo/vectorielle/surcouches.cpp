/*
 * Draws the vector pane's overlays onto a copy of the server's chart picture in a fixed order,
 * later ones over earlier ones: own ship and recent track, raster frames, marks, the active
 * waypoint's line and approach figure, lay-lines, scale bar, route, history track, quick mark,
 * GRIB arrows, then the drawing layer. Every position goes through the Cartographie's
 * geographic-to-pixel mapping. Callbacks in EntreesSurcouches supply the ship figure, mark icons
 * and drawn layers; an empty one falls back to a plain drawing or skips its step. The returned
 * SortieSurcouches tells the pane what it places itself: mark hit points, the ship's point, the
 * waypoint box's corner and lines, and whether to start the watch ahead.
 */
#include "alvo/vectorielle/surcouches.hpp"

#include <QFont>
#include <QPainter>
#include <QPainterPath>

#include <cmath>

#include "alvo/vectorielle/orthodromie_vue.hpp"
#include "shared/conversion.hpp"
#include "shared/navigation.hpp"

namespace corvel::alvo::vectorielle {

namespace {

constexpr int kSymboleNavire = 16;
// The box runs from 9 pixels left and above the ship's point to 7 right and below it, so a
// 16-pixel symbol sits almost centred.
constexpr int kDecalageNavire = 9;      // the symbol's corner from the ship's point
constexpr double kLigneRoute = 20.0;    // pixels of the course line
constexpr double kLigneMaxi = 4000.0;   // the bearing line stops beyond
constexpr int kBoiteDroite = 105;       // the waypoint box keeps off the right edge
constexpr int kBoiteBas = 75;           // and off the bottom edge
constexpr int kNomMax = 20;
// Each box line gets these spaces, so a shorter text overwrites the tail of a longer one shown
// before.
const QString kBlancs(21, QLatin1Char(' '));  // room for a longer text of the last pass

// Bearing clockwise from north onto screen axes where y grows downwards: for 90° and 20 pixels the
// result is 20 pixels to the right, for 0° it is 20 pixels up.
QPointF au_cap(QPointF depuis, double cap, double longueur) {
  const double r = cap * M_PI / 180.0;
  return depuis + QPointF(std::sin(r) * longueur, -std::cos(r) * longueur);
}

void navire(QPainter& p, const SortieSurcouches& s, const charts::EtatNavire& n) {
  const QPointF c = s.navire;
  p.setPen(QPen(QColor(255, 0, 0), 3));
  // The course line starts at the ship's point and runs 20 pixels along the ground direction.
  p.drawLine(c, au_cap(c, n.fond.direction, kLigneRoute));
  // The 16 x 16 symbol: a ring with its centre dot.
  const QRectF boite(c.x() - kDecalageNavire, c.y() - kDecalageNavire, kSymboleNavire, kSymboleNavire);
  p.setPen(QPen(QColor(0, 0, 0), 2));
  p.setBrush(QColor(255, 0, 0));
  // Inset 2 pixels in the 16-pixel box, the filled circle spans from 7 pixels before the point to
  // 5 after it on each axis.
  p.drawEllipse(boite.adjusted(2, 2, -2, -2));
  p.setBrush(Qt::NoBrush);
}

// Frames whose two corners are in the picture and more than 5 pixels apart
// both ways; the name when there is room for it.
void cadres(QPainter& p, const Cartographie& carto, const std::vector<CadreCarte>& liste) {
  if (liste.empty()) return;
  p.save();
  p.setPen(QPen(QColor(255, 0, 0), 2));
  p.setBrush(Qt::NoBrush);
  QFont f = p.font();
  f.setBold(true);
  p.setFont(f);
  for (const auto& c : liste) {
    const PointEcran a = carto.geo_vers_ecran(c.haut_gauche);
    const PointEcran b = carto.geo_vers_ecran(c.bas_droite);
    // A frame with either corner outside the picture is left out entirely, not clipped.
    if (!a.dedans || !b.dedans) continue;
    const double largeur = b.p.x() - a.p.x();
    const double hauteur = b.p.y() - a.p.y();
    // The sizes are signed, so a frame whose corners come out reversed on screen is skipped along
    // with the tiny ones.
    if (largeur <= 5 || hauteur <= 5) continue;
    p.drawRect(QRectF(a.p, b.p));
    // The name goes inside the top-left corner, its baseline one font ascent below the frame's top
    // edge, and only on frames wider than 20 pixels.
    if (largeur > 20) p.drawText(QPointF(a.p.x() + 2, a.p.y() + p.fontMetrics().ascent()), QString::fromStdString(c.nom));
  }
  p.restore();
}

void icone_dessinee(QPainter& p, QPointF c) {
  p.setPen(QPen(QColor(0, 0, 0), 1));
  p.setBrush(QColor(255, 255, 0));
  p.drawRect(QRectF(c.x() - 5, c.y() - 5, 10, 10));
  p.setBrush(Qt::NoBrush);
}

void echelle(QPainter& p, const Cartographie& carto) {
  const int w = carto.largeur();
  // The bar measures the view between two points near the right edge, 60 pixels from the top and
  // 40 from the bottom, so its length follows the current scale.
  const t_position haut = carto.ecran_vers_geo(QPointF(w - 5, 60));
  const t_position bas = carto.ecran_vers_geo(QPointF(w - 5, carto.hauteur() - 40));
  const DistanceCapVue dc = distance_et_cap_vue(haut, bas, carto);
  const double arrondie = std::round(dc.distance * 10.0) / 10.0;
  // The distance is rounded to 0.1 NM and the bar redrawn to that rounded length along the same
  // bearing, so bar and label agree: 12.34 NM gives a 12.3 NM bar. A rounded 0 draws nothing.
  if (arrondie <= 0.0) return;
  const QPointF a = carto.geo_vers_ecran(haut).p;
  const QPointF b = carto.geo_vers_ecran(shared::estime(haut, {arrondie, static_cast<double>(dc.cap)})).p;
  p.setPen(QPen(QColor(255, 255, 0), 4));
  p.drawLine(a, b);
  QFont f = p.font();
  f.setBold(true);
  p.setFont(f);
  const QString texte = QString::asprintf("%9.1f", arrondie) + QStringLiteral(" nm");
  // The label sits under the bar's lower end, 72 pixels to its left; boundingRect shrinks the 200
  // x 30 box to the text so only that area is filled yellow.
  const QRectF r = p.boundingRect(QRectF(b.x() - 72, b.y() + 5, 200, 30), Qt::AlignLeft | Qt::AlignTop, texte);
  p.fillRect(r, QColor(255, 255, 0));
  p.setPen(QColor(0, 0, 0));
  p.drawText(r, Qt::AlignLeft | Qt::AlignTop, texte);
  // The painter is not saved here, so bold is turned back off before the route numbers and later
  // text.
  f.setBold(false);
  p.setFont(f);
}

// Widths of the route's legs by tab and active waypoint.
int largeur_troncon(const EntreesSurcouches& e, std::size_t i, std::optional<std::size_t> actif) {
  // The routes tab (`onglet_navigation` false) draws the first leg thin and each later one thick.
  // In the navigation tab every leg is thick when no waypoint is active and every leg is thin when
  // the active one is not on the route.
  if (!e.onglet_navigation) return i >= 2 ? 2 : 1;  // every leg after the first
  if (!e.wp_actif) return 2;
  if (!actif) return 1;
  // Legs up to the active waypoint are thin and those after it thick: with the active one at index
  // 2, legs 1 and 2 are thin and leg 3 is thick.
  return i > *actif ? 2 : 1;
}

void route(QPainter& p, const Cartographie& carto, const EntreesSurcouches& e) {
  std::optional<std::size_t> actif;
  // Names match without regard to case; the first matching point is the active one.
  if (e.wp_actif)
    for (std::size_t i = 0; i < e.route.size(); ++i)
      if (QString::fromStdString(e.route[i].nom).compare(QString::fromStdString(e.wp_actif->nom), Qt::CaseInsensitive) == 0) {
        actif = i;
        break;
      }
  for (std::size_t i = 0; i < e.route.size(); ++i) {
    const QPointF pt = carto.geo_vers_ecran(e.route[i].position).p;
    // Each leg is a great-circle path from the previous point, not a straight screen line.
    if (i > 0) {
      p.setPen(QPen(QColor(255, 0, 255), largeur_troncon(e, i, actif)));
      p.drawPath(chemin_orthodromique_vue(carto, e.route[i - 1].position, e.route[i].position));
    }
    p.setPen(QColor(255, 0, 0));
    // Points are numbered from 1, the number drawn just left of and above the point.
    p.drawText(QPointF(pt.x() - 4, pt.y() - 21 + p.fontMetrics().ascent()), QString::number(i + 1));
  }
}

// Straight screen segments between consecutive points; with `cercles`, a 3-pixel circle marks each
// point.
void ligne_brisee(QPainter& p, const Cartographie& carto, const std::vector<t_position>& points, bool cercles) {
  if (points.empty()) return;
  QPainterPath chemin(carto.geo_vers_ecran(points.front()).p);
  for (std::size_t i = 1; i < points.size(); ++i) chemin.lineTo(carto.geo_vers_ecran(points[i]).p);
  p.drawPath(chemin);
  if (!cercles) return;
  for (const auto& pt : points) p.drawEllipse(carto.geo_vers_ecran(pt).p, 3, 3);
}

void approche(QPainter& p, const FigureApproche& f) {
  p.setPen(QPen(QColor(0, 0, 255), 2));
  // Blue to the waypoint, yellow to the point on the route; the circle and its arc only when the
  // figure has one.
  p.drawLine(f.navire, f.waypoint);
  p.setPen(QPen(QColor(255, 255, 0), 2));
  p.drawLine(f.navire, f.point_route);
  if (!f.cercle) return;
  p.setPen(QPen(QColor(255, 0, 255), 1, Qt::DotLine));
  p.drawEllipse(f.boite_cercle);
  p.setPen(QPen(QColor(255, 255, 0), 2));
  // QPainter takes arc angles in sixteenths of a degree: 45° becomes 720.
  p.drawArc(f.boite_cercle, static_cast<int>(std::lround(f.angle_depart * 16.0)),
            static_cast<int>(std::lround(f.angle_balayage * 16.0)));
}

}  // namespace

QStringList lignes_boite_wp(const EntreesSurcouches& e, const DistanceCapVue& vers_wp) {
  QStringList l;
  // No active waypoint gives no lines, so the pane shows an empty box.
  if (!e.wp_actif) return l;
  if (e.ligne_position) {
    const auto t = shared::position_vers_textes(e.wp_actif->position.latitude, e.wp_actif->position.longitude);
    l << QString::fromStdString(t.latitude) + kBlancs << QString::fromStdString(t.longitude) + kBlancs;
  }
  if (e.ligne_route) {
    l << QStringLiteral("Rel. fond ") + QString::number(vers_wp.cap) + QStringLiteral("°") + kBlancs;
    l << QStringLiteral("Dist fond   ") + QString::number(vers_wp.distance, 'f', 2) + kBlancs;
  }
  // A zero ground speed adds no duration line rather than dividing by zero. The hours are distance
  // over speed with minutes truncated: 15 over 6 gives 2.5, shown as "2h 30mn".
  if (e.ligne_duree && e.navire.fond.longueur != 0.0) {
    const double heures = vers_wp.distance / e.navire.fond.longueur;
    const int h = static_cast<int>(heures);
    const int mn = static_cast<int>((heures - h) * 60.0);
    l << QStringLiteral("Durée    ") + QString::number(h) + QStringLiteral("h ") + QString::number(mn) +
             QStringLiteral("mn") + kBlancs;
  }
  return l;
}

SortieSurcouches redessiner_surcouches(QImage& image, const QImage& fond, const Cartographie& carto,
                                       const EntreesSurcouches& e) {
  SortieSurcouches s;
  // The copy is made before any check, so with no mapping the pane still shows the bare server
  // picture.
  image = fond.copy();
  // The early return leaves an empty hit list, no box and no watch.
  if (!carto.valide() || image.isNull()) return s;
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing, true);
  // Keeps paths that run far off-picture within the image.
  p.setClipRect(image.rect());
  auto vers_ecran = [&carto](const t_position& pos) { return carto.geo_vers_ecran(pos).p; };

  // Own ship, its course, the recent track.
  if (e.navire.connu) {
    const PointEcran pn = carto.geo_vers_ecran(e.navire.position);
    s.navire = pn.p;
    s.navire_dedans = pn.dedans;
    // A ship outside the picture keeps its point in the output but is not drawn and does not start
    // the watch ahead.
    if (pn.dedans) {
      if (e.dessin_navire) {
        // Save and restore keep the callback's pen, brush or transform from reaching the next
        // steps.
        p.save();
        e.dessin_navire(p, pn.p);
        p.restore();
      } else {
        navire(p, s, e.navire);
      }
      s.controler_avant = true;
    }
  }
  if (e.trace_cochee) {
    p.setPen(QPen(QColor(255, 0, 0), 2));
    ligne_brisee(p, carto, e.trace, false);
  }
  cadres(p, carto, e.cadres);

  // Marks of the pane's layers, never the own ship's.
  for (const auto& m : e.marques) {
    // Layers 1 to 10 map to `calques` indices 0 to 9; any other layer number is skipped rather
    // than read out of range.
    if (m.calque < 1 || m.calque > 10 || !e.calques[static_cast<std::size_t>(m.calque - 1)]) continue;
    // A mark named as the own ship is never drawn, unless the ship has no name.
    if (!e.navire.nom.empty() && m.nom == e.navire.nom) continue;
    const bool actif = e.wp_actif && m.nom == e.wp_actif->nom;
    const PointEcran pm = carto.geo_vers_ecran(m.position);
    // Marks outside the picture are skipped, except the active waypoint, which keeps its entry in
    // the hit list wherever it is.
    if (!pm.dedans && !actif) continue;
    // The hit list keeps at most 20 characters of the name; the label drawn below uses the full
    // name.
    s.marques.push_back({m.nom.substr(0, kNomMax), pm.p});
    const QImage ic = e.icone ? e.icone(m.icone) : QImage();
    if (ic.isNull())
      icone_dessinee(p, pm.p);
    else
      p.drawImage(QPointF(pm.p.x() - 8, pm.p.y() - 8), ic.scaled(16, 16));
    p.setPen(QColor(0, 0, 0));
    // Layer 8 names are drawn only when found as a substring of the AIS window's caption; other
    // layers always show their names.
    if (m.calque != 8 || (!e.cible_ais.empty() && e.cible_ais.find(m.nom) != std::string::npos))
      p.drawText(QPointF(pm.p.x() + 8, pm.p.y() - 20 + p.fontMetrics().ascent()), QString::fromStdString(m.nom));
    // Only headings 0 to 359 draw a line, so any other value means no heading.
    if (m.route >= 0 && m.route <= 359) {
      p.setPen(QPen(QColor(0, 0, 0), 3));
      p.drawLine(pm.p, au_cap(pm.p, m.route, kLigneRoute));
    }
  }

  // The active waypoint: bearing line, box, approach figure.
  if (e.wp_actif && e.navire.connu) {
    const PointEcran pw = carto.geo_vers_ecran(e.wp_actif->position);
    const DistanceCapVue dc = distance_et_cap_vue(e.navire.position, e.wp_actif->position, carto);
    s.vers_wp = dc;
    if (e.onglet_navigation) {
      // Far beyond the picture the bearing line is not drawn, which keeps the great-circle path
      // from spanning thousands of off-screen pixels.
      if (std::fabs(pw.p.x()) < kLigneMaxi && std::fabs(pw.p.y()) < kLigneMaxi) {
        p.setPen(QPen(QColor(0, 0, 255), 2));
        p.drawPath(chemin_orthodromique_vue(carto, e.navire.position, e.wp_actif->position));
      }
      s.lignes_wp = lignes_boite_wp(e, dc);
      const QPoint coin = pw.p.toPoint() + QPoint(8, -8);
      // The box is offered only while the waypoint is inside the picture with 105 pixels to spare
      // on the right and 75 at the bottom; its corner sits 8 pixels right of and above the
      // waypoint.
      if (pw.dedans && pw.p.x() < carto.largeur() - kBoiteDroite && pw.p.y() < carto.hauteur() - kBoiteBas)
        s.boite_wp = coin;
    }
    // The approach figure needs the ship's point in the picture, since it is drawn from there.
    if (s.navire_dedans) {
      s.approche = figure_approche(carto, e.navire.position, e.navire.fond.direction, e.wp_actif->position,
                                   e.cercle_approche);
      if (s.approche) approche(p, *s.approche);
    }
  }
  if (e.laylines) e.laylines(p, vers_ecran);
  if (e.echelle) echelle(p, carto);

  // Route and history track.
  route(p, carto, e);
  if (!e.historique.empty()) {
    p.setPen(QPen(QColor(0, 128, 0), 1));
    ligne_brisee(p, carto, e.historique, true);
  }

  // Quick mark, GRIB arrows.
  if (e.marque_rapide) {
    const QPointF q = carto.geo_vers_ecran(*e.marque_rapide).p;
    p.setPen(QPen(QColor(255, 0, 0), 2));
    p.drawEllipse(q, 7, 7);
    p.drawLine(q - QPointF(10, 0), q + QPointF(10, 0));
    p.drawLine(q - QPointF(0, 10), q + QPointF(0, 10));
  }
  if (e.grib) e.grib(p, vers_ecran);
  if (e.dessins) {
    p.save();
    // The drawing layer gets the ship's point only when it lies inside the picture.
    e.dessins(p, vers_ecran, s.navire_dedans ? std::optional(s.navire) : std::nullopt);
    p.restore();
  }
  return s;
}

}  // namespace corvel::alvo::vectorielle
