/*
 * Builds the vector chart configuration dialog and moves its boxes to and from the mailbox. Every
 * layer box is kept in `cases` under its mailbox name, and `reglages()` gathers the widgets into
 * settings. Showing the dialog runs `FormShow`, which overlays mailbox values on those settings.
 * "Valider" writes them, asks the server to redraw around the view centre or the ship, then
 * closes. `frontieres` lets the main window drive the "Front" box through the same path. The
 * "Alarmes" group and the raster frames box are never written.
 */
#include "alvo/vectorielle_fenetres/ui/config_vectorielle.hpp"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "shared/contrats/serveur_carte.hpp"

namespace corvel::alvo::vectorielle_fenetres::ui {

namespace sc = contrats::serveur_carte;

namespace {

QLineEdit* champ_trois_chiffres(const QString& texte, const QString& nom, QWidget* parent) {
  auto* e = new QLineEdit(texte, parent);
  e->setObjectName(nom);
  // The mask allows three digit positions only.
  e->setInputMask("000");
  e->setMaximumWidth(50);
  return e;
}

}  // namespace

TConfigVectorielle::TConfigVectorielle(LiensFenetres& liens, QWidget* parent)
    : QDialog(parent, Qt::Tool | Qt::WindowStaysOnTopHint), liens_(liens) {
  setObjectName("TConfigVectorielle");
  setWindowTitle(QString::fromUtf8("Configuration de la cartographie vectorielle"));
  auto* racine = new QVBoxLayout(this);

  auto* visu = new QGroupBox("Visualisation", this);
  auto* lv = new QVBoxLayout(visu);
  auto* ligne_prof = new QHBoxLayout;
  profondeur = new QCheckBox("Profondeur :", visu);
  profondeur->setObjectName("profondeur");
  profondeur->setChecked(true);
  profondeur_texte = champ_trois_chiffres("019", "profondeur_texte", visu);
  ligne_prof->addWidget(profondeur);
  ligne_prof->addWidget(profondeur_texte);
  ligne_prof->addWidget(new QLabel("Metres", visu));
  ligne_prof->addStretch();
  lv->addLayout(ligne_prof);
  // Each layer box starts checked and goes into `cases` under its mailbox name, which `reglages`
  // and `FormShow` use to match it to its layer.
  auto ajouter = [this](QLayout* l, QWidget* parent, const char* nom, const QString& texte) {
    auto* c = new QCheckBox(texte, parent);
    c->setObjectName(nom);
    c->setChecked(true);
    l->addWidget(c);
    cases.emplace(nom, c);
  };
  // These four go in "Visualisation" and the ten below in "Objets visualisés"; together they cover
  // all 14 names of `kCasesCouches`.
  ajouter(lv, visu, "Dlabel", "Label sur lignes de sonde");
  ajouter(lv, visu, "Slight", "Secteurs des feux");
  ajouter(lv, visu, "Grid", QString::fromUtf8("Grille géographique"));
  ajouter(lv, visu, "Front", QString::fromUtf8("Frontières des cartes vectorielles"));
  // Not in `cases`, so it is never read from or written to the mailbox.
  frontieres_shom = new QCheckBox(QString::fromUtf8("Frontières des cartes SHOM"), visu);
  frontieres_shom->setObjectName("frontieres_shom");
  lv->addWidget(frontieres_shom);

  auto* objets = new QGroupBox(QString::fromUtf8("Objets visualisés"), this);
  auto* lo = new QGridLayout(objets);
  const std::pair<const char*, const char*> couches[] = {
      {"Lights", "Feux"},        {"Buoys", "Bouées"},          {"Depths", "Lignes de sonde"},
      {"Soundings", "Points de sonde"}, {"Seabed", "Nature du fond"}, {"Tracks", "Informations de tracking"},
      {"Cautions", "Zones de dangers"}, {"Ports", "Ports"},      {"Landmarks", "Marques terrestres"},
      {"Names", "Noms"}};
  auto* colonne = new QVBoxLayout;
  for (const auto& [nom, texte] : couches) ajouter(colonne, objets, nom, QString::fromUtf8(texte));
  lo->addLayout(colonne, 0, 0);

  auto* cliquables = new QGroupBox("Type d'objets cliquables", this);
  auto* lc = new QHBoxLayout(cliquables);
  points = new QCheckBox("Points", cliquables);
  lignes = new QCheckBox("Lignes", cliquables);
  zones = new QCheckBox("Zones", cliquables);
  points->setObjectName("points");
  lignes->setObjectName("lignes");
  zones->setObjectName("zones");
  // Zones stays unchecked, matching the defaults of `ReglagesVectoriels`.
  points->setChecked(true);
  lignes->setChecked(true);
  for (auto* c : {points, lignes, zones}) lc->addWidget(c);

  auto* alarmes = new QGroupBox("Alarmes", this);
  auto* la = new QVBoxLayout(alarmes);
  zones_restrictions = new QCheckBox("Zones de restrictions", alarmes);
  zones_restrictions->setObjectName("zones_restrictions");
  alarme_prof = new QCheckBox("Profondeur", alarmes);
  alarme_prof->setObjectName("alarme_profondeur");
  la->addWidget(zones_restrictions);
  la->addWidget(alarme_prof);
  auto* ligne_avant = new QHBoxLayout;
  ligne_avant->addWidget(new QLabel("En avant:", alarmes));
  en_avant = champ_trois_chiffres("200", "en_avant", alarmes);
  ligne_avant->addWidget(en_avant);
  ligne_avant->addWidget(new QLabel("m", alarmes));
  ligne_avant->addStretch();
  la->addLayout(ligne_avant);

  auto* haut = new QHBoxLayout;
  auto* gauche = new QVBoxLayout;
  gauche->addWidget(visu);
  gauche->addWidget(cliquables);
  gauche->addWidget(alarmes);
  haut->addLayout(gauche);
  haut->addWidget(objets);
  racine->addLayout(haut);
  auto* boutons = new QHBoxLayout;
  Valider = new QPushButton("Valider", this);
  Quitter = new QPushButton("Quitter", this);
  Valider->setObjectName("Valider");
  Quitter->setObjectName("Quitter");
  boutons->addStretch();
  boutons->addWidget(Valider);
  boutons->addWidget(Quitter);
  racine->addLayout(boutons);

  connect(Valider, &QPushButton::clicked, this, [this] { ValiderClick(); });
  connect(Quitter, &QPushButton::clicked, this, [this] { QuitterClick(); });
  // Each click sets the read-only state from its own box only.
  connect(zones_restrictions, &QCheckBox::clicked, this, [this](bool c) { en_avant->setReadOnly(c); });
  // The depth alarm also locks the depth text, and unchecking it unlocks both fields.
  connect(alarme_prof, &QCheckBox::clicked, this, [this](bool c) {
    en_avant->setReadOnly(c);
    profondeur_texte->setReadOnly(c);
  });

  // Read once at creation; later changes to the mailbox do not update it.
  front_initial_ = liens_.registre->read_string(sc::kCle, sc::kSection, "Front", "1") == "1";
}

void TConfigVectorielle::showEvent(QShowEvent* e) {
  // The boxes are refreshed from the mailbox before the dialog appears.
  FormShow();
  QDialog::showEvent(e);
}

ReglagesVectoriels TConfigVectorielle::reglages() const {
  // Starts from the defaults, but every field is then taken from the widgets.
  ReglagesVectoriels v;
  v.points = points->isChecked();
  v.lignes = lignes->isChecked();
  v.zones = zones->isChecked();
  v.profondeur = profondeur->isChecked();
  v.profondeur_texte = profondeur_texte->text().toStdString();
  for (const auto& [nom, c] : cases) v.regler_couche(nom, c->isChecked());
  return v;
}

void TConfigVectorielle::FormShow() {
  // The current boxes are the fallback, so with "Depth" at −1 the typed depth text is kept.
  const auto v = lire_reglages(*liens_.registre, reglages());
  points->setChecked(v.points);
  lignes->setChecked(v.lignes);
  zones->setChecked(v.zones);
  profondeur->setChecked(v.profondeur);
  profondeur_texte->setText(QString::fromStdString(v.profondeur_texte));
  for (const auto& [nom, c] : cases) c->setChecked(v.couche(nom));
}

void TConfigVectorielle::ValiderClick() {
  // Written before the request, so the server reads the new values when it redraws.
  ecrire_reglages(*liens_.registre, reglages());
  // The server re-reads the layers and redraws around the image centre.
  std::optional<t_position> centre = liens_.centre_vue ? liens_.centre_vue() : std::nullopt;
  // Falls back to the ship's position when there is no view-centre link or it returns nothing.
  const t_position p = centre ? *centre : liens_.navire();
  if (liens_.requete) liens_.requete("15", "2", true, p);
  close();
}

void TConfigVectorielle::frontieres(bool cochee) {
  // The boxes of a hidden dialog may be older than the mailbox: read it first.
  if (!isVisible()) FormShow();
  // "Front" is always in `cases`, since the constructor adds it, so `at` finds it.
  cases.at("Front")->setChecked(cochee);
  ValiderClick();
}

}  // namespace corvel::alvo::vectorielle_fenetres::ui
