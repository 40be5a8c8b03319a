/*
 * Drives the vector pane: it owns the pane's widgets, timers and menus, sends requests to the
 * chart server through the vector view, and answers that server through the hooks set in
 * brancher_reponses. A corners answer fixes the Cartographie from registry values, and
 * redessiner_surcouches then gathers the ship, marks, route and options into options_ and draws
 * the overlays over the last server picture. A redraw that finds the ship in view may start
 * Timer4, which asks for restrictions and then depth ahead; those answers place the alarm buttons.
 * Mouse, wheel and menu actions become zoom, centre, perspective or information requests, and
 * afficher and empiler put the pane in a splitter beside or below the raster pane.
 */
#include "alvo/vectorielle/volet_vectoriel.hpp"

#include <QActionGroup>
#include <QCheckBox>
#include <QLayout>
#include <QPainter>

#include <fstream>
#include <sstream>

#include "alvo/charts/catalogue.hpp"
#include "alvo/charts/panneau_carte.hpp"
#include "alvo/charts/schemas.hpp"
#include "alvo/noyau/fenetre_tx25.hpp"
#include "alvo/parametres/calques.hpp"
#include "alvo/vectorielle/figures.hpp"
#include "platform/paths.hpp"
#include "platform/registry.hpp"
#include "shared/contrats/serveur_carte.hpp"
#include "shared/rounding.hpp"

