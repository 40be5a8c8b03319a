#pragma once
// The chart under the mouse: presses, drags, releases and double clicks on
// the chart image; the pop-up menus of the chart, of a mark and of a route
// mark; the "Calques", follow, outline, track, wind and ship menus; the
// quick mark with the cursor and distance windows; the pane's "Echelle" and
// "Vectorielle" boxes. The routes module plugs its tool in through the hooks.
#include <QObject>

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "alvo/charts/panneau_carte.hpp"
#include "alvo/interaction/souris_carte.hpp"
#include "alvo/interaction/ui/distance.hpp"
#include "alvo/interaction/ui/info_curseur.hpp"
#include "alvo/interaction/ui/menus_carte.hpp"
#include "alvo/navdata/module_marques.hpp"
#include "alvo/noyau/contexte.hpp"
#include "alvo/targets/module_cibles.hpp"

namespace corvel::alvo::interaction {

// The marks the cursor last hit, kept for the chart's commands.
struct MarquesCurseur {
  std::string navigation;  // first tab
  std::string dessin;      // routes tab, with where it was drawn
  Point pixel_dessin;
  std::string derniere;    // any tab
};

class ModuleInteraction : public Module {
 public:
  enum Onglet { kNavigation = 0, kRoutes = 1, kCartographie = 2 };

  ModuleInteraction(Contexte& c, charts::PanneauCarte& panneau, navdata::ModuleMarques& marques,
                    targets::ModuleCibles& cibles);
  ~ModuleInteraction() override;
  static std::vector<TableInstallation> tables() { return {}; }
  void enregistrer(Registre& r) override;

  ui::MenusCarte& menus() { return *menus_; }
  ui::TInfo_curseur& info_curseur() { return *info_curseur_; }
  ui::Tdistance& distance() { return *distance_; }
  const MarquesCurseur& marques_curseur() const { return sous_curseur_; }
  const std::optional<shared::t_position>& marque_rapide() const { return marque_rapide_; }
  const shared::t_position& cible() const { return cible_; }
  const shared::t_position& position_clic() const { return position_clic_; }
  int onglet() const;

  // Set by the routes module: the route tool is waiting for points, a
  // right click on an empty place makes one; a waypoint was dragged.
  std::function<bool()> outil_route_actif;
  std::function<void(const shared::t_position&)> creation_point_virtuel;
  std::function<void(const std::string&, const shared::t_position&)> wp_deplace;
  // Set by the drawing module: the lines or zones tool is waiting for
  // points and a right click on an empty place adds one; the drawing point
  // under the pointer (remembered there); its menu opened at a global
  // position; the point carried on the routes tab dropped at a position.
  std::function<bool()> outil_dessin_actif;
  std::function<void(const shared::t_position&)> point_dessin;
  std::function<bool(Point)> point_dessin_touche;
  std::function<void(QPoint)> menu_point_dessin;
  std::function<void(const shared::t_position&)> point_dessin_depose;
  // Set by the marks module's windows: the clicked position reaches them.
  std::function<void(const shared::t_position&)> capture_coordonnees;
  // Set by the track module: a left press on a drawn reading or logbook
  // point opens its details; true when one was hit.
  std::function<bool(Point)> clic_point_releve;

  // ---- the mouse (the chart image's signals) ----
  void appui(QPoint p, Qt::MouseButton b, QPoint global);
  void deplacement(QPoint p);
  void relache(QPoint p, Qt::MouseButton b);
  void double_clic(QPoint p);

  // ---- quick mark ----
  void poser_marque_rapide(const shared::t_position& p);
  void effacer_marque_rapide();
  void montrer_distance();
  void enregistrer_marque_rapide();

  // The cursor and distance windows' texts for the cursor target.
  void actualiser_infos();
  // A mark clicked in the navigation tab: it becomes the active waypoint
  // (asking before replacing another), or is released when it is one.
  void activer_ou_liberer(const std::string& nom);

 private:
  void connecter_menus();
  void synchroniser_menus();
  bool question(const QString& texte) const;
  void redessiner();
  void dessiner_marque_rapide(charts::ContexteCalque& cc) const;
  void garder_sur_la_carte(Point p);

  Contexte& c_;
  charts::PanneauCarte& panneau_;
  navdata::ModuleMarques& marques_;
  targets::ModuleCibles& cibles_;
  std::unique_ptr<ui::MenusCarte> menus_;
  std::unique_ptr<ui::TInfo_curseur> info_curseur_;
  std::unique_ptr<ui::Tdistance> distance_;
  std::unique_ptr<QObject> contexte_qt_;  // owns the connections
  MarquesCurseur sous_curseur_;
  GlisserCarte glisser_;
  std::optional<WpDeplace> wp_deplace_;
  std::optional<Point> dessin_deplace_;  // where the drawing point was taken
  bool poursuite_signalee_ = false;
  Point appui_{};
  std::optional<shared::t_position> marque_rapide_;
  shared::t_position cible_{};
  bool cible_connue_ = false;  // the pointer has been over the chart
  shared::t_position position_clic_{};
};

}  // namespace corvel::alvo::interaction
