#include "alvo/dessin/lignes.hpp"

#include <QImage>
#include <QPaintEngine>
#include <QPainter>

#include <cmath>
#include <cstdlib>
#include <utility>

namespace corvel::alvo::dessin {

namespace {

// Liang-Barsky: the part of the segment inside [xmin, xmax] x [ymin, ymax];
// false when none is. Coordinates far outside the view (points are placed
// without clamping) are cut before any pixel is walked.
bool couper(double& x0, double& y0, double& x1, double& y1, double xmin, double ymin, double xmax, double ymax) {
  double t0 = 0.0, t1 = 1.0;
  const double dx = x1 - x0, dy = y1 - y0;
  const double p[4] = {-dx, dx, -dy, dy};
  const double q[4] = {x0 - xmin, xmax - x0, y0 - ymin, ymax - y0};
  for (int i = 0; i < 4; ++i) {
    if (p[i] == 0.0) {
      if (q[i] < 0.0) return false;
      continue;
    }
    const double r = q[i] / p[i];
    if (p[i] < 0.0) {
      if (r > t1) return false;
      if (r > t0) t0 = r;
    } else {
      if (r < t0) return false;
      if (r < t1) t1 = r;
    }
  }
  const double ax = x0 + t0 * dx, ay = y0 + t0 * dy;
  x1 = x0 + t1 * dx;
  y1 = y0 + t1 * dy;
  x0 = ax;
  y0 = ay;
  return true;
}

}  // namespace

TraceurLignes::TraceurLignes(QPainter& painter, QImage& image) : painter_(painter), stylo_(Qt::black, 2) {
  stylo_.setCapStyle(Qt::SquareCap);
  const bool direct = painter.device() == &image && painter.paintEngine() != nullptr &&
                      painter.paintEngine()->type() == QPaintEngine::Raster &&
                      painter.deviceTransform().type() == QTransform::TxNone && !painter.hasClipping() &&
                      painter.compositionMode() == QPainter::CompositionMode_SourceOver &&
                      painter.opacity() == 1.0 && image.isDetached() &&
                      (image.format() == QImage::Format_RGB32 ||
                       image.format() == QImage::Format_ARGB32_Premultiplied);
  if (!direct) return;
  pixels_ = reinterpret_cast<std::uint32_t*>(image.bits());
  ligne_ = image.bytesPerLine() / 4;
  largeur_ = image.width();
  hauteur_ = image.height();
}

void TraceurLignes::couleur(const QColor& c) {
  argb_ = 0xff000000U | (c.rgb() & 0x00ffffffU);
  if (!direct()) {
    stylo_.setColor(c);
    painter_.setPen(stylo_);
  }
}

void TraceurLignes::ligne(QPoint a, QPoint b) {
  if (!direct()) {
    painter_.drawLine(a, b);
    return;
  }
  double x0 = a.x(), y0 = a.y(), x1 = b.x(), y1 = b.y();
  // One pixel of margin: the second pixel of the width may fall inside.
  if (!couper(x0, y0, x1, y1, -1.0, -1.0, largeur_, hauteur_)) return;
  int xa = static_cast<int>(std::lround(x0)), ya = static_cast<int>(std::lround(y0));
  const int xb = static_cast<int>(std::lround(x1)), yb = static_cast<int>(std::lround(y1));
  const int dx = std::abs(xb - xa), dy = -std::abs(yb - ya);
  const int sx = xa < xb ? 1 : -1, sy = ya < yb ? 1 : -1;
  // The second pixel across the line: beside it for a steep line, below it
  // for a flat one.
  const int ex = dx < -dy ? 1 : 0, ey = 1 - ex;
  int err = dx + dy;
  for (;;) {
    poser(xa, ya);
    poser(xa + ex, ya + ey);
    if (xa == xb && ya == yb) break;
    const int e2 = 2 * err;
    if (e2 >= dy) {
      err += dy;
      xa += sx;
    }
    if (e2 <= dx) {
      err += dx;
      ya += sy;
    }
  }
}

}  // namespace corvel::alvo::dessin
