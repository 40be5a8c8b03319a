#include "repetiteurs/ui/tpcmar.hpp"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QPainter>
#include <QShowEvent>

#include <cstdio>
#include <exception>

#include "platform/bus_client.hpp"
#include "platform/com_ports.hpp"
#include "platform/paths.hpp"
#include "platform/registry.hpp"
#include "repetiteurs/boitier_es.hpp"
#include "repetiteurs/compagnons.hpp"
#include "shared/contrats/messages.hpp"
#include "shared/date_time.hpp"

namespace corvel::repetiteurs {

namespace {

const QColor kSarcelle(0, 128, 128);
const QColor kArgent(192, 192, 192);


void colorer(QLineEdit* e, const QColor& c) {
  QPalette p = e->palette();
  p.setColor(QPalette::Base, c);
  e->setPalette(p);
}

QString date_courte(const std::string& texte_table) {
  const auto d = shared::DateTime::from_table_text(texte_table);
  return d ? QString::fromStdString(d->to_short_text()) : QString();
}

}  // namespace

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

TPCMAR::TPCMAR(std::filesystem::path dossier, Ecran ecran, std::function<std::string()> navire, QWidget* parent)
    : QWidget(parent, Qt::Tool), dossier_(std::move(dossier)), ecran_(ecran), navire_(std::move(navire)), lien_(0) {
  setObjectName(QStringLiteral("PCMAR"));
  setWindowTitle(QStringLiteral("Panneau de commandes"));
  setFixedSize(300, 420);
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
    connect(images[i], &QPushButton::clicked, this, [this, i] { commander(i + 1); });
    noms[i] = new QLineEdit(this);
    noms[i]->setReadOnly(true);
    noms[i]->setGeometry(40, y + 2, 120, 24);
    noms[i]->installEventFilter(this);
    connect(noms[i], &QLineEdit::returnPressed, this, [this, i] {
      if (table_) {
        try {
          table_->edit();
          table_->set_string("Relais" + std::to_string(i + 1), noms[i]->text().left(20).toStdString());
          table_->post();
        } catch (const std::exception& e) {
          table_->cancel();
          std::fprintf(stderr, "repetiteurs: PCMAR.db : %s\n", e.what());
        }
      }
      noms[i]->setReadOnly(true);
    });
    dates[i] = new QLineEdit(this);
    dates[i]->setReadOnly(true);
    dates[i]->setGeometry(165, y + 2, 125, 24);
    colorer(dates[i], kArgent);
  }
  couvercle = new QWidget(this);
  couvercle->setAutoFillBackground(true);
  QPalette pc = couvercle->palette();
  pc.setColor(QPalette::Window, QColor(90, 90, 110));
  couvercle->setPalette(pc);
  couvercle->setGeometry(0, kCouvercleFerme, width(), 90);
  ouverture = new QPushButton(QStringLiteral("ouverture"), this);
  ouverture->setObjectName(QStringLiteral("ouverture"));
  ouverture->setGeometry(10, height() - 34, 100, 26);
  connect(ouverture, &QPushButton::clicked, this, [this] {
    sens_ = couvercle_ouvert() && sens_ >= 0 ? -5 : 5;
    glissement_.start();
  });
  glissement_.setInterval(20);
  connect(&glissement_, &QTimer::timeout, this, [this] { bouger_couvercle(); });
  avertissement = new QLabel(QStringLiteral("Boîtier de commandes non connecté"), this);
  avertissement->setAlignment(Qt::AlignCenter);
  avertissement->setAutoFillBackground(true);
  QPalette pa = avertissement->palette();
  pa.setColor(QPalette::Window, Qt::yellow);
  avertissement->setPalette(pa);
  avertissement->setGeometry(20, 150, 260, 40);
  avertissement->hide();
  masque_avertissement_.setSingleShot(true);
  masque_avertissement_.setInterval(1000);
  connect(&masque_avertissement_, &QTimer::timeout, avertissement, &QWidget::hide);

