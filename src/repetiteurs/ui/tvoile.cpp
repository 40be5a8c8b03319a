/*
 * Runs the strip docked at the right edge of the screen. The constructor builds the tab column,
 * every gauge view (all hidden), the management windows, the timers and the box link, and reads
 * its settings from the Journal section of sponsor.ini. Each tab change goes through
 * TabControl1Change, which builds a gauge page, shows a management window or folds the strip; in
 * each case dire_largeur tells alvo_exe how wide it may be. rafraichir fills the shown gauges from
 * one history read and arms a timer that greys them if no fresh read follows. message dispatches
 * bus messages, and FormClose saves state once.
 */
#include "repetiteurs/ui/tvoile.hpp"

#include <QAbstractItemView>
#include <QCloseEvent>
#include <QShowEvent>
#include <QVBoxLayout>

#include <algorithm>
#include <cstdio>
#include <exception>

#include "platform/bus_client.hpp"
#include "platform/paths.hpp"
#include "platform/qt/process_start.hpp"
#include "platform/text.hpp"
#include "repetiteurs/capteurs.hpp"
#include "repetiteurs/releve.hpp"
#include "repetiteurs/ui/images_onglets.hpp"
#include "repetiteurs/ui/liaison_boitier.hpp"
#include "repetiteurs/ui/talarmes.hpp"
#include "repetiteurs/ui/tconfiguration.hpp"
#include "repetiteurs/ui/tflog.hpp"
#include "repetiteurs/ui/tboitier.hpp"
#include "repetiteurs/navires.hpp"
#include "repetiteurs/ui/tpcmar.hpp"
#include "repetiteurs/ui/vue_jauge.hpp"
#include "shared/contrats/fichier_atomique.hpp"
#include "repetiteurs/compagnons.hpp"
#include "shared/contrats/messages.hpp"

namespace corvel::repetiteurs {

namespace fs = std::filesystem;
namespace msg = contrats::vers_repetiteurs;
using contrats::kTitreAlvo;

namespace {

// Ten tabs of 34 px make a 340 px column, so the boat field below it starts at y = 344.
constexpr int kHautOnglet = 34;
// The sponsor.ini section for every key this file reads or writes.
constexpr std::string_view kSection = "Journal";

// The length is passed explicitly, so the view needs no terminating null.
QString q(std::string_view s) { return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size())); }

// Ten tabs of the same size, all visible down the column.
class ColonneOnglets : public QTabBar {
 public:
  using QTabBar::QTabBar;

 protected:
  // A fixed size whatever the icon or text, so the ten tabs fill exactly the kHautOnglet *
  // kNombreOnglets height given to the bar.
  QSize tabSizeHint(int) const override { return {kLargeurOnglets, kHautOnglet}; }
  QSize minimumTabSizeHint(int i) const override { return tabSizeHint(i); }
};

// Unpacks 0xRRGGBB; for example 0x000080 gives (0, 0, 128).
QColor couleur(unsigned rgb) { return QColor((rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF); }


}  // namespace

