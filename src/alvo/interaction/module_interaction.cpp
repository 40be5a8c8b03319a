#include "alvo/interaction/module_interaction.hpp"

#include <QCheckBox>
#include <QCoreApplication>
#include <QCursor>
#include <QLabel>
#include <QMenuBar>
#include <QMessageBox>
#include <QPainter>
#include <QStandardPaths>

#include "alvo/interaction/infos_curseur.hpp"
#include "alvo/navdata/nom_libre.hpp"
#include "alvo/noyau/fenetre_tx25.hpp"
#include "alvo/noyau/registre.hpp"

#include <algorithm>

namespace corvel::alvo::interaction {

namespace {

const QString kLegendeSelection = QStringLiteral("Sélection marques de navigation");

// The vector chart server beside the program, else on the PATH.
bool serveur_cartes_present() {
  const QString ici = QCoreApplication::applicationDirPath();
  return !QStandardPaths::findExecutable(QStringLiteral("chartsrv"), {ici}).isEmpty() ||
         !QStandardPaths::findExecutable(QStringLiteral("chartsrv")).isEmpty();
}

}  // namespace

ModuleInteraction::ModuleInteraction(Contexte& c, charts::PanneauCarte& panneau, navdata::ModuleMarques& marques,
                                     targets::ModuleCibles& cibles)
    : c_(c),
      panneau_(panneau),
      marques_(marques),
      cibles_(cibles),
      menus_(std::make_unique<ui::MenusCarte>(&c.fenetre)),
      info_curseur_(std::make_unique<ui::TInfo_curseur>(&c.fenetre)),
      distance_(std::make_unique<ui::Tdistance>(&c.fenetre)),
      contexte_qt_(std::make_unique<QObject>()) {
  auto* image = panneau_.image();
  auto* ctx = contexte_qt_.get();
  QObject::connect(image, &charts::ImageCarte::appui, ctx, [this, image](QPoint p, Qt::MouseButton b) {
    appui(p, b, image->mapToGlobal(p));
  });
  QObject::connect(image, &charts::ImageCarte::deplacement, ctx, [this](QPoint p) { deplacement(p); });
  QObject::connect(image, &charts::ImageCarte::relache, ctx, [this](QPoint p, Qt::MouseButton b) { relache(p, b); });
  QObject::connect(image, &charts::ImageCarte::double_clic, ctx, [this](QPoint p) { double_clic(p); });
  QObject::connect(c_.fenetre.onglets, &QTabWidget::currentChanged, ctx, [this](int i) {
    c_.vue.options.premier_onglet = i == kNavigation;
    redessiner();
  });
  connecter_menus();
  // The marks' windows: the clicked position, the mark last hit, targets.
  auto& fm = marques_.fenetres();
  capture_coordonnees = [&fm](const shared::t_position& p) { fm.capture_coordonnees(p); };
  fm.services().derniere_marque = [this] { return sous_curseur_.derniere; };
  fm.services().ouvrir_cible_radar = [this](const std::string& nom) { cibles_.ouvrir(nom); };
  auto& m = *menus_;
  auto base = [this] { marques_.fenetres().ouvrir_base(sous_curseur_.derniere); };
  QObject::connect(m.wp_base, &QAction::triggered, ctx, base);
  QObject::connect(m.route_base, &QAction::triggered, ctx, base);
  QObject::connect(m.creer_marque, &QAction::triggered, ctx, [this] {
    marques_.fenetres().ouvrir_creation(navdata::ui::Genre::Marque, position_clic_, QCursor::pos());
    marques_.fenetres().capture_coordonnees(position_clic_);
  });
  QObject::connect(m.creer_postit, &QAction::triggered, ctx, [this] {
    marques_.fenetres().ouvrir_creation(navdata::ui::Genre::PostIt, position_clic_, QCursor::pos());
  });
}

ModuleInteraction::~ModuleInteraction() = default;

int ModuleInteraction::onglet() const { return c_.fenetre.onglets->currentIndex(); }

void ModuleInteraction::redessiner() {
  if (c_.redessiner) c_.redessiner();
}

bool ModuleInteraction::question(const QString& texte) const {
  return QMessageBox::question(&c_.fenetre, kLegendeSelection, texte, QMessageBox::Yes | QMessageBox::No) ==
         QMessageBox::Yes;
}

void ModuleInteraction::activer_ou_liberer(const std::string& nom) {
  const auto& wp = marques_.wp();
  if (wp.nom_actif() != nom) {
    if (!wp.actif() || question(QStringLiteral("Désirez-vous remplacer le WP actif"))) marques_.activer_wp(nom);
  } else if (question(QStringLiteral("Désirez-vous libérer le WP actif"))) {
    marques_.liberer_wp();
  }
}

void ModuleInteraction::appui(QPoint qp, Qt::MouseButton b, QPoint global) {
  const Point p{qp.x(), qp.y()};
  const auto& carte = c_.vue.carte();
  if (!carte.charge()) return;
  const auto touchee = marque_touchee(c_.vue.marques_dessinees(), p);
  if (b == Qt::LeftButton) {
    appui_ = p;
    if (touchee) {
      sous_curseur_.derniere = touchee->nom;
      if (onglet() == kNavigation) {
        sous_curseur_.navigation = touchee->nom;
        activer_ou_liberer(touchee->nom);
      } else if (onglet() == kRoutes) {
        sous_curseur_.dessin = touchee->nom;
        sous_curseur_.pixel_dessin = {touchee->x, touchee->y};
        wp_deplace_ = WpDeplace{touchee->nom, {touchee->x, touchee->y}};
        panneau_.image()->setCursor(Qt::SizeAllCursor);
      }
      redessiner();
      return;
    }
    if (onglet() == kRoutes && point_dessin_touche && point_dessin_touche(p)) {
      dessin_deplace_ = p;
      panneau_.image()->setCursor(Qt::SizeAllCursor);
      redessiner();
      return;
    }
    if (clic_point_releve && clic_point_releve(p)) {
      redessiner();
      return;
    }
    glisser_.commencer(p);
    poursuite_signalee_ = false;
    if (capture_coordonnees) capture_coordonnees(carte.pixel_vers_geo(p.x, p.y));
    return;
  }
  // Other buttons: the menus, or the route tool's point.
  position_clic_ = carte.pixel_vers_geo(p.x, p.y);
  const bool dessin_actif = outil_dessin_actif && outil_dessin_actif();
  if (!touchee) {
    if (point_dessin_touche && point_dessin_touche(p) && menu_point_dessin) {
      menu_point_dessin(global + QPoint(0, 20));
      return;
    }
    if (dessin_actif && point_dessin) {
      point_dessin(position_clic_);
      return;
    }
    if (outil_route_actif && outil_route_actif() && creation_point_virtuel) {
      creation_point_virtuel(position_clic_);
      return;
    }
    synchroniser_menus();
    menus_->carte->popup(global);
    return;
  }
  sous_curseur_.derniere = touchee->nom;
  if (onglet() == kRoutes) {
    // While drawing, a click on a mark is a point of the drawing there.
    if (dessin_actif && point_dessin) {
      point_dessin(position_clic_);
      return;
    }
    sous_curseur_.dessin = touchee->nom;
    sous_curseur_.pixel_dessin = {touchee->x, touchee->y};
    menus_->route->popup(global);
    return;
  }
  sous_curseur_.navigation = touchee->nom;
  if (cibles_.ouvrir(touchee->nom)) return;
  menus_->wp->popup(global);
}

void ModuleInteraction::deplacement(QPoint qp) {
  const Point p{qp.x(), qp.y()};
  auto& vue = c_.vue;
  if (!vue.carte().charge()) return;
  if (wp_deplace_ || dessin_deplace_) {
    garder_sur_la_carte(p);
    return;
  }
  if (c_.permis_souris && !c_.permis_souris()) return;
  if (glisser_.en_cours()) {
    if (glisser_.deplace() || !proche(appui_, p)) {
      if (vue.options.poursuite) {
        // Refused once per drag; the view stays on the ship.
        if (!poursuite_signalee_) {
          poursuite_signalee_ = true;
          c_.informer(kMsgQuitterPoursuite);
          c_.navigation.centrage(c_.navire.position);
          if (c_.afficher_carte) c_.afficher_carte();
        }
        return;
      }
      if (const auto d = glisser_.deplacer(p)) {
        panneau_.image()->setCursor(Qt::ClosedHandCursor);
        vue.deplacer_origine(d->x, d->y);
        if (c_.afficher_carte) c_.afficher_carte();
      }
    }
    return;
  }
  cible_ = vue.carte().pixel_vers_geo(p.x, p.y);
  cible_connue_ = true;
  actualiser_infos();
  if (distance_->isVisible() || info_curseur_->isVisible()) {
    vue.rafraichir_carte();
    if (c_.afficher_carte) c_.afficher_carte();
  }
}

// A waypoint or drawing point being carried stays over the chart: a drop
// outside would put it where the skipper cannot see it.
void ModuleInteraction::garder_sur_la_carte(Point p) {
  auto* image = panneau_.image();
  const int w = image->width(), h = image->height();
  if (p.x < 0 || p.x >= w || p.y < 0 || p.y >= h) {
    const QPoint dedans(std::clamp(p.x, 0, w - 1), p.y < 0 ? 30 : (p.y >= h ? h - 15 : p.y));
    QCursor::setPos(image->mapToGlobal(dedans));
  }
}

void ModuleInteraction::relache(QPoint qp, Qt::MouseButton b) {
  if (b != Qt::LeftButton) return;
  const Point p{qp.x(), qp.y()};
  auto& vue = c_.vue;
  auto* image = panneau_.image();
  if (dessin_deplace_) {
    const Point depart = *dessin_deplace_;
    dessin_deplace_.reset();
    image->setCursor(Qt::ArrowCursor);
    // A press released where it was is a click, not a move.
    if (!(p == depart) && vue.carte().charge() && point_dessin_depose)
      point_dessin_depose(vue.carte().pixel_vers_geo(p.x, p.y));
    actualiser_infos();
    redessiner();
    return;
  }
  if (wp_deplace_) {
    const WpDeplace w = *wp_deplace_;
    wp_deplace_.reset();
    image->setCursor(Qt::ArrowCursor);
    if (w.depose_loin(p) && vue.carte().charge()) {
      const auto pos = vue.carte().pixel_vers_geo(p.x, p.y);
      if (const auto m = c_.marques.lire(w.nom)) {
        c_.marques.ecrire_marque(m->nom, m->icone, m->route_suivie, m->calque, pos, m->informations);
        // The leg towards a moved active waypoint starts again from the ship.
        if (marques_.wp().nom_actif() == m->nom) marques_.activer_wp(m->nom);
        if (wp_deplace) wp_deplace(m->nom, pos);
      }
    }
    actualiser_infos();
    redessiner();
    return;
  }
  if (!glisser_.en_cours()) return;
  const bool a_bouge = glisser_.deplace();
  if (glisser_.finir(p)) {
    info_curseur_->hide();
    distance_->hide();
  }
  image->setCursor(Qt::ArrowCursor);
  if (!a_bouge || vue.options.poursuite || !vue.carte().charge()) return;
  const auto pos = vue.carte().pixel_vers_geo(p.x, p.y);
  if (vue.carte().contient_wgs84(pos)) {
    vue.rafraichir_carte();
  } else {
    c_.navigation.centrage_zoom_maxi(pos);
  }
  if (c_.afficher_carte) c_.afficher_carte();
}

void ModuleInteraction::double_clic(QPoint qp) {
  if (!c_.vue.carte().charge()) return;
  glisser_.finir({qp.x(), qp.y()});
  c_.navigation.centrage_zoom_maxi(c_.vue.carte().pixel_vers_geo(qp.x(), qp.y()));
  if (c_.afficher_carte) c_.afficher_carte();
}

void ModuleInteraction::actualiser_infos() {
  if (!cible_connue_ && !marque_rapide_) return;
  const auto& carte = c_.vue.carte();
  const auto i = infos_curseur(cible_, c_.navire.position, c_.navire.fond, carte);
  info_curseur_->afficher(i);
  panneau_.position_curseur()->setText(QString::fromStdString(i.position_carte));
  if (marque_rapide_)
    distance_->afficher(infos_distance(*marque_rapide_, cible_, c_.navire.position, c_.navire.fond, carte));
}

void ModuleInteraction::poser_marque_rapide(const shared::t_position& p) {
  marque_rapide_ = p;
  for (auto* a : {menus_->effacer, menus_->distance, menus_->centrer_marque_rapide, menus_->enregistrer})
    a->setEnabled(true);
  menus_->marque_rapide->setChecked(true);
  info_curseur_->hide();
  actualiser_infos();
  redessiner();
}

void ModuleInteraction::effacer_marque_rapide() {
  marque_rapide_.reset();
  distance_->hide();
  for (auto* a : {menus_->effacer, menus_->distance, menus_->centrer_marque_rapide, menus_->enregistrer})
    a->setEnabled(false);
  menus_->marque_rapide->setChecked(false);
  redessiner();
}

void ModuleInteraction::montrer_distance() {
  if (!marque_rapide_) return;
  info_curseur_->hide();
  actualiser_infos();
  distance_->show();
}

void ModuleInteraction::enregistrer_marque_rapide() {
  if (!marque_rapide_) return;
  const std::string nom = navdata::nom_libre("M", c_.marques);
  c_.marques.ecrire_marque(nom, (c_.dossier / "icon" / "mark1.bmp").string(), navdata::kPasDeRoute, 1,
                           *marque_rapide_, "");
  c_.vue.options.calques[0] = true;
  marques_.activer_wp(nom);
  effacer_marque_rapide();
}

void ModuleInteraction::synchroniser_menus() {
  const auto& o = c_.vue.options;
  menus_->poursuite->setChecked(o.poursuite);
  menus_->frontieres->setChecked(o.frontieres);
  menus_->trace->setChecked(o.trace);
  menus_->vent->setChecked(o.vent);
  for (int i = 0; i < 10; ++i) menus_->calque[i]->setChecked(o.calques[i]);
  menus_->nom_navire->setChecked(o.nom_navire);
  menus_->route_fond->setChecked(o.route_fond);
  menus_->route_surface->setChecked(o.route_surface);
}

void ModuleInteraction::connecter_menus() {
  auto* ctx = contexte_qt_.get();
  auto& m = *menus_;
  auto& vue = c_.vue;
  auto sur = [ctx](QAction* a, auto f) { QObject::connect(a, &QAction::triggered, ctx, f); };
  // Menus always open showing the state, whoever changed it last.
  for (auto* menu : {m.carte, m.calques, m.navire, m.affichage})
    QObject::connect(menu, &QMenu::aboutToShow, ctx, [this] { synchroniser_menus(); });

  sur(m.zoom_plus, [this] {
    c_.navigation.zoom(position_clic_, false);
    if (c_.afficher_carte) c_.afficher_carte();
  });
  sur(m.zoom_moins, [this] {
    c_.navigation.dezoom(position_clic_, false);
    if (c_.afficher_carte) c_.afficher_carte();
  });
  sur(m.centrer_navire, [this] {
    c_.navigation.centrage(c_.navire.position);
    if (c_.afficher_carte) c_.afficher_carte();
  });
  sur(m.poursuite, [this, &vue](bool coche) {
    vue.options.poursuite = coche;
    if (coche) {
      c_.navigation.centrage(c_.navire.position);
      if (c_.afficher_carte) c_.afficher_carte();
    }
  });
  auto bascule = [this](bool& option) {
    return [this, &option](bool coche) {
      option = coche;
      if (c_.vue.carte().charge()) c_.navigation.centrage_carte();
      redessiner();
    };
  };
  sur(m.frontieres, bascule(vue.options.frontieres));
  sur(m.trace, bascule(vue.options.trace));
  sur(m.vent, bascule(vue.options.vent));
  for (int i = 0; i < 10; ++i) {
    sur(m.calque[i], [this, i](bool coche) {
      c_.vue.options.calques[i] = coche;
      if (c_.vue.carte().charge()) c_.navigation.centrage_carte();
      redessiner();
    });
  }
  auto tous = [this](bool oui) {
    return [this, oui] {
      c_.vue.options.calques.fill(oui);
      synchroniser_menus();
      redessiner();
    };
  };
  sur(m.tous, tous(true));
  sur(m.aucun, tous(false));
  auto navire = [this](bool& option) {
    return [this, &option](bool coche) {
      option = coche;
      redessiner();
    };
  };
  sur(m.nom_navire, navire(vue.options.nom_navire));
  sur(m.route_fond, navire(vue.options.route_fond));
  sur(m.route_surface, navire(vue.options.route_surface));

  sur(m.curseur, [this] {
    cible_ = position_clic_;
    cible_connue_ = true;
    actualiser_infos();
    info_curseur_->move(QCursor::pos() + QPoint(12, 12));
    info_curseur_->show();
  });
  sur(m.marque_rapide, [this] { poser_marque_rapide(position_clic_); });
  sur(m.wp_marque_rapide, [this] {
    if (const auto mk = c_.marques.lire(sous_curseur_.derniere)) poser_marque_rapide(mk->position);
  });
  sur(m.effacer, [this] { effacer_marque_rapide(); });
  sur(m.distance, [this] { montrer_distance(); });
  sur(m.centrer_marque_rapide, [this] {
    if (!marque_rapide_) return;
    c_.navigation.centrage(*marque_rapide_);
    if (c_.afficher_carte) c_.afficher_carte();
  });
  sur(m.enregistrer, [this] { enregistrer_marque_rapide(); });

  QObject::connect(panneau_.echelle(), &QCheckBox::toggled, ctx, [this](bool coche) {
    c_.vue.options.echelle = coche;
    redessiner();
  });
  QObject::connect(panneau_.vectorielle(), &QCheckBox::toggled, ctx, [this](bool coche) {
    // Without the chart server the single pane stays.
    if (coche && !serveur_cartes_present()) panneau_.vectorielle()->setChecked(false);
  });
}

void ModuleInteraction::dessiner_marque_rapide(charts::ContexteCalque& cc) const {
  if (!marque_rapide_) return;
  const auto px = cc.carte.geo_vers_pixel(*marque_rapide_, true);
  QPainter& p = cc.painter;
  p.save();
  p.setRenderHint(QPainter::Antialiasing, true);
  if (distance_->isVisible()) {
    const auto pc = cc.carte.geo_vers_pixel(cible_, true);
    p.setPen(QPen(QColor(0, 0, 0), 1, Qt::DashLine));
    p.drawLine(px.x, px.y, pc.x, pc.y);
  }
  p.setPen(QPen(QColor(255, 0, 0), 2));
  p.setBrush(Qt::NoBrush);
  p.drawEllipse(QPoint(px.x, px.y), 7, 7);
  p.drawLine(px.x - 10, px.y, px.x + 10, px.y);
  p.drawLine(px.x, px.y - 10, px.x, px.y + 10);
  p.restore();
}

void ModuleInteraction::enregistrer(Registre& r) {
  r.calque(charts::Etape::MarqueRapide, [this](charts::ContexteCalque& cc) { dessiner_marque_rapide(cc); });
  // The cursor texts follow the ship as well as the pointer.
  r.pas(EtapeCycle::Annonce, "curseur", [this](EtatCycle&) { actualiser_infos(); });
  r.demarrage([this] {
    c_.fenetre.menuBar()->addMenu(menus_->affichage);
    panneau_.echelle()->setChecked(c_.vue.options.echelle);
    synchroniser_menus();
  });
}

}  // namespace corvel::alvo::interaction
