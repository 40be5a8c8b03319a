#pragma once
// Opaque 2-pixel lines on the chart image. A view holds thousands of drawing
// segments: they are written straight into the image when the painter draws
// on it plainly (raster engine, no transform, no clip, opaque source-over),
// which costs a small part of what the painter's stroker does; otherwise
// they go through the painter with the same pen.
#include <QColor>
#include <QPen>
#include <QPoint>

#include <cstdint>

class QImage;
class QPainter;

namespace corvel::alvo::dessin {

class TraceurLignes {
 public:
  TraceurLignes(QPainter& painter, QImage& image);
  bool direct() const { return pixels_ != nullptr; }
  void couleur(const QColor& c);
  void ligne(QPoint a, QPoint b);

 private:
  void poser(int x, int y) {
    if (x >= 0 && y >= 0 && x < largeur_ && y < hauteur_) pixels_[static_cast<std::ptrdiff_t>(y) * ligne_ + x] = argb_;
  }
  QPainter& painter_;
  QPen stylo_;
  std::uint32_t* pixels_ = nullptr;
  std::ptrdiff_t ligne_ = 0;  // pixels per image row
  int largeur_ = 0;
  int hauteur_ = 0;
  std::uint32_t argb_ = 0xff000000U;
};

}  // namespace corvel::alvo::dessin
