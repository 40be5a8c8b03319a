#pragma once
// The lowest, highest and mean values a gauge has been fed since it was
// configured. Each gauge kind starts them differently.
#include <optional>

namespace corvel::repetiteurs {

class Extremes {
 public:
  // `plus_bas` and `plus_haut` are the starting values (a half-dial starts
  // its lowest at the top of its scale and its highest at the bottom).
  Extremes(double plus_bas, double plus_haut) : bas_(plus_bas), haut_(plus_haut) {}

  void ajouter(double v);
  double plus_bas() const { return bas_; }
  double plus_haut() const { return haut_; }
  // Running sum over running count, rounded to tenths; nothing before a value.
  std::optional<double> moyenne() const;
  int compte() const { return compte_; }

 private:
  double bas_, haut_;
  double somme_ = 0.0;
  int compte_ = 0;
};

}  // namespace corvel::repetiteurs
