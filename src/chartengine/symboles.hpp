#pragma once
// Point symbols drawn in picture pixels: soundings, dangers, buoys and
// beacons by shape and colour, lights with their sectors, names.
#include <QPainter>

#include "chartengine/couches.hpp"
#include "chartengine/objet.hpp"
#include "chartengine/vue.hpp"

namespace corvel::chartengine {

class Symboles {
 public:
  Symboles(QPainter& p, const Vue& v, const Reglages& r);
  ~Symboles();
  Symboles(const Symboles&) = delete;
  Symboles& operator=(const Symboles&) = delete;

  void sonde(const ObjetCarte& o);
  void etiquette_contour(const ObjetCarte& o);
  void danger(const ObjetCarte& o);
  void bouee(const ObjetCarte& o);
  void balise(const ObjetCarte& o);
  void amer(const ObjetCarte& o);
  void port(const ObjetCarte& o);
  void feu(const ObjetCarte& o);
  void nom(const ObjetCarte& o);

 private:
  QPointF pixel(const QPointF& plan) const { return t_.map(plan); }
  QPointF position(const ObjetCarte& o) const;

  QPainter& p_;
  const Vue& vue_;
  const Reglages& r_;
  QTransform t_;
  QFont petite_;
  QFont sonde_;
};

}  // namespace corvel::chartengine
