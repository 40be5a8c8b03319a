/*
 * Builds the five dialogs, all on the same links and parent, ties the stream dialog's callbacks to
 * the information dialog, and sends each chart server answer to the dialog that handles it. The
 * information dialog is built last because it holds references to the tide and stream dialogs. The
 * callbacks capture `this` and reach `info_` through it. The borders menu action starts from the
 * configuration's initial state and passes each toggle on to it.
 */
#include "alvo/vectorielle_fenetres/ui/fenetres_vectorielles.hpp"

#include "shared/contrats/serveur_carte.hpp"

namespace corvel::alvo::vectorielle_fenetres::ui {

namespace sc = contrats::serveur_carte;

namespace {

// The request position as the mailbox holds it (degrees x 100000).
t_position position_requete(const platform::Registry& r) {
  // A missing or non-numeric entry reads as 0.0, and 4836500 reads as 48.365 degrees.
  auto lire = [&r](std::string_view nom) {
    bool ok = false;
    const double v = QString::fromStdString(r.read_string(sc::kCle, sc::kSection, nom, "0")).toDouble(&ok);
    return ok ? v / 100000.0 : 0.0;
  };
  return {lire(sc::kLatitude), lire(sc::kLongitude)};
}

}  // namespace

FenetresVectorielles::FenetresVectorielles(LiensFenetres liens, QWidget* parent) : liens_(std::move(liens)) {
  config_ = std::make_unique<TConfigVectorielle>(liens_, parent);
  ports_ = std::make_unique<TPortsVectoriels>(liens_, parent);
  maree_ = std::make_unique<TForm1>(liens_, parent);
  courant_ = std::make_unique<Td_stream>(liens_, parent);
  info_ = std::make_unique<TInfoVectorielle>(liens_, *maree_, *courant_, parent);
  // Each hour step in the stream dialog closes the information dialog.
  courant_->fermer_information = [this] { info_->close(); };
  // Closing the stream dialog shows the stream button again only when the last information was a
  // station.
  courant_->montrer_bouton_courant = [this] { info_->Courant->setVisible(info_->information().station); };
  action_frontieres_ = std::make_unique<QAction>(QString::fromUtf8("Frontières des cartes vectorielles"));
  action_frontieres_->setObjectName("frontieres_vectorielles");
  action_frontieres_->setCheckable(true);
  action_frontieres_->setChecked(config_->front_initial());
  QObject::connect(action_frontieres_.get(), &QAction::triggered, config_.get(),
                   [this](bool c) { config_->frontieres(c); });
}

void FenetresVectorielles::reponse_coins() {
  if (maree_->isVisible()) maree_->close();
}

void FenetresVectorielles::nouvelle_requete(const std::string& code) {
  if (code == "13" || code == "16") return;
  if (maree_->isVisible()) maree_->close();
}

void FenetresVectorielles::reponse_information() {
  // The point of this answer, kept for the tide request that may follow.
  info_->reponse_information(position_requete(*liens_.registre));
}

void FenetresVectorielles::reponse_ports() { ports_->reponse_ports(); }

void FenetresVectorielles::reponse_maree() { maree_->montrer_prediction(); }

void FenetresVectorielles::sans_maree() {
  if (liens_.informer) liens_.informer(kMessagePasDeMaree);
}

void FenetresVectorielles::configuration() {
  config_->show();
  config_->raise();
}

void FenetresVectorielles::ports() {
  ports_->show();
  ports_->raise();
}

void FenetresVectorielles::frontieres() {
  // `setChecked` does not emit `triggered`, so the configuration is told here directly rather than
  // through the connection above.
  action_frontieres_->setChecked(!action_frontieres_->isChecked());
  config_->frontieres(action_frontieres_->isChecked());
}

}  // namespace corvel::alvo::vectorielle_fenetres::ui
