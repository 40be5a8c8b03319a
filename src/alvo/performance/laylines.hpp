#pragma once
// The lay-lines to the active waypoint: the lines on which the boat reaches
// it close-hauled (beating) or at its best downwind angle (running) on each
// tack, the same lines moved for the current, and the two first tack legs
// when the ship is between the beating lay-lines.
#include <functional>
#include <optional>

#include <QPointF>

#include "alvo/performance/polaire.hpp"
#include "shared/types.hpp"

class QPainter;

namespace corvel::alvo::performance {

// Brought into [0, 360).
double normaliser(double degres);

// Directions from the waypoint: H1 = reverse of the starboard course
// (TWD + 180 - a1), H2 = reverse of the port course (TWD + 180 - a2 with a2
// the port record's 360 - off-wind angle).
double direction_tribord(double twd, double a1);
double direction_babord(double twd, double a2);

struct LayLines {
  shared::t_position e1, e2;              // plain end points
  shared::t_position e1_fond, e2_fond;    // moved against the current
  bool fond = false;                      // the current and speed allow them
};

struct EntreeLayLines {
  shared::t_position wp;
  double distance = 0.0;  // ship to waypoint, nautical miles
  double twd = 0.0;       // true wind direction
  Record r1, r2;          // starboard and port records of the kind
  shared::t_vecteur courant;  // drift and set
  double vitesse_surface = 0.0;
};

// Nothing when either record is empty (a zero polar has no lay-lines).
std::optional<LayLines> calculer_laylines(const EntreeLayLines& e);

struct Bords {
  double cap_a = 0.0, cap_b = 0.0;     // TWD - R and TWD + R, into [0, 360)
  double bord_a = 0.0, bord_b = 0.0;   // nautical miles, to 0.01
};

// The two first legs from the ship at distance b and course beta from the
// waypoint, with the close-hauled angle R and the starboard direction H1.
// Nothing when the triangle closes behind the ship (sin T <= 0).
std::optional<Bords> calculer_bords(double twd, double ravs, double h1, double b, double beta);

// Whether the point p lies inside the triangle a, b, c (edges included).
bool dans_triangle(QPointF p, QPointF a, QPointF b, QPointF c);

using VersEcran = std::function<QPointF(const shared::t_position&)>;
using DistanceCap = std::function<shared::t_vecteur(const shared::t_position& de, const shared::t_position& vers)>;

struct Scene {
  shared::t_position navire;
  shared::t_position wp;
  double twd = 0.0;
  double ravs = 45.0;
  shared::t_vecteur courant;
  double vitesse_surface = 0.0;
  MeilleursVmg vmg;
  bool louvoyage = false;  // "Lay-line de louvoyage" ticked
  bool portant = false;    // "Lay-line de portant" ticked
};

// Draws the ticked lay-lines through the view's conversion; `dc` gives the
// distance and course between two positions. The painter is left as found.
void dessiner_laylines(QPainter& p, const Scene& s, const VersEcran& ecran, const DistanceCap& dc);

}  // namespace corvel::alvo::performance
