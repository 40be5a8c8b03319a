/*
 * Builds the alarm window and passes each alarm to the logic object, which decides whether to
 * record, sound and show. The window applies those actions, shows itself through a one-second
 * single-shot timer, and its close clears both the logic and the button text.
 */
#include "alvo/alarms/ui/fenetre_alarmes.hpp"

#include "shared/contrats/messages.hpp"

#include <QCloseEvent>
#include <QVBoxLayout>

#include "platform/bus_client.hpp"

namespace corvel::alvo::alarms::ui {

namespace {
using contrats::kTitreRepetiteurs;
constexpr auto kRelireJournal = contrats::vers_repetiteurs::kRelireJournaux;
}  // namespace

Talarmes::Talarmes(EnvironnementAlarmes env, const std::filesystem::path& fichier_son, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::WindowStaysOnTopHint), son(fichier_son, this), logique_(std::move(env)) {
  setObjectName("Talarmes");
  setWindowTitle(kLegendeAlarmes);
  Button1 = new QPushButton(QString::fromUtf8(kAucuneAlarme.data(), static_cast<int>(kAucuneAlarme.size())), this);
  Button1->setObjectName("Button1");
  auto* v = new QVBoxLayout(this);
  v->addWidget(Button1);
  resize(260, 60);

  Timer1.setSingleShot(true);
  Timer1.setInterval(kDelaiAffichage);
  // Placed at the left edge, 200 pixels down, then raised above other windows.
  connect(&Timer1, &QTimer::timeout, this, [this] {
    move(0, kHautFenetre);
    show();
    raise();
  });
  connect(Button1, &QPushButton::clicked, this, [this] {
    // The repeaters' log window re-reads the event table.
    if (platform::find_window(kTitreRepetiteurs)) platform::post_message(kTitreRepetiteurs, kRelireJournal);
    if (montrer_parametres) montrer_parametres();
  });
}

ActionsAlarme Talarmes::activation(int genre) {
  // Kinds outside the range return empty actions: nothing sounds, shows or is recorded.
  if (genre < kPremiereAlarme || genre > kDerniereAlarme) return {};
  // An unset callback counts as false.
  auto a = logique_.decider(genre, sonore && sonore(), parametres_visibles && parametres_visibles(), isVisible());
  montrer(a);
  // Recorded only once the crew has been alerted.
  logique_.enregistrer(genre, a);
  if (!a.erreur.empty() && signaler) signaler("Alarme non enregistrée : " + a.erreur);
  return a;
}

ActionsAlarme Talarmes::rappel(int genre) {
  // Unlike activation, this does not call enregistrer.
  const auto a = logique_.rappel(genre, sonore && sonore(), parametres_visibles && parametres_visibles());
  montrer(a);
  return a;
}

void Talarmes::montrer(const ActionsAlarme& a) {
  Button1->setText(QString::fromStdString(logique_.texte_bouton()));
  Button1->setEnabled(logique_.bouton_actif());
  if (a.jouer_son) son.jouer();
  // Restarting the pending timer pushes the show back, so alarms less than a second apart show the
  // window once.
  if (a.montrer_fenetre) Timer1.start();
}

void Talarmes::closeEvent(QCloseEvent* e) {
  // A show still pending would bring back an empty window.
  Timer1.stop();
  logique_.fermer();
  Button1->setText(QString::fromUtf8(kAucuneAlarme.data(), static_cast<int>(kAucuneAlarme.size())));
  QWidget::closeEvent(e);
}

}  // namespace corvel::alvo::alarms::ui
