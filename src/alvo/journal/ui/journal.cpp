/*
 * Builds the logbook window and fills it one entry at a time. The constructor lays out a name and
 * number header, read-only fields with only Informations editable, a navigator row, and Effacer
 * and Quitter. afficher sets every field, clears the edit flag and enables the navigation buttons
 * from the entry's position. hideEvent reports a real close through the fermeture callback.
 * Quitter is the only button wired here; the owner connects the others.
 */
#include "alvo/journal/ui/journal.hpp"

#include <QHideEvent>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>

namespace corvel::alvo::journal::ui {

namespace {
// The field's size in the logbook table.
constexpr int kLongueurInformations = 255;

// QString::fromStdString reads the bytes as UTF-8.
QString q(const std::string& s) { return QString::fromStdString(s); }
}  // namespace

Tjournal::Tjournal(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("Tjournal"));
  setWindowTitle(QStringLiteral("Journal de bord"));
  setModal(false);
  auto* colonne = new QVBoxLayout(this);
  auto* tete = new QHBoxLayout;
  Label_nom = new QLabel(this);
  Label_nom->setObjectName(QStringLiteral("Label_nom"));
  Label_nom->setStyleSheet(QStringLiteral("font-weight:bold;"));
  Label_numero = new QLabel(this);
  Label_numero->setObjectName(QStringLiteral("Label_numero"));
  tete->addWidget(Label_nom, 1);
  tete->addWidget(Label_numero);
  colonne->addLayout(tete);

  auto* f = new QFormLayout;
  // Each row is created read-only; the one field meant for typing is switched back right after it
  // is made.
  auto champ = [this, f](const char* nom, const QString& libelle) {
    auto* e = new QLineEdit(this);
    e->setObjectName(QLatin1String(nom));
    e->setReadOnly(true);
    f->addRow(libelle, e);
    return e;
  };
  Edit_date = champ("Edit_date", QStringLiteral("Date"));
  Edit_latitude = champ("Edit_latitude", QStringLiteral("Latitude"));
  Edit_longitude = champ("Edit_longitude", QStringLiteral("Longitude"));
  Edit_cap_fond = champ("Edit_cap_fond", QStringLiteral("Route fond"));
  Edit_vitesse_fond = champ("Edit_vitesse_fond", QStringLiteral("Vitesse fond"));
  Edit_distance = champ("Edit_distance", QStringLiteral("Distance"));
  Edit_loch = champ("Edit_loch", QStringLiteral("Loch"));
  Edit_informations = champ("Edit_informations", QStringLiteral("Informations"));
  Edit_informations->setReadOnly(false);
  Edit_informations->setMaxLength(kLongueurInformations);
  colonne->addLayout(f);

  auto* navigateur = new QHBoxLayout;
  navigateur->setObjectName(QStringLiteral("DBNavigator1"));
  auto bouton = [this, navigateur](const char* nom, const QString& texte, const QString& aide) {
    auto* b = new QPushButton(texte, this);
    b->setObjectName(QLatin1String(nom));
    b->setToolTip(aide);
    // With autoDefault off, pressing Enter in Informations does not press any navigator button.
    b->setAutoDefault(false);
    navigateur->addWidget(b);
    return b;
  };
  Premier = bouton("Premier", QStringLiteral("|◀"), QStringLiteral("Premier"));
  Precedent = bouton("Precedent", QStringLiteral("◀"), QStringLiteral("Précédent"));
  Suivant = bouton("Suivant", QStringLiteral("▶"), QStringLiteral("Suivant"));
  Dernier = bouton("Dernier", QStringLiteral("▶|"), QStringLiteral("Dernier"));
  Valider = bouton("Valider", QStringLiteral("✔"), QStringLiteral("Enregistrer"));
  Annuler = bouton("Annuler", QStringLiteral("✖"), QStringLiteral("Annuler"));
  colonne->addLayout(navigateur);

  auto* bas = new QHBoxLayout;
  Effacer = new QPushButton(QStringLiteral("Effacer"), this);
  Effacer->setObjectName(QStringLiteral("Effacer"));
  Effacer->setAutoDefault(false);
  Quitter = new QPushButton(QStringLiteral("Quitter"), this);
  Quitter->setObjectName(QStringLiteral("Quitter"));
  Quitter->setAutoDefault(false);
  bas->addWidget(Effacer);
  bas->addStretch(1);
  bas->addWidget(Quitter);
  colonne->addLayout(bas);
  // close() hides the window, so Quitter also reaches hideEvent and from there fermeture.
  connect(Quitter, &QPushButton::clicked, this, &QWidget::close);
  // Starts 420 pixels wide and as tall as the layout needs.
  resize(420, sizeHint().height());
}

void Tjournal::afficher(const EntreeJournal& e, int indice, int compte) {
  Edit_date->setText(q(e.date));
  Edit_latitude->setText(q(e.latitude));
  Edit_longitude->setText(q(e.longitude));
  Edit_cap_fond->setText(q(e.cap_fond));
  Edit_vitesse_fond->setText(q(e.vitesse_fond));
  Edit_distance->setText(q(e.distance));
  Edit_loch->setText(q(e.loch));
  Edit_informations->setText(q(e.informations));
  Edit_informations->setModified(false);
  // With no entry (indice -1), Informations cannot be typed into and the counter is left blank.
  Edit_informations->setEnabled(indice >= 0);
  // Example: indice 0 of compte 3 reads "1 / 3".
  Label_numero->setText(indice >= 0 ? QStringLiteral("%1 / %2").arg(indice + 1).arg(compte) : QString());
  // Premier and Precedent are off on the first entry, and Suivant and Dernier on the last. With
  // indice 2 of 3, only the first two are on; with -1, all four are off.
  Premier->setEnabled(indice > 0);
  Precedent->setEnabled(indice > 0);
  Suivant->setEnabled(indice >= 0 && indice + 1 < compte);
  Dernier->setEnabled(indice >= 0 && indice + 1 < compte);
}

// A hide from close() or from the program is non-spontaneous and reaches fermeture. One sent by
// the window system is spontaneous and does not.
void Tjournal::hideEvent(QHideEvent* e) {
  QDialog::hideEvent(e);
  // A minimised main window hides it too: that is no close.
  if (!e->spontaneous() && fermeture) fermeture();
}

}  // namespace corvel::alvo::journal::ui