// sponsor_ and connexion_ are built from o_.dossier, which works only because o_ is declared
// before them in the class.
Tvoile::Tvoile(OptionsVoile options)
    : QWidget(nullptr, Qt::Window | Qt::FramelessWindowHint),
      o_(std::move(options)),
      sponsor_(platform::resolve_path(o_.dossier, "sponsor.ini")),
      connexion_(platform::resolve_path(o_.dossier, "bd/connexion.DB")) {
  setWindowTitle(QStringLiteral("Répétiteurs"));
  setObjectName(QStringLiteral("Tvoile"));
  setAutoFillBackground(true);
  QPalette pal = palette();
  pal.setColor(QPalette::Window, Qt::white);
  setPalette(pal);

  titre_ = new QLabel(this);
  titre_->setObjectName(QStringLiteral("titre"));
  titre_->setAutoFillBackground(true);
  titre_->setAlignment(Qt::AlignCenter);
  QFont f = titre_->font();
  f.setBold(true);
  titre_->setFont(f);

  colonne_ = new QWidget(this);
  TabControl1 = new ColonneOnglets(colonne_);
  TabControl1->setObjectName(QStringLiteral("TabControl1"));
  // RoundedEast stacks the tabs vertically and draws them facing the right-hand edge.
  TabControl1->setShape(QTabBar::RoundedEast);
  TabControl1->setIconSize(QSize(28, 28));
  TabControl1->setExpanding(false);
  TabControl1->setDrawBase(false);
  // Each tooltip index is its tab index: tab 8 folds for Vevizode and tab 9 folds plainly.
  const char* const bulles[kNombreOnglets] = {"Gestion des navires", "Configuration des répétiteurs",
                                              "Gestion des alarmes OVANTIR", "Gestion des journaux",
                                              "Météo", "Moteurs", "Energie", "Route", "Replier (Vevizode)",
                                              "Replier"};
  for (int i = 0; i < kNombreOnglets; ++i) {
    TabControl1->addTab(icone_onglet(i), QString());
    TabControl1->setTabToolTip(i, QString::fromUtf8(bulles[i]));
  }
  TabControl1->setGeometry(0, 0, kLargeurOnglets, kHautOnglet * kNombreOnglets);
  TabControl1->setUsesScrollButtons(false);
  // QTabBar emits currentChanged only when the index really changes, which is why FormShow calls
  // TabControl1Change itself when the saved index is already current.
  connect(TabControl1, &QTabBar::currentChanged, this, [this](int i) { TabControl1Change(i); });

  int y = kHautOnglet * kNombreOnglets + 4;
  Navire = new QLineEdit(colonne_);
  Navire->setObjectName(QStringLiteral("Navire"));
  Navire->setReadOnly(true);
  Navire->setGeometry(1, y, kLargeurOnglets - 2, 20);
  Navire->setToolTip(QStringLiteral("Navire"));
  QFont petite = Navire->font();
  petite.setPointSize(7);
  Navire->setFont(petite);
  y += 22;
  Image3 = new QLabel(colonne_);
  Image3->setObjectName(QStringLiteral("Image3"));
  Image3->setPixmap(image_alerte());
  Image3->setGeometry(2, y, 20, 20);
  // The alert picture stays hidden until message kMontrerAlerte arrives.
  Image3->hide();
  BitBtn2 = new QPushButton(QStringLiteral("Position"), colonne_);
  BitBtn2->setObjectName(QStringLiteral("BitBtn2"));
  BitBtn2->setFont(petite);
  BitBtn2->setGeometry(1, y + 22, kLargeurOnglets - 2, 20);
  // The Position button appears only on kMontrerPosition, and BitBtn2Click hides it again in fleet
  // mode.
  BitBtn2->hide();
  connect(BitBtn2, &QPushButton::clicked, this, [this] { BitBtn2Click(); });
  y += 44;
  auto* cartes = new QLabel(QStringLiteral("Cartes "), colonne_);
  cartes->setFont(petite);
  cartes->setGeometry(1, y, kLargeurOnglets - 2, 12);
  ComboBox1 = new QComboBox(colonne_);
  ComboBox1->setObjectName(QStringLiteral("ComboBox1"));
  ComboBox1->setFont(petite);
  ComboBox1->setGeometry(1, y + 12, kLargeurOnglets - 2, 20);
  ComboBox1->view()->setMinimumWidth(200);
  // Only a user's choice: selecting the chart on 1224 must not post 1125 back.
  connect(ComboBox1, &QComboBox::textActivated, this, [this](const QString& t) { ComboBox1Change(t); });
  y += 34;
  b_gsm = new QPushButton(QStringLiteral("GSM"), colonne_);
  b_gsm->setObjectName(QStringLiteral("b_gsm"));
  b_gsm->setFont(petite);
  b_gsm->setGeometry(1, y, kLargeurOnglets - 2, 20);
  // b_gsm is shown at the end of construction only if an alvo_gsm program is found.
  b_gsm->hide();
  connect(b_gsm, &QPushButton::clicked, this, [this] { b_gsmClick(); });
  // Quitter's geometry is set in FormShow, once the screen height is used for the layout.
  Quitter = new QPushButton(QStringLiteral("Quitter"), colonne_);
  Quitter->setObjectName(QStringLiteral("Quitter"));
  Quitter->setFont(petite);
  connect(Quitter, &QPushButton::clicked, this, &QWidget::close);
  // In fleet mode the strip cannot be quit from its own button.
  if (o_.mode == Mode::Flotte) Quitter->hide();

  // Every gauge exists from the start; a page shows the checked ones.
  for (const auto& j : jauges()) {
    // Each view is parented to the strip, so Qt deletes it with the strip; vues_ only lists them.
    auto* v = creer_vue(j, o_.dossier, this);
    v->hide();
    vues_.push_back(v);
  }

  maximum_ = maximum_jauges(o_.ecran);
  Configuration = new TConfiguration(platform::resolve_path(o_.dossier, "bd/capteurs.DB"), o_.ecran.largeur,
                                     maximum_, this);
  // The height is screen height minus the title band and 10 px, kept between 200 and 480.
  Configuration->resize(440, std::min(480, std::max(200, o_.ecran.hauteur - kHautTitre - 10)));
  Configuration->hide();
  // Once the sensor choices are saved, they are read again so the next page built uses them.
  connect(Configuration, &TConfiguration::enregistre, this, [this] { relire_choix(); });
  // The lambda reads the boat field at each call, so the alarm window always sees the current
  // boat.
  Alarmes = new TAlarmes(o_.dossier, [this] { return Navire->text().toStdString(); }, this);
  Alarmes->hide();
  connect(Alarmes, &TAlarmes::panneau_demande, this, [this] { ouvrir_boitier(); });
  flog = new Tflog(o_.dossier, o_.mode, [this] { return Navire->text().toStdString(); }, this);
  // Half the screen width, kept between 300 and 720: a 1920 px screen gives 720, an 800 px screen
  // gives 400.
  flog->resize(std::min(720, std::max(300, o_.ecran.largeur / 2)), std::max(200, o_.ecran.hauteur - kHautTitre));
  flog->hide();
  Navires = new Tboitier(o_.dossier, o_.mode, this);
  // Likewise half the width, kept between 320 and 700, and at most 500 px high.
  Navires->resize(std::min(700, std::max(320, o_.ecran.largeur / 2)), std::min(500, o_.ecran.hauteur - kHautTitre));
  Navires->hide();
  connect(Navires, &Tboitier::navire_choisi, this, [this](const QString& n) { choisir_navire(n); });
  connect(Navires, &Tboitier::connexion_demandee, this, [this] { ovantir(true); });
  // A deleted boat is only recorded as sup=OUI; a failed write is logged and otherwise ignored.
  connect(Navires, &Tboitier::navire_supprime, this, [this](const QString&) {
    try {
      sponsor_.write_string(kSection, "sup", "OUI");
    } catch (const std::exception& e) {
      std::fprintf(stderr, "repetiteurs: sponsor.ini : %s\n", e.what());
    }
  });
  // Two seconds after start the boat window's current row becomes the boat, unless choisir_navire
  // runs first and stops this timer.
  premier_choix_.setSingleShot(true);
  premier_choix_.setInterval(2000);
  connect(&premier_choix_, &QTimer::timeout, this, [this] {
    const std::string n = Navires->navire_courant();
    if (!n.empty()) choisir_navire(QString::fromStdString(n));
  });
  // alvo_exe answers 1128 once it has the boat's position; without an
  // answer the grid must not stay disabled.
  attente_alvo_.setSingleShot(true);
  attente_alvo_.setInterval(10000);
  connect(&attente_alvo_, &QTimer::timeout, this, [this] { Navires->Grille->setEnabled(true); });
  // Seconds without a fresh history read before the page greys: default 180, never below 1.
  delai_perime_ = std::max(1, sponsor_.read_integer(kSection, "Perime", 180));
  perime_.setSingleShot(true);
  // rafraichir restarts this timer after each read, so it fires only when reads stop.
  connect(&perime_, &QTimer::timeout, this, [this] { griser_page(true); });

  // The boat last saved in sponsor.ini, or kNavireParDefaut.
  Navire->setText(QString::fromStdString(sponsor_.read_string(kSection, "nom", kNavireParDefaut)));
  try {
    // A connection-log failure is logged and construction goes on without it.
    connexion_.ouvrir(Navire->text().toStdString(), shared::DateTime::now());
  } catch (const std::exception& e) {
    std::fprintf(stderr, "repetiteurs: connexion.DB : %s\n", e.what());
  }
  // The sensor choices must be loaded before any page is built from them.
  relire_choix();
  carte_sponsor();
  Navires->relire(Navire->text().toStdString());
  premier_choix_.start();
  // The I/O box is watched for as long as the strip runs, its window open or not.
  liaison_boitier_ = std::make_unique<LiaisonBoitier>(o_.dossier, [this] { return Navire->text().toStdString(); });

  // The GSM companion counts as installed under either file name.
  const bool gsm = fs::exists(platform::resolve_path(o_.dossier, "alvo_gsm.exe")) ||
                   fs::exists(platform::resolve_path(o_.dossier, "alvo_gsm"));
  b_gsm->setVisible(gsm);
  // In fleet mode GSM starts or is restored straight away, as if clicked.
  if (gsm && o_.mode == Mode::Flotte) b_gsmClick();

  // A provisional geometry; replier then sets the folded width and tells alvo_exe.
  setGeometry(o_.ecran.largeur - kLargeurOnglets, 0, kLargeurOnglets, o_.ecran.hauteur);
  replier(false);
}

