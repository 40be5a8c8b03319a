/*
 * Draws a tide day as a filled area inside a fixed plot box, with hour ticks, an optional dashed
 * safety line and a green marker line. `regler` stores the heights and a maximum in tenths of a
 * metre, and works the maximum out from the data when none is given. The level and marker setters
 * take pixel positions. Each of these calls triggers a repaint.
 */
#include "alvo/vectorielle_fenetres/ui/courbe_maree_vectorielle.hpp"

#include <QPainter>
#include <QPainterPath>
#include <algorithm>
#include <cmath>

namespace corvel::alvo::vectorielle_fenetres::ui {

namespace {
constexpr double kX0 = 8, kLargeur = 293, kY0 = 6, kHauteur = 142;
}

CourbeMaree::CourbeMaree(QWidget* parent) : QWidget(parent) {
  setObjectName("courbe");
  setFixedSize(316, 170);
}

void CourbeMaree::regler(const std::vector<double>& hauteurs, int maximum) {
  hauteurs_ = hauteurs;
  maximum_ = maximum;
  // With no positive maximum, the highest height in tenths is rounded up: a peak of 5.43 m gives
  // 55.
  if (maximum_ <= 0 && !hauteurs_.empty())
    maximum_ = static_cast<int>(std::ceil(*std::max_element(hauteurs_.begin(), hauteurs_.end()) * 10));
  update();
}

void CourbeMaree::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.fillRect(rect(), Qt::white);
  p.setPen(QColor(200, 200, 200));
  p.drawRect(QRectF(kX0, kY0, kLargeur, kHauteur));
  p.setPen(Qt::black);
  for (int h = 0; h <= 24; h += 2) {
    // Minutes map to pixels at kLargeur/1440, so hour 12 falls at 8 + 720*293/1440 = 154.5.
    const double x = kX0 + h * 60 * kLargeur / 1440.0;
    p.drawLine(QPointF(x, kY0 + kHauteur), QPointF(x, kY0 + kHauteur + 4));
    p.drawText(QRectF(x - 10, kY0 + kHauteur + 4, 20, 14), Qt::AlignCenter, QString::number(h));
  }
  // Fewer than two heights, or no positive maximum, leaves only the frame, the ticks, the level
  // line and the marker.
  if (hauteurs_.size() > 1 && maximum_ > 0) {
    QPainterPath aire;
    aire.moveTo(kX0, kY0 + kHauteur);
    // Element 0 is skipped, and element k is drawn at (k-1)*6 minutes, so 241 samples after the
    // first one span 24 hours.
    for (std::size_t k = 1; k < hauteurs_.size(); ++k) {
      const double x = kX0 + (static_cast<double>(k) - 1) * 6 * kLargeur / 1440.0;
      // The height over the maximum in tenths is clamped to 0..1: 2.75 m with maximum 55 gives
      // 0.5, so y = 148 - 71 = 77, and a negative height sits on the baseline.
      const double y = kY0 + kHauteur - std::clamp(hauteurs_[k] * 10 / maximum_, 0.0, 1.0) * kHauteur;
      aire.lineTo(x, y);
    }
    // Drops straight down from the last sample to the baseline so the filled area closes.
    aire.lineTo(kX0 + (static_cast<double>(hauteurs_.size()) - 2) * 6 * kLargeur / 1440.0, kY0 + kHauteur);
    aire.closeSubpath();
    p.fillPath(aire, QColor(120, 170, 230));
    p.setPen(QColor(30, 80, 160));
    p.drawPath(aire);
  }
  if (niveau_) {
    p.setPen(QPen(Qt::red, 1, Qt::DashLine));
    p.drawLine(QPointF(kX0, *niveau_), QPointF(kX0 + kLargeur, *niveau_));
  }
  p.setPen(QPen(QColor(0, 140, 0), 2));
  p.drawLine(QPointF(marqueur_, kY0), QPointF(marqueur_, kY0 + kHauteur));
}

}  // namespace corvel::alvo::vectorielle_fenetres::ui
