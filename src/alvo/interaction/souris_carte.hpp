#pragma once
// What a press, a move and a release on the chart image mean: the mark under
// the pointer, and whether the gesture is a click or a drag. A mark is hit
// when its pixel is strictly less than 10 pixels away in x and in y; a
// pointer that stayed strictly within 10 pixels of the press is a click.
#include <optional>
#include <string>
#include <vector>

#include "alvo/charts/calques.hpp"

namespace corvel::alvo::interaction {

inline constexpr int kSeuilPixels = 10;

struct Point {
  int x = 0;
  int y = 0;
  bool operator==(const Point&) const = default;
};

// Strictly within 10 pixels in both directions.
bool proche(Point a, Point b);

// The mark drawn nearest to `p` among those hit (the one drawn last on a
// tie, as it is the one on top); nothing when none is hit.
std::optional<charts::MarqueDessinee> marque_touchee(const std::vector<charts::MarqueDessinee>& dessinees, Point p);

// A press that hit nothing starts a chart drag. The view only moves once the
// pointer has gone 10 pixels from the press, so that a shaky click does not
// shift the chart.
class GlisserCarte {
 public:
  void commencer(Point p);
  bool en_cours() const { return en_cours_; }
  // True once the pointer has left the click zone of the press.
  bool deplace() const { return deplace_; }
  // The view's origin moves by the returned amount (last point - pointer);
  // nothing while the gesture is still a click.
  std::optional<Point> deplacer(Point p);
  // Ends the gesture; true when it was a click.
  bool finir(Point p);

 private:
  bool en_cours_ = false;
  bool deplace_ = false;
  Point appui_;
  Point dernier_;
};

// A waypoint being dragged on the routes tab: it moves only when dropped more
// than 10 pixels from where it was taken (a press that barely moves is a
// click on the mark).
struct WpDeplace {
  std::string nom;
  Point depart;
  bool depose_loin(Point p) const;
};

}  // namespace corvel::alvo::interaction
