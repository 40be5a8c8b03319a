#include "alvo/dessin/module_dessin.hpp"

#include <QFileDialog>
#include <QMessageBox>
#include <QPainter>

#include "alvo/dessin/copie_sqlite.hpp"
#include "alvo/dessin/couleurs.hpp"
#include "alvo/navdata/marques.hpp"
#include "alvo/navdata/nom_libre.hpp"
#include "alvo/noyau/fenetre_tx25.hpp"
#include "alvo/noyau/registre.hpp"

namespace corvel::alvo::dessin {

namespace {

const QString kFiltre = QStringLiteral("Base de données PARADOX (*.db)");
// The same files whatever the case of their extension.
const QString kFiltreOuvrir = QStringLiteral("Base de données PARADOX (*.DB *.db)");
const std::vector<PointDessin> kAucunPoint;

}  // namespace

ModuleDessin::ModuleDessin(Contexte& c, interaction::ModuleInteraction& souris)
    : c_(c),
      souris_(souris),
      contexte_qt_(std::make_unique<QObject>()),
      fenetre_(std::make_unique<ui::Tdessin>(&c.fenetre)),
      menu_point_(std::make_unique<QMenu>(&c.fenetre)) {
  try {
    dessins_ = std::make_unique<Dessins>(c_.chemin(kFichierDessins));
  } catch (const std::exception& e) {
    // A damaged table is left as it is for the skipper to replace.
    if (c_.signaler) c_.signaler(e.what());
  }
  auto* ctx = contexte_qt_.get();
  auto outil = [&](const char* nom, const QString& aide) {
    auto* b = new QToolButton;
    b->setObjectName(QLatin1String(nom));
    b->setText(QLatin1String(nom));
    b->setToolTip(aide);
    b->setCheckable(true);
    TX25::ajouter_outil(c_.fenetre.page_routes, b);
    return b;
  };
  lignes_ = outil("Lignes", QStringLiteral("Dessin de lignes"));
  zones_ = outil("Zones", QStringLiteral("Dessin de polylignes"));
  QObject::connect(lignes_, &QToolButton::clicked, ctx, [this] {
    if (mode_) fenetre_->close(); else entrer(Nature::Ligne);
  });
  QObject::connect(zones_, &QToolButton::clicked, ctx, [this] {
    if (mode_) fenetre_->close(); else entrer(Nature::Zone);
  });
  QObject::connect(fenetre_.get(), &ui::Tdessin::fermee, ctx, [this] { sortir(); });
  QObject::connect(fenetre_->Nouvel_objet, &QPushButton::clicked, ctx, [this] { nouvel_objet(); });

  menu_point_->setObjectName(QStringLiteral("PopupMenu_dessin"));
  auto* marque = menu_point_->addAction(QStringLiteral("Ajouter une marque"));
  marque->setObjectName(QStringLiteral("Ajouter_marque"));
  auto* supprimer = menu_point_->addAction(QStringLiteral("Supprimer"));
  supprimer->setObjectName(QStringLiteral("Supprimer_dessin"));
  QObject::connect(marque, &QAction::triggered, ctx, [this] {
    proteger([this] {
      const std::string nom = navdata::nom_libre("M", c_.marques);
      c_.marques.ecrire_marque(nom, (c_.dossier / "icon" / "mark1.bmp").string(), navdata::kPasDeRoute, 1,
                               souris_.position_clic(), "");
      c_.vue.options.calques[0] = true;
    });
    redessiner();
  });
  QObject::connect(supprimer, &QAction::triggered, ctx, [this] {
    if (!touche_ || !dessins_ || *touche_ >= dessins_->points().size()) return;
    const std::string nom = dessins_->points()[*touche_].nom;
    touche_.reset();
    proteger([this, &nom] { dessins_->supprimer(nom); });
    redessiner();
  });

  menu_dessin_ = souris_.menus().carte->addMenu(QStringLiteral("Dessin"));
  menu_dessin_->setObjectName(QStringLiteral("Dessin"));
  auto item = [&](const QString& texte, const char* nom, void (ModuleDessin::*f)()) {
    auto* a = menu_dessin_->addAction(texte);
    a->setObjectName(QLatin1String(nom));
    QObject::connect(a, &QAction::triggered, ctx, [this, f] { (this->*f)(); });
  };
  item(QStringLiteral("Sauvegarder"), "Sauvegarder_dessins", &ModuleDessin::sauvegarder);
  item(QStringLiteral("Supprimer "), "Supprimer_dessins", &ModuleDessin::supprimer_tout);
  item(QStringLiteral("Rechercher"), "Rechercher_dessins", &ModuleDessin::rechercher);

  souris_.outil_dessin_actif = [this] { return mode_.has_value(); };
  souris_.point_dessin = [this](const shared::t_position& p) { ajouter_point(p); };
  souris_.point_dessin_touche = [this](interaction::Point p) {
    touche_ = point_touche(pixels_.pixels(), QPoint(p.x, p.y));
    return touche_.has_value();
  };
  souris_.menu_point_dessin = [this](QPoint global) { menu_point_->popup(global); };
  souris_.point_dessin_depose = [this](const shared::t_position& p) {
    if (!touche_ || !dessins_) return;
    proteger([this, &p] { dessins_->deplacer(*touche_, p); });
  };
}

ModuleDessin::~ModuleDessin() = default;

const std::vector<PointDessin>& ModuleDessin::points() const { return dessins_ ? dessins_->points() : kAucunPoint; }

template <class F>
void ModuleDessin::proteger(F&& f) {
  try {
    f();
  } catch (const std::exception& e) {
    if (c_.signaler) c_.signaler(e.what());
  }
}

void ModuleDessin::redessiner() {
  if (c_.redessiner) c_.redessiner();
}

// A drawing tool hides the other one and the route tool (made by the routes
// module, found by its name on the tab).
void ModuleDessin::entrer(Nature mode) {
  mode_ = mode;
  const bool lignes = mode == Nature::Ligne;
  lignes_->setChecked(lignes);
  zones_->setChecked(!lignes);
  lignes_->setVisible(lignes);
  zones_->setVisible(!lignes);
  if (auto* routes = c_.fenetre.page_routes->findChild<QWidget*>(QStringLiteral("Routes"))) routes->hide();
  fenetre_->setWindowTitle(lignes ? QStringLiteral("Dessin de lignes") : QStringLiteral("Dessin de polylignes"));
  nouvel_objet();
  fenetre_->show();
  fenetre_->raise();
}

void ModuleDessin::sortir() {
  mode_.reset();
  for (auto* b : {lignes_, zones_}) {
    b->setChecked(false);
    b->show();
  }
  if (auto* routes = c_.fenetre.page_routes->findChild<QWidget*>(QStringLiteral("Routes"))) routes->show();
}

void ModuleDessin::nouvel_objet() {
  proteger([this] { nom_ = navdata::nom_libre("L", c_.marques); });
}

void ModuleDessin::ajouter_point(const shared::t_position& p) {
  if (!mode_ || !dessins_) return;
  if (nom_.empty()) nouvel_objet();
  proteger([&] { dessins_->ajouter({nom_, *mode_, p, fenetre_->couleur()}); });
  redessiner();
}

void ModuleDessin::sauvegarder() {
  if (!dessins_) return;
  const QString nom = QFileDialog::getSaveFileName(&c_.fenetre, QStringLiteral("Sauvegarder"),
                                                   QString::fromStdString(c_.dossier.string()), kFiltre);
  if (nom.isEmpty()) return;
  proteger([&] { dessins_->sauvegarder(nom.toStdString()); });
}

void ModuleDessin::supprimer_tout() {
  if (!dessins_) return;
  if (QMessageBox::question(&c_.fenetre, QStringLiteral("Suppression des dessins"),
                            QStringLiteral("Voulez vous vraiment supprimer les dessins?"),
                            QMessageBox::Yes | QMessageBox::No) != QMessageBox::Yes)
    return;
  proteger([this] { dessins_->vider(); });
  pixels_.oublier();
  touche_.reset();
  etat_zones_.oublier();
  redessiner();
}

void ModuleDessin::rechercher() {
  if (!dessins_) return;
  const QString nom = QFileDialog::getOpenFileName(&c_.fenetre, QStringLiteral("Rechercher"),
                                                   QString::fromStdString(c_.dossier.string()), kFiltreOuvrir);
  if (nom.isEmpty()) return;
  try {
    dessins_->rechercher(nom.toStdString());
  } catch (const FichierNonDessins&) {
    c_.informer(kMsgPasDessins);
    return;
  } catch (const std::exception& e) {
    if (c_.signaler) c_.signaler(e.what());
    return;
  }
  pixels_.oublier();
  touche_.reset();
  redessiner();
}

void ModuleDessin::dessiner(charts::ContexteCalque& cc) {
  if (!dessins_) return;
  try {
    pixels_.calculer(dessins_->points(), dessins_->version(), cc.carte);
  } catch (const std::exception&) {
    // A satellite picture that cannot place a point: nothing drawn this pass.
    pixels_.oublier();
    return;
  }
  dessin::dessiner(cc.painter, cc.image, dessins_->points(), pixels_.pixels());
}

void ModuleDessin::dessiner_vectoriel(QPainter& p, const std::function<QPointF(const shared::t_position&)>& vers_ecran,
                                      std::optional<QPointF> navire) {
  if (!dessins_) return;
  const auto& points = dessins_->points();
  std::vector<QPoint> pixels;
  std::vector<std::pair<int, int>> paires;
  pixels.reserve(points.size());
  paires.reserve(points.size());
  for (const auto& pt : points) {
    pixels.push_back(vers_ecran(pt.position).toPoint());
    paires.emplace_back(pixels.back().x(), pixels.back().y());
  }
  // Written only when they moved: a new frame, a drag, a changed drawing.
  if (paires != pixels_vectoriels_ || dessins_->version() != version_vectoriels_) {
    try {
      dessins_->ecrire_pixels_vectoriels(paires);
      pixels_vectoriels_ = paires;
      version_vectoriels_ = dessins_->version();
      ecriture_signalee_ = false;
    } catch (const std::exception& e) {
      // A busy or changed table: tried again at the next pass, told once.
      if (!ecriture_signalee_ && c_.signaler) c_.signaler(e.what());
      ecriture_signalee_ = true;
    }
  }
  if (auto* image = dynamic_cast<QImage*>(p.device())) dessin::dessiner(p, *image, points, pixels);
  p.save();
  p.setBrush(Qt::NoBrush);
  for (std::size_t i = 0; i < points.size(); ++i) {
    p.setPen(QPen(couleur_dessin(points[i].couleur), 1));
    p.drawEllipse(QPointF(pixels[i]), 3, 3);
  }
  p.restore();

  if (!navire) return;
  const auto zones = polygones_zones(points, pixels);
  if (zones.empty()) {
    etat_zones_vectoriel_.oublier();
    return;
  }
  if (etat_zones_vectoriel_.changement(dans_les_zones(zones, navire->toPoint())) && c_.alarme) c_.alarme(kAlarmeZone);
}

void ModuleDessin::tester_zones(charts::ContexteCalque& cc) {
  if (!cc.navire.connu || !dessins_) return;
  const auto zones = polygones_zones(dessins_->points(), pixels_.pixels());
  if (zones.empty()) {
    etat_zones_.oublier();
    return;
  }
  charts::PixelVue v;
  try {
    v = cc.carte.geo_vers_pixel(cc.navire.position, false);
  } catch (const std::exception&) {
    return;
  }
  if (!v.dans_vue) return;
  if (etat_zones_.changement(dans_les_zones(zones, QPoint(v.x, v.y))) && c_.alarme) c_.alarme(kAlarmeZone);
}

void ModuleDessin::enregistrer(Registre& r) {
  r.calque(charts::Etape::Dessin, [this](charts::ContexteCalque& cc) { dessiner(cc); });
  r.calque(charts::Etape::ZonesRestreintes, [this](charts::ContexteCalque& cc) { tester_zones(cc); });
  r.fermeture("fenêtre de dessin", [this] { fenetre_->hide(); });
}

}  // namespace corvel::alvo::dessin