Tvoile::~Tvoile() = default;

// Copies the current program search and points its data folder at the strip's data folder.
platform::ProgramSearch Tvoile::recherche() const {
  // Companions are installed in the data folder the strip works in.
  auto s = platform::ProgramSearch::current();
  s.data_folder = o_.dossier;
  return s;
}

// The token passed on the command line of the companions started from here.
std::string Tvoile::jeton() const {
  return std::string(o_.mode == Mode::Flotte ? kJetonFlotte : kJetonNormal);
}

void Tvoile::showEvent(QShowEvent* e) {
  QWidget::showEvent(e);
  // The first show runs FormShow; later shows, such as after a restore, do not repeat it.
  if (!montre_) {
    montre_ = true;
    FormShow();
  }
}

// marge_ is read here, so the fold done during construction used the default of 5.
void Tvoile::FormShow() {
  Navires->colonnes_boitier(fs::exists(platform::resolve_path(o_.dossier, "ovantir.exe")) ||
                            fs::exists(platform::resolve_path(o_.dossier, "ovantir")));
  Quitter->setGeometry(1, o_.ecran.hauteur - 160, kLargeurOnglets - 2, 24);
  marge_ = sponsor_.read_integer(kSection, "Marge", 5);
  // The saved tab, default 8 (fold for Vevizode), clamped to 0–9; a corrupt value such as 42
  // becomes 9.
  const int index = std::clamp(sponsor_.read_integer(kSection, "Index", 8), 0, kNombreOnglets - 1);
  if (TabControl1->currentIndex() == index)
    TabControl1Change(index);
  else
    TabControl1->setCurrentIndex(index);
}

