/*
 * Computes and draws the lay-lines to a waypoint. calculer_laylines puts each line's far end 1.5
 * times the ship-to-waypoint distance from the waypoint, along the reversed course of each tack,
 * plus a second pair pushed against the current. calculer_bords solves the triangle of the first
 * two tack legs with the law of sines. dessiner_laylines runs both for each ticked kind and
 * converts positions through the caller's screen and distance-course functions. The painter's
 * state is kept between a save and a restore.
 */
#include "alvo/performance/laylines.hpp"

#include <QFont>
#include <QPainter>
#include <QPen>

#include <cmath>
#include <numbers>

#include "shared/decimal_text.hpp"
#include "shared/navigation.hpp"

namespace corvel::alvo::performance {

namespace {

double rad(double d) { return d * std::numbers::pi / 180.0; }

const QColor kVert(0, 128, 0);
const QColor kRouge(255, 0, 0);

// Cross product of a→b and a→p. Its sign tells which side of the line through a and b the point
// lies on, and it is zero on the line.
double cote(QPointF p, QPointF a, QPointF b) { return (b.x() - a.x()) * (p.y() - a.y()) - (b.y() - a.y()) * (p.x() - a.x()); }

}  // namespace

// fmod keeps the sign of its argument, so a negative result is shifted up once: -30 gives 330, and
// 725 gives 5.
double normaliser(double d) {
  double r = std::fmod(d, 360.0);
  if (r < 0) r += 360.0;
  return r;
}

// With TWD 0 and a starboard angle of 45, the line leaves the waypoint at 135.
double direction_tribord(double twd, double a1) { return normaliser(twd + 180.0 - a1); }

// 540 is 180 plus a full turn, so both candidates normalise to the same direction; with TWD 0 and
// a2 315, h is 225.
double direction_babord(double twd, double a2) {
  const double h = twd + 540.0 - a2;
  return normaliser(h < 360.0 ? h : twd + 180.0 - a2);
}

std::optional<LayLines> calculer_laylines(const EntreeLayLines& e) {
  if (!e.r1.existe() || !e.r2.existe()) return std::nullopt;
  if (!std::isfinite(e.twd) || !std::isfinite(e.distance)) return std::nullopt;
  const double l = 1.5 * e.distance;
  LayLines r;
  r.e1 = shared::estime(e.wp, {l, direction_tribord(e.twd, e.r1.angle)});
  r.e2 = shared::estime(e.wp, {l, direction_babord(e.twd, e.r2.angle)});
  r.e1_fond = r.e1;
  r.e2_fond = r.e2;
  // The ends move only when there is a current and the boat makes way through the water.
  r.fond = e.courant.longueur != 0.0 && e.vitesse_surface != 0.0;
  if (r.fond) {
    const double contre = normaliser(e.courant.direction + 180.0);
    // Sailing the line length l at the record speed takes l / speed hours, and the current drifts
    // its own speed times that: 1 knot over 3 nm at 6 knots gives 0.5 nm. existe() already turned
    // away zero speeds at the top, so these divisions are by positive speeds.
    r.e1_fond = shared::estime(r.e1, {e.courant.longueur * l / e.r1.vitesse, contre});
    r.e2_fond = shared::estime(r.e2, {e.courant.longueur * l / e.r2.vitesse, contre});
  }
  return r;
}

std::optional<Bords> calculer_bords(double twd, double ravs, double h1, double b, double beta) {
  Bords r;
  r.cap_a = normaliser(twd - ravs);
  r.cap_b = normaliser(twd + ravs);
  // The angle between the starboard direction and the ship's bearing from the waypoint, folded
  // into 0..180.
  double theta = std::abs(h1 - beta);
  if (theta > 180.0) theta = 360.0 - theta;
  // m and t complete the triangle's angles to 180, and each leg is b·sin(opposite angle)/sin t.
  // For TWD 0, R 45, H1 135, beta 150 and b 2: theta 15, m 75, t 90, so bord_b is 0.52 and bord_a
  // is 1.93.
  const double m = std::abs(theta - 2.0 * ravs);
  const double t = 180.0 - theta - m;
  const double sin_t = std::sin(rad(t));
  if (!std::isfinite(b) || !std::isfinite(theta)) return std::nullopt;
  // The negated test also turns away a NaN sine.
  if (!(sin_t > 1e-9)) return std::nullopt;
  r.bord_b = std::round(b * std::sin(rad(theta)) / sin_t * 100.0) / 100.0;
  r.bord_a = std::round(b * std::sin(rad(m)) / sin_t * 100.0) / 100.0;
  return r;
}

bool dans_triangle(QPointF p, QPointF a, QPointF b, QPointF c) {
  const double d1 = cote(p, a, b), d2 = cote(p, b, c), d3 = cote(p, c, a);
  // The point is inside, or on an edge, when the three signs never mix. This holds for either
  // winding of a, b and c.
  const bool neg = d1 < 0 || d2 < 0 || d3 < 0;
  const bool pos = d1 > 0 || d2 > 0 || d3 > 0;
  return !(neg && pos);
}

void dessiner_laylines(QPainter& p, const Scene& s, const VersEcran& ecran, const DistanceCap& dc) {
  p.save();
  // The ship-to-waypoint distance sets how long the lay-lines are drawn.
  const double distance = dc(s.navire, s.wp).longueur;
  const QPointF wp = ecran(s.wp);
  auto ligne = [&](const QColor& c, int largeur, Qt::PenStyle style, QPointF a, QPointF b) {
    QPen pen(c);
    pen.setWidth(largeur);
    pen.setStyle(style);
    p.setPen(pen);
    p.drawLine(a, b);
  };
  // Beating first, then running; each is skipped when its menu item is unticked.
  for (const bool louvoyage : {true, false}) {
    if (louvoyage ? !s.louvoyage : !s.portant) continue;
    EntreeLayLines e{s.wp, distance, s.twd,
                     louvoyage ? s.vmg.tribord_pres : s.vmg.tribord_portant,
                     louvoyage ? s.vmg.babord_pres : s.vmg.babord_portant,
                     s.courant, s.vitesse_surface};
    const auto l = calculer_laylines(e);
    if (!l) continue;
    const QPointF e1 = ecran(l->e1), e2 = ecran(l->e2);
    // The starboard end is drawn in green and the port end in red: plain lines dashed,
    // current-moved lines solid and wider.
    ligne(kVert, 1, Qt::DashDotDotLine, e1, wp);
    ligne(kRouge, 1, Qt::DashDotDotLine, wp, e2);
    if (l->fond) {
      ligne(kVert, 2, Qt::SolidLine, ecran(l->e1_fond), wp);
      ligne(kRouge, 2, Qt::SolidLine, wp, ecran(l->e2_fond));
    }
    const QPointF navire = ecran(s.navire);
    // Legs are drawn only for beating, and only when the ship's screen point lies in the triangle
    // of the waypoint and the two plain ends.
    if (!louvoyage || !dans_triangle(navire, wp, e1, e2)) continue;
    // From the waypoint to the ship, which gives b and beta in calculer_bords' terms.
    const auto v = dc(s.wp, s.navire);
    const auto bords = calculer_bords(s.twd, s.ravs, direction_tribord(s.twd, e.r1.angle), v.longueur, v.direction);
    if (!bords) continue;  // the legs would never meet: nothing to show
    QFont f = p.font();
    f.setBold(true);
    f.setItalic(true);
    // The bold italic font lasts until the restore at the end.
    p.setFont(f);
    auto bord = [&](const QColor& c, double cap, double longueur) {
      const QPointF fin = ecran(shared::estime(s.navire, {longueur, cap}));
      ligne(c, 1, Qt::SolidLine, navire, fin);
      // Each label sits at its leg's far end.
      p.drawText(fin, QString::fromStdString(shared::format_general(cap) + "° " + shared::format_general(longueur) + " nm"));
    };
    bord(kVert, bords->cap_a, bords->bord_a);
    bord(kRouge, bords->cap_b, bords->bord_b);
  }
  p.restore();
}

}  // namespace corvel::alvo::performance
