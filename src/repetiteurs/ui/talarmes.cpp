/*
 * Builds the alarms window: a boat picture chosen with the Fond combo, named markers dragged over
 * it, an edit box to rename the selected marker, and buttons to save, reload, reset and open the
 * command panel. The layout (names, positions and hull) is read from and written to capteurs.DB
 * for the boat given by navire_. Marker colours come from log.db through montrer_etats. Pressing a
 * marker selects it through selectionner, so Valider renames that marker.
 */
#include "repetiteurs/ui/talarmes.hpp"

#include <QGroupBox>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

#include <cstdio>
#include <exception>

#include "platform/paths.hpp"

namespace corvel::repetiteurs {

namespace {
constexpr int kLargeur = 440, kHauteur = 430;
// This is the boat picture's frame; the default marker layout starts at its top.
constexpr QRect kCadreImage(10, 40, 300, 300);
}  // namespace

// fond 1 gives a multihull and 2 a motor boat; any other value gives the monohull.
QPixmap image_bateau(int fond, QSize taille) {
  QPixmap pm(taille);
  pm.fill(QColor(200, 230, 255));
  QPainter p(&pm);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(QPen(Qt::black, 2));
  const double w = taille.width(), h = taille.height();
  // Seen from above, bow up.
  auto coque = [&](double cx, double largeur) {
    QPainterPath c;
    c.moveTo(cx, h * 0.05);
    // Each side is a cubic curve from the bow at 5 % of the height, pulled outward by a control
    // point at 0.6 × largeur, to a flat stern 0.8 × largeur wide at 95 %.
    c.cubicTo(cx + largeur * 0.6, h * 0.25, cx + largeur * 0.5, h * 0.8, cx + largeur * 0.4, h * 0.95);
    c.lineTo(cx - largeur * 0.4, h * 0.95);
    c.cubicTo(cx - largeur * 0.5, h * 0.8, cx - largeur * 0.6, h * 0.25, cx, h * 0.05);
    p.drawPath(c);
  };
  p.setBrush(Qt::white);
  switch (fond) {
    case 1:  // two hulls and the deck between them
      coque(w * 0.25, w * 0.25);
      coque(w * 0.75, w * 0.25);
      p.setBrush(QColor(230, 230, 230));
      p.drawRect(QRectF(w * 0.25, h * 0.35, w * 0.5, h * 0.35));
      break;
    case 2:  // a motor boat: wheelhouse, no mast
      coque(w / 2, w * 0.6);
      p.setBrush(QColor(180, 180, 180));
      p.drawRoundedRect(QRectF(w * 0.38, h * 0.35, w * 0.24, h * 0.25), 6, 6);
      break;
    default:  // a monohull with its mast
      coque(w / 2, w * 0.55);
      p.setBrush(Qt::black);
      p.drawEllipse(QPointF(w / 2, h * 0.38), 5, 5);
      break;
  }
  return pm;
}

Marqueur::Marqueur(TAlarmes* tableau, int indice) : QLabel(tableau), tableau_(tableau), indice_(indice) {
  setFixedSize(90, 16);
  colorer(false);
}

void Marqueur::nommer(const QString& nom) {
  nom_ = nom;
  // The bullet prefix is for display only; nom_ keeps the bare name that config() reads back.
  setText(QStringLiteral("\u25CF ") + nom);
}

void Marqueur::colorer(bool allume) {
  setStyleSheet(allume ? QStringLiteral("color: red; font-weight: bold;") : QStringLiteral("color: green; font-weight: bold;"));
}

void Marqueur::mousePressEvent(QMouseEvent* e) {
  // prise_ is the grab offset inside the marker; it is subtracted while dragging so the marker
  // does not jump to the cursor.
  prise_ = e->position().toPoint();
  tableau_->selectionner(indice_);
  raise();
}

void Marqueur::mouseMoveEvent(QMouseEvent* e) {
  if (!(e->buttons() & Qt::LeftButton)) return;
  QPoint p = mapToParent(e->position().toPoint() - prise_);
  // Clamped so the whole marker stays inside the window.
  p.setX(std::clamp(p.x(), 0, parentWidget()->width() - width()));
  p.setY(std::clamp(p.y(), 0, parentWidget()->height() - height()));
  move(p);
}

TAlarmes::TAlarmes(std::filesystem::path dossier, std::function<std::string()> navire, QWidget* parent)
    : QWidget(parent), dossier_(std::move(dossier)), navire_(std::move(navire)) {
  setObjectName(QStringLiteral("Alarmes"));
  setWindowTitle(QStringLiteral("Alarmes"));
  setFixedSize(kLargeur, kHauteur);
  setAutoFillBackground(true);
  QPalette pal = palette();
  pal.setColor(QPalette::Window, Qt::white);
  setPalette(pal);

  Fond = new QComboBox(this);
  Fond->addItems({QStringLiteral("Monocoque"), QStringLiteral("Multicoques"), QStringLiteral("Moteur")});
  Fond->setGeometry(10, 8, 140, 24);
  connect(Fond, &QComboBox::currentIndexChanged, this, [this](int i) { montrer_fond(i); });
  Etat = new QLabel(this);
  Etat->setGeometry(160, 2, kLargeur - 170, 36);
  Etat->setWordWrap(true);
  Image = new QLabel(this);
  Image->setGeometry(kCadreImage);
  haut_noms_ = kCadreImage.top();
  auto* groupe = new QGroupBox(QStringLiteral("Alarme sélectionnéz"), this);
  groupe->setGeometry(10, 348, 300, 72);
  Edit = new QLineEdit(groupe);
  Edit->setGeometry(8, 22, 180, 24);
  Valider = new QPushButton(QStringLiteral("Valider"), groupe);
  Valider->setGeometry(196, 20, 96, 28);
  Annuler = new QPushButton(QStringLiteral("Annuler"), this);
  Annuler->setGeometry(320, 300, 110, 26);
  Reset = new QPushButton(QStringLiteral("Reset"), this);
  Reset->setGeometry(320, 330, 110, 26);
  Panneau = new QPushButton(QStringLiteral("Panneau de commandes"), this);
  Panneau->setGeometry(316, 380, 120, 40);
  QFont f = Panneau->font();
  f.setPointSize(7);
  Panneau->setFont(f);
  // Created after the picture, so the markers are stacked above it.
  for (int i = 0; i < kMarqueurs; ++i) marqueurs_[i] = new Marqueur(this, i);

  connect(Valider, &QPushButton::clicked, this, [this] {
    // Without a selection, only the current layout is saved. The name passes through nom_marqueur
    // before it is shown.
    if (choisi_ >= 0) marqueurs_[choisi_]->nommer(QString::fromStdString(nom_marqueur(Edit->text().toStdString())));
    try {
      ecrire_tableau(platform::resolve_path(dossier_, "bd/capteurs.DB"), navire_(), config());
    } catch (const std::exception& e) {
      std::fprintf(stderr, "repetiteurs: capteurs.DB : %s\n", e.what());
    }
  });
  connect(Annuler, &QPushButton::clicked, this, [this] { charger(); });
  connect(Reset, &QPushButton::clicked, this, [this] {
    ConfigTableau d = defaut();
    // Reset keeps the chosen hull and restores only the names and positions.
    d.fond = Fond->currentIndex();
    appliquer(d);
  });
  connect(Panneau, &QPushButton::clicked, this, [this] { emit panneau_demande(); });
  // The constructor shows the default layout; charger loads the stored one.
  appliquer(defaut());
}

// The default layout sits against the right edge, with a 20 px margin and the 90 px marker width,
// starting at the picture's top.
ConfigTableau TAlarmes::defaut() const { return config_defaut(width() - 20 - 90, haut_noms_); }

void TAlarmes::montrer_fond(int i) { Image->setPixmap(image_bateau(i, kCadreImage.size())); }

void TAlarmes::appliquer(const ConfigTableau& c) {
  for (int i = 0; i < kMarqueurs; ++i) {
    marqueurs_[i]->nommer(QString::fromStdString(c.noms[i]));
    marqueurs_[i]->move(c.positions[i].x, c.positions[i].y);
    marqueurs_[i]->raise();
  }
  // setCurrentIndex emits currentIndexChanged only on a change, so montrer_fond is called again to
  // cover an unchanged index.
  Fond->setCurrentIndex(c.fond);
  montrer_fond(c.fond);
}

ConfigTableau TAlarmes::config() const {
  ConfigTableau c;
  for (int i = 0; i < kMarqueurs; ++i) {
    c.noms[i] = marqueurs_[i]->nom().toStdString();
    c.positions[i] = {marqueurs_[i]->x(), marqueurs_[i]->y()};
  }
  c.fond = Fond->currentIndex();
  return c;
}

void TAlarmes::selectionner(int i) {
  choisi_ = i;
  Edit->setText(marqueurs_[i]->nom());
}

void TAlarmes::charger() {
  try {
    appliquer(lire_tableau(platform::resolve_path(dossier_, "bd/capteurs.DB"), navire_(), defaut()));
  } catch (const std::exception& e) {
    std::fprintf(stderr, "repetiteurs: capteurs.DB : %s\n", e.what());
    appliquer(defaut());
  }
  montrer_etats();
}

void TAlarmes::montrer_etats() {
  // Cleared first, so a missing record or a read error leaves every marker green and no legend.
  allumes_ = {};
  Etat->clear();
  try {
    if (auto e = lire_etats(platform::resolve_path(dossier_, "bd/log.db"), navire_())) {
      allumes_ = e->allumes;
      Etat->setText(QString::fromStdString(e->legende));
    }
  } catch (const std::exception& e) {
    std::fprintf(stderr, "repetiteurs: log.db : %s\n", e.what());
  }
  for (int i = 0; i < kMarqueurs; ++i) marqueurs_[i]->colorer(allumes_[i]);
}

}  // namespace corvel::repetiteurs