// Posts kDisposition to alvo_exe, with the flag in wparam and the width in lparam.
void Tvoile::dire_largeur(int largeur, int wparam) {
  poster(kTitreAlvo, contrats::vers_alvo::kDisposition, wparam, largeur);
}

// Emptying montrees_ makes rafraichir a no-op until a page is built again.
void Tvoile::cacher_jauges() {
  for (auto* v : vues_) v->hide();
  montrees_.clear();
}

// The strip is right-aligned: a 300 px strip on a 1920 px screen starts at x = 1620.
void Tvoile::appliquer(const Disposition& d) {
  disposition_ = d;
  const int x = o_.ecran.largeur - d.largeur_bandeau;
  setGeometry(x, 0, d.largeur_bandeau, o_.ecran.hauteur);
  placer_colonne();
}

void Tvoile::placer_colonne() {
  colonne_->setGeometry(width() - kLargeurOnglets, 0, kLargeurOnglets, o_.ecran.hauteur);
  // The title band covers everything left of the tab column, and has zero width when the strip is
  // the column alone.
  titre_->setGeometry(0, 0, std::max(0, width() - kLargeurOnglets), kHautTitre);
}

// tag_ is reset and perime_ stopped so that a folded strip neither refreshes nor greys; disposer
// is called with zero gauges.
void Tvoile::replier(bool vevizode) {
  cacher_jauges();
  tag_ = 0;
  perime_.stop();
  griser_page(false);
  appliquer(disposer(o_.ecran, 0, marge_));
  // The Vevizode fold leaves 360 px to the right of alvo_exe (1560 on a 1920 px screen) and sets
  // wparam to 1.
  if (vevizode)
    dire_largeur(o_.ecran.largeur - 360, 1);
  else
    dire_largeur(disposition_.largeur_alvo, 0);
}

