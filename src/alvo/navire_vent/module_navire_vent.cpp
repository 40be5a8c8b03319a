#include "alvo/navire_vent/module_navire_vent.hpp"

#include <QAction>
#include <QApplication>
#include <QEvent>
#include <QMenu>
#include <QMessageBox>
#include <QToolButton>

#include <cmath>

#include "alvo/charts/orthodromie.hpp"
#include "alvo/navire_vent/vent_vrai.hpp"
#include "alvo/noyau/fenetre_tx25.hpp"
#include "alvo/intake/schemas.hpp"
#include "alvo/noyau/registre.hpp"
#include "alvo/ownship/schemas.hpp"
#include "alvo/ownship/triangle.hpp"
#include "platform/bus_client.hpp"
#include "platform/ini_file.hpp"
#include "platform/registry.hpp"
#include "platform/table.hpp"
#include "shared/contrats/messages.hpp"
#include "shared/conversion.hpp"
#include "shared/rounding.hpp"

namespace corvel::alvo::navire_vent {

namespace {

QString q(const std::string& s) { return QString::fromStdString(s); }

int arrondi(double v) { return static_cast<int>(shared::round_half_even_int(v)); }

// Keeps the manual-wind panel centred when the main window is resized.
class CentragePanneau : public QObject {
 public:
  // Owned by `parent`, so that it goes with the module, before the window.
  CentragePanneau(QWidget* fenetre, std::function<void()> placer, QObject* parent)
      : QObject(parent), placer_(std::move(placer)) {
    fenetre->installEventFilter(this);
  }
  bool eventFilter(QObject* o, QEvent* e) override {
    if (e->type() == QEvent::Resize) placer_();
    return QObject::eventFilter(o, e);
  }

