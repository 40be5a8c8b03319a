/*
 * Keeps the stream display's hour offset in the mailbox under `sc::kStream` and moves it by whole
 * hours from three buttons. Each button reads the stored value through `lire`, writes the new
 * value, then `apres` relabels the dialog, closes the information dialog through the owner's
 * callback and sends request 15 of type 2. Showing the dialog places it and relabels it from the
 * mailbox. Closing it goes back to H+0 when needed and lets the owner show the stream button
 * again.
 */
#include "alvo/vectorielle_fenetres/ui/courant_vectoriel.hpp"

#include <QCloseEvent>
#include <QHBoxLayout>

#include "shared/contrats/serveur_carte.hpp"

namespace corvel::alvo::vectorielle_fenetres::ui {

namespace sc = contrats::serveur_carte;

Td_stream::Td_stream(LiensFenetres& liens, QWidget* parent)
    : QDialog(parent, Qt::Tool | Qt::WindowStaysOnTopHint), liens_(liens) {
  setObjectName("Td_stream");
  setWindowTitle(QString::fromUtf8("Prédiction des courants"));
  auto* l = new QHBoxLayout(this);
  moins = new QPushButton("<- H-1", this);
  Label1 = new QLabel("H+0", this);
  Plus = new QPushButton("H+1->", this);
  HZERO = new QPushButton("Retour H+0", this);
  moins->setObjectName("moins");
  Plus->setObjectName("Plus");
  HZERO->setObjectName("HZERO");
  Label1->setObjectName("Label1");
  Label1->setAlignment(Qt::AlignCenter);
  Label1->setMinimumWidth(50);
  for (QWidget* w : {static_cast<QWidget*>(moins), static_cast<QWidget*>(Label1), static_cast<QWidget*>(Plus),
                     static_cast<QWidget*>(HZERO)})
    l->addWidget(w);
  connect(Plus, &QPushButton::clicked, this, [this] { PlusClick(); });
  connect(moins, &QPushButton::clicked, this, [this] { moinsClick(); });
  connect(HZERO, &QPushButton::clicked, this, [this] { HZEROClick(); });
}

// A missing, non-numeric or negative stored value counts as 0, so "abc" and "-3" both give H+0 and
// the offset never reads below it.
int Td_stream::lire() const {
  bool ok = false;
  const int v = QString::fromStdString(liens_.registre->read_string(sc::kCle, sc::kSection, sc::kStream, "0")).toInt(&ok);
  return ok && v > 0 ? v : 0;
}

void Td_stream::apres(int heures) {
  Label1->setText(QStringLiteral("H+%1").arg(heures));
  if (fermer_information) fermer_information();
  // The request goes only when the owner set `requete`, and it is made at the view centre when the
  // view gives one, otherwise at the ship's position.
  std::optional<t_position> centre = liens_.centre_vue ? liens_.centre_vue() : std::nullopt;
  if (liens_.requete) liens_.requete("15", "2", true, centre ? *centre : liens_.navire());
  setWindowTitle(QString::fromUtf8("Prédiction des courants à ") + Label1->text());
}

// There is no upper bound: from H+5 it stores "6" and asks for H+6.
void Td_stream::PlusClick() {
  const int v = lire() + 1;
  liens_.registre->write_string(sc::kCle, sc::kSection, sc::kStream, std::to_string(v));
  apres(v);
}

void Td_stream::moinsClick() {
  const int v = lire();
  // The mailbox is left unchanged and no request is sent.
  if (v <= 0) return;  // H+0 is the earliest
  liens_.registre->write_string(sc::kCle, sc::kSection, sc::kStream, std::to_string(v - 1));
  apres(v - 1);
}

void Td_stream::HZEROClick() {
  liens_.registre->write_string(sc::kCle, sc::kSection, sc::kStream, "0");
  apres(0);
}

void Td_stream::FormShow() {
  move(260, 25);
  Label1->setText(QStringLiteral("H+%1").arg(lire()));
}

void Td_stream::showEvent(QShowEvent* e) {
  FormShow();
  QDialog::showEvent(e);
}

void Td_stream::closeEvent(QCloseEvent* e) {
  // This tests the label, not the mailbox: closing at H+3 writes "0" and requests H+0, while
  // closing at H+0 sends nothing.
  if (Label1->text() != "H+0") HZEROClick();
  if (montrer_bouton_courant) montrer_bouton_courant();
  QDialog::closeEvent(e);
}

}  // namespace corvel::alvo::vectorielle_fenetres::ui