void Tvoile::cacher_fenetres() {
  Configuration->hide();
  Alarmes->hide();
  flog->hide();
  Navires->hide();
}

// Rewrites ovantir.ini from the boat's boîtier.DB row and serveur.db; a boat with no row, or any
// error, stops here with nothing posted.
void Tvoile::ovantir(bool connecter) {
  const std::string nom = Navire->text().toStdString();
  try {
    auto t = platform::Table::open_or_create(platform::resolve_path(o_.dossier, "bd/boîtier.DB"), schema_boitier());
    if (!t.locate("Identification", nom)) return;
    const auto s = lire_serveur(platform::resolve_path(o_.dossier, "bd/serveur.db"));
    ecrire_ovantir_ini(platform::resolve_path(o_.dossier, "ovantir.ini"), contenu_ovantir_ini(nom, lire_boitier(t), s));
  } catch (const std::exception& e) {
    std::fprintf(stderr, "repetiteurs: ovantir.ini : %s\n", e.what());
    return;
  }
  // A running ovantir is told to reload its settings and, if asked, to connect; otherwise it is
  // started, and connecter plays no part.
  if (present(kTitreOvantir)) {
    poster(kTitreOvantir, kOvantirReglages);
    if (connecter) poster(kTitreOvantir, kOvantirConnexion);
  } else {
    platform::start_program(kCommandeOvantir, o_.dossier, recherche());
  }
}

void Tvoile::choisir_navire(const QString& nom) {
  // An empty name changes nothing.
  if (nom.isEmpty()) return;
  premier_choix_.stop();
  const std::string n = nom.toStdString();
  Navire->setText(nom);
  try {
    // The open connection-log entry is closed before the new boat's entry is opened below.
    connexion_.fermer(shared::DateTime::now());
  } catch (const std::exception& e) {
    std::fprintf(stderr, "repetiteurs: connexion.DB : %s\n", e.what());
  }
  ovantir(false);
  // A disabled grid means an earlier change still awaits kNaviresActifs; then the name is not
  // saved and alvo_exe is not told again.
  if (Navires->Grille->isEnabled()) {
    try {
      sponsor_.write_string(kSection, "nom", n);
    } catch (const std::exception& e) {
      std::fprintf(stderr, "repetiteurs: sponsor.ini : %s\n", e.what());
    }
    // While the Position button is visible a position call is under way, so no boat change is
    // posted.
    if (present(kTitreAlvo) && BitBtn2->isHidden()) {
      Navires->Grille->setEnabled(false);
      poster(kTitreAlvo, contrats::vers_alvo::kChangementNavire);
      // If alvo_exe never answers, this timer re-enables the grid after 10 s.
      attente_alvo_.start();
    }
  }
  try {
    connexion_.ouvrir(n, shared::DateTime::now());
  } catch (const std::exception& e) {
    std::fprintf(stderr, "repetiteurs: connexion.DB : %s\n", e.what());
  }
  // The new boat's sensor choices replace the old ones for the next page.
  relire_choix();
}

void Tvoile::ouvrir_boitier() {
  // The window is created on first use, without a parent, as its own top-level window;
  // TabControl1Change destroys it, while the link lives on.
  if (!boitier_) boitier_ = std::make_unique<TPCMAR>(*liaison_boitier_, o_.ecran);
  boitier_->show();
  boitier_->raise();
}

