#include "alvo/loupe/ui/tloupe.hpp"

#include <QActionGroup>
#include <QCloseEvent>
#include <QContextMenuEvent>
#include <QGridLayout>
#include <QGuiApplication>
#include <QScopeGuard>
#include <QHBoxLayout>
#include <QPixmap>
#include <QScopedValueRollback>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include <cmath>

#include "platform/table.hpp"

namespace corvel::alvo::loupe::ui {

namespace {

QLineEdit* champ(QWidget* parent, const char* nom, int largeur) {
  auto* e = new QLineEdit(parent);
  e->setObjectName(QString::fromLatin1(nom));
  e->setReadOnly(true);
  e->setFixedWidth(largeur);
  return e;
}

QString q(const std::string& s) { return QString::fromStdString(s); }

bool meme_position(const shared::t_position& a, const shared::t_position& b) {
  return a.latitude == b.latitude && a.longitude == b.longitude;
}

}  // namespace

TLoupe::TLoupe(Fichiers f, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::WindowStaysOnTopHint), f_(std::move(f)) {
  setObjectName(QStringLiteral("TLoupe"));
  setWindowTitle(QStringLiteral("Détails"));
  setMinimumSize(250, 250);
  setMaximumSize(600, 1000);
  icone_.load(QString::fromStdString(f_.icone_navire.string()));

  zoom_bar = new QScrollBar(Qt::Horizontal, this);
  zoom_bar->setObjectName(QStringLiteral("zoom"));
  zoom_bar->setRange(-1, 1);
  zoom_bar->setValue(0);
  vue = new QLabel(this);
  vue->setObjectName(QStringLiteral("image"));
  vue->setMinimumSize(1, 1);
  vue->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
  vue->setAlignment(Qt::AlignLeft | Qt::AlignTop);

  Edit1 = champ(this, "Edit1", 150);
  Label1 = new QLabel(this);
  Label1->setObjectName(QStringLiteral("Label1"));
  Edit3 = champ(this, "Edit3", 26);
  Edit4 = champ(this, "Edit4", 26);
  Edit5 = champ(this, "Edit5", 44);
  Edit6 = champ(this, "Edit6", 26);
  Edit7 = champ(this, "Edit7", 26);
  Edit8 = champ(this, "Edit8", 44);
  maintenant = new QCheckBox(QStringLiteral("Maintenant"), this);
  maintenant->setObjectName(QStringLiteral("maintenant"));
  maintenant->setChecked(true);
  heures = new QSpinBox(this);
  heures->setObjectName(QStringLiteral("heures"));
  heures->setRange(1, 12);
  heures->setPrefix(QStringLiteral("+"));
  heures->setSuffix(QStringLiteral(" h"));
  heures->setEnabled(false);
  voir_maree = new QPushButton(QStringLiteral("Voir l'onde de marée"), this);
  voir_maree->setObjectName(QStringLiteral("voir_maree"));

  auto* maree = new QGridLayout;
  maree->addWidget(Edit1, 0, 0, 1, 4);
  maree->addWidget(Label1, 0, 4, 1, 3);
  maree->addWidget(new QLabel(QStringLiteral("PM"), this), 1, 0);
  maree->addWidget(Edit3, 1, 1);
  maree->addWidget(Edit4, 1, 2);
  maree->addWidget(Edit5, 1, 3);
  maree->addWidget(Edit6, 1, 4);
  maree->addWidget(Edit7, 1, 5);
  maree->addWidget(Edit8, 1, 6);
  maree->addWidget(maintenant, 2, 0, 1, 3);
  maree->addWidget(heures, 2, 3, 1, 2);
  maree->addWidget(voir_maree, 3, 0, 1, 7);
  auto* tout = new QVBoxLayout(this);
  tout->setContentsMargins(2, 2, 2, 2);
  tout->setSpacing(2);
  tout->addWidget(zoom_bar);
  tout->addWidget(vue, 1);
  tout->addLayout(maree);

  menu = new QMenu(this);
  menu->setObjectName(QStringLiteral("menu_loupe"));
  centrer = menu->addAction(QStringLiteral("Centrer sur le navire"));
  centrer->setObjectName(QStringLiteral("Centrer"));
  centrer->setCheckable(true);
  menu->addSeparator();
  auto* modes = new QActionGroup(this);
  auto mode = [&](const QString& texte, const char* nom) {
    auto* a = menu->addAction(texte);
    a->setObjectName(QString::fromLatin1(nom));
    a->setCheckable(true);
    modes->addAction(a);
    return a;
  };
  details = mode(QStringLiteral("Détails"), "Details");
  courants = mode(QStringLiteral("Courants"), "Courants");
  satellites = mode(QStringLiteral("Photos satellites"), "Satellites");
  routiere = mode(QStringLiteral("Routiere"), "Routiere");
  routiere->setVisible(false);
  menu->addSeparator();
  ais = menu->addAction(QStringLiteral("AIS"));
  ais->setObjectName(QStringLiteral("AIS"));
  ais->setCheckable(true);

  connect(details, &QAction::triggered, this, [this] { choisir_mode(ModeLoupe::Details); });
  connect(courants, &QAction::triggered, this, [this] { choisir_mode(ModeLoupe::Courants); });
  connect(satellites, &QAction::triggered, this, [this] { choisir_mode(ModeLoupe::Satellites); });
  connect(centrer, &QAction::triggered, this, [this] {
    centre_.reset();
    Timer1Timer();
  });
  connect(ais, &QAction::triggered, this, [this] {
    hide();
    if (montrer_ais) montrer_ais();
  });
  connect(zoom_bar, &QScrollBar::valueChanged, this, [this](int v) {
    if (v != 0) zoom(v);
  });
  connect(voir_maree, &QPushButton::clicked, this, [this] {
    if (montrer_maree) montrer_maree();
  });
  connect(maintenant, &QCheckBox::toggled, this, [this] { tide_change(); });
  connect(heures, &QSpinBox::valueChanged, this, [this] { tide_change(); });

  Timer1.setInterval(150);
  connect(&Timer1, &QTimer::timeout, this, [this] { Timer1Timer(); });
  Timer2.setSingleShot(true);
  Timer2.setInterval(0);
  connect(&Timer2, &QTimer::timeout, this, [this] { Timer2Timer(); });
}

void TLoupe::tide_change() {
  heures->setEnabled(!maintenant->isChecked());
  if (echeance) echeance(maintenant->isChecked(), heures->value());
}

void TLoupe::montrer(std::optional<Cadre> flottant) {
  carte_ = t_carte_courant{};
  centre_.reset();
  centrer->setChecked(true);
  details->setChecked(true);
  ais->setChecked(false);
  mode_ = ModeLoupe::Details;
  carte_.sorte = 0;
  setWindowTitle(QStringLiteral("Détails"));
  zoom_bar->show();
  if (flottant && amarree_) {
    // Shown floating again: its border and its limits come back.
    const QScopedValueRollback<bool> g(ajustement_, true);
    amarree_ = false;
    setWindowFlags(Qt::Window | Qt::WindowStaysOnTopHint);
    setMinimumSize(250, 250);
    setMaximumSize(600, 1000);
  }
  if (flottant) {
    const auto c = borner_flottant(*flottant);
    setGeometry(c.left, c.top, c.width, c.height);
  }
  show();
  Timer1.start();
  Timer1Timer();
}

void TLoupe::Timer1Timer() {
  if (!isVisible()) return;
  shared::t_position c;
  if (centrer->isChecked()) {
    if (!position_navire) return;
    c = position_navire();
  } else {
    if (!cible) return;
    c = cible();
  }
  if (centre_ && meme_position(*centre_, c)) return;
  centre_ = c;
  redessiner();
}

std::vector<charts::FicheCarte> TLoupe::lire(const std::filesystem::path& table) const {
  try {
    return charts::lire_catalogue(table);
  } catch (const std::exception&) {
    return {};  // no catalogue: the world map, or "no atlas here"
  }
}

std::optional<charts::FicheCarte> TLoupe::monde() const {
  charts::FicheCarte m;
  m.nom = "Map";
  m.haut_lat = 80;
  m.haut_long = -180;
  m.bas_lat = -79.9698724966;
  m.bas_long = 180;
  m.largeur = 600;
  m.hauteur = 465;
  m.visible = 1;
  m.fichier = ".\\CARTES\\map.bmp";
  return m;
}

void TLoupe::redessiner(bool plus_large) {
  if (!centre_) return;
  const QSize s = vue->size();
  image_ = QImage(std::max(s.width(), 1), std::max(s.height(), 1), QImage::Format_RGB32);
  const auto port = port_du_centre(f_.atlas, *centre_);
  if (!port.empty() && port != port_) {
    port_ = port;
    if (port_voulu) port_voulu(port);
  }
  carte_.sorte = mode_ == ModeLoupe::Courants ? 1 : 0;
  carte_.carte.sat = sat;
  Centre c{*centre_, std::nullopt};
  if (position_navire) c.navire = position_navire();
  const auto fiches = lire(mode_ == ModeLoupe::Courants ? f_.courants : f_.details);
  const auto sablier = [](const std::function<void()>& f) {
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    const auto retour = qScopeGuard([] { QGuiApplication::restoreOverrideCursor(); });
    f();
  };
  rendu_ = loupe::redessiner(carte_, fiches, monde(), mode_, plus_large, c, f_.dossier, icone_, image_, sablier);
  if (surcouches && !rendu_.pas_de_carte) surcouches(image_, carte_.carte);
  vue->setPixmap(QPixmap::fromImage(image_));
}

void TLoupe::choisir_mode(ModeLoupe m) {
  mode_ = m;
  switch (m) {
    case ModeLoupe::Details:
      setWindowTitle(QStringLiteral("Détails"));
      details->setChecked(true);
      zoom_bar->show();
      break;
    case ModeLoupe::Courants:
      setWindowTitle(QStringLiteral("Courants"));
      courants->setChecked(true);
      zoom_bar->hide();
      break;
    case ModeLoupe::Satellites:
      setWindowTitle(QStringLiteral("Photos satellites"));
      satellites->setChecked(true);
      zoom_bar->hide();
      break;
    case ModeLoupe::Routiere:
      routiere->setChecked(true);
      break;
  }
  redessiner();
  // The stream pages follow the tide window's computation.
  if (m == ModeLoupe::Courants && echeance) echeance(maintenant->isChecked(), heures->value());
}

void TLoupe::zoom(int pas) {
  {
    const QSignalBlocker b(zoom_bar);
    zoom_bar->setValue(0);
  }
  redessiner(pas > 0);
}

void TLoupe::afficher_maree(const ChampsMaree& m) {
  Edit1->setText(q(m.port));
  Edit3->setText(q(m.pm1_h));
  Edit4->setText(q(m.pm1_mn));
  Edit5->setText(q(m.pm1_m));
  Edit6->setText(q(m.pm2_h));
  Edit7->setText(q(m.pm2_mn));
  Edit8->setText(q(m.pm2_m));
  Label1->setText(q(m.decalage));
  Label1->setStyleSheet(m.en_avance ? QStringLiteral("color: rgb(255, 0, 0)") : QStringLiteral("color: rgb(0, 128, 0)"));
  if (mode_ == ModeLoupe::Courants && isVisible()) {
    carte_.slot = -1;  // the stream table was refilled
    redessiner();
  }
}

void TLoupe::amarrer() { Timer2.start(); }

void TLoupe::Timer2Timer() {
  if (ais->isChecked()) {
    if (montrer_ais) montrer_ais();
    return;
  }
  const auto c = cadre_amarre(largeur_ecran ? largeur_ecran() : 1024, hauteur_principale ? hauteur_principale() : 768);
  amarree_ = true;
  {
    const QScopedValueRollback<bool> g(ajustement_, true);
    setWindowFlags(Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
    setMinimumSize(c.width, c.height);
    setMaximumSize(c.width, c.height);
    setGeometry(c.left, c.top, c.width, c.height);
  }
  if (!isVisible()) montrer(std::nullopt);
  else show();
}

void TLoupe::resizeEvent(QResizeEvent* e) {
  QWidget::resizeEvent(e);
  if (ajustement_) return;
  if (isVisible()) redessiner();
}

void TLoupe::closeEvent(QCloseEvent* e) {
  if (!amarree_ && memoriser) memoriser(y(), x(), width(), height());
  Timer1.stop();
  carte_ = t_carte_courant{};  // the chart object is freed
  centre_.reset();
  QWidget::closeEvent(e);
  if (fermee) fermee();
}

void TLoupe::contextMenuEvent(QContextMenuEvent* e) { menu->popup(e->globalPos()); }

}  // namespace corvel::alvo::loupe::ui
