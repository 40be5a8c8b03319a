#include "alvo/routes/ui/info_wp.hpp"

#include <QFormLayout>

namespace corvel::alvo::routes::ui {

// Builds the non-modal waypoint window as a form of read-only line edits plus the "Libérer le WP"
// button. afficher fills the fields from a prepared ValeursWp, and vider blanks every field. The
// release button is not connected here.
TInfo_wp::TInfo_wp(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("Info_wp"));
  setWindowTitle(QStringLiteral("Informations WP"));
  // Non-modal, so the chart stays usable while the window is shown.
  setModal(false);
  auto* f = new QFormLayout(this);
  // Each field is a read-only line edit with its object name, added as a labelled row.
  auto champ = [this, f](const char* nom, const QString& libelle) {
    auto* e = new QLineEdit(this);
    e->setObjectName(QLatin1String(nom));
    e->setReadOnly(true);
    f->addRow(libelle, e);
    return e;
  };
  Edit_nom = champ("Edit_nom", QStringLiteral("WP"));
  Edit_position = champ("Edit_position", QStringLiteral("Position "));
  Edit_cap = champ("Edit_cap", QStringLiteral("Cap a suivre"));
  Edit_gisement = champ("Edit_gisement", QStringLiteral("Gisement "));
  Edit_distance = champ("Edit_distance", QStringLiteral("Distance du navire"));
  Edit_cmg = champ("Edit_cmg", QStringLiteral("CMG"));
  Edit_vitesse = champ("Edit_vitesse", QStringLiteral("Vitesse sur le fond"));
  Edit_duree = champ("Edit_duree", QStringLiteral("Estimation durée"));
  Liberer = new QPushButton(QStringLiteral("Libérer le WP"), this);
  Liberer->setObjectName(QStringLiteral("Liberer"));
  f->addRow(Liberer);
}

// Copies texts that were already formatted; no value is computed or formatted here.
void TInfo_wp::afficher(const std::string& nom, const ValeursWp& v) {
  Edit_nom->setText(QString::fromStdString(nom));
  Edit_position->setText(QString::fromStdString(v.position));
  Edit_cap->setText(QString::fromStdString(v.cap_a_suivre));
  Edit_gisement->setText(QString::fromStdString(v.texte_gisement));
  Edit_distance->setText(QString::fromStdString(v.distance_du_navire));
  Edit_cmg->setText(QString::fromStdString(v.texte_cmg));
  Edit_vitesse->setText(QString::fromStdString(v.vitesse_sur_le_fond));
  Edit_duree->setText(QString::fromStdString(v.estimation_duree));
}

void TInfo_wp::vider() {
  // Clears every QLineEdit child, the name included; the button is untouched.
  for (auto* e : findChildren<QLineEdit*>()) e->clear();
}

}  // namespace corvel::alvo::routes::ui
