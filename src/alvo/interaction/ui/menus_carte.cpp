/*
 * Builds the chart's pop-up menus and the menu bar's view menu, keeping a pointer to every action
 * so the module can connect and enable them. The layers and ship submenus and the four display
 * toggles are the same QMenu and QAction objects in both the chart menu and "Affichage", so a tick
 * set in one shows in the other. The menus are created as children of the given widget. Four of
 * the quick-mark actions start disabled.
 */
#include "alvo/interaction/ui/menus_carte.hpp"

namespace corvel::alvo::interaction::ui {

namespace {

// Adds a captioned action under an object name. Only items created as checkable keep a tick state.
QAction* item(QMenu* menu, const QString& texte, const char* nom, bool cochable = false) {
  auto* a = menu->addAction(texte);
  a->setObjectName(QLatin1String(nom));
  a->setCheckable(cochable);
  return a;
}

}  // namespace

// Index i holds the caption of layer i + 1. The constructor reads exactly ten names, matching the
// size of the calque array.
std::array<QString, 10> noms_calques() {
  return {QStringLiteral("Calque 1"), QStringLiteral("Calque 2"), QStringLiteral("Calque 3"),
          QStringLiteral("Calque 4"), QStringLiteral("Calque 5"), QStringLiteral("Ports"),
          QStringLiteral("Post-it"), QStringLiteral("Relevés AIS/Arpa"), QStringLiteral("Navires"),
          QStringLiteral("Marques de route")};
}

MenusCarte::MenusCarte(QWidget* parent) {
  calques = new QMenu(QStringLiteral("Calques"), parent);
  calques->setObjectName(QStringLiteral("Calques"));
  const auto noms = noms_calques();
  // For i = 0 the action reads "1 - Calque 1" and is named "Calque1". Each layer is checkable;
  // "Tous" and "Aucun" below the separator are not.
  for (int i = 0; i < 10; ++i) {
    calque[i] = calques->addAction(QStringLiteral("%1 - %2").arg(i + 1).arg(noms[i]));
    calque[i]->setObjectName(QStringLiteral("Calque%1").arg(i + 1));
    calque[i]->setCheckable(true);
  }
  calques->addSeparator();
  tous = item(calques, QStringLiteral("Tous"), "Tous");
  aucun = item(calques, QStringLiteral("Aucun"), "Aucun");

  navire = new QMenu(QStringLiteral("Navire"), parent);
  navire->setObjectName(QStringLiteral("Menu_navire"));
  nom_navire = item(navire, QStringLiteral("Nom"), "Nom", true);
  route_fond = item(navire, QStringLiteral("Route fond"), "Route_fond", true);
  route_surface = item(navire, QStringLiteral("Route surface"), "Route_surface", true);

  // Given no title, unlike the layers and ship menus, whose titles become their captions when they
  // are added as submenus.
  carte = new QMenu(parent);
  carte->setObjectName(QStringLiteral("PopupMenu1"));
  zoom_plus = item(carte, QStringLiteral("Zoom +"), "Zoom_plus");
  zoom_moins = item(carte, QStringLiteral("Zoom -"), "Zoom_moins");
  centrer_navire = item(carte, QStringLiteral("Centrer sur navire"), "Centrer_navire");
  curseur = item(carte, QStringLiteral("Informations curseur"), "Info_curseur");
  carte->addSeparator();
  marque_rapide = item(carte, QStringLiteral("Marque rapide"), "Marque_rapide", true);
  effacer = item(carte, QStringLiteral("Effacer"), "Effacer");
  distance = item(carte, QStringLiteral("Distance"), "Distance");
  centrer_marque_rapide = item(carte, QStringLiteral("Centrer sur marque rapide"), "Centrer_marque_rapide");
  enregistrer = item(carte, QStringLiteral("Enregistrer"), "Enregistrer");
  carte->addSeparator();
  creer_marque = item(carte, QStringLiteral("Créer une marque"), "Creer_marque");
  creer_postit = item(carte, QStringLiteral("Créer un post-it"), "Creer_postit");
  carte->addSeparator();
  poursuite = item(carte, QStringLiteral("Poursuite"), "Poursuite", true);
  frontieres = item(carte, QStringLiteral("Frontières"), "Frontieres", true);
  trace = item(carte, QStringLiteral("Trace"), "Trace", true);
  vent = item(carte, QStringLiteral("Vent "), "Vent", true);
  // The shared submenus go at the end of the chart menu, after the display toggles.
  carte->addMenu(calques);
  carte->addMenu(navire);
  // These four stay greyed until other code enables them; this constructor never does.
  for (auto* a : {effacer, distance, centrer_marque_rapide, enregistrer}) a->setEnabled(false);

  // Menu for a mark under the pointer: its three display options carry ticks, and the other items
  // are plain commands.
  wp = new QMenu(parent);
  wp->setObjectName(QStringLiteral("PopupMenu_wp"));
  wp_position = item(wp, QStringLiteral("Position"), "WP_position", true);
  wp_route = item(wp, QStringLiteral("Route"), "WP_route", true);
  wp_duree = item(wp, QStringLiteral("Durée"), "WP_duree", true);
  wp_base = item(wp, QStringLiteral("Base de données"), "WP_base");
  wp_marque_rapide = item(wp, QStringLiteral("Marque rapide"), "WP_marque_rapide");
  wp_editer_route = item(wp, QStringLiteral("Editer la route"), "WP_editer_route");

  // Menu for a mark on the routes tab; none of its items is checkable.
  route = new QMenu(parent);
  route->setObjectName(QStringLiteral("PopupMenu_route"));
  ajouter_route = item(route, QStringLiteral("Ajouter à la route"), "Ajouter_route");
  supprimer_route = item(route, QStringLiteral("Supprimer de la route"), "Supprimer_route");
  inserer_route = item(route, QStringLiteral("Insérer à la route"), "Inserer_route");
  route_base = item(route, QStringLiteral("Base de données"), "Route_base");
  editer_route = item(route, QStringLiteral("Editer la route"), "Editer_route");

  // The menu bar shows the same items: one tick state whichever menu is used.
  affichage = new QMenu(QStringLiteral("Affichage"), parent);
  affichage->setObjectName(QStringLiteral("Affichage"));
  affichage->addAction(poursuite);
  affichage->addAction(frontieres);
  affichage->addAction(trace);
  affichage->addAction(vent);
  // The same QMenu objects are added here as in the chart menu, so both places show one set of
  // layer and ship items.
  affichage->addMenu(calques);
  affichage->addMenu(navire);
}

}  // namespace corvel::alvo::interaction::ui