// The strip widens to the window plus 62 px: a 440 px window on a 1920 px screen gives a 502 px
// strip at x = 1418, and alvo_exe is told 1422.
void Tvoile::montrer_fenetre(QWidget* w, int haut) {
  const int largeur = w->width() + 62;
  setGeometry(o_.ecran.largeur - largeur, 0, largeur, o_.ecran.hauteur);
  placer_colonne();
  w->move(2, haut);
  w->show();
  w->raise();
  const int gauche = o_.ecran.largeur - largeur + 2;
  dire_largeur(gauche + 2, 0);
}

void Tvoile::TabControl1Change(int onglet) {
  // Kept so that FormClose can save the last tab.
  onglet_ = onglet;
  tag_ = 0;
  // Every tab change closes the I/O box window, but not its link.
  boitier_.reset();
  cacher_jauges();
  cacher_fenetres();
  // Gauge tabs have a page definition; the rest are management or fold tabs.
  if (const DefinitionPage* d = page_onglet(onglet)) {
    construire_page(*d);
    return;
  }
  static const char* const titres[4] = {"Gestion des navires", "Configuration des répétiteurs",
                                        "Gestion des alarmes OVANTIR", "Gestion des journaux"};
  if (onglet >= 0 && onglet < 4) {
    titre_->setText(QString::fromUtf8(titres[onglet]));
    QPalette p = titre_->palette();
    // Only the boat tab gets a navy title band with white text.
    p.setColor(QPalette::Window, onglet == 0 ? QColor(0, 0, 128) : QColor(Qt::white));
    p.setColor(QPalette::WindowText, onglet == 0 ? QColor(Qt::white) : QColor(Qt::black));
    titre_->setPalette(p);
    if (onglet == 0) {
      montrer_fenetre(Navires);
    } else if (onglet == 1) {
      Configuration->charger(Navire->text().toStdString());
      montrer_fenetre(Configuration);
    } else if (onglet == 3) {
      flog->relire();
      montrer_fenetre(flog);
    } else if (onglet == 2) {
      Alarmes->charger();
      // The alarm window is centred vertically, but never rises above the title band.
      montrer_fenetre(Alarmes, std::max(kHautTitre, (o_.ecran.hauteur - Alarmes->height()) / 2));
    } else {
      replier(false);
    }
    return;
  }
  titre_->clear();
  // Any other index, including -1 when no tab is selected, folds the strip, and tab 8 folds it for
  // Vevizode.
  replier(onglet == 8);
}

void Tvoile::relire_choix() {
  // Cleared first, so a failed read leaves no gauge checked rather than keeping the previous
  // boat's choices.
  choix_.clear();
  try {
    choix_ = lire_choix(platform::resolve_path(o_.dossier, "bd/capteurs.DB"), Navire->text().toStdString(),
                        o_.ecran.largeur);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "repetiteurs: capteurs.DB : %s\n", e.what());
  }
}

// A gauge is shown if it belongs to this page and its case-folded key is among the checked
// sensors.
void Tvoile::construire_page(const DefinitionPage& d) {
  titre_->setText(q(d.titre));
  QPalette p = titre_->palette();
  p.setColor(QPalette::Window, couleur(d.couleur));
  p.setColor(QPalette::WindowText, couleur(d.couleur_texte));
  titre_->setPalette(p);

  std::vector<VueJauge*> cochees;
  for (auto* v : vues_)
    if (v->definition().page == d.page && choix_.count(platform::fold_case(v->definition().cle))) cochees.push_back(v);
  const Disposition disp = disposer(o_.ecran, static_cast<int>(cochees.size()), marge_);
  appliquer(disp);
  const int x0 = o_.ecran.largeur - disp.largeur_bandeau;
  // Only as many gauges as disposer gave positions for are shown, in vues_ order.
  for (std::size_t i = 0; i < disp.jauges.size(); ++i) {
    auto* v = cochees[i];
    v->configurer(couleur(d.couleur), couleur(d.couleur_texte));
    // Positions come in screen coordinates; subtracting the strip's left edge makes them relative
    // to the strip.
    v->move(disp.jauges[i].x - x0, disp.jauges[i].y);
    v->show();
    montrees_.push_back(v);
  }
  dire_largeur(disp.largeur_alvo, 0);
  // The non-zero tag is what lets rafraichir run for this page.
  tag_ = static_cast<int>(d.page);
  // Values at once, rather than blank dials until the next position cycle.
  rafraichir();
}

