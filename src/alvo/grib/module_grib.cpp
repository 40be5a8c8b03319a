#include "alvo/grib/module_grib.hpp"

#include <QApplication>
#include <QPainter>

#include <cmath>

#include "alvo/grib/fleches_grib.hpp"
#include "alvo/noyau/registre.hpp"
#include "platform/bus_client.hpp"
#include "platform/qt/process_start.hpp"
#include "platform/table.hpp"
#include "shared/contrats/gribdata.hpp"
#include "shared/contrats/messages.hpp"

namespace corvel::alvo::grib {

ModuleGrib::ModuleGrib(Contexte& c, interaction::ModuleInteraction& souris, loupe::ModuleLoupe* loupe)
    : c_(c), souris_(souris), loupe_(loupe) {}

ModuleGrib::~ModuleGrib() {
  // The services and hooks point at this module: none outlives it.
  c_.vent_grib = nullptr;
  c_.grib_vectoriel = nullptr;
  if (loupe_) {
    loupe_->fenetre().surcouches = nullptr;
    loupe_->fenetre().fermee = nullptr;
  }
  for (auto& a : items_)
    if (a) a->disconnect();
}

QAction* ModuleGrib::ajouter_item(QMenu* menu) {
  auto* a = menu->addAction(QStringLiteral("Fichiers GRIB"));
  a->setObjectName(QStringLiteral("Fichiers_GRIB"));
  adopter_item(a);
  return a;
}

void ModuleGrib::adopter_item(QAction* a) {
  for (const auto& i : items_)
    if (i == a) return;
  a->setCheckable(true);
  QObject::connect(a, &QAction::toggled, a, [this](bool coche) {
    if (!synchronisation_) cocher(coche);
  });
  items_.emplace_back(a);
  if (a->isChecked() != fleches_) {
    synchronisation_ = true;
    a->setChecked(fleches_);
    synchronisation_ = false;
  }
}

void ModuleGrib::cocher(bool coche) {
  fleches_ = coche;
  synchronisation_ = true;
  for (auto& a : items_)
    if (a) a->setChecked(coche);
  synchronisation_ = false;
  if (coche) demarrer_visionneuse();
  else fermer_visionneuse();
  if (c_.redessiner) c_.redessiner();
  if (loupe_ && loupe_->fenetre().isVisible()) loupe_->fenetre().redessiner();
}

void ModuleGrib::demarrer_visionneuse() {
  // A viewer just started takes a moment to put its window up: it is the one.
  if (fermee_ || platform::find_window(contrats::kTitreGrib) || visionneuse_.en_cours()) return;
  // An absent viewer is skipped silently: the table read shows what is there.
  auto recherche = platform::ProgramSearch::current();
  recherche.data_folder = c_.dossier;  // the installation, whatever the current directory
  const auto r = platform::start_program(kCommandeVisionneuse, c_.dossier, recherche);
  if (r.status == platform::StartStatus::started) visionneuse_.noter(r.pid, r.program);
}

void ModuleGrib::fermer_visionneuse() {
  if (platform::post_message(contrats::kTitreGrib, platform::WM_CLOSE)) {
    visionneuse_.oublier();
    return;
  }
  // Not on the bus: the one started here may still be on its way.
  visionneuse_.terminer();
}

const std::vector<PointGrib>& ModuleGrib::champ() {
  const auto f = c_.chemin(contrats::gribdata::kFichier);
  std::error_code ec;
  const auto date = std::filesystem::last_write_time(f, ec);
  if (ec) {
    champ_.clear();
    lu_.reset();
    return champ_;
  }
  const auto taille = std::filesystem::file_size(f, ec);
  if (lu_ && *lu_ == date && taille == taille_lue_) return champ_;
  try {
    champ_ = lire_gribdata(f);
    erreur_.clear();
  } catch (const platform::TableError& e) {
    champ_.clear();
    if (erreur_ != e.what() && c_.signaler) c_.signaler(std::string("GRIB : ") + e.what());
    erreur_ = e.what();
  }
  lu_ = date;
  taille_lue_ = taille;
  return champ_;
}

void ModuleGrib::nouvelles_donnees() {
  lu_.reset();
  if (fleches_ && loupe_ && loupe_->fenetre().isVisible()) loupe_->fenetre().redessiner();
}

std::optional<shared::t_vecteur> ModuleGrib::vent(const shared::t_position& p) { return vent_grib(champ(), p); }

void ModuleGrib::dessiner_loupe(QImage& image, const charts::t_carte& carte) {
  if (!fleches_) return;
  QPainter painter(&image);
  dessiner_fleches(painter, champ(), [&carte](const shared::t_position& p) -> std::optional<QPoint> {
    const auto px = carte.geo_vers_pixel(p, false);
    if (!px.dans_vue) return std::nullopt;
    return QPoint(px.x, px.y);
  });
}

void ModuleGrib::enregistrer(Registre& r) {
  ajouter_item(souris_.menus().carte);
  if (loupe_) {
    auto& l = loupe_->fenetre();
    ajouter_item(l.menu);
    l.surcouches = [this](QImage& image, const charts::t_carte& carte) { dessiner_loupe(image, carte); };
    // Closed, the magnifier keeps no arrows of its own; the viewer goes when
    // no item wants it.
    l.fermee = [this] {
      if (!fleches_) fermer_visionneuse();
    };
  }
  // The vector pane puts up its own item: once every module is there, it is
  // found by its caption and kept in step.
  r.demarrage([this] {
    for (auto* w : QApplication::allWidgets())
      if (auto* m = qobject_cast<QMenu*>(w))
        for (auto* a : m->actions())
          if (a->text() == QStringLiteral("Fichiers GRIB")) adopter_item(a);
  });
  r.calque(charts::Etape::Grib, [this](charts::ContexteCalque& cc) {
    dessinees_ = 0;
    if (!fleches_) return;
    dessinees_ = dessiner_fleches(cc.painter, champ(), [&cc](const shared::t_position& p) -> std::optional<QPoint> {
      const auto px = cc.carte.geo_vers_pixel(p, false);
      if (!px.dans_vue) return std::nullopt;
      return QPoint(px.x, px.y);
    });
  });
  c_.grib_vectoriel = [this](QPainter& painter, const Contexte::VersEcran& vers_ecran) {
    if (!fleches_) return;
    const QRect cadre = painter.device() ? QRect(0, 0, painter.device()->width(), painter.device()->height()) : QRect();
    dessiner_fleches(painter, champ(), [&](const shared::t_position& p) -> std::optional<QPoint> {
      const QPointF f = vers_ecran(p);
      if (!std::isfinite(f.x()) || !std::isfinite(f.y()) || !cadre.contains(f.toPoint())) return std::nullopt;
      return f.toPoint();
    });
  };
  c_.vent_grib = [this](const shared::t_position& p) { return vent(p); };
  // The session has told the viewer to close; one still on its way to the
  // bus is ended too, and nothing starts another.
  r.fermeture("grib", [this] {
    fermee_ = true;
    fermer_visionneuse();
  });
}

}  // namespace corvel::alvo::grib
