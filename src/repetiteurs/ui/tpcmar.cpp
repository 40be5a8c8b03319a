/*
 * A tool window for the control box: a port list, four alarm-input lamps, eight relays (each an
 * icon button, a name and a date) and a sliding cover. The relay states, names, port and errors
 * come from LiaisonBoitier. The panel repaints on its signals and passes clicks, the port choice
 * and renames back to it. A relay button sends a command only while the cover is not open, and the
 * link's polling is suspended while the cover is open.
 */
#include "repetiteurs/ui/tpcmar.hpp"

#include <QCloseEvent>
#include <QPainter>
#include <QShowEvent>

#include <algorithm>
#include <string>

#include "repetiteurs/boitier_es.hpp"
#include "repetiteurs/ui/liaison_boitier.hpp"

namespace corvel::repetiteurs {

namespace {

const QColor kSarcelle(0, 128, 128);
const QColor kArgent(192, 192, 192);

void colorer(QWidget* w, QPalette::ColorRole role, const QColor& c) {
  QPalette p = w->palette();
  p.setColor(role, c);
  w->setPalette(p);
}

}  // namespace

// Draws the relay lamp: teal with a pale cyan highlight when on, silver with a pale grey one when
// off. For example, cote = 24 gives a 20-pixel disc at (2, 2) and a 6-pixel highlight at (7.2, 6).
QPixmap image_relais(bool allume, int cote) {
  QPixmap pm(cote, cote);
  pm.fill(Qt::transparent);
  QPainter p(&pm);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(QPen(Qt::black, 1.5));
  p.setBrush(allume ? kSarcelle : kArgent);
  p.drawEllipse(QRectF(2, 2, cote - 4, cote - 4));
  p.setBrush(allume ? QColor(180, 255, 255) : QColor(230, 230, 230));
  p.drawEllipse(QRectF(cote * 0.3, cote * 0.25, cote * 0.25, cote * 0.25));
  return pm;
}

TPCMAR::TPCMAR(LiaisonBoitier& liaison, Ecran ecran, QWidget* parent)
    : QWidget(parent, Qt::Tool), liaison_(liaison), ecran_(ecran) {
  setObjectName(QStringLiteral("PCMAR"));
  setWindowTitle(QStringLiteral("Panneau de commandes"));
  setFixedSize(300, 420);
  // Places the window 60 pixels from the right edge of the screen width and 165 from the top; a
  // width of 1920 gives x = 1920 − 60 − 300 = 1560.
  move(ecran_.largeur - 60 - width(), 165);

  ComboPort = new QComboBox(this);
  ComboPort->setObjectName(QStringLiteral("ComboPort"));
  for (const auto& n : noms_ports_boitier()) ComboPort->addItem(QString::fromStdString(n));
  ComboPort->setGeometry(10, 8, 100, 24);
  for (int i = 0; i < 4; ++i) {
    entrees[i] = new QLabel(QStringLiteral("AL%1").arg(i + 1), this);
    entrees[i]->setAlignment(Qt::AlignCenter);
    entrees[i]->setAutoFillBackground(true);
    entrees[i]->setGeometry(120 + i * 44, 8, 40, 24);
  }
  for (int i = 0; i < 8; ++i) {
    const int y = 40 + i * 29;
    images[i] = new QPushButton(this);
    images[i]->setFlat(true);
    images[i]->setIconSize(QSize(24, 24));
    images[i]->setGeometry(8, y, 28, 28);
    connect(images[i], &QPushButton::clicked, this, [this, i] {
      // The link numbers relays from 1, so button i commands relay i + 1.
      if (!couvercle_ouvert()) liaison_.commander(i + 1);
    });
    noms[i] = new QLineEdit(this);
    noms[i]->setReadOnly(true);
    noms[i]->setGeometry(40, y + 2, 120, 24);
    // Names are read-only until clicked (see eventFilter). Pressing Return stores the first 20
    // characters and locks the name again.
    noms[i]->setText(QString::fromStdString(liaison_.nom_relais(i + 1)));
    noms[i]->installEventFilter(this);
    connect(noms[i], &QLineEdit::returnPressed, this, [this, i] {
      liaison_.nommer_relais(i + 1, noms[i]->text().left(20).toStdString());
      noms[i]->setReadOnly(true);
    });
    dates[i] = new QLineEdit(this);
    dates[i]->setReadOnly(true);
    dates[i]->setGeometry(165, y + 2, 125, 24);
  }
  couvercle = new QWidget(this);
  couvercle->setAutoFillBackground(true);
  colorer(couvercle, QPalette::Window, QColor(90, 90, 110));
  couvercle->setGeometry(0, kCouvercleFerme, width(), 90);
  ouverture = new QPushButton(QStringLiteral("ouverture"), this);
  ouverture->setObjectName(QStringLiteral("ouverture"));
  ouverture->setGeometry(10, height() - 34, 100, 26);
  connect(ouverture, &QPushButton::clicked, this, [this] {
    // Pressing while the cover is open and not already moving back sends it back in steps of 5
    // pixels. Any other press moves it toward kCouvercleOuvert.
    sens_ = couvercle_ouvert() && sens_ >= 0 ? -5 : 5;
    glissement_.start();
  });
  // Every 20 ms tick moves the cover 5 pixels.
  glissement_.setInterval(20);
  connect(&glissement_, &QTimer::timeout, this, [this] { bouger_couvercle(); });
  avertissement = new QLabel(QStringLiteral("Boîtier de commandes non connecté"), this);
  avertissement->setAlignment(Qt::AlignCenter);
  avertissement->setAutoFillBackground(true);
  colorer(avertissement, QPalette::Window, Qt::yellow);
  avertissement->setGeometry(20, 150, 260, 40);
  avertissement->hide();
  masque_avertissement_.setSingleShot(true);
  // The warning hides one second after the last avertir, because each start restarts the timer.
  masque_avertissement_.setInterval(1000);
  connect(&masque_avertissement_, &QTimer::timeout, avertissement, &QWidget::hide);

  message = new QLabel(this);
  message->setObjectName(QStringLiteral("message"));
  message->setGeometry(115, height() - 34, width() - 120, 26);
  message->setWordWrap(true);
  QFont petite = message->font();
  // The message uses a font at 80% of the default size.
  petite.setPointSizeF(petite.pointSizeF() * 0.8);
  message->setFont(petite);
  colorer(message, QPalette::WindowText, Qt::red);

  // Filled from the link's current state before the signals are connected, so the panel is right
  // without waiting for a change.
  montrer_port();
  montrer_erreur();
  montrer_entrees();
  montrer_relais();
  connect(&liaison_, &LiaisonBoitier::entrees_changees, this, [this] { montrer_entrees(); });
  connect(&liaison_, &LiaisonBoitier::relais_changes, this, [this] { montrer_relais(); });
  connect(&liaison_, &LiaisonBoitier::port_change, this, [this] { montrer_port(); });
  connect(&liaison_, &LiaisonBoitier::avertissement, this, [this] { avertir(); });
  connect(&liaison_, &LiaisonBoitier::erreur_changee, this, [this] { montrer_erreur(); });
  // Only the user's choice reopens the port.
  connect(ComboPort, &QComboBox::textActivated, this,
          [this](const QString& t) { liaison_.changer_port(t.toStdString()); });
}

// The cover belongs to the window: gone with it, the polling goes on.
TPCMAR::~TPCMAR() {
  // The same two calls as closeEvent, in the other order.
  liaison_.suspendre(false);
  liaison_.garder_relais();
}

bool TPCMAR::port_ouvert() const { return liaison_.port_ouvert(); }
bool TPCMAR::relais_allume(int n) const { return liaison_.relais_allume(n); }

void TPCMAR::showEvent(QShowEvent* e) {
  QWidget::showEvent(e);
  // Showing the window sets suspension from the cover's position and reopens the port.
  liaison_.suspendre(couvercle_ouvert());
  liaison_.rouvrir();
}

void TPCMAR::closeEvent(QCloseEvent* e) {
  liaison_.garder_relais();
  liaison_.suspendre(false);
  e->accept();
}

void TPCMAR::montrer_port() {
  // A port that is not in the list gives -1, which selects the first entry.
  const int i = ComboPort->findText(QString::fromStdString(liaison_.port()));
  ComboPort->setCurrentIndex(std::max(0, i));
}

void TPCMAR::montrer_erreur() {
  const QString texte = QString::fromStdString(liaison_.erreur());
  message->setText(texte);
  message->setToolTip(texte);
}

void TPCMAR::montrer_entrees() {
  for (int n = 1; n <= 4; ++n) {
    const auto etat = liaison_.entree(n);
    // An input with no known state keeps its previous colour; on is red and off is green.
    if (etat) colorer(entrees[n - 1], QPalette::Window, *etat ? Qt::red : Qt::green);
  }
}

void TPCMAR::montrer_relais() {
  for (int n = 1; n <= 8; ++n) {
    images[n - 1]->setIcon(QIcon(image_relais(liaison_.relais_allume(n))));
    // The date field is teal when the relay has been read and silver otherwise.
    colorer(dates[n - 1], QPalette::Base, liaison_.relais_lu(n) ? kSarcelle : kArgent);
    dates[n - 1]->setText(QString::fromStdString(liaison_.date_relais(n)));
  }
}

void TPCMAR::avertir() {
  avertissement->show();
  avertissement->raise();
  masque_avertissement_.start();
}

void TPCMAR::bouger_couvercle() {
  // Example: with y 3 pixels below kCouvercleFerme and sens_ = −5, y clamps to kCouvercleFerme and
  // the timer stops.
  const int y = std::clamp(couvercle->y() + sens_, kCouvercleFerme, kCouvercleOuvert);
  couvercle->move(couvercle->x(), y);
  // Suspension follows the cover on every tick, so polling stops while the cover is open.
  liaison_.suspendre(couvercle_ouvert());
  if (y == kCouvercleFerme || y == kCouvercleOuvert) glissement_.stop();
}

bool TPCMAR::eventFilter(QObject* o, QEvent* e) {
  if (e->type() == QEvent::MouseButtonPress) {
    for (auto* n : noms) {
      if (n == o) {
        // Only the clicked name becomes editable.
        for (auto* autre : noms) autre->setReadOnly(autre != n);
      }
    }
  }
  // The base call returns false, so the click still reaches the line edit and places the cursor.
  return QWidget::eventFilter(o, e);
}

}  // namespace corvel::repetiteurs
