/*
 * Keeps the boat's speed polar for the module's whole life and wires it into the program. The
 * constructor loads the working table, computes the best VMG and installs hooks on the readings,
 * ownship and context objects; the destructor clears those hooks, since each one captures this.
 * The magnifier gets a "Performances" panel that a 150 ms timer refreshes while it is shown. Each
 * refresh reads the live wind to pick the range and to set the close-hauled angle. enregistrer
 * adds the startup menus, the saved beating item, a per-cycle VMG step and the raster lay-line
 * layer. Both views build their Scene from the ship, the active waypoint and vmg_.
 */
#include "alvo/performance/module_performance.hpp"

#include <QActionGroup>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QVBoxLayout>

#include <cmath>

#include "alvo/charts/orthodromie.hpp"
#include "alvo/noyau/fenetre_tx25.hpp"
#include "alvo/noyau/registre.hpp"
#include "alvo/performance/tables_polaire.hpp"
#include "alvo/performance/textes.hpp"
#include "platform/paths.hpp"
#include "platform/registry.hpp"
#include "shared/decimal_text.hpp"

namespace corvel::alvo::performance {

namespace fs = std::filesystem;

namespace {

std::string g(double v) { return shared::format_general(v); }

// The chart's course is widened to double for the lay-line vector.
shared::t_vecteur vers_vecteur(const charts::DistanceCap& d) { return {d.distance, static_cast<double>(d.cap)}; }

}  // namespace

ModulePerformance::ModulePerformance(Contexte& c, fs::path commun, loupe::ModuleLoupe& loupe,
                                     releves::ModuleReleves& releves, navdata::ModuleMarques& marques,
                                     ownship::ModuleNavire& navire)
    : c_(c), commun_(std::move(commun)), loupe_(loupe), releves_(releves), marques_(marques), navire_(navire) {
  // The message goes through the context's signaler when one is set. open() returns at once, and
  // WA_DeleteOnClose frees the box when it closes.
  avertir = [this](const QString& texte) {
    if (c_.signaler) c_.signaler(texte.toStdString());
    auto* b = new QMessageBox(QMessageBox::Warning, QStringLiteral("Polaires"), texte, QMessageBox::Ok, &loupe_.fenetre());
    b->setAttribute(Qt::WA_DeleteOnClose);
    b->open();
  };
  // The working polar of the last session, so that the lay-lines are there
  // before any load.
  try {
    // A missing table keeps the all-zero grid. An unreadable one throws before grille_ is
    // assigned, so it is reported, the grid stays zero, and construction goes on.
    const fs::path valpol = platform::resolve_path(commun_, kValpol);
    if (fs::is_regular_file(valpol)) grille_ = lire_table_polaire(valpol);
  } catch (const std::exception& e) {
    if (c_.signaler) c_.signaler(std::string("valpol.db illisible : ") + e.what());
  }
  calculer_vmg();
  installer_loupe();
  // These hooks capture this; the destructor resets each of them.
  releves_.comparer = [this](const fs::path& copie, bool reference) { comparer(copie, reference); };
  navire_.vitesse_theorique = [this] {
    const auto& n = c_.navire;
    // The target speed for the live true wind and the heading through the water, taken from the
    // current grid.
    return VitesseCible(grille_, n.vent_reel.longueur, n.vent_reel.direction, n.surface.direction);
  };
  // The vector view measures distance and course on its own chart.
  c_.laylines_vectorielles = [this](QPainter& p, const Contexte::VersEcran& ecran) {
    const auto s = scene();
    if (!s) return;
    dessiner_laylines(p, *s, ecran, [this](const shared::t_position& a, const shared::t_position& b) {
      return vers_vecteur(charts::distance_et_cap(a, b, c_.vue.carte()));
    });
  };
}

ModulePerformance::~ModulePerformance() {
  releves_.comparer = nullptr;
  navire_.vitesse_theorique = nullptr;
  c_.laylines_vectorielles = nullptr;
  // The magnifier outlives this module: what was put in it goes now.
  minuterie_.reset();
  delete panneau_.data();
  delete performances_.data();
}

void ModulePerformance::installer_loupe() {
  auto& f = loupe_.fenetre();
  panneau_ = new ui::PanneauPerformances(&f);
  panneau_->hide();
  // The panel goes right after the view, with stretch 1. When the layout is not a QVBoxLayout, the
  // panel gets no place in it.
  if (auto* l = qobject_cast<QVBoxLayout*>(f.layout())) l->insertWidget(l->indexOf(f.vue) + 1, panneau_, 1);
  performances_ = new QAction(QStringLiteral("Performances"), &f);
  performances_->setObjectName(QStringLiteral("Performances"));
  performances_->setCheckable(true);
  // The action joins the magnifier's details action group when that action has one.
  if (auto* groupe = f.details->actionGroup()) groupe->addAction(performances_);
  f.menu->insertAction(f.ais, performances_);
  QObject::connect(performances_, &QAction::triggered, panneau_, [this] { montrer_panneau(); });
  // Checking any other magnifier mode takes the panel away.
  for (QAction* mode : {f.details, f.courants, f.satellites, f.routiere})
    QObject::connect(mode, &QAction::toggled, panneau_, [this](bool coche) {
      if (coche) quitter_panneau();
    });
  minuterie_ = std::make_unique<QTimer>();
  minuterie_->setInterval(150);
  // The timer stops itself once the window is hidden; montrer_panneau starts it again.
  QObject::connect(minuterie_.get(), &QTimer::timeout, panneau_, [this] {
    if (!loupe_.fenetre().isVisible()) {
      minuterie_->stop();
      return;
    }
    rafraichir();
  });
  panneau_->gamme_choisie = [this] { rafraichir(); };
  // The reference polar loads with courant false, hence the negation.
  panneau_->polaire_choisie = [this](bool reference) {
    charger(!reference);
    rafraichir();
  };
}

void ModulePerformance::montrer_panneau() {
  auto& f = loupe_.fenetre();
  // The action is checked here too, for calls that do not come through the menu.
  performances_->setChecked(true);
  f.vue->hide();
  f.zoom_bar->hide();
  // The tide fields give their room to the panel while it is shown.
  caches_.clear();
  if (auto* l = f.layout())
    for (int i = 0; i < l->count(); ++i)
      if (auto* sous = l->itemAt(i)->layout(); sous && sous->indexOf(f.Edit1) >= 0)
        for (int j = 0; j < sous->count(); ++j)
          if (auto* w = sous->itemAt(j)->widget(); w && !w->isHidden()) {
            caches_.emplace_back(w);
            w->hide();
          }
  panneau_->show();
  f.setWindowTitle(QStringLiteral("Performances"));
  // -1 never equals a range index, so the next refresh resets the range combo to the live wind.
  gamme_vivante_ = -1;
  rafraichir();
  if (!f.amarree()) {
    // Floating, the window grows (within its limits) to show the whole panel.
    const QSize voulu = f.sizeHint().expandedTo(f.size());
    if (voulu != f.size()) f.resize(voulu);
  }
  minuterie_->start();
}

void ModulePerformance::quitter_panneau() {
  // There is nothing to undo when the panel was never built or is already hidden.
  if (!panneau_ || panneau_->isHidden()) return;
  minuterie_->stop();
  panneau_->hide();
  loupe_.fenetre().vue->show();
  for (auto& w : caches_)
    if (w) w->show();
  caches_.clear();
}

bool ModulePerformance::charger(bool courant) {
  try {
    // grille_ is assigned only when ChargerPolaire returns, so a failure leaves the grid, the VMG
    // and the view as they were.
    grille_ = ChargerPolaire(commun_, c_.navire.nom, courant);
  } catch (const std::exception& e) {
    avertir(QString::fromUtf8(e.what()));
    return false;
  }
  calculer_vmg();
  if (c_.redessiner) c_.redessiner();
  return true;
}

void ModulePerformance::comparer(const fs::path& copie, bool reference) {
  // charger takes courant, so the reference flag is negated. A failed load has already been
  // reported and ends the comparison.
  if (!charger(!reference)) return;
  try {
    auto periode = releves_.preparation().fenetre_temps().periode();
    // Without a period in the analysis window, the copy's first and last dates bound the update.
    // An empty or dateless copy ends the comparison without a message.
    if (!periode) {
      const auto debut = premiere_date(copie), fin = derniere_date(copie);
      if (!debut || !fin) return;
      periode = std::make_pair(*debut, *fin);
    }
    MettreAJourPolaire(commun_, copie, periode->first, periode->second);
  } catch (const std::exception& e) {
    avertir(QString::fromUtf8(e.what()));
  }
}

// The VMG follows the live wind's column, not the range chosen in the panel.
void ModulePerformance::calculer_vmg() { vmg_ = meilleurs_vmg(grille_, colonne_affichee(c_.navire.vent_reel.longueur)); }

void ModulePerformance::rafraichir() {
  if (!panneau_) return;
  auto& p = *panneau_;
  const auto& n = c_.navire;
  // Minus one, because the combo counts ranges from 0 and columns from 1.
  const int vivante = colonne_affichee(n.vent_reel.longueur) - 1;
  if (vivante != gamme_vivante_) {
    // The range follows the live wind; a range chosen by hand stays until
    // the wind changes range.
    gamme_vivante_ = vivante;
    p.set_gamme(vivante);
  }
  // The range shown, whether it follows the live wind or was chosen by hand.
  const int j = p.gamme->currentIndex() + 1;
  const MeilleursVmg m = meilleurs_vmg(grille_, j);
  const int angle = angle_vent(n.vent_reel.direction, n.surface.direction);
  ui::AffichagePerformances a;
  // Wind angles above 180 put the boat on the port side.
  a.babord = angle > 180;
  // The best upwind angle of the side shown becomes the close-hauled angle;
  // a polar without any upwind speed leaves the user's angle alone.
  if ((a.babord ? m.babord_pres : m.tribord_pres).existe()) c_.navire.ravs = angle_pres(m, a.babord);
  // o is the off-wind angle; a port record stores 360 minus it, and that is undone here. At 6
  // knots and 45°, VMG is |cos 45°| × 6, or 4.24 knots. A record that does not exist leaves both
  // of its texts as they are.
  auto lignes = [&](const Record& r, std::string& vmg, std::string& cible) {
    if (!r.existe()) return;
    const double o = a.babord ? 360.0 - r.angle : r.angle;
    vmg = "VMG: " + g(std::round(std::abs(std::cos(o * M_PI / 180.0) * r.vitesse) * 100.0) / 100.0) + " nd";
    cible = "Cible: " + g(r.vitesse) + " nd au " + g(o) + "°";
  };
  lignes(a.babord ? m.babord_pres : m.tribord_pres, a.vmg_pres, a.cible_pres);
  lignes(a.babord ? m.babord_portant : m.tribord_portant, a.vmg_portant, a.cible_portant);
  // Thirty-six speeds, one for every 5° off the wind from 5 to 180, read from the shown side's
  // rows in column j.
  for (int o = 5; o <= 180; o += 5)
    a.vitesses[static_cast<std::size_t>(o / 5 - 1)] =
        grille_[static_cast<std::size_t>((a.babord ? rangee_babord(o) : rangee_tribord(o)) - 1)]
               [static_cast<std::size_t>(j - 1)];
  // The speed scale is 8 knots, or 16 when the side's fastest cell passes 8.
  a.echelle = vitesse_maxi(grille_, j, a.babord) > 8.0 ? 16.0 : 8.0;
  a.vitesse_navire = n.surface.longueur;
  // Folded into 0..180 off the wind; an angle of 360 gives 0.
  a.hors_vent = angle > 180 ? 360 - angle : angle;
  std::optional<double> angle_wp;
  if (marques_.wp().actif()) {
    const auto d = charts::distance_et_cap(n.position, marques_.wp().position(), c_.vue.carte());
    // The raw difference between the bearing to the waypoint and the course over ground, not
    // brought into 0..360.
    angle_wp = d.cap - n.fond.direction;
  }
  a.textes = textes_performance(n, grille_, angle_wp);
  p.afficher(a);
}

std::optional<Scene> ModulePerformance::scene() const {
  // The menu actions exist only once installer_menus has run at startup. Until then, and without
  // an active waypoint or a ticked item, nothing is drawn.
  if (!marques_.wp().actif() || !louvoyage_ || !portant_) return std::nullopt;
  if (!louvoyage_->isChecked() && !portant_->isChecked()) return std::nullopt;
  Scene s;
  const auto& n = c_.navire;
  s.navire = n.position;
  s.wp = marques_.wp().position();
  s.twd = n.vent_reel.direction;
  s.ravs = n.ravs;
  s.courant = n.courant;
  s.vitesse_surface = n.surface.longueur;
  // The lay-lines use the live wind column's VMG from calculer_vmg, not the panel's range.
  s.vmg = vmg_;
  s.louvoyage = louvoyage_->isChecked();
  s.portant = portant_->isChecked();
  return s;
}

void ModulePerformance::installer_menus() {
  QMenu* menu = nullptr;
  // The last "Affichage" menu found is used, and one is added when the menu bar has none.
  for (auto* a : c_.fenetre.menuBar()->actions())
    if (a->menu() && a->text() == QStringLiteral("Affichage")) menu = a->menu();
  if (!menu) menu = c_.fenetre.menuBar()->addMenu(QStringLiteral("Affichage"));
  auto item = [&](const QString& texte, const char* nom) {
    auto* a = menu->addAction(texte);
    a->setObjectName(QString::fromLatin1(nom));
    a->setCheckable(true);
    // Ticking or unticking either item redraws at once.
    QObject::connect(a, &QAction::toggled, a, [this] {
      if (c_.redessiner) c_.redessiner();
    });
    return a;
  };
  louvoyage_ = item(QStringLiteral("Lay-line de louvoyage"), "Lay_line_louvoyage");
  portant_ = item(QStringLiteral("Lay-line de portant"), "Lay_line_portant");
  bool coche = false;
  try {
    // Only the beating item is stored, and an unreadable setting leaves it unticked. The running
    // item always starts unticked.
    coche = c_.registre.read_bool(platform::kKeyCorvel, platform::kSectionAlvo, "layline", false);
  } catch (const std::exception&) {
  }
  louvoyage_->setChecked(coche);
}

void ModulePerformance::enregistrer(Registre& r) {
  r.demarrage([this] { installer_menus(); });
  // After the session's settings, so that the item's last state is kept.
  r.fermeture("lay-lines", [this] {
    if (louvoyage_)
      c_.registre.write_bool(platform::kKeyCorvel, platform::kSectionAlvo, "layline", louvoyage_->isChecked());
  });
  // Recomputed each ship cycle, so the lay-lines follow the wind's speed band.
  r.pas(EtapeCycle::Navire, "meilleure VMG", [this](EtatCycle&) { calculer_vmg(); });
  r.calque(charts::Etape::LayLines, [this](charts::ContexteCalque& k) {
    const auto s = scene();
    if (!s) return;
    try {
      dessiner_laylines(
          k.painter, *s,
          [&k](const shared::t_position& p) {
            const auto px = k.carte.geo_vers_pixel(p, true);
            return QPointF(px.x, px.y);
          },
          [&k](const shared::t_position& a, const shared::t_position& b) {
            return vers_vecteur(charts::distance_et_cap(a, b, k.carte));
          });
    } catch (const std::exception& e) {
      // A drawing failure is reported and kept inside the layer callback.
      if (c_.signaler) c_.signaler(e.what());
    }
  });
}

}  // namespace corvel::alvo::performance