namespace corvel::alvo::vectorielle {

namespace sc = contrats::serveur_carte;

namespace {

// The alarm buttons are 20 pixels square, so moving them by 10 centres them on the point.
constexpr int kAlarmeDemiCote = 10;  // the alarm buttons are centred on their point
// Half of the 12-pixel marker, for the same centring.
constexpr int kMarqueurDemiCote = 6;

// Request codes go to the server as their decimal text.
std::string texte_requete(int code) { return std::to_string(code); }

}  // namespace

VoletVectoriel::VoletVectoriel(Contexte& c, chartlink::TVueVectorielle& vue) : c_(c), vue_(vue) {
  panneau_ = new PanneauVectoriel();
  panneau_->hide();
  timer4_.setObjectName(QStringLiteral("Timer4"));
  // Single-shot: a redraw starts at most one pending check ahead, and a new start pushes it back.
  timer4_.setSingleShot(true);
  timer4_.setInterval(kControleAvantMs);
  QObject::connect(&timer4_, &QTimer::timeout, [this] { controle_avant(); });
  timer2_.setObjectName(QStringLiteral("Timer2"));
  timer2_.setSingleShot(true);
  timer2_.setInterval(kTimer2Ms);
  QObject::connect(&timer2_, &QTimer::timeout, [this] {
    // Ticking the raster pane's check box runs the same path as a user's tick, through the toggled
    // connection the module makes at start.
    if (auto* raster = c_.fenetre.zone_carte->findChild<charts::PanneauCarte*>()) raster->vectorielle()->setChecked(true);
  });
  redessin_.setSingleShot(true);
  redessin_.setInterval(0);
  // Interval 0 merges every redraw asked within one pass of the event loop into a single pass.
  QObject::connect(&redessin_, &QTimer::timeout, [this] { redessiner_surcouches(); });
  redimension_.setSingleShot(true);
  redimension_.setInterval(kRedimensionMs);
  // Each resize restarts the wait, so the server is asked for one new view only after resizing has
  // paused.
  QObject::connect(&redimension_, &QTimer::timeout, [this] { afficher_vue(); });

  const auto visibles = parametres::lire_visibilites(c_.registre);
  // Only the vector bit of each stored layer visibility is read here; the close writes it back.
  for (std::size_t i = 0; i < calques_.size(); ++i) calques_[i] = visibles[i].vectoriel;
  options_.cercle_approche =
      c_.registre.read_integer(platform::kKeyCorvel, platform::kSectionAlvo, "cercle_approche", 20);

  PanneauVectoriel& p = *panneau_;
  // The zoom buttons zoom around the last clicked point once it has been set on a valid mapping,
  // else around the ship.
  QObject::connect(p.zoom_avant, &QToolButton::clicked, [this] { zoomer(true, cible_connue_ ? cible_ : c_.navire.position); });
  QObject::connect(p.zoom_arriere, &QToolButton::clicked, [this] { zoomer(false, cible_connue_ ? cible_ : c_.navire.position); });
  // popup() takes screen coordinates, so the scale menu opens at the same screen spot wherever the
  // window is.
  QObject::connect(p.echelle, &QToolButton::clicked, [this] { menu_echelle_->popup(QPoint(130, 90)); });
  QObject::connect(p.ports, &QToolButton::clicked, [this] {
    if (ouvertures.ports) ouvertures.ports();
  });
  QObject::connect(p.rotation, &QToolButton::toggled, [this](bool on) { basculer_rotation(on); });
  QObject::connect(p.centrer, &QToolButton::clicked, [this] { centrer_navire(); });
  QObject::connect(p.alarm_restricted, &QPushButton::clicked, [this] {
    // The alarm is sent with the point that raised it; a click before any restriction answer sends
    // nothing.
    if (point_restreint_) vue_.envoyer_requete(texte_requete(sc::requete::kAlarme), "3", true, *point_restreint_);
  });
  QObject::connect(p.alarm_depth, &QPushButton::clicked, [this] {
    if (point_profondeur_) vue_.envoyer_requete(texte_requete(sc::requete::kAlarme), "3", true, *point_profondeur_);
  });
  p.image->appui = [this](QPoint pt, Qt::MouseButton b) { appui(pt, b); };
  p.image->relache = [this](QPoint pt, Qt::MouseButton b) { relache(pt, b); };
  p.image->deplacement = [this](QPoint pt) {
    // Moving over this picture makes the pane active; a move over the raster picture makes it
    // inactive again, through the connection made in afficher.
    actif_ = true;
    panneau_->activer(true);
    const bool routes = c_.fenetre.onglets->currentIndex() != 0;
    const bool touche = toucher_marque(pt).has_value();
    // Closed hand while a mark is held, open hand over a mark in the routes tab, a cross
    // otherwise.
    panneau_->image->setCursor(saisie_ ? Qt::ClosedHandCursor : (routes && touche ? Qt::OpenHandCursor : Qt::CrossCursor));
  };
  p.image->molette = [this](QPoint pt, bool bas) { molette(pt, bas); };
  p.image->taille_changee = [this] {
    // Only while two panes are shown; a hidden pane asks the server for nothing.
    if (deux_volets_) redimension_.start();
  };

  ouvertures.centre_vue = [this]() -> std::optional<t_position> {
    if (!carto_.valide()) return std::nullopt;
    return carto_.centre_vue();
  };
  ouvertures.pixels_par_degre = [this] {
    // Returns 0 with no valid mapping or a zero px(), so a caller never gets a division by zero.
    return carto_.valide() && carto_.px() != 0.0 ? 6378388.0 / 57.295779 / carto_.px() : 0.0;
  };
  construire_menus();
  brancher_reponses();
}

VoletVectoriel::~VoletVectoriel() {
  // Answers that arrive while the session closes find nothing to call.
  vue_.crochets = {};
  // The pane's callbacks reach this object: the pane goes with it, out of
  // the window's splitter when it is still there.
  delete panneau_.data();
}

void VoletVectoriel::brancher_reponses() {
  auto& k = vue_.crochets;
  k.image = [this](const QImage& image) {
    // Every picture is kept as the background; a flat one is shown only after its corners answer,
    // through coins() and the redraw.
    fond_ = image;
    // A perspective picture has no corners answer: it is shown as drawn.
    if (panneau_->rotation->isChecked()) {
      affichee_ = fond_;
      panneau_->image->montrer(affichee_);
      panneau_->boite_wp->hide();
    }
  };
  k.masquer_marqueur = [this] { panneau_->Shape2->hide(); };
  // Other windows may hang on the corners answer too: theirs runs after.
  k.coins = [this, avant = k.coins] {
    coins();
    if (avant) avant();
  };
  k.restriction = [this](bool zone) { restriction(zone); };
  k.profondeur = [this] { profondeur(); };
  k.marqueur = [this] { marqueur(); };
  k.waypoint_actif = [this]() -> std::optional<t_position> {
    if (const auto wp = wp_actif()) return wp->position;
    return std::nullopt;
  };
  // Set only when no other owner has one, and forwarded to the session's reporter when it exists.
  if (!k.signaler) k.signaler = [this](const std::string& t) {
    if (c_.signaler) c_.signaler(t);
  };
}

void VoletVectoriel::construire_menus() {
  menu_echelle_ = std::make_unique<QMenu>();
  menu_echelle_->setObjectName(QStringLiteral("Menu_echelle_vectorielle"));
  auto* groupe = new QActionGroup(menu_echelle_.get());
  // Every level gets an action, hidden ones too, so `niveaux_` index i stays level i, as coins()
  // needs when ticking the level the server reports. The group keeps one ticked.
  for (int i = 0; i < kNombreNiveaux; ++i) {
    const auto& n = kNiveauxEchelle[i];
    QAction* a = menu_echelle_->addAction(QString::fromUtf8(n.libelle));
    a->setCheckable(true);
    a->setVisible(n.visible);
    a->setActionGroup(groupe);
    const char lettre = n.lettre;
    QObject::connect(a, &QAction::triggered, [this, lettre] { fixer_zoom(lettre); });
    niveaux_[static_cast<std::size_t>(i)] = a;
  }

  menu_volet_ = std::make_unique<QMenu>();
  menu_volet_->setObjectName(QStringLiteral("Menu_vectorielle"));
  const auto noms = parametres::lire_noms(c_.registre);
  std::array<QAction*, 10> couches{};
  for (std::size_t i = 0; i < calques_.size(); ++i) {
    QAction* a = menu_volet_->addAction(
        QString::fromStdString(parametres::nom_calque(static_cast<int>(i) + 1, noms[i])));
    a->setCheckable(true);
    a->setChecked(calques_[i]);
    // A layer change redraws at once instead of waiting for the next redraw.
    QObject::connect(a, &QAction::toggled, [this, i](bool on) {
      calques_[i] = on;
      redessiner_surcouches();
    });
    couches[i] = a;
  }
  menu_volet_->addSeparator();
  QAction* rapide = menu_volet_->addAction(QStringLiteral("Marque rapide"));
  QObject::connect(rapide, &QAction::triggered, [this] {
    // One quick mark for both panes when the raster pane's owner keeps it.
    if (sources.poser_marque_rapide)
      sources.poser_marque_rapide(cible_);
    else
      options_.marque_rapide = cible_;
    redessiner_surcouches();
  });
  QAction* frontieres = menu_volet_->addAction(QStringLiteral("Frontières"));
  QObject::connect(frontieres, &QAction::triggered, [this] {
    if (ouvertures.frontieres) ouvertures.frontieres();
  });
  superposes_ = menu_volet_->addAction(QStringLiteral("Volets superposés"));
  superposes_->setCheckable(true);
  // triggered fires only on a user's choice, not on setChecked, so empiler setting this tick does
  // not call itself again.
  QObject::connect(superposes_, &QAction::triggered, [this](bool on) { empiler(on); });
  QAction* config = menu_volet_->addAction(QStringLiteral("Configuration de la cartographie vectorielle"));
  QObject::connect(config, &QAction::triggered, [this] {
    if (ouvertures.configuration) ouvertures.configuration();
  });
  menu_volet_->addSeparator();
  // Each box writes straight into a field of `options_`, which the next redraw reads.
  auto coche = [this](const QString& texte, bool& valeur) {
    QAction* a = menu_volet_->addAction(texte);
    a->setCheckable(true);
    a->setChecked(valeur);
    QObject::connect(a, &QAction::toggled, [this, &valeur](bool on) {
      valeur = on;
      redessiner_surcouches();
    });
    return a;
  };
  coche(QStringLiteral("Position"), options_.ligne_position);
  coche(QStringLiteral("Route"), options_.ligne_route);
  coche(QStringLiteral("Durée"), options_.ligne_duree);
  menu_volet_->addSeparator();
  QAction* grib = menu_volet_->addAction(QStringLiteral("Fichiers GRIB"));
  grib->setCheckable(true);
  QObject::connect(grib, &QAction::toggled, [this](bool on) {
    options_.grib = on ? DessinVue([this](QPainter& p, const VersEcranVue& v) {
      if (c_.grib_vectoriel) c_.grib_vectoriel(p, v);
    })
                       : DessinVue();
    redessiner_surcouches();
  });
  QAction* louvoyage = menu_volet_->addAction(QStringLiteral("Lay-line de louvoyage"));
  QAction* portant = menu_volet_->addAction(QStringLiteral("Lay-line de portant"));
  for (QAction* a : {louvoyage, portant}) {
    a->setCheckable(true);
    QObject::connect(a, &QAction::toggled, [this, louvoyage, portant] {
      // Either lay-line box installs the same drawing; only when both are unticked is it removed.
      const bool une = louvoyage->isChecked() || portant->isChecked();
      options_.laylines = une ? DessinVue([this](QPainter& p, const VersEcranVue& v) {
        if (c_.laylines_vectorielles) c_.laylines_vectorielles(p, v);
      })
                              : DessinVue();
      redessiner_surcouches();
    });
  }
  // The entries are shown or hidden at each opening, since their callbacks are filled after this
  // menu is built.
  QObject::connect(menu_volet_.get(), &QMenu::aboutToShow, [this, frontieres, config] {
    frontieres->setVisible(static_cast<bool>(ouvertures.frontieres));
    config->setVisible(static_cast<bool>(ouvertures.configuration));
  });
}

void VoletVectoriel::afficher(bool deux) {
  deux_volets_ = deux;
  auto* raster = c_.fenetre.zone_carte->findChild<charts::PanneauCarte*>();
  // The splitter is made once, on the first showing with a raster pane present; later toggles only
  // show or hide the pane.
  if (deux && !separateur_ && raster) {
    // Side by side: the vector pane left of the raster one, the divider between.
    auto* s = new QSplitter(empile_ ? Qt::Vertical : Qt::Horizontal, c_.fenetre.zone_carte);
    s->setObjectName(QStringLiteral("Separateur_volets"));
    s->setChildrenCollapsible(false);
    // replaceWidget puts the splitter in the raster pane's layout slot and hands back the old
    // layout item, deleted here; addWidget then moves the raster pane into the splitter.
    delete c_.fenetre.zone_carte->layout()->replaceWidget(raster, s);
    // Stacked, the vector pane goes below the raster one.
    if (empile_) s->addWidget(raster);
    s->addWidget(panneau_);
    if (!empile_) s->addWidget(raster);
    s->show();  // created after the window was shown
    separateur_ = s;
    QObject::connect(raster->image(), &charts::ImageCarte::deplacement, panneau_, [this] {
      actif_ = false;
      panneau_->activer(false);
    });
  }
  if (!panneau_) return;
  panneau_->setVisible(deux);
  if (!deux) {
    // Hiding the pane also cancels a pending check ahead.
    timer4_.stop();
    return;
  }
  if (separateur_) {
    const int total = empile_ ? separateur_->height() : separateur_->width();
    // Two halves with the odd pixel to the second: 801 pixels split as 400 and 401.
    separateur_->setSizes({total / 2, total - total / 2});
  }
  // Once the layout has placed the pane.
  QTimer::singleShot(0, panneau_, [this] { afficher_vue(); });
}

void VoletVectoriel::empiler(bool dessous) {
  empile_ = dessous;
  // setChecked does not emit triggered, so this keeps the menu tick in step without a loop.
  if (superposes_) superposes_->setChecked(dessous);
  if (!separateur_) return;
  separateur_->setOrientation(dessous ? Qt::Vertical : Qt::Horizontal);
  // Below the raster pane when stacked.
  separateur_->insertWidget(dessous ? 1 : 0, panneau_);
  const int total = dessous ? separateur_->height() : separateur_->width();
  separateur_->setSizes({total / 2, total - total / 2});
  // The server's picture follows the pane's new shape.
  if (deux_volets_) redimension_.start();
}

std::vector<CadreCarte> VoletVectoriel::cadres_raster() const {
  std::vector<CadreCarte> r;
  try {
    // Each catalogue entry becomes a frame from its top-left and bottom-right corners; the file is
    // read again on every redraw with frames ticked.
    for (const auto& f : charts::lire_catalogue(platform::resolve_path(c_.dossier, charts::kFichierCartes)))
      r.push_back({f.nom, {f.haut_lat, f.haut_long}, {f.bas_lat, f.bas_long}});
  } catch (const charts::ErreurCatalogue&) {
    // No catalogue, no frames: the pane itself stays usable.
  }
  return r;
}

void VoletVectoriel::afficher_vue() {
  // Nothing is asked while the pane is hidden or only one pane is wanted.
  if (!deux_volets_ || !panneau_ || !panneau_->isVisible()) return;
  ImageVectorielle* im = panneau_->image;
  const QPoint coin = im->mapToGlobal(QPoint(0, 0));
  // Before the first corners answer the view is centred on the ship.
  const t_position centre = carto_.valide() ? carto_.centre_vue() : c_.navire.position;
  vue_.afficher_vue(coin.x(), coin.y(), centre, im->height(), im->width());
}

// While either of the view's timers runs the server is busy, and the check ahead waits.
bool VoletVectoriel::interroge() const { return vue_.Timer1().isActive() || vue_.Timer2().isActive(); }

// With no settings provider, both watches are off, so controle_avant does nothing.
ReglagesVeille VoletVectoriel::veille() const { return ouvertures.veille ? ouvertures.veille() : ReglagesVeille{}; }

std::optional<WaypointVue> VoletVectoriel::wp_actif() const {
  // The active waypoint is looked up by name in the mark store; an empty name or a missing mark
  // gives none.
  if (c_.vue.wp_actif.empty()) return std::nullopt;
  const auto m = c_.marques.lire(c_.vue.wp_actif);
  if (!m) return std::nullopt;
  return WaypointVue{m->nom, m->position};
}

void VoletVectoriel::coins() {
  // The perspective view keeps the last flat mapping.
  if (panneau_->rotation->isChecked()) return;
  auto lire = [this](std::string_view nom) {
    const std::string t = c_.registre.read_string(sc::kCle, sc::kSection, nom, "0");
    try {
      // Each stored corner is divided by 100000: "4712345" gives 47.12345. Text that does not
      // parse counts as 0.
      return std::stod(t) / 100000.0;
    } catch (const std::exception&) {
      return 0.0;
    }
  };
  const Coins k{lire(sc::kHlat), lire(sc::kHlong), lire(sc::kBlat), lire(sc::kBlong)};
  // The mapping uses the picture's size when there is one, else the widget's.
  const QSize taille = fond_.isNull() ? panneau_->image->size() : fond_.size();
  carto_.fixer(k, taille.width(), taille.height());
  ++nombre_coins_;
  const auto niveau = niveau_echelle(c_.registre.read_string(sc::kCle, sc::kSection, sc::kLevelS, ""));
  // The level the server reports is ticked; an unknown level leaves none ticked.
  for (std::size_t i = 0; i < niveaux_.size(); ++i) niveaux_[i]->setChecked(niveau && static_cast<std::size_t>(*niveau) == i);
  redessiner_surcouches();
}

void VoletVectoriel::redessiner_plus_tard() {
  if (deux_volets_) redessin_.start();
}

void VoletVectoriel::redessiner_surcouches() {
  // Stopping the timer makes this pass count for any redraw still pending.
  redessin_.stop();  // this pass stands for a pending one
  if (!deux_volets_ || !panneau_) return;
  const bool reduite = c_.fenetre.isMinimized();
  if (panneau_->rotation->isChecked()) {
    // Perspective: a new drawing only when the ship moved.
    const auto& n = c_.navire.position;
    // Positions are compared exactly, so any change of either coordinate counts as a move.
    const bool bouge = !dernier_navire_ || dernier_navire_->latitude != n.latitude || dernier_navire_->longitude != n.longitude;
    // Not while the wind rotates by hand; the move is drawn once it stops.
    if (bouge && sources.rotation_vent && sources.rotation_vent()) return;
    // The position is recorded even when the window is minimised and no request is sent.
    if (bouge && !reduite) vue_.envoyer_requete(texte_requete(sc::requete::kPerspective), sc::kTypeDessiner.data(), true, n);
    dernier_navire_ = n;
    return;
  }
  if (!carto_.valide()) return;
  options_.navire = c_.vue.navire;
  // The ship is always treated as known here, with the live position, ground vector and name over
  // the view's copy.
  options_.navire.connu = true;
  options_.navire.position = c_.navire.position;
  options_.navire.fond = c_.navire.fond;
  options_.navire.nom = c_.navire.nom;
  options_.trace_cochee = c_.vue.options.trace;
  options_.echelle = c_.vue.options.echelle;
  options_.cible_ais = c_.vue.options.legende_ais;
  options_.calques = calques_;
  options_.marques.clear();
  // The marks are reloaded on every pass, so store edits show at the next redraw.
  if (c_.vue.marques) c_.vue.marques->marques(options_.marques);
  options_.wp_actif = wp_actif();
  options_.onglet_navigation = c_.fenetre.onglets->currentIndex() == 0;
  if (sources.route) options_.route = sources.route();
  if (sources.trace) options_.trace = sources.trace();
  if (sources.historique) options_.historique = sources.historique();
  if (sources.marque_rapide) options_.marque_rapide = sources.marque_rapide();
  if (sources.cercle_approche) options_.cercle_approche = sources.cercle_approche();
  options_.dessin_navire = sources.dessin_navire;
  options_.dessins = sources.dessins;
  options_.cadres.clear();
  if (ouvertures.frontieres_raster && ouvertures.frontieres_raster()) options_.cadres = cadres_raster();
  // The output is kept for hit tests on clicks and moves until the next pass.
  sortie_ = vectorielle::redessiner_surcouches(affichee_, fond_, carto_, options_);
  PanneauVectoriel& p = *panneau_;
  p.image->montrer(affichee_);
  // The alarms are hidden on each redraw; a later watch answer shows them again.
  p.alarm_restricted->hide();
  p.alarm_depth->hide();
  if (sortie_.boite_wp) {
    p.boite_wp->setText(sortie_.lignes_wp.join(QLatin1Char('\n')));
    p.boite_wp->adjustSize();
    p.boite_wp->move(*sortie_.boite_wp);
    p.boite_wp->show();
  } else {
    p.boite_wp->hide();
  }
  // The check ahead starts only while the server is idle, and only when the ship was drawn in
  // view.
  if (sortie_.controler_avant && !interroge()) timer4_.start();
  dernier_navire_ = c_.navire.position;
}

void VoletVectoriel::suivre() {
  if (!deux_volets_ || c_.fenetre.isMinimized()) return;
  // With tracking on and the ship gone from view the pane recentres on it; otherwise it only
  // redraws.
  if (panneau_->poursuite->isChecked() && carto_.valide() && !carto_.geo_vers_ecran(c_.navire.position).dedans)
    centrer_navire();
  else
    redessiner_surcouches();
}

void VoletVectoriel::controle_avant() {
  if (interroge()) return;
  const ReglagesVeille v = veille();
  if (!v.zones && !v.profondeur) return;
  // The point ahead lies `en_avant` metres along the ground direction, for both checks.
  const t_position devant = point_devant(c_.navire.position, c_.navire.fond.direction, v.en_avant);
  point_profondeur_ = devant;
  // Restrictions are asked first; restriction() then asks for depth when that watch is on, so the
  // two requests never overlap.
  if (v.zones) {
    point_restreint_ = devant;
    vue_.envoyer_requete(texte_requete(sc::requete::kRestriction), sc::kTypeRepondre.data(), true, devant);
  } else {
    demander_profondeur();
  }
}

void VoletVectoriel::demander_profondeur() {
  if (!point_profondeur_) return;
  // An empty value tells "no depth area here" apart from the last area's.
  c_.registre.write_string(sc::kCle, sc::kSection, sc::kDepth1, "");
  vue_.envoyer_requete(texte_requete(sc::requete::kProfondeurDevant), sc::kTypeRepondre.data(), true, *point_profondeur_);
}

void VoletVectoriel::ligne_alarme(const t_position& point) {
  if (affichee_.isNull() || !carto_.valide()) return;
  QPainter p(&affichee_);
  p.setRenderHint(QPainter::Antialiasing, true);
  p.setPen(QPen(QColor(255, 0, 0), 2));
  p.drawLine(carto_.geo_vers_ecran(c_.navire.position).p, carto_.geo_vers_ecran(point).p);
  p.end();
  panneau_->image->montrer(affichee_);
}

void VoletVectoriel::placer_alarme(QPushButton* b, const t_position& point) {
  const QPointF e = carto_.geo_vers_ecran(point).p;
  b->move(static_cast<int>(std::lround(e.x())) - kAlarmeDemiCote, static_cast<int>(std::lround(e.y())) - kAlarmeDemiCote);
  b->show();
  b->raise();
}

void VoletVectoriel::restriction(bool zone) {
  if (zone && point_restreint_) {
    ligne_alarme(*point_restreint_);
    placer_alarme(panneau_->alarm_restricted, *point_restreint_);
    if (c_.alarme) c_.alarme(11);
  } else {
    panneau_->alarm_restricted->hide();
  }
  // The depth check follows the restriction answer, whatever that answer was.
  if (veille().profondeur) demander_profondeur();
}

void VoletVectoriel::profondeur() {
  if (!point_profondeur_) return;
  const std::string depth1 = c_.registre.read_string(sc::kCle, sc::kSection, sc::kDepth1, "");
  // An area listed without a depth area is land.
  std::ifstream in(c_.dossier / sc::kFichierObjets);
  std::stringstream texte;
  texte << in.rdbuf();
  // Any "-> " in the objects file counts as an area listed at that point.
  const bool zone = texte.str().find("-> ") != std::string::npos;
  // The safety depth from the watch settings decides, with the depth answer and the listed-area
  // flag, whether the point is a shoal.
  if (juger_profondeur(depth1, zone, veille().securite) == Profondeur::Haut_fond) {
    ligne_alarme(*point_profondeur_);
    placer_alarme(panneau_->alarm_depth, *point_profondeur_);
    if (c_.alarme) c_.alarme(12);
  } else {
    panneau_->alarm_depth->hide();
  }
}

void VoletVectoriel::marqueur() {
  auto lire = [this](std::string_view nom) {
    try {
      return std::stoi(c_.registre.read_string(sc::kCle, sc::kSection, nom, "0"));
    } catch (const std::exception&) {
      return 0;
    }
  };
  // "lcy" counts up from the picture's bottom edge.
  const int hauteur = fond_.isNull() ? panneau_->image->height() : fond_.height();
  // With a 600-pixel picture, lcx 200 and lcy 150 put the marker's corner at (194, 444), centring
  // it on the point.
  panneau_->Shape2->move(lire(sc::kLcx) - kMarqueurDemiCote, hauteur - lire(sc::kLcy) - kMarqueurDemiCote);
  panneau_->Shape2->show();
  panneau_->Shape2->raise();
}

void VoletVectoriel::fixer_zoom(char lettre) {
  // The zoom letter is written to the shared registry before the request, for the server to read
  // with it.
  c_.registre.write_string(sc::kCle, sc::kSection, sc::kZoom, std::string(1, lettre));
  const t_position centre = carto_.valide() ? carto_.centre_vue() : c_.navire.position;
  vue_.envoyer_requete(texte_requete(sc::requete::kEchelle), sc::kTypeDessiner.data(), true, centre);
}

void VoletVectoriel::zoomer(bool avant, const t_position& autour) {
  vue_.envoyer_requete(texte_requete(avant ? sc::requete::kZoomAvant : sc::requete::kZoomArriere),
                       sc::kTypeDessiner.data(), true, autour);
}

void VoletVectoriel::centrer_sur(const t_position& p) {
  vue_.envoyer_requete(texte_requete(sc::requete::kCentrer), sc::kTypeDessiner.data(), true, p);
}

void VoletVectoriel::basculer_rotation(bool active) {
  // Forgetting the last position makes the next perspective redraw send a request even if the ship
  // has not moved.
  dernier_navire_.reset();
  if (active) {
    vue_.envoyer_requete(texte_requete(sc::requete::kPerspective), sc::kTypeDessiner.data(), true, c_.navire.position);
  } else {
    const t_position centre = carto_.valide() ? carto_.centre_vue() : c_.navire.position;
    vue_.envoyer_requete(texte_requete(sc::requete::kVuePlane), sc::kTypeDessiner.data(), true, centre);
  }
}

std::optional<std::string> VoletVectoriel::toucher_marque(QPoint point) {
  const auto i = vectorielle::toucher_marque(sortie_.marques, QPointF(point));
  if (!i) return std::nullopt;
  // The last mark hit is kept in `touchee_` for the pop-up menu's actions.
  touchee_ = sortie_.marques[*i].nom;
  return touchee_;
}

bool VoletVectoriel::deplacer_marque(const std::string& nom, QPoint depart, QPoint arrivee) {
  // A drop that barely moves is ignored, so a plain click on a mark never shifts it.
  if (!carto_.valide() || !deplacement_significatif(QPointF(depart), QPointF(arrivee))) return false;
  try {
    auto m = c_.marques.lire(nom);
    if (!m) return false;
    // The dropped point becomes the mark's new position through the current mapping.
    m->position = carto_.ecran_vers_geo(QPointF(arrivee));
    // The store rewrites the position texts with the position.
    c_.marques.modifier_marque(nom, *m);
    return true;
  } catch (const std::exception& e) {
    // A drop off the chart or a table gone: the mark stays where it was.
    if (c_.signaler) c_.signaler(e.what());
    return false;
  }
}

// Before any overlay pass the server's picture stands in for the drawn one.
QImage VoletVectoriel::image_affichee() const { return affichee_.isNull() ? fond_ : affichee_; }

void VoletVectoriel::appui(QPoint p, Qt::MouseButton b) {
  if (b == Qt::LeftButton) {
    depart_ = p;
    bouton_gauche_ = true;
    saisie_.reset();
    // Marks can be grabbed only in the routes tab; in the navigation tab a click selects one
    // instead.
    if (c_.fenetre.onglets->currentIndex() != 0) saisie_ = toucher_marque(p);
    return;
  }
  if (b == Qt::RightButton) {
    // A right click records the mark under the pointer and the clicked position for the menu's
    // actions; with no valid mapping the zoom buttons keep using the ship.
    toucher_marque(p);
    cible_ = carto_.ecran_vers_geo(QPointF(p));
    cible_connue_ = carto_.valide();
    menu_volet_->popup(panneau_->image->mapToGlobal(p));
  }
}

void VoletVectoriel::relache(QPoint p, Qt::MouseButton b) {
  if (b != Qt::LeftButton || !bouton_gauche_) return;
  bouton_gauche_ = false;
  if (saisie_) {
    const std::string nom = *saisie_;
    saisie_.reset();
    if (deplacer_marque(nom, depart_, p)) redessiner_surcouches();
    return;
  }
  if (!carto_.valide()) return;
  const QPoint d = p - depart_;
  // A move beyond the threshold pans: the centre moves opposite to the hand, so dragging 50 pixels
  // right moves the centre 50 pixels left and the chart follows the pointer.
  if (std::abs(d.x()) > kSeuilGlisser || std::abs(d.y()) > kSeuilGlisser) {
    // The picture follows the hand: the new centre is the old one moved back.
    centrer_sur(carto_.centre_vue(-d.x(), -d.y()));
    return;
  }
  cible_ = carto_.ecran_vers_geo(QPointF(p));
  cible_connue_ = true;
  if (const auto nom = toucher_marque(p)) {
    // As on the raster pane: a mark clicked in the navigation tab becomes
    // the active waypoint, or is released when it is.
    if (c_.fenetre.onglets->currentIndex() == 0 && sources.activer_ou_liberer) sources.activer_ou_liberer(*nom);
    return;
  }
  // A short click away from any mark asks the server for information about that point.
  vue_.envoyer_requete(texte_requete(sc::requete::kInformation), sc::kTypeRepondre.data(), true, cible_);
}

void VoletVectoriel::molette(QPoint p, bool vers_le_bas) {
  // Turns within kVerrouMoletteMs of the last wheel zoom are dropped, so one fast spin does not
  // send a burst of zoom requests.
  if (verrou_molette_.isValid() && verrou_molette_.elapsed() < kVerrouMoletteMs) return;
  if (!carto_.valide()) return;
  // A turn towards the user zooms out, away zooms in, around the point under the pointer.
  zoomer(!vers_le_bas, carto_.ecran_vers_geo(QPointF(p)));
  verrou_molette_.start();
}

}  // namespace corvel::alvo::vectorielle
