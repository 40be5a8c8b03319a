#pragma once
// The view's mapping: the boat at the centre, a spherical Mercator (sphere of
// 6378388 m) scaled so that S nautical miles due south of the boat lie one
// full view height below it and (width / height x S) nautical miles due east
// one full width to its right, then turned course-up about the boat.
#include "shared/contrats/position.hpp"

namespace corvel::approche {

using contrats::t_position;

struct Point {
  double x = 0.0;
  double y = 0.0;  // downward
};

inline constexpr double kRayonSphere = 6378388.0;
// Drawn points farther than this many pixels from the boat are brought back
// along the line from the boat, so that lines keep their direction.
inline constexpr double kLimitePixels = 4000.0;

class Projection {
 public:
  // Width and height in pixels (at least 1), S in nautical miles (> 0), the
  // course over ground in degrees true.
  Projection(const t_position& navire, double s, int largeur, int hauteur, double cap_fond);

  Point centre() const { return {largeur_ / 2.0, hauteur_ / 2.0}; }
  double pixels_par_mille() const { return hauteur_ / s_; }

  // The point before the course-up turn (north up).
  Point nord_haut(const t_position& p) const;
  // The point as drawn: course-up, brought within kLimitePixels of the boat.
  Point ecran(const t_position& p) const;
  bool dans_vue(const Point& p) const;

 private:
  t_position navire_;
  double s_, largeur_, hauteur_, cap_;
  double kx_, ky_, y0_;
};

// The point on the line from `origine` to `p` no farther than `limite` pixels
// on either axis.
Point raccourcir(const Point& origine, const Point& p, double limite = kLimitePixels);

}  // namespace corvel::approche
