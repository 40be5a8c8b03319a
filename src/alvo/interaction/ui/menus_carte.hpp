#pragma once
// The chart's pop-up menus: the chart menu (no mark under the pointer), the
// WP menu (a mark), the route menu (a mark on the routes tab), and the
// "Calques" and ship menus they share with the menu bar. Items carry their
// captions as object names' source; the module connects them.
#include <QMenu>

#include <array>

namespace corvel::alvo::interaction::ui {

class MenusCarte {
 public:
  explicit MenusCarte(QWidget* parent);

  QMenu* carte;   // "PopupMenu1"
  QMenu* wp;      // "PopupMenu_wp"
  QMenu* route;   // "PopupMenu_route"
  QMenu* calques; // "Calques"
  QMenu* navire;  // the ship menu
  QMenu* affichage;  // the menu bar's view menu: "Poursuite", "Frontières", "Trace", "Vent ", "Calques", ship

  // chart menu
  QAction* zoom_plus;
  QAction* zoom_moins;
  QAction* centrer_navire;
  QAction* poursuite;
  QAction* frontieres;
  QAction* trace;
  QAction* vent;
  QAction* marque_rapide;
  QAction* effacer;
  QAction* distance;
  QAction* centrer_marque_rapide;
  QAction* enregistrer;
  QAction* curseur;
  QAction* creer_marque;
  QAction* creer_postit;
  // layers 1..10, "Tous", "Aucun"
  std::array<QAction*, 10> calque{};
  QAction* tous;
  QAction* aucun;
  // ship menu
  QAction* nom_navire;
  QAction* route_fond;
  QAction* route_surface;
  // WP menu
  QAction* wp_position;
  QAction* wp_route;
  QAction* wp_duree;
  QAction* wp_base;
  QAction* wp_marque_rapide;
  QAction* wp_editer_route;
  // route menu
  QAction* ajouter_route;
  QAction* supprimer_route;
  QAction* inserer_route;
  QAction* route_base;
  QAction* editer_route;
};

// The ten layer names, in menu order (the user's names for 1 to 5).
std::array<QString, 10> noms_calques();

}  // namespace corvel::alvo::interaction::ui