std::vector<VueJauge*> Tvoile::jauges_montrees() const { return montrees_; }

// Case-insensitive lookup by key, returning null when no gauge matches.
VueJauge* Tvoile::vue(std::string_view cle) const {
  for (auto* v : vues_)
    if (platform::equals_no_case(v->definition().cle, cle)) return v;
  return nullptr;
}

void Tvoile::griser_page(bool g) {
  page_grisee_ = g;
  for (auto* v : montrees_) v->griser(g);
}

// Nothing is read when the strip is folded, on a management tab or when its page has no gauges.
void Tvoile::rafraichir() {
  if (tag_ == 0 || montrees_.empty()) return;
  DemandeReleve d;
  d.table = platform::resolve_path(o_.dossier, "bd/historique.db");
  d.navire = Navire->text().toStdString();
  d.maintenant = shared::DateTime::now();
  d.delai_secondes = delai_perime_;
  for (auto* v : montrees_) {
    for (auto c : v->definition().colonnes) d.colonnes.emplace_back(c);
    const Sorte s = v->definition().sorte;
    // These three kinds also draw a curve, taken from their first column.
    if (s == Sorte::DemiCadran || s == Sorte::Histo || s == Sorte::Thermometre)
      d.courbes.emplace_back(v->definition().colonnes[0]);
  }
  const Releve r = lire_releve(d);
  ouvertures_ += r.ouvertures;
  // A read error is only logged; the gauges are still given whatever the read returned.
  if (!r.erreur.empty()) std::fprintf(stderr, "repetiteurs: historique.db : %s\n", r.erreur.c_str());
  for (auto* v : montrees_) v->mettre_a_jour(r);
  griser_page(false);
  // The delay in milliseconds, capped at 2e9 to fit in an int: 180 s gives 180000 ms.
  perime_.start(static_cast<int>(std::min(delai_perime_ * 1000.0, 2.0e9)));
}

// A chart name missing from the list is appended; setCurrentIndex does not emit textActivated, so
// Carte.txt is not rewritten.
void Tvoile::carte_sponsor() {
  const QString nom = QString::fromStdString(sponsor_.read_string(kSection, "Carte", "Sans_nom"));
  int i = ComboBox1->findText(nom);
  if (i < 0) {
    ComboBox1->addItem(nom);
    i = ComboBox1->count() - 1;
  }
  ComboBox1->setCurrentIndex(i);
}

void Tvoile::ComboBox1Change(const QString& nom) {
  try {
    // The name goes in with a CRLF ending; alvo_exe is told to reload only if the write succeeded.
    contrats::ecrire_fichier_atomique(platform::resolve_path(o_.dossier, "Carte.txt"), nom.toStdString() + "\r\n");
  } catch (const std::exception& e) {
    std::fprintf(stderr, "repetiteurs: %s\n", e.what());
    return;
  }
  poster(kTitreAlvo, contrats::vers_alvo::kChargerCarteTxt);
}

void Tvoile::BitBtn2Click() {
  // Read before nom is overwritten, so the calling boat can be compared with the boat shown.
  const std::string nouveau = sponsor_.read_string(kSection, "Nouveau", "");
  try {
    sponsor_.write_string(kSection, "nom", Navire->text().toStdString());
  } catch (const std::exception& e) {
    std::fprintf(stderr, "repetiteurs: sponsor.ini : %s\n", e.what());
  }
  if (o_.mode == Mode::Flotte) {
    // The boat that called: its row read again, alvo_exe told, its states shown.
    Navires->relire(Navire->text().toStdString());
    poster(kTitreAlvo, contrats::vers_alvo::kChangementNavire);
    if (Navire->text().toStdString() == nouveau && Alarmes->isVisible()) Alarmes->charger();
    BitBtn2->hide();
  } else {
    // Outside fleet mode the call is only requested, and the button stays visible.
    poster(kTitreAlvo, contrats::vers_alvo::kAppelNavire);
  }
}