 private:
  std::function<void()> placer_;
};

constexpr int kHautPanneauVent = TX25::kHauteurOnglets + 50;

// The sponsor caption the alarm-box report is announced to.
constexpr const char* kLegendeSponsorDefaut = "XXXXXXXXXX";

}  // namespace

ModuleNavireVent::ModuleNavireVent(Contexte& c, interaction::ModuleInteraction& interaction, LiensNavireVent liens)
    : c_(c),
      interaction_(interaction),
      liens_(std::move(liens)),
      generateur_(liens_.graine),
      contexte_qt_(std::make_unique<QObject>()),
      fenetre_(std::make_unique<ui::Tinformations_navire>(&c.fenetre)),
      simul_(std::make_unique<ui::Tsimul>(&c.fenetre)) {
  fenetre_->setWindowFlag(Qt::Window);
  simul_->setWindowFlag(Qt::Window);
  auto* ctx = contexte_qt_.get();
  auto& f = *fenetre_;
  for (int n = 1; n <= kNombreBarres; ++n) {
    QObject::connect(f.barre(n), &QScrollBar::valueChanged, ctx, [this, n](int v) { regler(n, v); });
    QObject::connect(f.champ(n), &QLineEdit::editingFinished, ctx, [this, n] {
      regler(n, position_saisie(n, fenetre_->champ(n)->text().toStdString()));
    });
  }
  QObject::connect(f.simulationbox, &QCheckBox::clicked, ctx, [this](bool coche) { simulationboxClick(coche); });
  QObject::connect(f.Button1, &QPushButton::clicked, ctx, [this] { Button1Click(); });
  QObject::connect(f.Valider, &QPushButton::clicked, ctx, [this] { valider_nom(); });
  QObject::connect(simul_->BitBtn1, &QPushButton::clicked, ctx, [this] { valider_simul(); });

  // The ship button on the "Navigation" tools; the main window's simulation
  // controls and manual-wind panel over the chart, hidden until simulating.
  SpeedButton20 = new QToolButton;
  SpeedButton20->setObjectName(QStringLiteral("SpeedButton20"));
  SpeedButton20->setText(QStringLiteral("Informations navire"));
  TX25::ajouter_outil(c.fenetre.page_navigation, SpeedButton20);
  QObject::connect(SpeedButton20, &QToolButton::clicked, ctx, [this] { montrer(); });
  panneau_simulation_ = new ui::PanneauSimulation(&c.fenetre);
  panneau_simulation_->adjustSize();
  panneau_simulation_->hide();
  panneau_vent_ = new ui::PanneauVent(&c.fenetre);
  panneau_vent_->adjustSize();
  panneau_vent_->hide();
  new CentragePanneau(&c.fenetre, [this] { placer_panneau_vent(); }, ctx);
  auto& ps = *panneau_simulation_;
  QObject::connect(ps.ScrollBar2, &QScrollBar::valueChanged, ctx, [this](int v) { regler(kSurfaceVitesse, 500 - v); });
  QObject::connect(ps.Edit1, &QLineEdit::editingFinished, ctx, [this] {
    regler(kSurfaceCap, position_saisie(kSurfaceCap, panneau_simulation_->Edit1->text().toStdString()));
  });
  QObject::connect(ps.alarmes, &QPushButton::clicked, ctx, [this] {
    simul_->show();
    simul_->raise();
  });
  auto& pv = *panneau_vent_;
  QObject::connect(pv.rotation, &QScrollBar::valueChanged, ctx, [this](int v) {
    if (v == 0 || panneau_vent_->Timer3.isActive()) return;
    panneau_vent_->Timer3.start();
    tick_timer3(true);
  });
  QObject::connect(&pv.Timer3, &QTimer::timeout, ctx,
                   [this] { tick_timer3(QApplication::mouseButtons().testFlag(Qt::LeftButton)); });
  QObject::connect(pv.force, &QScrollBar::valueChanged, ctx, [this](int v) { regler(kVentVitesse, 500 - v); });

  // A reading switched on again ends the simulation.
  QObject::connect(c.fenetre.GPS1, &QCheckBox::toggled, ctx, [this](bool coche) {
    if (coche && simulation_) simulationboxClick(false);
  });

  // The ship menu's wind commands and the window.
  auto* menu = interaction_.menus().navire;
  menu->addSeparator();
  auto commande = [this, menu](const QString& texte, const char* nom, Commande cmd) {
    auto* a = menu->addAction(texte);
    a->setObjectName(QLatin1String(nom));
    a->setCheckable(true);
    // The command decides the tick itself from the state before the click.
    QObject::connect(a, &QAction::triggered, contexte_qt_.get(), [this, a, cmd] {
      a->setChecked(!a->isChecked());
      fixer_vent(cmd);
    });
    return a;
  };
  babord_ = commande(QStringLiteral("Fixer vent babord amure"), "Fixer_vent_babord", Commande::Babord);
  tribord_ = commande(QStringLiteral("Fixer vent tribord amure"), "Fixer_vent_tribord", Commande::Tribord);
  grib_ = commande(QStringLiteral("Fixer vent GRIB"), "Fixer_vent_grib", Commande::Grib);
  actualiser_ = menu->addAction(QStringLiteral("Actualiser"));
  actualiser_->setObjectName(QStringLiteral("Actualiser_vent"));
  actualiser_->setEnabled(false);
  QObject::connect(actualiser_, &QAction::triggered, ctx, [this] { actualiser_vent(); });
  menu->addSeparator();
  informations_ = menu->addAction(QStringLiteral("Informations navire"));
  informations_->setObjectName(QStringLiteral("Informations_navire"));
  QObject::connect(informations_, &QAction::triggered, ctx, [this] { montrer(); });

  c_.reappliquer_vent_grib = [this] { reappliquer_grib(); };
  barres_.regler(kRemontee, arrondi(c_.navire.ravs));
  for (int n = 1; n <= kNombreBarres; ++n) {
    QSignalBlocker b(fenetre_->barre(n));
    fenetre_->barre(n)->setValue(barres_[n]);
    fenetre_->champ(n)->setText(q(texte_barre(n, barres_[n])));
  }
}

ModuleNavireVent::~ModuleNavireVent() {
  c_.reappliquer_vent_grib = nullptr;
  contexte_qt_.reset();
}

ownship::CalculDistanceCap ModuleNavireVent::distance_cap() const {
  return [this](const shared::t_position& a, const shared::t_position& b) {
    const auto d = charts::distance_et_cap(a, b, c_.vue.carte());
    return ownship::DistanceCap{d.distance, static_cast<double>(d.cap)};
  };
}

QAction* ModuleNavireVent::action(Commande c) const {
  switch (c) {
    case Commande::Babord: return babord_;
    case Commande::Tribord: return tribord_;
    case Commande::Grib: return grib_;
  }
  return nullptr;
}

// ---- bars ----

void ModuleNavireVent::regler(int barre, int position) {
  barres_.regler(barre, position);
  const int p = barres_[barre];
  {
    QSignalBlocker b(fenetre_->barre(barre));
    fenetre_->barre(barre)->setValue(p);
  }
  fenetre_->champ(barre)->setText(q(texte_barre(barre, p)));
  if (barre == kRemontee) c_.navire.ravs = p;
  if (barre == kVentVitesse) {
    QSignalBlocker b(panneau_vent_->force);
    panneau_vent_->force->setValue(500 - p);
  }
  if (barre != kFondCap && barre != kFondVitesse) validation();
}

void ModuleNavireVent::raz_vent() {
  for (int b = kApparentCap; b <= kVentVitesse; ++b) regler(b, 0);
}

void ModuleNavireVent::vent_reel(const shared::t_vecteur& v) {
  raz_vent();
  BarresNavire t;
  t.vent_reel(v);
  regler(kVentCap, t[kVentCap]);
  regler(kVentVitesse, t[kVentVitesse]);
}

// ---- simulation ----

void ModuleNavireVent::validation() {
  if (!simulation_) return;
  auto& n = c_.navire;
  n.surface = barres_.vecteur(kSurfaceCap);
  n.courant = barres_.vecteur(kCourantCap);
  ownship::vecteur_fond(n, distance_cap());
  regler(kFondCap, arrondi(n.fond.direction) % 360);
  regler(kFondVitesse, arrondi(n.fond.longueur * 10.0));
  auto& ps = *panneau_simulation_;
  ps.Edit1->setText(fenetre_->champ(kSurfaceCap)->text());
  ps.Edit5->setText(fenetre_->champ(kSurfaceVitesse)->text());
  QSignalBlocker b(ps.ScrollBar2);
  ps.ScrollBar2->setValue(500 - barres_[kSurfaceVitesse]);
}

void ModuleNavireVent::simulationboxClick(bool coche) {
  auto& f = c_.fenetre;
  if (coche && c_.mode == Mode::Flotte) {
    // A control station follows reported ships: it never simulates.
    fenetre_->simulationbox->setChecked(false);
    return;
  }
  fenetre_->simulationbox->setChecked(coche);
  simulation_ = coche;
  donnees_surface_ = coche;
  if (coche) {
    panneau_simulation_->show();
    panneau_simulation_->raise();
    for (QWidget* w : std::initializer_list<QWidget*>{f.Label_gps, f.GPS1, f.Image52, f.Image3}) w->hide();
    f.GPS1->setChecked(false);
    validation();
    if (liens_.intervalle_lecture) liens_.intervalle_lecture(kIntervalleSimulation, true);
    regler(kVentVitesse, kVentSimulation);
    placer_panneau_vent();
    panneau_vent_->show();
    panneau_vent_->raise();
    fenetre_->close();
    return;
  }
  panneau_simulation_->hide();
  panneau_vent_->hide();
  simul_->hide();
  regler(kVentVitesse, 0);
  if (c_.mode == Mode::Normal) {
    f.Label_gps->show();
    f.GPS1->show();
    if (liens_.intervalle_lecture) liens_.intervalle_lecture(kIntervalleNormal, false);
  }
  regler(kFondVitesse, 0);
  c_.navire.fond.longueur = 0.0;
}

void ModuleNavireVent::pas_simule(int intervalle_ms) {
  validation();
  navire_vent::pas_simule(c_.navire, intervalle_ms, generateur_);
  ownship::sauver_position(c_.navire, c_.fichiers);
}

void ModuleNavireVent::suivre_remontee() {
  // The close-hauled angle may have come from the polar.
  if (arrondi(c_.navire.ravs) == barres_[kRemontee]) return;
  barres_.regler(kRemontee, arrondi(c_.navire.ravs));
  QSignalBlocker b(fenetre_->barre(kRemontee));
  fenetre_->barre(kRemontee)->setValue(barres_[kRemontee]);
  fenetre_->champ(kRemontee)->setText(q(texte_barre(kRemontee, barres_[kRemontee])));
}

void ModuleNavireVent::etape_vent(EtatCycle& e) {
  // Followed in every mode: the polar sets it whether or not the wind is computed here.
  suivre_remontee();
  if (c_.mode == Mode::Flotte) return;
  const auto& t = e.transfert;
  if (t.donnees_eau) donnees_surface_ = true;
  SourcesVent s;
  s.vent_fixe = barres_.vecteur(kVentCap);
  s.apparent_recu = t.vent_apparent_vitesse.has_value() || t.vent_apparent_direction.has_value();
  s.vrai_recu = t.vent_reel_vitesse.has_value() || t.vent_reel_direction.has_value();
  s.donnees_surface = donnees_surface_ || simulation_;
  s.simulation = simulation_;
  vent_vrai(c_.navire, s, distance_cap());
  suivre_remontee();
  if (simulation_)
    for (const auto& [colonne, valeur] : remplir_simulation(generateur_)) e.colonnes[colonne] = valeur;
}

// ---- window ----

void ModuleNavireVent::montrer() {
  auto& f = *fenetre_;
  const auto& n = c_.navire;
  const auto lat = shared::deg_min_vers_texte(shared::decimal_vers_deg_min(n.position.latitude), shared::kLatitude);
  const auto lon = shared::deg_min_vers_texte(shared::decimal_vers_deg_min(n.position.longitude), shared::kLongitude);
  f.Edit1->setText(q(lat.degres).trimmed());
  f.Edit2->setText(q(lat.minutes).trimmed());
  f.Edit5->setText(q(lat.hemisphere));
  f.Edit3->setText(q(lon.degres).trimmed());
  f.Edit4->setText(q(lon.minutes).trimmed());
  f.Edit6->setText(q(lon.hemisphere));
  f.champ(kFondCap)->setText(q(texte_cap_fond(n.fond.direction)));
  f.champ(kFondVitesse)->setText(q(texte_vitesse_fond(n.fond.longueur)));
  f.Edit9->setText(q(n.nom));
  suivre_remontee();
  f.pages->setCurrentWidget(f.page_simulation);
  const QWidget* nav = c_.fenetre.page_navigation;
  f.adjustSize();
  f.move(QPoint(SpeedButton20->mapToGlobal(QPoint(0, 0)).x(), nav->mapToGlobal(QPoint(0, nav->height())).y() + 22));
  f.show();
  f.raise();
}

void ModuleNavireVent::Button1Click() {
  auto& f = *fenetre_;
  auto& n = c_.navire;
  auto lire = [](QLineEdit* d, QLineEdit* m, QLineEdit* h, int genre, double actuel) -> std::optional<double> {
    shared::t_deg_min r = shared::decimal_vers_deg_min(actuel);
    // The minutes are shown with a point; a comma typed in reads as well.
    const std::string minutes = m->text().replace(QLatin1Char(','), QLatin1Char('.')).toStdString();
    if (!shared::saisie_vers_deg_min(d->text().toStdString(), minutes, h->text().toStdString(), genre, r,
                                     shared::kPoint))
      return std::nullopt;
    return shared::deg_min_vers_decimal(r);
  };
  auto p = n.position;
  if (const auto v = lire(f.Edit1, f.Edit2, f.Edit5, shared::kLatitude, p.latitude))
    p.latitude = *v;
  else
    c_.informer(3);
  if (const auto v = lire(f.Edit3, f.Edit4, f.Edit6, shared::kLongitude, p.longitude))
    p.longitude = *v;
  else
    c_.informer(4);
  n.position = p;
  if (liens_.derniere_position) liens_.derniere_position(p);
  // Through the write queue: tables held by another program never block the window.
  c_.ecrire_table(
      c_.fichiers.positions, ownship::schema_positions(),
      [navire = n](platform::Table& t) { ownship::sauver_position(t, navire); }, "la position du navire");
  c_.ecrire_table(
      c_.fichiers.trace, ownship::schema_trace(), [](platform::Table& t) { t.empty(); }, "l'effacement de la trace");
  c_.vue.navire.position = p;
  c_.navigation.centrage_zoom_maxi(p);
  if (c_.afficher_carte) c_.afficher_carte();
}

void ModuleNavireVent::valider_nom() {
  const std::string nom = ownship::premiers_caracteres(fenetre_->Edit9->text().trimmed().toStdString(),
                                                       ownship::kLongueurNom);
  if (nom.empty()) return;
  if (liens_.nom_navire) liens_.nom_navire(nom);
  c_.navigation.centrage(c_.navire.position);
  if (c_.afficher_carte) c_.afficher_carte();
}

// ---- wind commands ----

void ModuleNavireVent::decocher_vent() {
  for (auto* a : {babord_, tribord_, grib_}) a->setChecked(false);
  actualiser_->setEnabled(false);
  c_.navire.vent_reel = {};
  raz_vent();
}

void ModuleNavireVent::fixer_vent(Commande cmd) {
  QAction* a = action(cmd);
  if (a->isChecked()) {
    decocher_vent();
    return;
  }
  if (cmd == Commande::Grib) {
    if (!c_.vent_grib || !platform::find_window(contrats::kTitreGrib)) return;
    // No grid point near the ship: told, and nothing is ticked.
    if (!c_.vent_grib(c_.navire.position)) {
      if (c_.signaler) c_.signaler("Pas de vent GRIB près du navire");
      return;
    }
  }
  for (auto* autre : {babord_, tribord_, grib_}) autre->setChecked(autre == a);
  actualiser_->setEnabled(true);
  appliquer_commande(cmd);
}

void ModuleNavireVent::appliquer_commande(Commande cmd) {
  auto& n = c_.navire;
  if (cmd == Commande::Grib) {
    const auto v = c_.vent_grib ? c_.vent_grib(n.position) : std::nullopt;
    if (!v) {
      if (c_.signaler) c_.signaler("Pas de vent GRIB près du navire");
      return;
    }
    n.vent_reel = *v;
  } else {
    n.vent_reel = vent_amure(cap_surface_corrige(n, distance_cap()), n.ravs, cmd == Commande::Babord);
  }
  vent_reel(n.vent_reel);
}

void ModuleNavireVent::actualiser_vent() {
  for (auto cmd : {Commande::Babord, Commande::Tribord, Commande::Grib})
    if (action(cmd)->isChecked()) appliquer_commande(cmd);
}

void ModuleNavireVent::reappliquer_grib() {
  if (!grib_->isChecked()) return;
  grib_->setChecked(false);
  fixer_vent(Commande::Grib);
}

// ---- alarm box ----

void ModuleNavireVent::valider_simul() {
  const auto r = simul_->rapport();
  const std::string titre =
      platform::IniFile(c_.chemin("sponsor.ini")).read_string("Sponsor", "Caption", kLegendeSponsorDefaut);
  c_.ecrire_table(
      intake::chemin_table(c_.dossier, intake::kFichierLog), intake::schema_log(),
      [r, position = c_.navire.position, date = shared::DateTime::now()](platform::Table& t) {
        enregistrer_rapport(t, r, position, date);
      },
      "le rapport du boîtier dans log.db");
  Contexte::poster(titre, contrats::vers_repetiteurs::kVersJournaux, r.data ? 1 : 0, 0);
}

// ---- manual wind ----

void ModuleNavireVent::tick_timer3(bool bouton_enfonce) {
  auto& pv = *panneau_vent_;
  if (bouton_enfonce) {
    const int cap = ((barres_[kVentCap] + pv.rotation->value()) % 360 + 360) % 360;
    regler(kVentCap, cap);
    return;
  }
  pv.Timer3.stop();
  QSignalBlocker b(pv.rotation);
  pv.rotation->setValue(0);
}

void ModuleNavireVent::placer_panneau_vent() {
  const int largeur = c_.fenetre.width();
  panneau_vent_->move(largeur / 2 - panneau_vent_->width() / 2 - 4, kHautPanneauVent);
  panneau_simulation_->move(largeur / 2 - panneau_simulation_->width() / 2 - 4,
                            kHautPanneauVent + panneau_vent_->height() + 2);
}

// ---- start, cycle, close ----

void ModuleNavireVent::demarrage() {
  if (const auto lu = liens_.registre_vent ? liens_.registre_vent() : std::nullopt) {
    const auto& v = *lu;
    const std::array<std::pair<int, const char*>, 3> valeurs{
        {{kRemontee, "remonte"}, {kVentCap, "vent"}, {kVentVitesse, "vent_f"}}};
    for (std::size_t i = 0; i < valeurs.size(); ++i) {
      const auto [barre, nom] = valeurs[i];
      if (const auto p = valeur_admise(barre, v[i]))
        regler(barre, *p);
      else if (c_.signaler)
        c_.signaler(std::string("Valeur « ") + nom + " » du registre hors limites (" + std::to_string(v[i]) +
                    ") : ignorée");
    }
  }
  if (barres_[kVentVitesse] != 0) {
    // Asked without holding the start: the loop runs while the box is open.
    auto* box = new QMessageBox(QMessageBox::Question, QStringLiteral("Vent fixé"),
                                QStringLiteral("La force du vent est fixée. Voulez vous conserver cette valeur ?"),
                                QMessageBox::Yes | QMessageBox::No, &c_.fenetre);
    box->setObjectName(QStringLiteral("Vent_fixe"));
    box->setAttribute(Qt::WA_DeleteOnClose);
    QObject::connect(box, &QMessageBox::finished, contexte_qt_.get(), [this, box](int) {
      if (box->clickedButton() == box->button(QMessageBox::No)) {
        c_.navire.vent_reel = {};
        raz_vent();
      }
    });
    box->open();
  }
}

void ModuleNavireVent::enregistrer(Registre& r) {
  r.pas(EtapeCycle::Navire, "vent réel", [this](EtatCycle& e) { etape_vent(e); });
  r.demarrage([this] { demarrage(); });
  r.fermeture("vent fixé", [this] {
    if (!c_.demarree || !c_.demarree()) return;
    c_.registre.write_integer(platform::kKeyCorvel, platform::kSectionAlvo, "remonte", barres_[kRemontee]);
    c_.registre.write_integer(platform::kKeyCorvel, platform::kSectionAlvo, "vent", barres_[kVentCap]);
    c_.registre.write_integer(platform::kKeyCorvel, platform::kSectionAlvo, "vent_f", barres_[kVentVitesse]);
  });
  r.fermeture("fenêtres navire", [this] {
    fenetre_->hide();
    simul_->hide();
  });
}

}  // namespace corvel::alvo::navire_vent