  sondage_.setInterval(2000);
  connect(&sondage_, &QTimer::timeout, this, [this] { interroger(); });
  connect(&lien_, &platform::SerialLink::packetReceived, this, [this](int, const QByteArray& p) { paquet(p); });
  connect(&lien_, &platform::SerialLink::portLost, this, [this](int, const QString& raison) {
    // Closed on the first error (a vanished device must not loop on errors);
    // showing the window again opens it again.
    lien_.close();
    sondage_.stop();
    avertir(raison);
  });

  try {
    table_.emplace(ouvrir_pcmar(platform::resolve_path(dossier_, "bd/PCMAR.db")));
  } catch (const std::exception& e) {
    std::fprintf(stderr, "repetiteurs: PCMAR.db : %s\n", e.what());
  }
  if (table_) {
    for (int i = 0; i < 8; ++i) {
      noms[i]->setText(QString::fromStdString(table_->as_string("Relais" + std::to_string(i + 1))));
      dates[i]->setText(date_courte(table_->as_string("DateR" + std::to_string(i + 1))));
    }
    const QString com = QString::fromStdString(table_->as_string("Com"));
    ComboPort->setCurrentIndex(std::max(0, ComboPort->findText(com)));
  }
  for (int i = 0; i < 8; ++i) montrer_relais(i + 1, false);
  if (table_) {
    montrer_relais(1, table_->as_boolean("R1"));
    montrer_relais(2, table_->as_boolean("R2"));
  }
  // Only the user's choice reopens the port.
  connect(ComboPort, &QComboBox::textActivated, this, [this](const QString& t) { changer_port(t); });
  ouvrir_port();
  envoyer(kCommandeRelais);
}

TPCMAR::~TPCMAR() { garder_relais(); }

void TPCMAR::garder_relais() {
  if (garde_ || !table_) return;
  try {
    table_->edit();
    table_->set_boolean("R1", allumes_[0]);
    table_->set_boolean("R2", allumes_[1]);
    table_->post();
  } catch (const std::exception& e) {
    table_->cancel();
    std::fprintf(stderr, "repetiteurs: PCMAR.db : %s\n", e.what());
  }
}

void TPCMAR::showEvent(QShowEvent* e) {
  QWidget::showEvent(e);
  if (!lien_.isOpen()) ouvrir_port();
  if (lien_.isOpen()) sondage_.start();
}

void TPCMAR::closeEvent(QCloseEvent* e) {
  garder_relais();
  sondage_.stop();
  e->accept();
}

void TPCMAR::ouvrir_port() {
  lien_.close();
  const std::string com = ComboPort->currentText().toStdString();
  if (com == "COM0") return;  // no box
  const auto l = platform::look_up_com_port(platform::Registry(), com);
  if (!l.device) {
    avertir(QString::fromStdString(l.reason));
    return;
  }
  if (!lien_.open(QString::fromStdString(*l.device), platform::SerialSettings{}, platform::Framing{"", "#"},
                  kTaillePaquetBoitier + 1)) {
    avertir(lien_.lastError());
    return;
  }
  if (isVisible()) sondage_.start();
}

void TPCMAR::changer_port(const QString& nom) {
  lien_.close();
  sondage_.stop();
  if (table_) {
    try {
      table_->edit();
      table_->set_string("Com", nom.toStdString());
      table_->post();
    } catch (const std::exception& e) {
      table_->cancel();
      std::fprintf(stderr, "repetiteurs: PCMAR.db : %s\n", e.what());
    }
  }
  ouvrir_port();
  envoyer(kCommandeRelais);
}

void TPCMAR::avertir(const QString& raison) {
  std::fprintf(stderr, "repetiteurs: boîtier : %s\n", raison.toLocal8Bit().constData());
  avertissement->show();
  avertissement->raise();
  masque_avertissement_.start();
}

void TPCMAR::envoyer(std::string_view commande) {
  if (lien_.isOpen()) lien_.write(QByteArray(commande.data(), static_cast<qsizetype>(commande.size())));
}

void TPCMAR::interroger() {
  if (couvercle_ouvert()) return;
  envoyer(kCommandeEntrees);
}

