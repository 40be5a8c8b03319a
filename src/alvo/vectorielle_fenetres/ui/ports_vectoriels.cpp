#include "alvo/vectorielle_fenetres/ui/ports_vectoriels.hpp"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include "shared/contrats/serveur_carte.hpp"

namespace corvel::alvo::vectorielle_fenetres::ui {

namespace sc = contrats::serveur_carte;

TPortsVectoriels::TPortsVectoriels(LiensFenetres& liens, QWidget* parent)
    : QDialog(parent, Qt::Tool | Qt::WindowStaysOnTopHint), liens_(liens) {
  setObjectName("TPortsVectoriels");
  setWindowTitle("Recherche ports");
  auto* racine = new QVBoxLayout(this);
  auto* haut = new QHBoxLayout;
  services = new QComboBox(this);
  services->setObjectName("services");
  for (const char* s : kServices) services->addItem(QString::fromUtf8(s));
  services->setCurrentIndex(-1);
  Rechercher = new QPushButton("Rechercher", this);
  Centrer = new QPushButton("Centrer sur la carte", this);
  Rechercher->setObjectName("Rechercher");
  Centrer->setObjectName("Centrer");
  haut->addWidget(services, 1);
  haut->addWidget(Rechercher);
  haut->addWidget(Centrer);
  racine->addLayout(haut);

  auto* grille = new QGridLayout;
  auto entete = [this](const char* texte, const char* nom) {
    auto* e = new QLineEdit(QString::fromUtf8(texte), this);
    e->setObjectName(nom);
    e->setReadOnly(true);
    return e;
  };
  entete_nom = entete("   Nom", "entete_nom");
  entete_info = entete("   Informations ", "entete_info");
  entete_distance = entete("   Distance", "entete_distance");
  noms = new QListWidget(this);
  informations = new QListWidget(this);
  distances = new QListWidget(this);
  noms->setObjectName("noms");
  informations->setObjectName("informations");
  distances->setObjectName("distances");
  grille->addWidget(entete_nom, 0, 0);
  grille->addWidget(entete_info, 0, 1);
  grille->addWidget(entete_distance, 0, 2);
  grille->addWidget(noms, 1, 0);
  grille->addWidget(informations, 1, 1);
  grille->addWidget(distances, 1, 2);
  racine->addLayout(grille);
  resize(640, 300);

  connect(Rechercher, &QPushButton::clicked, this, [this] { RechercherClick(); });
  connect(Centrer, &QPushButton::clicked, this, [this] { CentrerClick(); });
  for (auto* l : {noms, informations, distances})
    connect(l, &QListWidget::currentRowChanged, this, [this](int r) { selectionner(r); });
}

void TPortsVectoriels::showEvent(QShowEvent* e) {
  FormShow();
  QDialog::showEvent(e);
}

void TPortsVectoriels::vider() {
  for (auto* l : {noms, informations, distances}) {
    const QSignalBlocker b(l);
    l->clear();
  }
}

void TPortsVectoriels::selectionner(int ligne) {
  for (auto* l : {noms, informations, distances}) {
    const QSignalBlocker b(l);
    l->setCurrentRow(ligne);
  }
}

void TPortsVectoriels::FormShow() {
  vider();
  if (services->currentIndex() < 0) services->setCurrentIndex(0);
}

void TPortsVectoriels::RechercherClick() {
  const int service = services->currentIndex();
  if (service < 0) return;
  vider();
  liens_.registre->write_string(sc::kCle, sc::kSection, sc::kSports, std::to_string(service));
  if (liens_.requete) liens_.requete("12", "3", true, liens_.navire());
}

void TPortsVectoriels::reponse_ports() {
  vider();
  const auto lu = lire_ports(liens_.dossier / sc::kFichierPorts);
  ports_ = lu.ports;
  const auto navire = liens_.navire();
  for (const auto& p : ports_) {
    noms->addItem(QString::fromStdString(p.nom));
    informations->addItem(QString::fromStdString(p.information));
    const auto dc = liens_.distance_cap ? liens_.distance_cap(navire, p.position) : distance_cap_spherique(navire, p.position);
    distances->addItem(QString::fromStdString(texte_distance(dc.distance, dc.cap)));
  }
  if (!ports_.empty()) selectionner(0);
  if (!lu.erreur.empty() && liens_.message) liens_.message(lu.erreur);
}

void TPortsVectoriels::CentrerClick() {
  const int ligne = noms->currentRow();
  if (ligne < 0 || ligne >= static_cast<int>(ports_.size())) return;
  if (liens_.requete) liens_.requete("4", "2", true, ports_[static_cast<std::size_t>(ligne)].position);
}

}  // namespace corvel::alvo::vectorielle_fenetres::ui
