/*
 * Paints the Scene handed over by montrer, which stores it and schedules a repaint. Each paint
 * fills the view black, draws kNombreAnneaux red rings spaced pas_anneaux miles apart, and draws
 * grey axes crossing at the centre. Only when the route is known does it add the waypoint with its
 * line from the centre, the marks, the targets and the boat. Positions arrive as pixel points in
 * the Scene; here only the ring radii are scaled from miles.
 */
#include "approche/ui/vue_radar.hpp"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>

#include "approche/echelle.hpp"

namespace corvel::approche::ui {

namespace {

QPointF q(const Point& p) { return {p.x, p.y}; }
QString texte(const std::string& s) { return QString::fromStdString(s); }

// A target: a hull pointing up; the danger picture is filled and ringed.
void dessiner_cible(QPainter& p, const CibleVue& c) {
  // Danger targets are red, filled and ringed at 10 px; the others are a green outline.
  const QColor couleur = c.danger ? QColor(Qt::red) : QColor(0, 255, 0);
  const QPointF o = q(c.point);
  QPainterPath coque;
  coque.moveTo(o + QPointF(0, -7));
  coque.lineTo(o + QPointF(5, 6));
  coque.lineTo(o + QPointF(-5, 6));
  coque.closeSubpath();
  p.setPen(QPen(couleur, 1.5));
  if (c.danger) {
    p.setBrush(couleur);
    p.drawPath(coque);
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(o, 10, 10);
  } else {
    p.setBrush(Qt::NoBrush);
    p.drawPath(coque);
  }
  // Texts kept inside the view's width where they fit.
  const double largeur = p.device()->width();
  auto ecrire = [&](const std::string& t, double dy) {
    const QString q = texte(t);
    // Text starts 11 px right of the target but is pulled left so it ends 2 px before the right
    // edge, never past 0. For example, a target at x 290 in a 302 px view with 40 px of text gives
    // min(301, 260) = 260.
    const double x = std::max(0.0, std::min(o.x() + 11, largeur - p.fontMetrics().horizontalAdvance(q) - 2));
    p.drawText(QPointF(x, o.y() + dy), q);
  };
  ecrire(c.nom, -2);
  if (!c.etiquette.empty()) ecrire(c.etiquette, 10);
}

}  // namespace

VueRadar::VueRadar(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("Vue"));
  // The opaque-paint flag holds because paintEvent fills the whole rectangle before drawing
  // anything else.
  setAttribute(Qt::WA_OpaquePaintEvent);
}

void VueRadar::montrer(Scene scene) {
  scene_ = std::move(scene);
  update();
}

void VueRadar::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  p.fillRect(rect(), Qt::black);
  const QPointF c(width() / 2.0, height() / 2.0);
  p.setPen(QPen(Qt::red, 1));
  for (int n = 1; n <= kNombreAnneaux; ++n) {
    // The ring radius in pixels is n times the spacing times the scale; with 2 nm spacing and 10
    // px per mile, ring n has a radius of 20n px.
    const double r = n * scene_.pas_anneaux * scene_.pixels_par_mille;
    p.drawEllipse(c, r, r);
  }
  p.setPen(QPen(QColor(128, 128, 128), 1));
  p.drawLine(QPointF(0, c.y()), QPointF(width(), c.y()));
  p.drawLine(QPointF(c.x(), 0), QPointF(c.x(), height()));
  // Without a known route, only the rings and axes are drawn.
  if (!scene_.route_connue) return;

  QFont f = p.font();
  f.setPointSizeF(7.5);
  p.setFont(f);
  if (scene_.wp) {
    p.setPen(QPen(QColor(0, 255, 0), 1.5));
    p.drawLine(c, q(scene_.wp->point));
    p.setPen(QPen(Qt::yellow, 1.5));
    p.drawEllipse(q(scene_.wp->point), 5, 5);
    p.drawLine(q(scene_.wp->point) + QPointF(-7, 0), q(scene_.wp->point) + QPointF(7, 0));
    p.drawLine(q(scene_.wp->point) + QPointF(0, -7), q(scene_.wp->point) + QPointF(0, 7));
    p.drawText(q(scene_.wp->point) + QPointF(8, -4), texte(scene_.wp->nom));
  }
  p.setPen(QPen(Qt::yellow, 1));
  for (const auto& m : scene_.marques) {
    p.drawRect(QRectF(q(m.point) - QPointF(3, 3), QSizeF(6, 6)));
    p.drawText(q(m.point) + QPointF(6, -4), texte(m.nom));
  }
  for (const auto& cible : scene_.cibles) dessiner_cible(p, cible);
  // The boat, course-up.
  p.setPen(QPen(Qt::white, 1.5));
  p.setBrush(Qt::white);
  QPainterPath bateau;
  bateau.moveTo(c + QPointF(0, -8));
  bateau.lineTo(c + QPointF(4, 6));
  bateau.lineTo(c + QPointF(-4, 6));
  bateau.closeSubpath();
  p.drawPath(bateau);
}

}  // namespace corvel::approche::ui