void TPCMAR::paquet(const QByteArray& brut) {
  // The poll counts from the last packet.
  if (sondage_.isActive()) sondage_.start();
  QByteArray p = brut;
  if (p.endsWith('#')) p.chop(1);
  const auto lu = lire_paquet(std::string_view(p.constData(), static_cast<std::size_t>(p.size())));
  if (!lu) return;
  switch (lu->sorte) {
    case PaquetBoitier::Sorte::Entrees: entrees_recues(lu->octet); break;
    case PaquetBoitier::Sorte::Relais: relais_recus(lu->octet); break;
    case PaquetBoitier::Sorte::Relire: envoyer(kCommandeRelais); break;
  }
}

void TPCMAR::entrees_recues(std::uint8_t octet) {
  for (int i = 0; i < 4; ++i) {
    const bool etat = bit(octet, i);
    QPalette p = entrees[i]->palette();
    p.setColor(QPalette::Window, etat ? Qt::red : Qt::green);
    entrees[i]->setPalette(p);
    if (!table_) continue;
    const std::string champ = "Ala" + std::to_string(i + 1);
    if (table_->as_float(champ) == (etat ? 1.0 : 0.0)) continue;
    try {
      table_->edit();
      table_->set_float(champ, etat ? 1 : 0);
      table_->post();
    } catch (const std::exception& e) {
      table_->cancel();
      std::fprintf(stderr, "repetiteurs: PCMAR.db : %s\n", e.what());
      continue;
    }
    poster(contrats::kTitreAlvo, contrats::vers_alvo::kAlarmeBoitier, i + 1, etat ? 1 : 0);
  }
}

void TPCMAR::montrer_relais(int n, bool allume) {
  allumes_[n - 1] = allume;
  images[n - 1]->setIcon(QIcon(image_relais(allume)));
}

void TPCMAR::relais_recus(std::uint8_t octet) {
  bool change = false;
  for (int i = 0; i < 8; ++i) {
    const bool allume = bit(octet, i);
    const QColor c = allume ? kSarcelle : kArgent;
    const bool avant = dates[i]->palette().color(QPalette::Base) == c;
    colorer(dates[i], c);
    montrer_relais(i + 1, allume);
    if (avant || !table_) continue;
    const auto maintenant = shared::DateTime::now();
    dates[i]->setText(QString::fromStdString(maintenant.to_short_text()));
    if (!change) table_->edit();
    table_->set_string("DateR" + std::to_string(i + 1), maintenant.to_table_text());
    change = true;
  }
  if (change) {
    try {
      table_->post();
    } catch (const std::exception& e) {
      table_->cancel();
      std::fprintf(stderr, "repetiteurs: PCMAR.db : %s\n", e.what());
    }
  }
}

void TPCMAR::commander(int relais) {
  if (couvercle_ouvert() || !present(contrats::kTitreGsm)) return;
  const bool allume = !allumes_[relais - 1];
  montrer_relais(relais, allume);
  const std::string commande = commande_relais(relais, allume);
  const auto maintenant = shared::DateTime::now();
  if (relais <= 4 && table_) {
    try {
      table_->edit();
      table_->set_string("DateR" + std::to_string(relais), maintenant.to_table_text());
      table_->post();
      dates[relais - 1]->setText(QString::fromStdString(maintenant.to_short_text()));
    } catch (const std::exception& e) {
      table_->cancel();
      std::fprintf(stderr, "repetiteurs: PCMAR.db : %s\n", e.what());
    }
  }
  try {
    ecrire_relais_txt(platform::resolve_path(dossier_, "relais.txt"), navire_ ? navire_() : std::string(), commande);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "repetiteurs: %s\n", e.what());
    return;
  }
  poster(contrats::kTitreGsm, contrats::vers_gsm::kRelais);
}

void TPCMAR::bouger_couvercle() {
  const int y = std::clamp(couvercle->y() + sens_, kCouvercleFerme, kCouvercleOuvert);
  couvercle->move(couvercle->x(), y);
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
  return QWidget::eventFilter(o, e);
}

}  // namespace corvel::repetiteurs
