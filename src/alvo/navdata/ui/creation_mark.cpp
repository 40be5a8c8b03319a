/*
 * Builds the non-modal window that creates a mark or a post-it and stores it through the
 * ServicesMarques it shares with the other mark windows. ouvrir_creation resets every field and,
 * by genre, either waits for a chart click (capture_coordonnees) and typed degrees, or fills the
 * clicked position at once. The latitude_ and longitude_ members hold the decimal position
 * actually posted, separate from the degree-minute fields. valider checks the name, that position
 * and the name's uniqueness before writing the mark and the remembered defaults. Closing always
 * asks for a redraw.
 */
#include "alvo/navdata/ui/creation_mark.hpp"

#include <QCloseEvent>
#include <QDir>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QPixmap>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

#include "alvo/navdata/nom_libre.hpp"
#include "platform/paths.hpp"
#include "shared/decimal_text.hpp"

namespace corvel::alvo::navdata::ui {

namespace {

constexpr std::array<const char*, 5> kInstructions{
    "1: Cliquez à l'emplacement de la marque",
    "2: Donnez un nom et des informations sur la marque",
    "3: Indiquez le calque contenant la marque",
    "4: Sélectionnez une icone pour representer la marque",
    "5: Validez par le bouton <Valider>",
};
constexpr int kLongueurInformations = 240;

QString decimal(double v, int largeur, int decimales) {
  return QString::fromStdString(shared::format_fixed_width(v, largeur, decimales, shared::kVirgule));
}

}  // namespace

Tcreation_mark::Tcreation_mark(ServicesMarques& services, QWidget* parent)
    : QDialog(parent), Position(this), s_(services) {
  setObjectName("Tcreation_mark");
  setWindowTitle(QString::fromUtf8(kLegendeCreation));
  setModal(false);
  auto* v = new QVBoxLayout(this);
  for (std::size_t i = 0; i < Instructions.size(); ++i) {
    Instructions[i] = new QLabel(QString::fromUtf8(kInstructions[i]), this);
    Instructions[i]->setObjectName(QStringLiteral("Label%1").arg(i + 1));
    v->addWidget(Instructions[i]);
  }
  auto* g = new QGridLayout;
  Nom_court = new QLineEdit(this);
  Nom_court->setObjectName("Nom_court");
  Nom_court->setMaxLength(20);
  Informations = new QPlainTextEdit(this);
  Informations->setObjectName("Informations");
  Informations->setMaximumHeight(48);
  Calques = new QComboBox(this);
  Calques->setObjectName("Calques");
  Liste_icones = new QListWidget(this);
  Liste_icones->setObjectName("Liste_icones");
  Image_icone = new QLabel(this);
  Image_icone->setObjectName("Image_icone");
  Image_icone->setFixedSize(16, 16);
  Latitude = new QLineEdit(this);
  Latitude->setObjectName("Latitude");
  Latitude->setReadOnly(true);
  Longitude = new QLineEdit(this);
  Longitude->setObjectName("Longitude");
  Longitude->setReadOnly(true);
  // The decimal values are 10 characters: shown whole, not their tail.
  for (auto* e : {Latitude, Longitude}) e->setMinimumWidth(e->fontMetrics().horizontalAdvance(QStringLiteral("-000,00000")) + 12);
  g->addWidget(new QLabel("Nom", this), 0, 0);
  g->addWidget(Nom_court, 0, 1, 1, 3);
  g->addWidget(new QLabel("Informations", this), 1, 0);
  g->addWidget(Informations, 1, 1, 1, 3);
  g->addWidget(new QLabel("Calque", this), 2, 0);
  g->addWidget(Calques, 2, 1, 1, 3);
  g->addWidget(new QLabel("Latitude", this), 3, 0);
  g->addWidget(Position.Edit_lat_deg, 3, 1);
  g->addWidget(Position.Edit_lat_min, 3, 2);
  g->addWidget(Position.Edit_lat_hem, 3, 3);
  g->addWidget(Latitude, 3, 4);
  g->addWidget(new QLabel("Longitude", this), 4, 0);
  g->addWidget(Position.Edit_long_deg, 4, 1);
  g->addWidget(Position.Edit_long_min, 4, 2);
  g->addWidget(Position.Edit_long_hem, 4, 3);
  g->addWidget(Longitude, 4, 4);
  g->addWidget(Liste_icones, 0, 5, 4, 1);
  g->addWidget(Image_icone, 4, 5);
  v->addLayout(g);
  Statut = new QLabel(this);
  Statut->setObjectName("Statut");
  v->addWidget(Statut);
  auto* b = new QHBoxLayout;
  Valider = new QPushButton("Valider", this);
  Valider->setObjectName("Valider");
  Quitter = new QPushButton("Quitter", this);
  Quitter->setObjectName("Quitter");
  b->addWidget(Valider);
  b->addWidget(Quitter);
  v->addLayout(b);

  // The window closes only when the mark was stored; on any refusal it stays open with the reason
  // shown.
  connect(Valider, &QPushButton::clicked, this, [this] {
    if (valider()) close();
  });
  connect(Quitter, &QPushButton::clicked, this, &QDialog::close);
  // Choosing a row in the icon list sets icone_ and the preview through choisir_icone.
  connect(Liste_icones, &QListWidget::currentRowChanged, this, [this](int l) { choisir_icone(l); });
  // textEdited fires only for user typing, not for setText, so remplir from a chart click does not
  // run saisie_latitude or saisie_longitude again.
  for (auto* e : {Position.Edit_lat_deg, Position.Edit_lat_min, Position.Edit_lat_hem})
    connect(e, &QLineEdit::textEdited, this, [this] { saisie_latitude(); });
  for (auto* e : {Position.Edit_long_deg, Position.Edit_long_min, Position.Edit_long_hem})
    connect(e, &QLineEdit::textEdited, this, [this] { saisie_longitude(); });
}

void Tcreation_mark::lister_icones() {
  // Signals are blocked while the list is cleared and refilled, so the row changes these steps
  // cause do not reach choisir_icone and overwrite icone_.
  Liste_icones->blockSignals(true);
  Liste_icones->clear();
  const auto dossier = platform::resolve_path(s_.marques->dossier_donnees(), "icon");
  QDir d(QString::fromStdString(dossier.string()));
  // Only .bmp files are listed, in three spellings of the extension, and names are sorted without
  // regard to case.
  const auto fichiers = d.entryList({"*.bmp", "*.BMP", "*.Bmp"}, QDir::Files, QDir::Name | QDir::IgnoreCase);
  Liste_icones->addItems(fichiers);
  Liste_icones->blockSignals(false);
}

void Tcreation_mark::choisir_icone(int ligne) {
  // Guards against row -1, which the list reports when nothing is selected, and any row past the
  // end.
  if (ligne < 0 || ligne >= Liste_icones->count()) return;
  const auto fichier = Liste_icones->item(ligne)->text().toStdString();
  icone_ = platform::resolve_path(s_.marques->dossier_donnees(), "icon/" + fichier).string();
  // Icons are drawn from their top-left 16 x 16 pixels, never scaled.
  Image_icone->setPixmap(QPixmap(QString::fromStdString(icone_)).copy(0, 0, 16, 16));
}

// Every field and the stored position are cleared first, so nothing from an earlier mark or
// post-it carries over. The combo is refilled from s_.calques each time, so renamed layers show.
void Tcreation_mark::ouvrir_creation(Genre genre, const shared::t_position& position, QPoint ecran) {
  genre_ = genre;
  Statut->clear();
  Calques->clear();
  for (const auto& n : s_.calques()) Calques->addItem(QString::fromStdString(n));
  Position.vider();
  Latitude->clear();
  Longitude->clear();
  latitude_.reset();
  longitude_.reset();
  Informations->clear();
  lister_icones();
  const bool marque = genre == Genre::Marque;
  // A post-it hides the instructions, layer, icon and position widgets, leaving only the name, the
  // text and the buttons.
  for (auto* l : Instructions) l->setVisible(marque);
  for (QWidget* w : std::initializer_list<QWidget*>{Calques, Liste_icones, Position.Edit_lat_deg, Position.Edit_lat_min,
                                                    Position.Edit_lat_hem, Position.Edit_long_deg,
                                                    Position.Edit_long_min, Position.Edit_long_hem, Latitude, Longitude})
    w->setVisible(marque);
  if (marque) {
    Nom_court->setText(QString::fromStdString(nom_libre("M", *s_.marques)));
    const auto& d = s_.marques->defauts();
    // The stored default layer is clamped into the valid range, then turned into a combo index by
    // subtracting one, matching the plus one in valider: layer 3 selects index 2.
    Calques->setCurrentIndex(std::clamp(d.calque, kPremierCalque, kDernierCalque) - 1);
    // position_icone counts from 1, so 1 selects the first row. When it falls outside the current
    // list, the remembered icon path is used directly, without selecting a row.
    const int ligne = d.position_icone - 1;
    if (ligne >= 0 && ligne < Liste_icones->count()) {
      Liste_icones->setCurrentRow(ligne);
    } else {
      icone_ = d.icone;
      Image_icone->setPixmap(QPixmap(QString::fromStdString(icone_)).copy(0, 0, 16, 16));
    }
    setFixedSize(kTailleCreationMarque);
  } else {
    Nom_court->setText(QString::fromStdString(nom_libre("P", *s_.marques)));
    Calques->setCurrentIndex(kCalquePostIt - 1);
    // MatchFixedString compares without case, so a file named "POSTIT.BMP" is still selected.
    // icone_ is set again just below, so the path is right even when the file is not in the list.
    const auto trouves = Liste_icones->findItems(kIconePostIt, Qt::MatchFixedString);
    if (!trouves.isEmpty()) Liste_icones->setCurrentItem(trouves.front());
    icone_ = platform::resolve_path(s_.marques->dossier_donnees(), std::string("icon/") + kIconePostIt).string();
    Image_icone->setPixmap(QPixmap(QString::fromStdString(icone_)).copy(0, 0, 16, 16));
    // A post-it takes its position from the click at once; only a mark waits for
    // capture_coordonnees from the chart.
    capture_coordonnees(position);
    setFixedSize(kTailleCreationPostIt);
    move(ecran);
  }
  show();
  raise();
  activateWindow();
}

// The decimal values are stored as given and are not read back from the rounded minute text, so a
// clicked position is posted exactly. They are shown 10 wide with 5 decimals.
void Tcreation_mark::capture_coordonnees(const shared::t_position& p) {
  Position.remplir(p);
  latitude_ = p.latitude;
  longitude_ = p.longitude;
  Latitude->setText(decimal(p.latitude, 10, 5));
  Longitude->setText(decimal(p.longitude, 10, 5));
}

// A typed value that cannot be read clears the stored one, so that the mark
// is never posted at a position other than the one shown.
void Tcreation_mark::saisie_latitude() {
  // Until all three fields hold text, the stored value and its display stay as they were.
  if (!Position.latitude_saisie()) return;
  latitude_ = Position.latitude();
  Latitude->setText(latitude_ ? decimal(*latitude_, 12, 7) : QString());
}

void Tcreation_mark::saisie_longitude() {
  if (!Position.longitude_saisie()) return;
  longitude_ = Position.longitude();
  Longitude->setText(longitude_ ? decimal(*longitude_, 12, 7) : QString());
}

// Checks run in order: a non-blank name, a stored position within ±90 and ±180, then a name not
// already in the table. Only then are the defaults updated and the mark written, so a refused
// attempt changes nothing.
bool Tcreation_mark::valider() {
  const std::string nom = Nom_court->text().trimmed().toStdString();
  if (nom.empty()) {
    Statut->setText("Donnez un nom à la marque");
    return false;
  }
  if (!latitude_ || !longitude_ || std::fabs(*latitude_) > 90.0 || std::fabs(*longitude_) > 180.0) {
    Statut->setText("Position incorrecte : cliquez à l'emplacement de la marque");
    return false;
  }
  if (s_.marques->exist_marque(nom)) {
    if (s_.informer) s_.informer(20);
    return false;
  }
  // The combo index is turned back into a layer number by adding one.
  const int calque = Calques->currentIndex() + 1;
  auto& d = s_.marques->defauts();
  d.icone = icone_;
  d.calque = calque;
  // The icon row is remembered only when a row is selected; a fallback icon path keeps the earlier
  // row number.
  if (Liste_icones->currentRow() >= 0) d.position_icone = Liste_icones->currentRow() + 1;
  // The text is cut to 240 characters before conversion to UTF-8.
  const auto texte = Informations->toPlainText().left(kLongueurInformations).toStdString();
  s_.marques->ecrire_marque(nom, icone_, kPasDeRoute, calque, {*latitude_, *longitude_}, texte);
  if (s_.afficher_calque) s_.afficher_calque(calque);
  return true;
}

void Tcreation_mark::closeEvent(QCloseEvent* e) {
  // Every close, after Valider or Quitter, asks for a redraw so a new mark shows on the chart.
  if (s_.redessiner) s_.redessiner();
  QDialog::closeEvent(e);
}

}  // namespace corvel::alvo::navdata::ui
