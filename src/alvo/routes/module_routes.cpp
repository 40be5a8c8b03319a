/*
 * Connects the route model to the main window. It adds the route and navigation buttons, wires the
 * creation, save, search and waypoint-list dialogs, and plugs into the chart's mouse menus and the
 * marks module through callbacks. Its shared state is course_ (the displayed route), nom_route_
 * (its name) and compteur_ (the next number for points made by clicking the chart). A nameless
 * route gets a free name when it receives its first point, and a route emptied point by point
 * loses its name. It also handles man overboard and the waypoint window, and registers the route
 * layer and a per-cycle refresh.
 */
#include "alvo/routes/module_routes.hpp"

#include <QMessageBox>
#include <QPainter>
#include <QStatusBar>

#include "alvo/charts/orthodromie.hpp"
#include "alvo/navdata/nom_libre.hpp"
#include "alvo/noyau/fenetre_tx25.hpp"
#include "alvo/noyau/registre.hpp"
#include "alvo/routes/export_route.hpp"
#include "alvo/routes/info_wp.hpp"
#include "alvo/routes/nom_point_route.hpp"
#include "alvo/routes/schemas.hpp"
#include "platform/qt/process_start.hpp"
#include "shared/date_time.hpp"

namespace corvel::alvo::routes {

namespace {

QString q(const std::string& s) { return QString::fromStdString(s); }

}  // namespace

// The dialogs are children of the main window and are owned here. Every connection uses
// contexte_qt_ as its context, so Qt drops them all when this module and that object are
// destroyed.
ModuleRoutes::ModuleRoutes(Contexte& c, navdata::ModuleMarques& marques, interaction::ModuleInteraction& souris)
    : c_(c),
      marques_(marques),
      souris_(souris),
      stockees_(c.marques),
      contexte_qt_(std::make_unique<QObject>()),
      creat_(std::make_unique<ui::TCreat_route>(&c.fenetre)),
      enregistrer_(std::make_unique<ui::TEnregistrer_route>(&c.fenetre)),
      rechercher_(std::make_unique<ui::Trechercher_route>(&c.fenetre)),
      liste_(std::make_unique<ui::Tliste_wp>(&c.fenetre)),
      info_wp_(std::make_unique<ui::TInfo_wp>(&c.fenetre)) {
  auto* ctx = contexte_qt_.get();
  auto& f = c_.fenetre;

  // The routes tab: the route tool, save, search, print.
  outil_ = new QToolButton;
  outil_->setObjectName(QStringLiteral("Routes"));
  outil_->setText(QStringLiteral("Routes"));
  outil_->setToolTip(QStringLiteral("Création de route"));
  outil_->setCheckable(true);
  TX25::ajouter_outil(f.page_routes, outil_);
  sauver_ = new QPushButton(QStringLiteral("Enregistrer"));
  sauver_->setObjectName(QStringLiteral("Enregistrer_route"));
  TX25::ajouter_outil(f.page_routes, sauver_);
  chercher_ = new QPushButton(QStringLiteral("Rechercher"));
  chercher_->setObjectName(QStringLiteral("Rechercher_route"));
  TX25::ajouter_outil(f.page_routes, chercher_);
  imprimer_ = new QPushButton(QStringLiteral("Imprimer"));
  imprimer_->setObjectName(QStringLiteral("Imprimer_route"));
  TX25::ajouter_outil(f.page_routes, imprimer_);
  // The navigation tab: man overboard and the waypoint's window.
  mob_ = new QPushButton(QStringLiteral("MOB"));
  mob_->setObjectName(QStringLiteral("MOB"));
  mob_->setToolTip(QStringLiteral("Homme à la mer"));
  mob_->setCheckable(true);
  mob_->setStyleSheet(QStringLiteral("QPushButton:checked{background:#d00000;color:white;font-weight:bold;}"));
  TX25::ajouter_outil(f.page_navigation, mob_);
  bouton_info_wp_ = new QPushButton(QStringLiteral("Informations WP"));
  bouton_info_wp_->setObjectName(QStringLiteral("Bouton_info_wp"));
  TX25::ajouter_outil(f.page_navigation, bouton_info_wp_);

  // Switching the tool off does nothing here. Switching it on shows the creation dialog, proposing
  // a free name starting with "R" and restarting the point numbering when no name has been entered
  // yet.
  QObject::connect(outil_, &QToolButton::toggled, ctx, [this](bool actif) {
    if (!actif) return;
    // A new route proposes a free name; its points count from 1.
    if (creat_->Edit1->text().isEmpty()) {
      creat_->Edit1->setText(q(navdata::nom_libre("R", c_.marques)));
      compteur_ = 1;
    }
    creat_->show();
  });
  QObject::connect(creat_->Valider, &QPushButton::clicked, ctx, [this] {
    const std::string nom = creat_->Edit1->text().trimmed().toStdString();
    if (nom.empty()) return;
    // Confirming a different name restarts the point numbering at 1, while confirming the same
    // name keeps counting.
    if (nom != nom_route_) compteur_ = 1;
    nom_route_ = nom;
    rechercher_->Edit_route->setText(q(nom));
    creat_->accept();
    // The tool stays checked. When it already is, toggled does not fire, so the dialog does not
    // reopen.
    outil_->setChecked(true);
  });
  // Cancelling while the route has no name switches the tool back off.
  QObject::connect(creat_.get(), &QDialog::rejected, ctx, [this] {
    if (nom_route_.empty()) outil_->setChecked(false);
  });
  QObject::connect(sauver_, &QPushButton::clicked, ctx, [this] {
    enregistrer_->Edit1->setText(q(nom_route_));
    enregistrer_->Edit_statut->clear();
    enregistrer_->show();
  });
  QObject::connect(enregistrer_->Enregistrer, &QPushButton::clicked, ctx, [this] {
    const std::string nom = enregistrer_->Edit1->text().trimmed().toStdString();
    if (nom.empty()) return;
    std::string statut;
    try {
      // A successful save ends editing by unchecking the tool. A refusal or an exception leaves
      // editing on, and its status or message is shown in the dialog.
      if (stockees_.enregistrer_route(course_, nom, statut)) {
        nom_route_ = nom;
        outil_->setChecked(false);
      }
    } catch (const std::exception& e) {
      statut = e.what();
    }
    enregistrer_->Edit_statut->setText(q(statut));
    redessiner();
  });
  QObject::connect(chercher_, &QPushButton::clicked, ctx, [this] {
    rechercher_->ListBox1->clear();
    for (const auto& n : stockees_.liste()) rechercher_->ListBox1->addItem(q(n));
    // Stored routes can only be deleted while no route is displayed.
    rechercher_->Supprimer->setEnabled(course_.count() == 0);
    rechercher_->show();
  });
  QObject::connect(rechercher_->Afficher, &QPushButton::clicked, ctx, [this] {
    if (auto* i = rechercher_->ListBox1->currentItem()) afficher_route(i->text().toStdString());
  });
  QObject::connect(rechercher_->Supprimer, &QPushButton::clicked, ctx, [this] {
    auto* i = rechercher_->ListBox1->currentItem();
    if (!i) return;
    const QString nom = i->text();
    if (QMessageBox::question(rechercher_.get(), QStringLiteral("Suppression de route"),
                              QStringLiteral("Voulez-vous vraiment supprimer la route ") + nom + QStringLiteral("?"),
                              QMessageBox::Yes | QMessageBox::No) != QMessageBox::Yes)
      return;
    std::string statut;
    stockees_.supprimer_route(nom.toStdString(), statut, course_);
    rechercher_->ListBox1->clear();
    for (const auto& n : stockees_.liste()) rechercher_->ListBox1->addItem(q(n));
    // An empty status means the deletion went through.
    rechercher_->Edit_route->setText(statut.empty() ? QStringLiteral("Route supprimée") : q(statut));
    redessiner();
  });
  QObject::connect(imprimer_, &QPushButton::clicked, ctx, [this] { imprimer_route(); });
  QObject::connect(mob_, &QPushButton::clicked, ctx, [this](bool presse) { homme_a_la_mer(presse); });
  QObject::connect(bouton_info_wp_, &QPushButton::clicked, ctx, [this] { montrer_info_wp(); });
  QObject::connect(info_wp_->Liberer, &QPushButton::clicked, ctx, [this] {
    marques_.liberer_wp();
    info_wp_->vider();
  });
  QObject::connect(liste_->ListBox1, &QListWidget::currentRowChanged, ctx, [this](int row) {
    // The row number equals the waypoint index. Row -1 occurs when the list is cleared, hence the
    // range check.
    liste_->Label_nom->setText(row >= 0 && row < course_.count() ? q(course_.noms()[row]) : QString());
  });

  // The chart's route menu and tool.
  auto& m = souris_.menus();
  auto sur = [ctx](QAction* a, auto fn) { QObject::connect(a, &QAction::triggered, ctx, fn); };
  sur(m.ajouter_route, [this] { ajouter_a_la_route(); });
  sur(m.supprimer_route, [this] { supprimer_de_la_route(); });
  // The dialog lists waypoint numbers 1 to count and preselects the last one, which appends. The
  // chosen row + 1 becomes k: row 0 gives k = 1, which inserts after the first waypoint.
  sur(m.inserer_route, [this] {
    if (course_.count() == 0) return;
    liste_->setWindowTitle(QStringLiteral("Route: ") + q(nom_route_));
    liste_->ListBox1->clear();
    for (int i = 1; i <= course_.count(); ++i) liste_->ListBox1->addItem(QString::number(i));
    liste_->ListBox1->setCurrentRow(course_.count() - 1);
    if (liste_->exec() == QDialog::Accepted) inserer_a_la_route(liste_->ListBox1->currentRow() + 1);
  });
  // Puts the current route name into the creation dialog before checking the tool, so the toggled
  // handler keeps that name and only shows the dialog.
  auto editer = [this] {
    c_.fenetre.onglets->setCurrentWidget(c_.fenetre.page_routes);
    creat_->Edit1->setText(q(nom_route_));
    outil_->setChecked(true);
  };
  sur(m.editer_route, editer);
  sur(m.wp_editer_route, editer);
  for (auto* menu : {m.route, m.wp})
    QObject::connect(menu, &QMenu::aboutToShow, ctx, [this, &m] {
      const bool contient = course_.route_contient(souris_.marques_curseur().derniere);
      m.editer_route->setEnabled(contient);
      m.wp_editer_route->setEnabled(contient);
      m.supprimer_route->setEnabled(contient);
    });
  // Clicks on the chart create points only while the tool is checked and the route has a name.
  souris_.outil_route_actif = [this] { return outil_->isChecked() && !nom_route_.empty(); };
  souris_.creation_point_virtuel = [this](const shared::t_position& p) { creation_point_virtuel(p); };
  // A dragged mark moves its waypoint too. The call's false result is ignored when the mark is not
  // in the route.
  souris_.wp_deplace = [this](const std::string& nom, const shared::t_position& p) {
    course_.deplacer_wp(nom, p);
  };
  marques_.fenetres().ouvrir_info_wp = [this](const std::string&) { montrer_info_wp(); };
  marques_.fenetres().services().route_affichee = [this] { return course_.noms(); };
  // The route starts empty, so save and print start disabled.
  actualiser_boutons();
}

ModuleRoutes::~ModuleRoutes() = default;

std::vector<TableInstallation> ModuleRoutes::tables() {
  return {{"routes.db", schema_routes}, {"qrroutes.db", schema_qrroutes}};
}

void ModuleRoutes::redessiner() {
  if (c_.redessiner) c_.redessiner();
}

std::string ModuleRoutes::marque_choisie() const {
  const auto& mc = souris_.marques_curseur();
  // A drawing mark under the cursor is preferred to a navigation mark.
  return !mc.dessin.empty() ? mc.dessin : mc.navigation;
}

void ModuleRoutes::nommer_si_besoin() {
  if (!nom_route_.empty()) return;
  nom_route_ = navdata::nom_libre("R", c_.marques);
  compteur_ = 1;
  creat_->Edit1->setText(q(nom_route_));
}

void ModuleRoutes::actualiser_boutons() {
  sauver_->setEnabled(course_.count() > 0);
  imprimer_->setEnabled(course_.count() > 0);
}

void ModuleRoutes::ajouter_a_la_route() {
  const std::string nom = marque_choisie();
  if (nom.empty()) return;
  // The reason for a failure is worked out afterwards: at the cap the route is full, and otherwise
  // the mark was not found.
  if (!course_.ajouter_wp(c_.marques, nom)) {
    c_.fenetre.statusBar()->showMessage(
        course_.count() >= kMaxWaypoints ? QStringLiteral("Route complète : 2000 WP au plus")
                                          : QStringLiteral("Marque ") + q(nom) + QStringLiteral(" inexistante"));
    return;
  }
  nommer_si_besoin();
  actualiser_boutons();
  redessiner();
}

void ModuleRoutes::supprimer_de_la_route() {
  // This removes the first waypoint named like the last mark under the cursor. Once the route is
  // empty, its name is cleared, so the next point starts a new route with a free name.
  course_.retirer_wp(souris_.marques_curseur().derniere);
  if (course_.count() == 0) {
    nom_route_.clear();
    creat_->Edit1->clear();
  }
  actualiser_boutons();
  redessiner();
}

void ModuleRoutes::inserer_a_la_route(int k) {
  const std::string nom = marque_choisie();
  // Both a missing mark under the cursor and a refusal by inserer_wp lead to the same message.
  if (nom.empty() || !course_.inserer_wp(c_.marques, nom, k)) {
    c_.fenetre.statusBar()->showMessage(QStringLiteral("Insertion impossible"));
    return;
  }
  actualiser_boutons();
  redessiner();
}

void ModuleRoutes::creation_point_virtuel(const shared::t_position& p) {
  // The cap is checked before creer_point_route, so no mark is created for a point the route could
  // not take.
  if (course_.count() >= kMaxWaypoints) {
    c_.fenetre.statusBar()->showMessage(QStringLiteral("Route complète : 2000 WP au plus"));
    return;
  }
  nommer_si_besoin();
  // The point's name and the next counter value come back from creer_point_route. ajouter_wp then
  // reads that point from c_.marques.
  const auto point = creer_point_route(c_.marques, nom_route_, compteur_, p);
  compteur_ = point.compteur_suivant;
  // kCalqueRoute is counted from 1, while calques is indexed from 0.
  c_.vue.options.calques[navdata::kCalqueRoute - 1] = true;
  course_.ajouter_wp(c_.marques, point.nom);
  actualiser_boutons();
  redessiner();
}

bool ModuleRoutes::afficher_route(const std::string& nom) {
  std::string statut;
  t_course chargee;
  // The route is loaded into a separate object, so a failed load leaves the displayed route and
  // its name untouched.
  const bool ok = stockees_.charger_route(chargee, nom, statut);
  if (!ok) {
    rechercher_->Edit_route->setText(q(statut));
    return false;
  }
  course_ = std::move(chargee);
  nom_route_ = nom;
  creat_->Edit1->setText(q(nom));
  c_.vue.options.calques[navdata::kCalqueRoute - 1] = true;
  rechercher_->Supprimer->setEnabled(course_.count() == 0);
  actualiser_boutons();
  redessiner();
  return true;
}

void ModuleRoutes::imprimer_route() {
  if (course_.count() == 0) return;
  try {
    // Any exception from the table or the text file is reported through signaler when it is set,
    // and the document is then not opened.
    const auto fichier = exporter_route(course_, c_.vue.carte(), c_.dossier);
    platform::open_document(fichier.string());
  } catch (const std::exception& e) {
    if (c_.signaler) c_.signaler(e.what());
  }
}

void ModuleRoutes::homme_a_la_mer(bool presse) {
  if (presse) {
    // The crew first: the alarm sounds and shows and the boat is steered
    // back to the position at once; the mark is written after, through the
    // write queue when its table is held by another program.
    const auto position = c_.navire.position;
    mob_->setChecked(true);
    if (c_.alarme) c_.alarme(kAlarmeHommeALaMer);
    c_.vue.options.calques[0] = true;
    marques_.activer_wp(kMarqueMob, position);
    c_.marques.ecrire_marque(kMarqueMob, (c_.dossier / "icon" / "mob.bmp").string(), navdata::kPasDeRoute, 1,
                             position, "Position le " + shared::DateTime::now().to_short_text());
    c_.redessiner();
  } else {
    // The active waypoint is released only when it is the man overboard mark, so any other active
    // waypoint stays in place.
    if (marques_.wp().nom_actif() == kMarqueMob) marques_.liberer_wp();
    c_.marques.supprimer_marque("", kMarqueMob, false, course_.noms());
    redessiner();
  }
  // This keeps the button in step with the request in both branches.
  mob_->setChecked(presse);
}

void ModuleRoutes::montrer_info_wp() {
  actualiser_info_wp();
  info_wp_->show();
}

void ModuleRoutes::actualiser_info_wp() {
  const auto& wp = marques_.wp();
  // With no active waypoint, the window is cleared instead of keeping stale values.
  if (!wp.actif()) {
    info_wp_->vider();
    return;
  }
  const auto& n = c_.navire;
  // fond.direction and fond.longueur are passed as the course and speed over ground.
  info_wp_->afficher(wp.nom_actif(),
                     valeurs_wp(n.position, n.fond.direction, n.fond.longueur, wp.position(), c_.vue.carte()));
}

void ModuleRoutes::dessiner_route(charts::ContexteCalque& cc) const {
  if (course_.count() == 0) return;
  QPainter& p = cc.painter;
  // save and restore keep the pen and brush set here from reaching later layers.
  p.save();
  p.setRenderHint(QPainter::Antialiasing, true);
  p.setPen(QPen(QColor(200, 0, 200), 2));
  const auto& pos = course_.positions();
  // Legs are drawn as great-circle lines between consecutive waypoints, and then each waypoint is
  // drawn on top as a white circle of radius 4.
  for (std::size_t i = 1; i < pos.size(); ++i) charts::ligne_orthodromique(cc.carte, pos[i - 1], pos[i], p);
  p.setBrush(Qt::white);
  for (const auto& w : pos) {
    const auto px = cc.carte.geo_vers_pixel(w, true);
    p.drawEllipse(QPoint(px.x, px.y), 4, 4);
  }
  p.restore();
}

void ModuleRoutes::enregistrer(Registre& r) {
  r.calque(charts::Etape::Route, [this](charts::ContexteCalque& cc) { dessiner_route(cc); });
  r.pas(EtapeCycle::Annonce, "informations WP", [this](EtatCycle&) {
    // The values are recomputed each cycle, but only while the window is visible.
    if (info_wp_->isVisible()) actualiser_info_wp();
  });
  // A man overboard of the last session is still being searched for.
  r.demarrage([this] { mob_->setChecked(c_.marques.exist_marque(kMarqueMob)); });
}

}  // namespace corvel::alvo::routes
