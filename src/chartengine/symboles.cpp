/*
 * Draws point symbols and labels of chart objects straight in picture pixels. The constructor
 * saves the painter and clears its transform, and the destructor restores it, so the painter
 * returns to the caller's state only when the Symboles object goes away. Each drawing method
 * places its symbol with position, which maps a Mercator point through the view transformation
 * copied at construction, and colours the symbol from the object's S-57 COLOUR codes through the
 * palette.
 */
#include "chartengine/symboles.hpp"

#include <QPainterPath>
#include <cmath>
#include <cstdio>

#include "chartengine/palette.hpp"

namespace corvel::chartengine {

namespace {

// The sign is dropped. Below 31 m, a fraction of 0.05 or more keeps one decimal: 4.3 gives "4.3",
// 4.96 gives "5" and 35.6 gives "36".
QString texte_profondeur(double d) {
  char t[32];
  const double a = std::abs(d);
  if (a < 31.0 && std::abs(a - std::round(a)) >= 0.05)
    std::snprintf(t, sizeof t, "%.1f", a);
  else
    std::snprintf(t, sizeof t, "%.0f", a);
  return QString::fromLatin1(t);
}

// Only the first COLOUR code is used; with no codes, defaut is returned.
QColor premiere_couleur(const ObjetCarte& o, const QColor& defaut) {
  const auto c = o.codes("COLOUR");
  return c.empty() ? defaut : palette::couleur_s57(c.front());
}

}  // namespace

// t_ is a copy, so later changes to the view don't move the symbols, while vue_ and r_ are
// references and must outlive this object.
Symboles::Symboles(QPainter& p, const Vue& v, const Reglages& r)
    : p_(p), vue_(v), r_(r), t_(v.transformation()) {
  // Without resetTransform, the painter's plane transform would apply again on top of the pixel
  // coordinates.
  p_.save();
  p_.resetTransform();
  petite_.setFamily(QStringLiteral("DejaVu Sans"));
  petite_.setPixelSize(10);
  sonde_ = petite_;
  sonde_.setPixelSize(9);
}

Symboles::~Symboles() { p_.restore(); }

// The first point is used; for a line, the middle vertex of its first part (index 2 of 5);
// otherwise the bounding-box centre.
QPointF Symboles::position(const ObjetCarte& o) const {
  if (!o.points.empty()) return pixel(o.points.front());
  if (o.primitive == Primitive::ligne && !o.lignes.empty() && !o.lignes.front().isEmpty())
    return pixel(o.lignes.front()[o.lignes.front().size() / 2]);
  return pixel(o.boite.center());
}

void Symboles::sonde(const ObjetCarte& o) {
  p_.setFont(sonde_);
  // Soundings at or shallower than the safety contour are black, deeper ones grey.
  p_.setPen(o.profondeur <= r_.contour_securite() ? palette::kNoir : palette::kGris);
  const QString t = texte_profondeur(o.profondeur);
  // Every point of the object gets the same text, since the depth is per object.
  for (const auto& pt : o.points) {
    const QPointF q = pixel(pt);
    p_.drawText(QRectF(q.x() - 15, q.y() - 6, 30, 12), Qt::AlignCenter, t);
  }
}

void Symboles::etiquette_contour(const ObjetCarte& o) {
  const double v = o.reel("VALDCO", -1.0);
  // A missing VALDCO reads as -1 and is skipped, while a 0 m contour is still labelled.
  if (v < 0 || o.lignes.empty()) return;
  p_.setFont(sonde_);
  p_.setPen(palette::kGris);
  p_.drawText(position(o) + QPointF(2, -2), texte_profondeur(v));
}

void Symboles::danger(const ObjetCarte& o) {
  const QPointF q = position(o);
  QPen pen(palette::kNoir, 1.2);
  p_.setPen(pen);
  p_.setBrush(Qt::NoBrush);
  if (o.classe == "WRECKS") {
    // A hull with its masts.
    p_.drawLine(q + QPointF(-8, 0), q + QPointF(8, 0));
    for (int dx : {-4, 0, 4}) p_.drawLine(q + QPointF(dx, -4), q + QPointF(dx, 4));
    const double d = o.reel("VALSOU", -1.0);
    if (d >= 0) {
      p_.setFont(sonde_);
      p_.drawText(q + QPointF(10, 4), texte_profondeur(d));
    }
  } else if (o.classe == "UWTROC") {
    p_.drawLine(q + QPointF(-5, 0), q + QPointF(5, 0));
    p_.drawLine(q + QPointF(0, -5), q + QPointF(0, 5));
    p_.drawLine(q + QPointF(-3.5, -3.5), q + QPointF(3.5, 3.5));
    p_.drawLine(q + QPointF(-3.5, 3.5), q + QPointF(3.5, -3.5));
  } else {
    // Any other class gets a dotted circle of radius 6.
    p_.setPen(QPen(palette::kNoir, 1.2, Qt::DotLine));
    p_.drawEllipse(q, 6, 6);
  }
}

void Symboles::bouee(const ObjetCarte& o) {
  const QPointF q = position(o);
  const auto shp = o.codes("BOYSHP");
  const int forme = shp.empty() ? 0 : shp.front();
  const auto couleurs = o.codes("COLOUR");
  QPainterPath corps;
  // BOYSHP codes 1 to 7 pick a body drawn above q; no code or any other value gives the same
  // circle as 3.
  switch (forme) {
    case 1: corps.addPolygon(QPolygonF({q + QPointF(-5, 0), q + QPointF(5, 0), q + QPointF(0, -11), q + QPointF(-5, 0)})); break;
    case 2: corps.addRect(QRectF(q + QPointF(-5, -9), QSizeF(10, 9))); break;
    case 3: corps.addEllipse(q + QPointF(0, -5), 5, 5); break;
    case 4: corps.addPolygon(QPolygonF({q + QPointF(-5, 0), q + QPointF(5, 0), q + QPointF(2, -14), q + QPointF(-2, -14), q + QPointF(-5, 0)})); break;
    case 5: corps.addRect(QRectF(q + QPointF(-1.5, -14), QSizeF(3, 14))); break;
    case 6: corps.addRoundedRect(QRectF(q + QPointF(-7, -6), QSizeF(14, 6)), 3, 3); break;
    case 7: corps.addEllipse(q + QPointF(0, -7), 8, 7); break;
    default: corps.addEllipse(q + QPointF(0, -5), 5, 5); break;
  }
  // Each colour fills an equal horizontal slice of the body's bounding box clipped to the body.
  // For case 1, 11 px tall, three colours give slices 11/3 px high.
  if (couleurs.size() > 1) {
    // Bands: the colours share the body from top to bottom.
    const QRectF b = corps.boundingRect();
    const double h = b.height() / static_cast<double>(couleurs.size());
    for (std::size_t i = 0; i < couleurs.size(); ++i) {
      QPainterPath bande;
      bande.addRect(QRectF(b.left(), b.top() + h * static_cast<double>(i), b.width(), h));
      p_.fillPath(corps.intersected(bande), palette::couleur_s57(couleurs[i]));
    }
  } else {
    p_.fillPath(corps, premiere_couleur(o, palette::kGris));
  }
  p_.setPen(QPen(palette::kNoir, 1));
  p_.setBrush(Qt::NoBrush);
  p_.drawPath(corps);
  // The 14 px line at q is drawn after the body so it stays on top of the fill.
  p_.drawLine(q + QPointF(-7, 0), q + QPointF(7, 0));
}

void Symboles::balise(const ObjetCarte& o) {
  const QPointF q = position(o);
  const auto shp = o.codes("BCNSHP");
  // With no BCNSHP, shape 1 applies and falls to the thick coloured stroke.
  const int forme = shp.empty() ? 1 : shp.front();
  const QColor c = premiere_couleur(o, palette::kNoir);
  p_.setPen(QPen(palette::kNoir, 1));
  if (forme == 3 || forme == 4) {
    const QRectF r(q + QPointF(-3, -14), QSizeF(6, 14));
    p_.fillRect(r, c);
    p_.drawRect(r);
  } else if (forme == 6) {
    QPolygonF t({q + QPointF(-5, 0), q + QPointF(5, 0), q + QPointF(0, -9)});
    p_.setBrush(c);
    p_.drawPolygon(t);
    // The brush is cleared so the position circle drawn below is not filled.
    p_.setBrush(Qt::NoBrush);
  } else {
    p_.setPen(QPen(c, 3, Qt::SolidLine, Qt::FlatCap));
    p_.drawLine(q, q + QPointF(0, -14));
  }
  p_.setPen(QPen(palette::kNoir, 1));
  p_.drawEllipse(q, 2, 2);
}

void Symboles::amer(const ObjetCarte& o) {
  const QPointF q = position(o);
  p_.setPen(QPen(palette::kNoir, 1.2));
  p_.setBrush(Qt::NoBrush);
  p_.drawEllipse(q, 4, 4);
  p_.drawPoint(q);
}

void Symboles::port(const ObjetCarte& o) {
  const QPointF q = position(o);
  p_.setPen(QPen(palette::kMagenta, 1.5));
  p_.setBrush(Qt::NoBrush);
  p_.drawEllipse(q, 5, 5);
  p_.drawLine(q + QPointF(0, -5), q + QPointF(0, 5));
}

void Symboles::feu(const ObjetCarte& o) {
  const QPointF q = position(o);
  const auto codes = o.codes("COLOUR");
  // White lights show yellow on the chart, as paper charts print them.
  QColor c = codes.empty() || codes.front() == 1 ? palette::couleur_s57(6) : palette::couleur_s57(codes.front());
  const auto* s1 = o.attribut("SECTR1");
  const auto* s2 = o.attribut("SECTR2");
  // The view's rotation turns the sectors only in perspective mode.
  const int tourne = vue_.perspective() ? vue_.rotation() : 0;
  if (s1 && s2 && r_.montre(Couche::secteurs_feux)) {
    // Sector limits are bearings from seaward; drawn from the light outward.
    const double b1 = o.reel("SECTR1", 0) + 180.0, b2 = o.reel("SECTR2", 0) + 180.0;
    // SECTR1 350 and SECTR2 20 give b1 530 and b2 200, and (200 - 530 + 720) mod 360 = 30, a
    // 30-degree sector. Equal limits give 0, which is drawn as a full circle.
    double etendue = std::fmod(b2 - b1 + 720.0, 360.0);
    if (etendue == 0.0) etendue = 360.0;
    const QRectF arc(q.x() - 22, q.y() - 22, 44, 44);
    p_.setPen(QPen(palette::kNoir, 5, Qt::SolidLine, Qt::FlatCap));
    // Qt arc angles are in sixteenths of a degree counter-clockwise from east, so 90 - b converts
    // a clockwise bearing from north and the negative span runs clockwise. The 5 px black arc
    // under the 3 px coloured one leaves a black edge.
    p_.drawArc(arc, static_cast<int>((90.0 - b1 + tourne) * 16), static_cast<int>(-etendue * 16));
    p_.setPen(QPen(c, 3, Qt::SolidLine, Qt::FlatCap));
    p_.drawArc(arc, static_cast<int>((90.0 - b1 + tourne) * 16), static_cast<int>(-etendue * 16));
    p_.setPen(QPen(palette::kNoir, 0.8, Qt::DashLine));
    for (double b : {b1, b2}) {
      const double a = (b - tourne) * M_PI / 180.0;
      // Screen y grows downward, hence -cos; the 34 px limit lines reach past the 22 px arc
      // radius.
      p_.drawLine(q, q + QPointF(std::sin(a) * 34, -std::cos(a) * 34));
    }
    // Sector lights get no flare.
    return;
  }
  // The flare, leaning at 135 degrees.
  QPainterPath flamme;
  flamme.moveTo(0, 0);
  flamme.cubicTo(3, 5, 3, 14, 0, 16);
  flamme.cubicTo(-3, 14, -3, 5, 0, 0);
  QTransform t;
  t.translate(q.x(), q.y());
  t.rotate(135);
  t.rotate(180);
  const QPainterPath posee = t.map(flamme);
  p_.fillPath(posee, c);
  p_.setPen(QPen(palette::kNoir, 0.8));
  p_.setBrush(Qt::NoBrush);
  p_.drawPath(posee);
}

void Symboles::nom(const ObjetCarte& o) {
  const auto* n = o.attribut("OBJNAM");
  if (!n || n->texte.empty()) return;
  // Names are drawn only for areas of SEAARE, LNDRGN or BUAARE, and for points of class LNDMRK or
  // whose class starts with BOY or BCN (rfind at 0 tests the prefix).
  const bool zone = o.primitive == Primitive::surface &&
                    (o.classe == "SEAARE" || o.classe == "LNDRGN" || o.classe == "BUAARE");
  const bool repere = o.primitive == Primitive::point &&
                      (o.classe.rfind("BOY", 0) == 0 || o.classe.rfind("BCN", 0) == 0 || o.classe == "LNDMRK");
  if (!zone && !repere) return;
  p_.setFont(petite_);
  p_.setPen(palette::kNoir);
  const QPointF q = position(o);
  const QString t = QString::fromStdString(n->texte);
  // Area names are centred in a 240 x 16 box at the bounding-box centre; point names sit below and
  // to the right of the symbol.
  if (zone)
    p_.drawText(QRectF(q.x() - 120, q.y() - 8, 240, 16), Qt::AlignCenter, t);
  else
    p_.drawText(q + QPointF(9, 12), t);
}

}  // namespace corvel::chartengine
