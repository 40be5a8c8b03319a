#include "centrale/tf_mult.hpp"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QGroupBox>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QMessageBox>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QShowEvent>
#include <QStringList>
#include <QStatusBar>
#include <QToolButton>

#include <cstdio>
#include <exception>
#include <optional>
#include <utility>

#include "centrale/mark_export.hpp"
#include "centrale/choix_peripherique.hpp"
#include "centrale/nmea_file.hpp"
#include "centrale/peripheriques.hpp"
#include "centrale/route_sentences.hpp"
#include "platform/bus_client.hpp"
#include "platform/com_ports.hpp"
#include "platform/paths.hpp"
#include "platform/qt/serial_link.hpp"
#include "platform/registry.hpp"
#include "shared/contrats/messages.hpp"
#include "shared/contrats/nmea_txt.hpp"
#include "shared/contrats/vtrack.hpp"

namespace corvel::centrale {

namespace {

namespace vers_centrale = contrats::vers_centrale;

// NMEA sentences are at most 82 characters; a longer run without its end is
// noise and must not become a line of the buffer.
constexpr std::size_t kPaquetMax = 1024;
// The emission log and the shown part of the reception buffer: enough for a
// person to watch, not the whole stream.
constexpr std::size_t kLignesAffichees = 500;

constexpr int kHauteurConfiguration = 215;
constexpr int kHauteurMarche = 400;
constexpr int kLargeur = 520;
// Tops are given from the top of the form; the menu bar takes this much of it.
constexpr int kBarreMenu = 30;

const char* const kVitesses[] = {"Custom", "110",   "300",   "600",   "1200",   "2400",   "4800",  "9600",
                                 "14400",  "19200", "38400", "56000", "57600",  "115200", "128000", "256000"};
const char* const kBits[] = {"5", "6", "7", "8"};
const char* const kParites[] = {"None", "Odd", "Even", "Mark", "Space"};
const char* const kBitstops[] = {"1", "1.5", "2"};
const char* const kFlux[] = {"Hardware", "Software", "None", "Custom"};

QString q(const std::string& s) { return QString::fromStdString(s); }
std::string s(const QString& t) { return t.toStdString(); }
std::size_t idx(int slot) { return static_cast<std::size_t>(slot - 1); }
const char* vrai_faux(bool b) { return b ? "Vrai" : "Faux"; }

void err(const std::string& text) {
  std::fprintf(stderr, "centrale: %s\n", text.c_str());
  std::fflush(stderr);
}

}  // namespace

Tf_mult::Tf_mult(std::filesystem::path data_dir, QWidget* parent)
    : QMainWindow(parent),
      data_dir_(std::move(data_dir)),
      config_(data_dir_),
      simulation_(platform::resolve_path(data_dir_, "test_gps.txt")) {
  construire();

  // FormCreate: slot labels from the rows; "COM" alone is not available.
  for (int n = 1; n <= kSlotCount; ++n) {
    noms_[idx(n)] = config_.port(n).port;
    const bool dispo = slot_disponible(noms_[idx(n)]);
    liaisons_.set_disponible(n, dispo);
    port_[idx(n)]->setText(q(noms_[idx(n)]));
    port_[idx(n)]->setEnabled(dispo);
  }
  reconstruire_liste_slots();
  ComboBox2->setCurrentIndex(ComboBox2->count() > 0 ? 0 : -1);
  ComboBox1->setCurrentIndex(-1);
  appliquer_cadrages();
  simul->setVisible(simulation_.ouverte());

  const auto liste = liste_slots(noms_);
  for (int n = 1; n <= kSlotCount; ++n) {
    const LignePort& row = config_.port(n);
    if (std::find(liste.begin(), liste.end(), row.port) == liste.end()) continue;
    try {
      reglages_[idx(n)] = platform::settings_from_texts(
          {row.vitesse, row.bits, row.parite, row.bitstop, row.flowcontrol});
    } catch (const std::exception& e) {
      err("port " + row.port + " : " + e.what());
    }
    ports_[idx(n)]->setSettings(reglages_[idx(n)]);
    if (row.etat == "1") {
      liaisons_.marquer(n, true);
      montrer_slot(n);
    }
  }

  lignes_->setText(q(config_.mult().lignes));
  reemission_->setChecked(config_.mult().reemission == "Vrai");
  tracking_->setChecked(config_.mult().tracking == "Vrai");
  crmb_->setChecked(config_.mult().crmb == "Vrai");
  autopilot_->setChecked(config_.mult().autopilot == "Vrai");

  disposition_configuration();
  actualiser_diagnostics(registre().get());
  TimerPeripheriques.start();
  Timer3.start();
  construit_ = true;
  if (!config_.erreur().empty()) signaler(q(config_.erreur()));
}

Tf_mult::~Tf_mult() = default;

void Tf_mult::construire() {
  setObjectName("Tf_mult");
  setWindowTitle(QString::fromUtf8("Multiplexeur NMEA"));
  setWindowFlag(Qt::WindowStaysOnTopHint, true);
  auto* centre = new QWidget(this);
  setCentralWidget(centre);

  // Menu: the items stand directly in the bar.
  auto action = [&](const char* nom, const char* texte) {
    auto* a = menuBar()->addAction(QString::fromUtf8(texte));
    a->setObjectName(nom);
    return a;
  };
  Quitter1 = action("Quitter1", "Activer les liaisons");
  Libererlesliaisons1 = action("Libererlesliaisons1", "Libérer les liaisons");
  CrerfichierNMEA1 = action("CrerfichierNMEA1", "Créer fichier NMEA");
  EnvoiWP1 = action("EnvoiWP1", "Exporter la base des marques");
  Voirlafenetredmission1 = action("Voirlafenetredmission1", "Voir la fenetre d'émission");
  Voirlafenetredmission1->setCheckable(true);
  connect(Quitter1, &QAction::triggered, this,
          [] { platform::post_message(contrats::kTitreCentrale, vers_centrale::kActiverPorts); });
  connect(Libererlesliaisons1, &QAction::triggered, this,
          [] { platform::post_message(contrats::kTitreCentrale, vers_centrale::kLibererPorts); });
  connect(CrerfichierNMEA1, &QAction::triggered, this,
          [] { platform::post_message(contrats::kTitreCentrale, vers_centrale::kEcrireNmea); });
  connect(EnvoiWP1, &QAction::triggered, this, [this] { EnvoiWP1Click(); });
  connect(Voirlafenetredmission1, &QAction::triggered, this, [this] { Voirlafenetredmission1Click(); });

  // Slot labels, pictures, lights.
  panneau_images_ = new QWidget(centre);
  panneau_images_->setObjectName("Panel_images");
  panneau_images_->setGeometry(0, 0, kLargeur, 30);
  panneau_lumieres_ = new QWidget(centre);
  panneau_lumieres_->setObjectName("Panel_lumieres");
  panneau_lumieres_->setGeometry(0, 30, kLargeur, 26);
  const QPixmap b1(q(platform::resolve_path(data_dir_, "bd/b1.bmp").string()));
  const QPixmap b2(q(platform::resolve_path(data_dir_, "bd/b2.bmp").string()));
  for (int n = 1; n <= kSlotCount; ++n) {
    const int x = 8 + (n - 1) * 56;
    auto* label = new QPushButton(panneau_lumieres_);
    label->setObjectName(QString("port%1").arg(n));
    label->setFlat(true);
    QFont f = label->font();
    f.setBold(true);
    label->setFont(f);
    label->setGeometry(x, 2, 54, 22);
    connect(label, &QPushButton::clicked, this, [this, n] { port1Click(n); });
    port_[idx(n)] = label;

    auto* image = new QToolButton(panneau_images_);
    image->setObjectName(QString("Image%1").arg(n));
    image->setCheckable(true);  // shows the mark even without the pictures
    image->setAutoRaise(true);
    QIcon icon;
    icon.addPixmap(b1, QIcon::Normal, QIcon::Off);
    icon.addPixmap(b2, QIcon::Normal, QIcon::On);
    image->setIcon(icon);
    image->setGeometry(x + 4, 2, 26, 26);
    connect(image, &QToolButton::clicked, this, [this, n] { Image1Click(n); });
    image_[idx(n)] = image;

    auto* light = new QToolButton(panneau_lumieres_);
    light->setObjectName(QString("SpeedButton%1").arg(n));
    light->setGeometry(x + 40, 6, 12, 12);
    light->setEnabled(false);
    light->setProperty("tag", 0);
    lumiere_[idx(n)] = light;

    auto link = std::make_unique<platform::SerialLink>(n);
    link->setObjectName(QString("ComPort%1").arg(n));
    connect(link.get(), &platform::SerialLink::packetReceived, this,
            [this](int tag, const QByteArray& p) { ComDataPacket1Packet(tag, p); });
    connect(link.get(), &platform::SerialLink::portLost, this,
            [this](int tag, const QString& why) { portPerdu(tag, why); });
    ports_[idx(n)] = std::move(link);
  }

  ComboBox3 = new QComboBox(panneau_lumieres_);
  ComboBox3->setObjectName("ComboBox3");
  ComboBox3->hide();
  connect(ComboBox3, &QComboBox::textActivated, this, [this](const QString& t) { ComboBox3Change(t); });

  // Configuration of the selected slot.
  configuration_ = new QGroupBox(QString::fromUtf8("Configuration"), centre);
  configuration_->setObjectName("GroupBox_configuration");
  configuration_->setGeometry(0, 89 - kBarreMenu, kLargeur, 100);
  ComboBox1 = new QComboBox(configuration_);
  ComboBox1->setObjectName("ComboBox1");
  ComboBox1->setGeometry(8, 20, 80, 24);
  connect(ComboBox1, &QComboBox::activated, this, [this] { ComboBox1Change(); });
  BitBtn1 = new QPushButton(QString::fromUtf8("OK"), configuration_);
  BitBtn1->setObjectName("BitBtn1");
  BitBtn1->setGeometry(92, 20, 40, 24);
  connect(BitBtn1, &QPushButton::clicked, this, [this] { ComboBox1Change(); });
  const std::vector<std::vector<const char*>> choix = {
      {std::begin(kVitesses), std::end(kVitesses)}, {std::begin(kBits), std::end(kBits)},
      {std::begin(kParites), std::end(kParites)},   {std::begin(kBitstops), std::end(kBitstops)},
      {std::begin(kFlux), std::end(kFlux)}};
  for (int k = 0; k < 5; ++k) {
    auto* box = new QComboBox(configuration_);
    box->setObjectName(QString("ComComboBox%1").arg(k + 1));
    for (const char* t : choix[static_cast<std::size_t>(k)]) box->addItem(t);
    box->setGeometry(140 + k * 74, 20, 70, 24);
    connect(box, &QComboBox::textActivated, this, [this, k](const QString& t) { ComComboBoxChange(k, t); });
    ComComboBox[static_cast<std::size_t>(k)] = box;
  }
  auto* start_label = new QLabel(QString::fromUtf8("Start"), configuration_);
  start_label->setGeometry(8, 52, 40, 24);
  DBEdit10 = new QLineEdit(configuration_);
  DBEdit10->setObjectName("DBEdit10");
  DBEdit10->setGeometry(50, 52, 40, 24);
  connect(DBEdit10, &QLineEdit::textEdited, this, [this](const QString& t) { DBEdit10Change(t); });
  auto* taille = new QLabel(QString::fromUtf8("Taille du tampon"), configuration_);
  taille->setGeometry(100, 52, 100, 24);
  lignes_ = new QLineEdit(configuration_);
  lignes_->setObjectName("DBEdit_Lignes");
  lignes_->setGeometry(200, 52, 60, 24);
  lignes_->setReadOnly(true);
  connect(lignes_, &QLineEdit::textEdited, this,
          [this](const QString& t) { config_.set_mult(ChampMult::Lignes, s(t)); });
  auto* unite = new QLabel(QString::fromUtf8("lignes"), configuration_);
  unite->setGeometry(264, 52, 40, 24);
  auto* sortie = new QLabel(QString::fromUtf8("Port en ré-émission"), configuration_);
  sortie->setGeometry(310, 52, 120, 24);
  ComboBox2 = new QComboBox(configuration_);
  ComboBox2->setObjectName("ComboBox2");
  ComboBox2->setGeometry(430, 52, 80, 24);
  connect(ComboBox2, &QComboBox::textActivated, this, [this](const QString& t) { ComboBox2Change(t); });
  peripherique_ = new ChoixPeripherique(configuration_, [this](const std::string& c) { choisir_peripherique(c); });
  peripherique_->setGeometry(100, 76, 412, 22);

  // Running mode: options, then the reception or the emission log.
  marche_ = new QGroupBox(centre);
  marche_->setObjectName("GroupBox_marche");
  marche_->setGeometry(0, 0, kLargeur, 40);
  auto check = [&](const char* nom, const char* texte, int x, int w) {
    auto* c = new QCheckBox(QString::fromUtf8(texte), marche_);
    c->setObjectName(nom);
    c->setGeometry(x, 10, w, 24);
    return c;
  };
  simul = check("simul", "Simulation", 4, 90);
  reemission_ = check("Reemission", "Ré-émission", 96, 100);
  tracking_ = check("Tracking", "->WPL + BWC + XTE", 198, 130);
  crmb_ = check("CRMB", "->RMB", 330, 60);
  autopilot_ = check("Autopilot", "->Pilote automatique (APB)", 392, 180);
  connect(simul, &QCheckBox::clicked, this, [this] { simulClick(); });
  connect(reemission_, &QCheckBox::clicked, this,
          [this](bool on) { config_.set_mult(ChampMult::Reemission, vrai_faux(on)); });
  connect(tracking_, &QCheckBox::clicked, this,
          [this](bool on) { config_.set_mult(ChampMult::Tracking, vrai_faux(on)); });
  connect(crmb_, &QCheckBox::clicked, this, [this](bool on) { config_.set_mult(ChampMult::CRMB, vrai_faux(on)); });
  connect(autopilot_, &QCheckBox::clicked, this,
          [this](bool on) { config_.set_mult(ChampMult::Autopilot, vrai_faux(on)); });

  reception_ = new QGroupBox(QString::fromUtf8("Séquences en réception"), centre);
  reception_->setObjectName("GroupBox_reception");
  reception_->setGeometry(0, 44, kLargeur, 300);
  Memo1 = new QPlainTextEdit(reception_);
  Memo1->setObjectName("Memo1");
  Memo1->setReadOnly(true);
  Memo1->setGeometry(6, 18, kLargeur - 12, 276);
  emission_groupe_ = new QGroupBox(QString::fromUtf8("Séquences en émission"), centre);
  emission_groupe_->setObjectName("GroupBox_emission");
  emission_groupe_->setGeometry(0, 44, kLargeur, 300);
  Memo2 = new QPlainTextEdit(emission_groupe_);
  Memo2->setObjectName("Memo2");
  Memo2->setReadOnly(true);
  Memo2->setGeometry(6, 18, kLargeur - 12, 276);

  Timer1.setObjectName("Timer1");
  Timer1.setInterval(300);
  connect(&Timer1, &QTimer::timeout, this, [this] { Timer1Timer(); });
  Timer2.setObjectName("Timer2");
  Timer2.setInterval(2000);
  connect(&Timer2, &QTimer::timeout, this, [this] { Timer2Timer(); });
  Timer3.setObjectName("Timer3");
  Timer3.setInterval(100);
  Timer3.setSingleShot(true);
  connect(&Timer3, &QTimer::timeout, this, [this] { Timer3Timer(); });
  Timer4.setObjectName("Timer4");
  Timer4.setInterval(1000);
  Timer4.setSingleShot(true);
  connect(&Timer4, &QTimer::timeout, this, [this] { close(); });
  relance_fin_.setObjectName("relance_fin");
  relance_fin_.setInterval(500);
  relance_fin_.setSingleShot(true);
  connect(&relance_fin_, &QTimer::timeout, this, [this] { close(); });
  // The logs are redrawn from the buffer at a pace a person can read, and
  // only while shown: the intake itself never waits on the display.
  rafraichissement_.setInterval(500);
  connect(&rafraichissement_, &QTimer::timeout, this, [this] {
    rafraichir_memos();
    afficher_etat();
  });
  rafraichissement_.start();
  TimerPeripheriques.setObjectName("TimerPeripheriques");
  TimerPeripheriques.setInterval(2000);
  connect(&TimerPeripheriques, &QTimer::timeout, this, [this] { surveiller_peripheriques(); });

  EtatLiaisons = new QLabel(this);
  EtatLiaisons->setObjectName("EtatLiaisons");
  EtatLiaisons->setStyleSheet("color: red");
  statusBar()->addWidget(EtatLiaisons, 1);

  resize(kLargeur, kHauteurConfiguration);
  if (const QScreen* screen = QGuiApplication::primaryScreen())
    move(screen->availableGeometry().center() - rect().center());
}

bool Tf_mult::alvo_present() const {
  try {
    return platform::find_window(contrats::kTitreAlvo);
  } catch (const std::exception& e) {
    err(e.what());
    return false;
  }
}

void Tf_mult::signaler(const QString& texte) {
  err(s(texte));
  auto* box = new QMessageBox(QMessageBox::Warning, q(std::string(contrats::kTitreCentrale)), texte, QMessageBox::Ok,
                              this);
  box->setObjectName("MessageErreur");
  box->setAttribute(Qt::WA_DeleteOnClose);
  box->setModal(false);
  box->show();
}

// ---- layouts -----------------------------------------------------------

void Tf_mult::disposition_configuration() {
  panneau_images_->show();
  panneau_lumieres_->move(0, 60 - kBarreMenu);
  configuration_->move(0, 89 - kBarreMenu);
  configuration_->show();
  // The replay needs no port: its box stays at hand in this layout too, so
  // that an installation without instruments can be fed from "test_gps.txt".
  simul->setParent(configuration_);
  simul->setGeometry(8, 76, 90, 22);
  simul->setVisible(simulation_.ouverte());
  marche_->hide();
  reception_->hide();
  emission_groupe_->hide();
  Quitter1->setEnabled(true);
  const bool seul = !alvo_present();
  Quitter1->setVisible(seul);
  EnvoiWP1->setVisible(seul);
  CrerfichierNMEA1->setVisible(seul);
  Libererlesliaisons1->setVisible(false);
  resize(width(), kHauteurConfiguration);
}

void Tf_mult::disposition_marche() {
  panneau_images_->hide();
  configuration_->hide();
  ComboBox3->hide();
  marche_->show();
  simul->setParent(marche_);
  simul->setGeometry(4, 10, 90, 24);
  simul->setVisible(simulation_.ouverte());
  const bool emission = Voirlafenetredmission1->isChecked();
  reception_->setVisible(!emission);
  emission_groupe_->setVisible(emission);
  Quitter1->setEnabled(false);
  Quitter1->setVisible(false);
  if (!alvo_present()) {
    CrerfichierNMEA1->setVisible(true);
    Libererlesliaisons1->setVisible(true);
  } else {
    CrerfichierNMEA1->setVisible(false);
  }
  resize(width(), kHauteurMarche);
}

// ---- slots -------------------------------------------------------------

void Tf_mult::montrer_slot(int n) {
  const EtatSlot& e = liaisons_.slot(n);
  image_[idx(n)]->setChecked(e.marque);
  lumiere_[idx(n)]->setProperty("tag", e.marque ? 1 : 0);
  lumiere_[idx(n)]->setEnabled(e.lumiere);
  QPushButton* label = port_[idx(n)];
  const std::string& diagnostic = diagnostics_[idx(n)];
  if (diagnostic.empty()) {
    label->setToolTip(QString());
    label->setStyleSheet(QString());
  } else {
    label->setToolTip(q(diagnostic));
    label->setStyleSheet("color: red");
  }
}

// The registry is read at each use: another program (or alvoctl) may change
// the port mapping at any time.
std::unique_ptr<platform::Registry> Tf_mult::registre() {
  try {
    auto r = std::make_unique<platform::Registry>();
    if (!erreur_registre_.empty()) {
      erreur_registre_.clear();
      etat_sale_ = true;
    }
    return r;
  } catch (const std::exception& e) {
    const std::string texte = std::string("Registre illisible : ") + e.what();
    if (texte != erreur_registre_) err(texte);
    erreur_registre_ = texte;
    etat_sale_ = true;
    return nullptr;
  }
}

Ouverture Tf_mult::ouvrir_slot(int n, const platform::Registry& r) {
  std::string& erreur = erreurs_ouverture_[idx(n)];
  const auto lookup = platform::look_up_com_port(r, noms_[idx(n)]);
  if (!lookup.device) {
    erreur = lookup.reason;
    return Ouverture::refus;
  }
  if (!peripherique_present(*lookup.device)) {
    erreur.clear();
    return Ouverture::absent;
  }
  platform::SerialLink& link = *ports_[idx(n)];
  if (!link.open(q(*lookup.device), reglages_[idx(n)], cadrages_[idx(n)], kPaquetMax)) {
    erreur = s(link.lastError());
    return Ouverture::refus;
  }
  link.purge();
  erreur.clear();
  return Ouverture::ouvert;
}

// Says on each slot's label (and once on standard error) why a marked slot
// is not open: no device mapped, device absent, lost, refused.
void Tf_mult::actualiser_diagnostics(const platform::Registry* r) {
  for (int n = 1; n <= kSlotCount; ++n) {
    const EtatSlot& e = liaisons_.slot(n);
    std::string diagnostic;
    if (e.disponible && e.marque && !e.ouvert) {
      EtatPeripherique p;
      if (r) {
        const auto lookup = platform::look_up_com_port(*r, noms_[idx(n)]);
        if (lookup.device) {
          p.chemin = *lookup.device;
          p.present = peripherique_present(*lookup.device);
        }
        diagnostic = diagnostic_slot(e, p, erreurs_ouverture_[idx(n)]);
      } else {
        diagnostic = erreur_registre_;
      }
    }
    if (diagnostic == diagnostics_[idx(n)]) continue;
    diagnostics_[idx(n)] = diagnostic;
    if (!diagnostic.empty()) err(noms_[idx(n)] + " : " + diagnostic);
    montrer_slot(n);
    etat_sale_ = true;
  }
}

void Tf_mult::surveiller_peripheriques() {
  const auto r = registre();
  if (r && liaisons_.une_attente()) {
    for (int n : liaisons_.reessayer([&](int k) { return ouvrir_slot(k, *r); })) {
      err(noms_[idx(n)] + " : liaison rétablie");
      montrer_slot(n);
    }
  }
  actualiser_diagnostics(r.get());
}

// The status line: every slot that has something to say, then the output
// port's trouble.
void Tf_mult::afficher_etat() {
  if (!etat_sale_) return;
  etat_sale_ = false;
  QStringList parties;
  for (int n = 1; n <= kSlotCount; ++n)
    if (!diagnostics_[idx(n)].empty()) parties << q(noms_[idx(n)] + " : " + diagnostics_[idx(n)]);
  if (parties.isEmpty() && !erreur_registre_.empty()) parties << q(erreur_registre_);
  if (const std::string sortie = rapport_sortie_.texte(); !sortie.empty()) parties << q(sortie);
  EtatLiaisons->setText(parties.join(QStringLiteral(" ; ")));
  EtatLiaisons->setToolTip(parties.join(QStringLiteral("\n")));
}

void Tf_mult::remplir_peripheriques() {
  const int n = slot_lie_;
  if (n == 0) {
    peripherique_->afficher(std::nullopt);
    return;
  }
  std::string courant;
  if (const auto r = registre()) courant = platform::look_up_com_port(*r, noms_[idx(n)]).device.value_or("");
  peripherique_->afficher(courant);
}

// The slot's device is kept in the registry mapping of its port name.
void Tf_mult::choisir_peripherique(const std::string& chemin) {
  const int n = slot_lie_;
  if (n == 0) return;
  const auto r = registre();
  if (!r) {
    signaler(q(erreur_registre_));
    return;
  }
  try {
    platform::set_com_port_device(*r, noms_[idx(n)], chemin);
  } catch (const std::exception& e) {
    signaler(QString::fromUtf8("Association impossible : ") + q(e.what()));
  }
  remplir_peripheriques();
  actualiser_diagnostics(r.get());
}

void Tf_mult::reconstruire_liste_slots() {
  const QString sortie = ComboBox2->currentText();
  ComboBox1->clear();
  ComboBox2->clear();
  for (const auto& nom : liste_slots(noms_)) {
    ComboBox1->addItem(q(nom));
    ComboBox2->addItem(q(nom));
  }
  const int garde = ComboBox2->findText(sortie);
  ComboBox2->setCurrentIndex(garde >= 0 ? garde : (ComboBox2->count() > 0 ? 0 : -1));
}

int Tf_mult::slot_choisi() const {
  if (ComboBox1->currentIndex() < 0) return 0;
  return slot_du_nom(noms_, s(ComboBox1->currentText())).value_or(0);
}

// ComboBox1Change, BitBtn1Click: row N becomes current; its name and mark are
// written; the setting pickers are bound to port N and show its row.
void Tf_mult::charger_reglages_slot() {
  const int n = slot_choisi();
  slot_lie_ = n;
  if (n == 0) {
    remplir_peripheriques();
    return;
  }
  config_.set_port(n, ChampPort::Port, noms_[idx(n)]);
  config_.set_port(n, ChampPort::Etat, liaisons_.slot(n).marque ? "1" : "0");
  const LignePort& row = config_.port(n);
  const std::string* textes[] = {&row.vitesse, &row.bits, &row.parite, &row.bitstop, &row.flowcontrol};
  for (int k = 0; k < 5; ++k) {
    QComboBox* box = ComComboBox[static_cast<std::size_t>(k)];
    box->setCurrentIndex(box->findText(q(*textes[k]), Qt::MatchFixedString));
  }
  DBEdit10->setText(q(row.start));
  remplir_peripheriques();
}

void Tf_mult::ComboBox1Change() { charger_reglages_slot(); }

void Tf_mult::ComComboBoxChange(int picker, const QString& texte) {
  const int n = slot_lie_;
  if (n == 0) return;
  platform::SerialSettings& r = reglages_[idx(n)];
  try {
    switch (picker) {
      case 0: platform::apply_baud_rate_text(r, s(texte)); break;
      case 1: platform::apply_data_bits_text(r, s(texte)); break;
      case 2: platform::apply_parity_text(r, s(texte)); break;
      case 3: platform::apply_stop_bits_text(r, s(texte)); break;
      default: platform::apply_flow_control_text(r, s(texte)); break;
    }
  } catch (const std::exception& e) {
    signaler(q(e.what()));
    return;
  }
  if (!ports_[idx(n)]->setSettings(r)) err(noms_[idx(n)] + " : " + s(ports_[idx(n)]->lastError()));
  static constexpr ChampPort kChamps[] = {ChampPort::Vitesse, ChampPort::Bits, ChampPort::Parite, ChampPort::Bitstop,
                                          ChampPort::Flowcontrol};
  config_.set_port(n, kChamps[picker], s(texte));
}

void Tf_mult::DBEdit10Change(const QString& texte) {
  if (slot_lie_ != 0) config_.set_port(slot_lie_, ChampPort::Start, s(texte));
  appliquer_cadrages();
}

void Tf_mult::appliquer_cadrages() {
  for (int n = 1; n <= kSlotCount; ++n) {
    cadrages_[idx(n)] = platform::framing_for_start_text(config_.port(n).start);
    ports_[idx(n)]->setFraming(cadrages_[idx(n)]);
  }
}

void Tf_mult::ComboBox2Change(const QString& texte) { config_.set_mult(ChampMult::Port, s(texte)); }

void Tf_mult::Image1Click(int n) {
  if (!liaisons_.slot(n).disponible) {
    montrer_slot(n);
    return;
  }
  liaisons_.basculer(n);
  if (!liaisons_.slot(n).marque) ports_[idx(n)]->close();
  actualiser_diagnostics(registre().get());
  montrer_slot(n);
  const int pos = ComboBox1->findText(q(noms_[idx(n)]));
  ComboBox1->setCurrentIndex(pos);
  charger_reglages_slot();
}

void Tf_mult::port1Click(int n) {
  if (!configuration_->isVisible()) return;
  slot_picker_ = n;
  ComboBox3->clear();
  for (const auto& nom : noms_proposes(n, noms_[idx(n)])) ComboBox3->addItem(q(nom));
  const QRect r = port_[idx(n)]->geometry();
  ComboBox3->setGeometry(r.left() - 10, 4, 80, 22);
  ComboBox3->show();
  ComboBox3->showPopup();
}

void Tf_mult::ComboBox3Change(const QString& nom) {
  const int n = slot_picker_;
  ComboBox3->hide();
  if (n == 0) return;
  noms_ = attribuer_noms(noms_, n, s(nom));
  for (int k = 1; k <= kSlotCount; ++k) {
    const bool dispo = slot_disponible(noms_[idx(k)]);
    port_[idx(k)]->setText(q(noms_[idx(k)]));
    port_[idx(k)]->setEnabled(dispo);
    liaisons_.set_disponible(k, dispo);
  }
  reconstruire_liste_slots();
  for (int k = 1; k <= kSlotCount; ++k) config_.set_port(k, ChampPort::Port, noms_[idx(k)]);
  actualiser_diagnostics(registre().get());
}

// ---- intake ------------------------------------------------------------

void Tf_mult::ComDataPacket1Packet(int n, const QByteArray& packet) {
  const std::string_view p(packet.constData(), static_cast<std::size_t>(packet.size()));
  const ResultatPaquet r = recevoir(liaisons_, tampon_, n, p, config_.mult().lignes);
  if (!lumiere_[idx(n)]->isEnabled() && liaisons_.slot(n).lumiere) lumiere_[idx(n)]->setEnabled(true);
  if (!r.accepte) return;
  memo1_sale_ = true;
  if (reemission_->isChecked()) {
    journal_emission(r.paquet->ligne);
    ecrire_sortie(packet);
  }
  // Once per filling, and never waiting on the main program here.
  if (signal_plein_.apres_paquet(r.plein))
    posteur_.poster(std::string(contrats::kTitreAlvo), contrats::vers_alvo::kTamponPlein);
}

void Tf_mult::portPerdu(int n, const QString& raison) {
  liaisons_.port_perdu(n, s(raison));
  err(noms_[idx(n)] + " : liaison perdue (" + s(raison) + ")");
  actualiser_diagnostics(registre().get());
  montrer_slot(n);
}

void Tf_mult::simulClick() {
  if (simul->isChecked()) simulation_.rembobiner();
  if (simul->isChecked())
    Timer1.start();
  else
    Timer1.stop();
}

void Tf_mult::Timer1Timer() {
  const auto n = liaisons_.premier_ferme();
  if (!n) return;
  const std::string p = simulation_.paquet_suivant();
  ComDataPacket1Packet(*n, QByteArray::fromStdString(p));
}

// ---- outputs -----------------------------------------------------------

void Tf_mult::journal_emission(const std::string& ligne) {
  emission_.push_back(ligne);
  while (emission_.size() > kLignesAffichees) emission_.pop_front();
  memo2_sale_ = true;
}

std::string Tf_mult::envoyer(const std::string& phrase) {
  journal_emission(phrase);
  return ecrire_sortie(QByteArray::fromStdString(phrase + "\r\n"));
}

// A sentence the output port cannot take is counted and shown on the status
// line (and written once to standard error), not dropped unseen.
std::string Tf_mult::ecrire_sortie(const QByteArray& data) {
  const std::string nom = s(ComboBox2->currentText());
  std::string obstacle = obstacle_sortie(noms_, liaisons_, nom);
  if (obstacle.empty()) {
    const auto n = slot_du_nom(noms_, nom);
    if (ports_[idx(*n)]->write(data)) {
      if (rapport_sortie_.envoi()) {
        err("port de sortie " + nom + " : envoi rétabli");
        etat_sale_ = true;
      }
      return {};
    }
    obstacle = "Port de sortie " + nom + " fermé";
  }
  if (rapport_sortie_.echec(obstacle)) err(obstacle + " : phrases non envoyées");
  etat_sale_ = true;
  return obstacle;
}

void Tf_mult::Timer2Timer() {
  if (!route_.route_active() || !alvo_present()) return;
  try {
    const auto phrases =
        phrases_route(route_, {tracking_->isChecked(), crmb_->isChecked(), autopilot_->isChecked()});
    for (const auto& p : phrases) envoyer(p);
  } catch (const std::exception& e) {
    err(std::string("phrases de route non envoyées : ") + e.what());
  }
}

void Tf_mult::EnvoiWP1Click() {
  Quitter1->setEnabled(false);
  EnvoiWP1->setEnabled(false);
  emission_.clear();
  memo2_sale_ = true;
  try {
    const ExportMarques ex = exporter_marques(data_dir_);
    std::size_t non_envoyees = 0;
    std::string obstacle;
    for (const auto& p : ex.phrases) {
      if (std::string pourquoi = envoyer(p); !pourquoi.empty()) {
        ++non_envoyees;
        obstacle = std::move(pourquoi);
      }
    }
    if (const std::string bilan = bilan_export(ex, non_envoyees, obstacle); !bilan.empty()) signaler(q(bilan));
  } catch (const std::exception& e) {
    signaler(QString::fromUtf8("Exportation impossible : ") + q(e.what()));
  }
  Quitter1->setEnabled(true);
  EnvoiWP1->setEnabled(true);
}

void Tf_mult::Voirlafenetredmission1Click() {
  if (!marche_->isVisible()) return;
  const bool emission = Voirlafenetredmission1->isChecked();
  reception_->setVisible(!emission);
  emission_groupe_->setVisible(emission);
}

void Tf_mult::rafraichir_memos() {
  if (!isVisible()) return;
  if (memo1_sale_ && Memo1->isVisible()) {
    QString texte;
    std::size_t k = 0;
    tampon_.for_each([&](const std::string& line) {
      if (k++ < kLignesAffichees) texte += QString::fromLatin1(line.data(), static_cast<qsizetype>(line.size())) + "\n";
    });
    Memo1->setPlainText(texte);
    memo1_sale_ = false;
  }
  if (memo2_sale_ && Memo2->isVisible()) {
    QString texte;
    for (const auto& l : emission_) texte += QString::fromLatin1(l.data(), static_cast<qsizetype>(l.size())) + "\n";
    Memo2->setPlainText(texte);
    memo2_sale_ = false;
  }
}

// ---- messages ----------------------------------------------------------

void Tf_mult::activer() {
  const bool deja = liaisons_.en_marche();
  const auto r = registre();
  // A slot whose device is absent keeps its mark and is opened when the
  // device appears (surveiller_peripheriques).
  const BilanActivation bilan = liaisons_.activer([&](int n) {
    if (!r) return Ouverture::refus;
    const Ouverture o = ouvrir_slot(n, *r);
    if (o == Ouverture::refus) err(noms_[idx(n)] + " : " + erreurs_ouverture_[idx(n)]);
    return o;
  });
  for (int n : bilan.echecs) config_.set_port(n, ChampPort::Etat, "0");
  actualiser_diagnostics(r.get());
  for (int n = 1; n <= kSlotCount; ++n) montrer_slot(n);
  if (bilan.aucun_ouvert) {
    disposition_configuration();
    show();
    return;
  }
  Timer2.start();
  // A second activation only reopens the slots that were lost: what the
  // others brought in is still waiting to be collected.
  if (!deja) {
    tampon_.clear();
    signal_plein_.rearmer();
    emission_.clear();
    memo1_sale_ = memo2_sale_ = true;
  }
  disposition_marche();
}

void Tf_mult::liberer() {
  liaisons_.liberer([&](int n) {
    ports_[idx(n)]->purge();
    ports_[idx(n)]->close();
  });
  actualiser_diagnostics(registre().get());
  for (int n = 1; n <= kSlotCount; ++n) montrer_slot(n);
  Timer2.stop();
  tampon_.clear();
  signal_plein_.rearmer();
  emission_.clear();
  memo1_sale_ = memo2_sale_ = true;
  disposition_configuration();
}

void Tf_mult::recharger_route() {
  try {
    // A record that cannot be read keeps the previous route state.
    if (auto etat = contrats::lire_vtrack(platform::resolve_path(data_dir_, contrats::kFichierVtrack)))
      route_ = std::move(*etat);
  } catch (const contrats::ErreurVtrack& e) {
    err(e.what());
  } catch (const std::exception& e) {  // the folder could not be listed
    err(e.what());
  }
  tampon_.clear_written();
  signal_plein_.rearmer();
  emission_.clear();
  memo1_sale_ = memo2_sale_ = true;
}

void Tf_mult::ecrire_nmea() {
  try {
    ecrire_fichier_nmea(platform::resolve_path(data_dir_, contrats::kFichierNmea), tampon_);
    tampon_.mark_written();
  } catch (const std::exception& e) {
    err(e.what());
  }
}

std::int64_t Tf_mult::message(const platform::BusMessage& m) {
  switch (m.msg) {
    case vers_centrale::kMontrer:
      show();
      showNormal();
      raise();
      return 1;
    case vers_centrale::kRechargerRoute: recharger_route(); return 1;
    case vers_centrale::kActiverPorts: activer(); return 1;
    case vers_centrale::kEcrireNmea: ecrire_nmea(); return 1;
    case vers_centrale::kLibererPorts: liberer(); return 1;
    case vers_centrale::kTerminer:
      fin_demandee_ = true;
      show();
      showMinimized();
      Timer4.start();
      return 1;
    default: return 0;
  }
}

void Tf_mult::showEvent(QShowEvent* event) {
  QMainWindow::showEvent(event);
  if (construit_ && !event->spontaneous()) FormShow();
}

void Tf_mult::FormShow() {
  const int sortie = ComboBox2->findText(q(config_.mult().port));
  if (sortie >= 0) ComboBox2->setCurrentIndex(sortie);
  if (ComboBox1->currentIndex() < 0 && ComboBox1->count() > 0) {
    ComboBox1->setCurrentIndex(0);
    charger_reglages_slot();
  }
  if (alvo_present()) {
    lignes_->setReadOnly(false);
  } else if (configuration_->isVisible()) {
    Quitter1->setVisible(true);
    EnvoiWP1->setVisible(true);
    CrerfichierNMEA1->setVisible(true);
  }
}

void Tf_mult::Timer3Timer() {
  Timer3.stop();
  hide();
  charger_reglages_slot();
}

void Tf_mult::closeEvent(QCloseEvent* event) {
  if (alvo_present()) {
    // The main program decides when the multiplexer ends (vers_centrale::kTerminer).
    hide();
    event->ignore();
    // Once it has asked, it is ending but may still be on the bus: the close
    // is tried again until it has gone, or centrale would stay behind.
    if (fin_demandee_) {
      if (!fin_attendue_) {
        err("fin demandée : alvo_exe encore présent, nouvel essai toutes les 500 ms");
        fin_attendue_ = true;
      }
      relance_fin_.start();
    }
    return;
  }
  event->accept();
  for (auto& link : ports_) link->close();
  QMetaObject::invokeMethod(qApp, &QCoreApplication::quit, Qt::QueuedConnection);
}

}  // namespace corvel::centrale
