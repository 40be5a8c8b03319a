#pragma once
// `redessiner_surcouches`: the vector pane's overlays over the saved chart
// picture, in their fixed order. Pure drawing on an image from plain inputs:
// the pane gathers them, tests and benchmarks give them directly.
#include <QImage>
#include <QPoint>
#include <QStringList>

#include <array>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "alvo/charts/calques.hpp"
#include "alvo/vectorielle/cartographie.hpp"
#include "alvo/vectorielle/figures.hpp"

class QPainter;

namespace corvel::alvo::vectorielle {

struct WaypointVue {
  std::string nom;
  t_position position;
};

using VersEcranVue = std::function<QPointF(const t_position&)>;
using DessinVue = std::function<void(QPainter&, const VersEcranVue&)>;
// The ship's own figure (icon, course line, wind, labels) at its point.
using DessinNavireVue = std::function<void(QPainter&, QPointF)>;
// The drawing layer; `navire` is the ship's point when it lies in the picture.
using DessinsVue = std::function<void(QPainter&, const VersEcranVue&, std::optional<QPointF> navire)>;

// A raster chart's frame, from the chart catalogue.
struct CadreCarte {
  std::string nom;
  t_position haut_gauche;
  t_position bas_droite;
};

struct EntreesSurcouches {
  charts::EtatNavire navire;
  bool trace_cochee = false;                      // menu "Trace"
  bool echelle = false;                           // check box "Echelle"
  std::array<bool, 10> calques{};                 // the pane's layer items
  std::vector<charts::MarqueCarte> marques;       // "mark.db" in table order
  std::string cible_ais;                          // caption of the AIS window: names of layer 8
  std::optional<WaypointVue> wp_actif;
  bool onglet_navigation = true;                  // else the routes (drawing) tab
  bool ligne_position = true, ligne_route = true, ligne_duree = true;  // waypoint box
  double cercle_approche = 20.0;                  // NM
  std::vector<WaypointVue> route;                 // the displayed route
  std::vector<t_position> trace;                  // recent track, oldest first
  std::vector<t_position> historique;             // history track
  std::optional<t_position> marque_rapide;
  DessinVue laylines;  // lay-lines, when ticked
  DessinVue grib;      // GRIB wind arrows, when ticked
  DessinNavireVue dessin_navire;  // null: a plain symbol and course line
  std::vector<CadreCarte> cadres;  // raster charts' frames, when ticked
  DessinsVue dessins;              // the drawing layer
  std::function<QImage(const std::string& icone)> icone;  // a mark's 16 x 16 icon; null: a drawn one
};

struct SortieSurcouches {
  std::vector<MarqueVue> marques;   // hit list, in drawing order
  bool navire_dedans = false;
  QPointF navire;
  bool controler_avant = false;     // start the watch ahead (`Timer4`)
  std::optional<QPoint> boite_wp;   // where the waypoint box goes, picture pixels
  QStringList lignes_wp;
  std::optional<FigureApproche> approche;
  std::optional<DistanceCapVue> vers_wp;
};

// Draws onto `image` (a copy of `fond`) and tells what the pane shows beside it.
SortieSurcouches redessiner_surcouches(QImage& image, const QImage& fond, const Cartographie& carto,
                                       const EntreesSurcouches& e);

// The waypoint box's text lines.
QStringList lignes_boite_wp(const EntreesSurcouches& e, const DistanceCapVue& vers_wp);

}  // namespace corvel::alvo::vectorielle
