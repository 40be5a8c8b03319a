/*
 * Builds the "Relevés" dialog's three tab pages and fills the first page from a Releve. Only the
 * recording checkbox, "Quitter" and a click on the spacing field are wired here. The other buttons
 * and the source group are exposed for their owner to connect. `choisir_fichier` and
 * `clic_espacement` are hooks that can be replaced, and the track-source radio buttons carry ids 0
 * to 3 in `Choix_source`.
 */
#include "alvo/releves/ui/releves.hpp"

#include <QEvent>
#include <QFileDialog>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include "shared/decimal_text.hpp"

namespace corvel::alvo::releves::ui {

namespace {

QString q(const std::string& s) { return QString::fromStdString(s); }

// A value with its decimals and decimal comma, as every field of the suite.
QString nombre(double v, int decimales) { return q(shared::format_fixed(v, decimales)); }

// Speed with one decimal, direction in whole degrees: 5.46 knots from 182.4 shows "5,5 Nds  182°".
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
  // The three captions whole: the window widens to them.
  Onglets->setUsesScrollButtons(false);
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
  // Each call adds one read-only, labelled line edit to the form, in call order.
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
  ligne->addWidget(Enregistrer);
  ligne->addWidget(Enregistrer_marque);
  page->addLayout(ligne);
  Enregistr_polaires = new QCheckBox(QStringLiteral("Enregistr. polaires"), dernier);
  Enregistr_polaires->setObjectName(QStringLiteral("Enregistr_polaires"));
  page->addWidget(Enregistr_polaires);
  // Recording at each position: the readings are the positions' own.
  connect(Enregistr_polaires, &QCheckBox::toggled, this, [this](bool coche) {
    Enregistrer->setVisible(!coche);
    Enregistrer_marque->setVisible(!coche);
  });

  // ---- "Visualiser les relevés" ----
  auto* visualiser = new QWidget;
  visualiser->setObjectName(QStringLiteral("Visualiser_releves"));
  Onglets->addTab(visualiser, QStringLiteral("Visualiser les relevés"));
  auto* pv = new QVBoxLayout(visualiser);
  auto* groupe = new QGroupBox(QStringLiteral("Trace des relevés"), visualiser);
  auto* pg = new QVBoxLayout(groupe);
  Choix_source = new QButtonGroup(this);
  auto choix = [&](const char* nom, const QString& texte, int id) {
    auto* r = new QRadioButton(texte, groupe);
    r->setObjectName(QLatin1String(nom));
    Choix_source->addButton(r, id);
    pg->addWidget(r);
    return r;
  };
  // Group ids: 0 none, 1 current readings, 2 selected archive, 3 logbook. The group is exclusive,
  // and "Aucun" starts checked.
  Aucun = choix("Aucun", QStringLiteral("Aucun "), 0);
  Releves_en_cours = choix("Releves_en_cours", QStringLiteral("Releves en cours"), 1);
  Archive_selectionnee = choix("Archive_selectionnee", QStringLiteral("Archive sélectionnée"), 2);
  Journal = choix("Journal", QStringLiteral("Journal"), 3);
  Aucun->setChecked(true);
  pv->addWidget(groupe);
  auto bouton_de = [](QWidget* parent, const char* nom, const QString& texte) {
    auto* b = new QPushButton(texte, parent);
    b->setObjectName(QLatin1String(nom));
    b->setAutoDefault(false);
    return b;
  };
  Selectionner_archive = bouton_de(visualiser, "Selectionner_archive", QStringLiteral("Sélectionner une archive"));
  Definir_trace = bouton_de(visualiser, "Definir_trace", QStringLiteral("Définir la trace"));
  auto* lv = new QHBoxLayout;
  lv->addWidget(Selectionner_archive);
  lv->addWidget(Definir_trace);
  pv->addLayout(lv);
  Analyser = bouton_de(visualiser, "Analyser", QStringLiteral("Analyser les releves"));
  pv->addWidget(Analyser);
  auto* le = new QHBoxLayout;
  le->addWidget(new QLabel(QStringLiteral("Distance minimum entre 2 points: "), visualiser));
  // Default spacing written with a decimal comma. The event filter lets a click on the field reach
  // `clic_espacement`.
  Edit_espacement = new QLineEdit(QStringLiteral("0,50"), visualiser);
  Edit_espacement->setObjectName(QStringLiteral("Edit_espacement"));
  Edit_espacement->installEventFilter(this);
  le->addWidget(Edit_espacement);
  pv->addLayout(le);
  pv->addStretch(1);

  // ---- "Gestion des relevés" ----
  auto* gestion = new QWidget;
  // Kept so the window can be opened directly on the management page.
  Page_gestion = gestion;
  gestion->setObjectName(QStringLiteral("Gestion_releves"));
  Onglets->addTab(gestion, QStringLiteral("Gestion des relevés"));
  auto* pgest = new QVBoxLayout(gestion);
  Imprimer_en_cours = bouton_de(gestion, "Imprimer_en_cours", QStringLiteral("Imprimer les relevés en cours"));
  Imprimer_archive = bouton_de(gestion, "Imprimer_archive", QStringLiteral("Imprimer l'archive sélectionnée"));
  Purger = bouton_de(gestion, "Purger", QStringLiteral("Purger les relevés"));
  Archiver = bouton_de(gestion, "Archiver", QStringLiteral("Archiver les relevés"));
  Ajouter_archive = bouton_de(gestion, "Ajouter_archive", QStringLiteral("Ajouter à une archive"));
  Supprimer = bouton_de(gestion, "Supprimer", QStringLiteral("Supprimer les relevés"));
  for (auto* b : {Imprimer_en_cours, Imprimer_archive, Purger, Archiver, Ajouter_archive, Supprimer})
    pgest->addWidget(b);
  pgest->addStretch(1);

  // Default file prompt. For a new file the save dialog does not confirm overwriting, so choosing
  // an existing file just returns its name.
  choisir_fichier = [this](const QString& legende, const QString& dossier, bool nouveau) {
    const QString filtre = QStringLiteral("Base de données des relevés (*.db)");
    return nouveau ? QFileDialog::getSaveFileName(this, legende, dossier, filtre, nullptr,
                                                  QFileDialog::DontConfirmOverwrite)
                   : QFileDialog::getOpenFileName(this, legende, dossier, filtre);
  };

  auto* bas = new QHBoxLayout;
  // No caption is set here.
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

bool Treleves::eventFilter(QObject* o, QEvent* e) {
  // The filter only watches: it calls the hook on a press and still returns the base result, so
  // the field handles the click as usual.
  if (o == Edit_espacement && e->type() == QEvent::MouseButtonPress && clic_espacement) clic_espacement();
  return QDialog::eventFilter(o, e);
}

void Treleves::afficher(const std::optional<Releve>& r) {
  // Without a reading every field is emptied, but the ship's name label is left as it is.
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
  // Speed comes first, then origin, because `vecteur` takes the speed before the direction.
  Edit_vent_apparent->setText(vecteur(r->vent_apparent_vitesse, r->vent_apparent_origine));
  Edit_vent_reel->setText(vecteur(r->vent_reel_vitesse, r->vent_reel_origine));
  // Depth has one decimal in metres; distance and log have two decimals and no unit.
  Edit_sondeur->setText(nombre(r->sondeur, 1) + QStringLiteral(" m"));
  Edit_distance->setText(nombre(r->distance, 2));
  Edit_loch->setText(nombre(r->loch, 2));
  Edit_informations->setText(q(r->informations));
}

}  // namespace corvel::alvo::releves::ui