void Tvoile::b_gsmClick() {
  using contrats::kTitreFtp;
  using contrats::kTitreGsm;
  // Neither companion is running, so alvo_gsm is started with the mode token; otherwise each one
  // running is restored.
  if (!present(kTitreGsm) && !present(kTitreFtp)) {
    platform::start_program("alvo_gsm.exe " + jeton(), o_.dossier, recherche());
    return;
  }
  for (auto t : {kTitreGsm, kTitreFtp})
    if (present(t)) poster(t, platform::kBusRestore);
}

// Returns 1 for a handled message and 0 for any other.
std::int64_t Tvoile::message(const platform::BusMessage& m) {
  switch (m.msg) {
    case msg::kMontrerPosition: BitBtn2->show(); return 1;
    case msg::kCacherOnglets: TabControl1->hide(); return 1;
    case msg::kMontrerOnglets: TabControl1->show(); return 1;
    case msg::kNaviresActifs: {
      // alvo_exe answered the boat change: the timeout is cancelled and the grid is usable again,
      // now in bold.
      attente_alvo_.stop();
      Navires->Grille->setEnabled(true);
      QFont f = Navires->Grille->font();
      f.setBold(true);
      Navires->Grille->setFont(f);
      return 1;
    }
    case msg::kMontrerAlerte: Image3->show(); return 1;
    case msg::kCacherAlerte: Image3->hide(); return 1;
    case msg::kRelireNavires: Navires->relire(Navire->text().toStdString()); return 1;
    case msg::kFermer: close(); return 1;
    case msg::kCarteSponsor: carte_sponsor(); return 1;
    case msg::kJournalFerme:
      poster(kTitreAlvo, contrats::vers_alvo::kRafraichirJournal, m.wparam, m.lparam);
      return 1;
    case msg::kRelireJournaux:
      // Away from tab 3, switching to it makes TabControl1Change reload the journals.
      if (TabControl1->currentIndex() == 3)
        flog->relire();
      else
        TabControl1->setCurrentIndex(3);
      return 1;
    case msg::kVersJournaux:
      // Ignored while the tabs are hidden; a non-zero wparam also switches to the journal tab.
      if (!TabControl1->isVisible()) return 1;
      if (m.wparam != 0 && TabControl1->currentIndex() != 3) TabControl1->setCurrentIndex(3);
      flog->montrer_enregistrement(m.wparam, m.lparam);
      return 1;
    case msg::kRafraichirJauges: rafraichir(); return 1;
    default: return 0;
  }
}

void Tvoile::changeEvent(QEvent* e) {
  QWidget::changeEvent(e);
  if (e->type() != QEvent::WindowStateChange) return;
  // Minimising the strip also minimises alvo_exe and hides Vevizode, and restoring it reverses
  // both.
  if (isMinimized()) {
    poster(kTitreAlvo, platform::kBusMinimise);
    poster(contrats::kTitreVevizode, platform::kBusHide);
  } else {
    poster(kTitreAlvo, platform::kBusRestore);
    poster(contrats::kTitreVevizode, platform::kBusShow);
  }
}

void Tvoile::closeEvent(QCloseEvent* e) {
  FormClose();
  e->accept();
}

void Tvoile::FormClose() {
  // Only the first close runs this: alvo_exe gets the full width back, the tab is saved (-1 as 0),
  // the log entry is closed and the companions are told.
  if (ferme_) return;
  ferme_ = true;
  dire_largeur(o_.ecran.largeur, 0);
  try {
    sponsor_.write_integer(kSection, "Index", std::max(0, onglet_));
  } catch (const std::exception& e) {
    std::fprintf(stderr, "repetiteurs: sponsor.ini : %s\n", e.what());
  }
  try {
    connexion_.fermer(shared::DateTime::now());
  } catch (const std::exception& e) {
    std::fprintf(stderr, "repetiteurs: connexion.DB : %s\n", e.what());
  }
  if (present(contrats::kTitreGsm)) poster(contrats::kTitreGsm, contrats::vers_gsm::kRepetiteursTermines);
  if (present(contrats::kTitreFtp)) poster(contrats::kTitreFtp, contrats::vers_ftp::kRepetiteursTermines);
}

}  // namespace corvel::repetiteurs
