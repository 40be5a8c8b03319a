/*
 * Runs the connection and disconnection sequences on the worker's thread. A Relais made for each
 * call turns the Observateur callbacks into TravailFtp signals, which reach the window queued.
 */
#include "updater/travail_ftp.hpp"

#include "updater/verification.hpp"

namespace corvel::updater {

namespace {

// Emits the wrapped object's signals from the worker's thread; the vector of names and the
// Progression fields become Qt types first.
class Relais : public Observateur {
 public:
  explicit Relais(TravailFtp& t) : t_(t) {}
  void journal(int n, const std::string& detail) override { emit t_.journal(n, QString::fromStdString(detail)); }
  void connecte(bool oui) override { emit t_.connecte(oui); }
  void liste(const std::vector<std::string>& noms) override {
    QStringList l;
    for (const auto& n : noms) l << QString::fromStdString(n);
    emit t_.liste(l);
  }
  void progression(const Progression& p) override {
    emit t_.progression(int(p.phase), QString::fromStdString(p.fichier), p.recu, p.total, p.secondes);
  }

 private:
  TravailFtp& t_;
};

}  // namespace

TravailFtp::TravailFtp(ReglagesFtp reglages, std::filesystem::path dossier_local)
    : reglages_(reglages), dossier_local_(std::move(dossier_local)), client_(std::move(reglages), &arret_) {}

void TravailFtp::connecter() {
  Relais r(*this);
  // The outcome travels as an int because the signal carries IssueConnexion that way.
  emit connexion_terminee(int(updater::connecter(client_, reglages_, dossier_local_, r)));
}

void TravailFtp::deconnecter() {
  Relais r(*this);
  updater::deconnecter(client_, r);
  // Emitted after the close in every case, since deconnecter reports nothing that fails.
  emit deconnexion_terminee();
}

}  // namespace corvel::updater
