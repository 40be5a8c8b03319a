#include "alvo/releves/ui/releves.hpp"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include "shared/decimal_text.hpp"

namespace corvel::alvo::releves::ui {

namespace {

QString q(const std::string& s) { return QString::fromStdString(s); }

// A value with its decimals and decimal comma, as every field of the suite.
QString nombre(double v, int decimales) { return q(shared::format_fixed(v, decimales)); }

QString vecteur(double vitesse, double direction) {
  return nombre(vitesse, 1) + QStringLiteral(" Nds  ") + nombre(direction, 0) + QStringLiteral("°");
}

}  // namespace

Treleves::Treleves(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("Treleves"));
  setWindowTitle(QStringLiteral("Relevés"));
  setModal(false);
  auto* colonne = new QVBoxLayout(this);
  Onglets = new QTabWidget(this);
  Onglets->setObjectName(QStringLiteral("Onglets"));
  colonne->addWidget(Onglets);

  auto* dernier = new QWidget;
  dernier->setObjectName(QStringLiteral("Dernier_releve"));
  Onglets->addTab(dernier, QStringLiteral("Dernier relevé"));
  auto* page = new QVBoxLayout(dernier);
  Label_nom = new QLabel(dernier);
  Label_nom->setObjectName(QStringLiteral("Label_nom"));
  Label_nom->setStyleSheet(QStringLiteral("font-weight:bold;"));
  page->addWidget(Label_nom);

  auto* f = new QFormLayout;
  auto champ = [dernier, f](const char* nom, const QString& libelle) {
    auto* e = new QLineEdit(dernier);
    e->setObjectName(QLatin1String(nom));
    e->setReadOnly(true);
    f->addRow(libelle, e);
    return e;
  };
  Edit_date = champ("Edit_date", QStringLiteral("Date"));
  Edit_latitude = champ("Edit_latitude", QStringLiteral("Latitude"));
  Edit_longitude = champ("Edit_longitude", QStringLiteral("Longitude"));
  Edit_fond = champ("Edit_fond", QStringLiteral("Fond"));
  Edit_surface = champ("Edit_surface", QStringLiteral("Surface"));
  Edit_vent_apparent = champ("Edit_vent_apparent", QStringLiteral("Vent apparent"));
  Edit_vent_reel = champ("Edit_vent_reel", QStringLiteral("Vent réel"));
  Edit_sondeur = champ("Edit_sondeur", QStringLiteral("Sondeur"));
  Edit_distance = champ("Edit_distance", QStringLiteral("Distance"));
  Edit_loch = champ("Edit_loch", QStringLiteral("Loch"));
  Edit_informations = champ("Edit_informations", QStringLiteral("Informations"));
  page->addLayout(f);

  auto bouton = [dernier](const char* nom, const QString& texte) {
    auto* b = new QPushButton(texte, dernier);
    b->setObjectName(QLatin1String(nom));
    b->setAutoDefault(false);
    return b;
  };
  auto* ligne = new QHBoxLayout;
  Enregistrer = bouton("Enregistrer", QStringLiteral("Enregistrer"));
  Enregistrer_marque = bouton("Enregistrer_marque", QStringLiteral("Enregistr. comme marque"));
  Supprimer = bouton("Supprimer", QStringLiteral("Supprimer les relevés"));
  ligne->addWidget(Enregistrer);
  ligne->addWidget(Enregistrer_marque);
  ligne->addWidget(Supprimer);
  page->addLayout(ligne);
  Enregistr_polaires = new QCheckBox(QStringLiteral("Enregistr. polaires"), dernier);
  Enregistr_polaires->setObjectName(QStringLiteral("Enregistr_polaires"));
  page->addWidget(Enregistr_polaires);
  // Recording at each position: the readings are the positions' own.
  connect(Enregistr_polaires, &QCheckBox::toggled, this, [this](bool coche) {
    Enregistrer->setVisible(!coche);
    Enregistrer_marque->setVisible(!coche);
  });

  auto* bas = new QHBoxLayout;
  Mouillage = new QPushButton(this);
  Mouillage->setObjectName(QStringLiteral("Mouillage"));
  Mouillage->setAutoDefault(false);
  Quitter = new QPushButton(QStringLiteral("Quitter"), this);
  Quitter->setObjectName(QStringLiteral("Quitter"));
  Quitter->setAutoDefault(false);
  connect(Quitter, &QPushButton::clicked, this, &QDialog::close);
  bas->addWidget(Mouillage, 1);
  bas->addWidget(Quitter);
  colonne->addLayout(bas);
}

void Treleves::afficher(const std::optional<Releve>& r) {
  if (!r) {
    for (auto* e : {Edit_date, Edit_latitude, Edit_longitude, Edit_fond, Edit_surface, Edit_vent_apparent,
                    Edit_vent_reel, Edit_sondeur, Edit_distance, Edit_loch, Edit_informations})
      e->clear();
    return;
  }
  Edit_date->setText(q(r->date.to_short_text()));
  Edit_latitude->setText(q(r->slatitude));
  Edit_longitude->setText(q(r->slongitude));
  Edit_fond->setText(vecteur(r->vitesse_fond, r->cap_fond));
  Edit_surface->setText(vecteur(r->vitesse_surface, r->cap_surface));
  Edit_vent_apparent->setText(vecteur(r->vent_apparent_vitesse, r->vent_apparent_origine));
  Edit_vent_reel->setText(vecteur(r->vent_reel_vitesse, r->vent_reel_origine));
  Edit_sondeur->setText(nombre(r->sondeur, 1) + QStringLiteral(" m"));
  Edit_distance->setText(nombre(r->distance, 2));
  Edit_loch->setText(nombre(r->loch, 2));
  Edit_informations->setText(q(r->informations));
}

}  // namespace corvel::alvo::releves::ui
