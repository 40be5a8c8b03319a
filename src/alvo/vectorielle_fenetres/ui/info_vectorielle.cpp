/*
 * Shows what the chart server returned for a clicked point. `reponse_information` moves the dialog
 * next to the point, reads the objects file into a list of titles and opens the dialog at list
 * height. Selecting a title fills the memo with the position header and that object's details, and
 * makes the dialog taller. For a station, the tide button hands the point to the tide dialog and
 * requests today's curve, and the stream button opens the stream dialog; both buttons close this
 * dialog.
 */
#include "alvo/vectorielle_fenetres/ui/info_vectorielle.hpp"

#include <QDate>
#include <QHBoxLayout>
#include <QSignalBlocker>
#include <QVBoxLayout>
#include <algorithm>

#include "alvo/vectorielle_fenetres/ports_vectoriels.hpp"
#include "alvo/vectorielle_fenetres/ui/courant_vectoriel.hpp"
#include "alvo/vectorielle_fenetres/ui/maree_vectorielle.hpp"
#include "shared/contrats/serveur_carte.hpp"

namespace corvel::alvo::vectorielle_fenetres::ui {

namespace sc = contrats::serveur_carte;

TInfoVectorielle::TInfoVectorielle(LiensFenetres& liens, TForm1& maree, Td_stream& courant, QWidget* parent)
    : QDialog(parent, Qt::Tool | Qt::WindowStaysOnTopHint), liens_(liens), maree_(maree), courant_(courant) {
  setObjectName("TInfoVectorielle");
  setWindowTitle(QString::fromUtf8("Sélectionnez pour plus d'informations"));
  auto* racine = new QVBoxLayout(this);
  racine->setContentsMargins(4, 4, 4, 4);
  ListBox1 = new QListWidget(this);
  ListBox1->setObjectName("ListBox1");
  Memo1 = new QPlainTextEdit(this);
  Memo1->setObjectName("Memo1");
  Memo1->setReadOnly(true);
  Memo1->setLineWrapMode(QPlainTextEdit::NoWrap);
  Memo1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  Memo1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  auto* boutons = new QHBoxLayout;
  Maree = new QPushButton(QString::fromUtf8("Voir l'onde de marée"), this);
  Courant = new QPushButton(QString::fromUtf8("Prédiction des courants"), this);
  Maree->setObjectName("Maree");
  Courant->setObjectName("Courant");
  Maree->hide();
  Courant->hide();
  boutons->addWidget(Maree);
  boutons->addWidget(Courant);
  racine->addLayout(boutons);
  racine->addWidget(ListBox1, 1);
  racine->addWidget(Memo1, 2);
  Memo1->hide();
  setFixedWidth(kLargeur);
  // Clearing the list emits `currentRowChanged` with -1; this check and the signal blockers around
  // each refill keep those changes from filling the memo.
  connect(ListBox1, &QListWidget::currentRowChanged, this, [this](int r) {
    if (r >= 0) ListBox1Click(r);
  });
  connect(Maree, &QPushButton::clicked, this, [this] { MareeClick(); });
  connect(Courant, &QPushButton::clicked, this, [this] { CourantClick(); });
}

void TInfoVectorielle::entete_details() {
  // The clicked point, and where it lies from the ship.
  Memo1->appendPlainText(QString::fromUtf8("Position : ") + QString::fromStdString(texte_position(point_)));
  const auto navire = liens_.navire();
  // Uses the view's own distance and course when it provides one, otherwise the great-circle
  // result.
  const auto dc = liens_.distance_cap ? liens_.distance_cap(navire, point_) : distance_cap_spherique(navire, point_);
  Memo1->appendPlainText(QString::fromUtf8("Du navire : ") + QString::fromStdString(texte_distance(dc.distance, dc.cap)));
}

void TInfoVectorielle::reponse_information(const t_position& point) {
  point_ = point;
  // Left at the point, or 357 px to its left near the image's right edge; never off the image's left.
  const auto e = liens_.vers_ecran ? liens_.vers_ecran(point) : std::nullopt;
  if (e) {
    const int largeur = liens_.largeur_image ? liens_.largeur_image() : 0;
    // In an image 1000 px wide, a point at x 700 stays at 700 and one at x 800 (past 630) moves to
    // 443; in a 300 px image, x 200 gives -157, which is then raised to 0.
    int gauche = e->x() > largeur - 370 ? e->x() - 357 : e->x();
    gauche = std::max(0, gauche);
    const QPoint origine = liens_.origine_image ? liens_.origine_image() : QPoint();
    move(origine + QPoint(gauche, e->y()));
  }
  // With an empty information entry, only the point and the placement change; the list, memo and
  // buttons keep their previous content.
  if (liens_.registre->read_string(sc::kCle, sc::kSection, sc::kInfo, "").empty()) return;
  {
    const QSignalBlocker b(ListBox1);
    ListBox1->clear();
  }
  Memo1->clear();
  Memo1->hide();
  Maree->hide();
  Courant->hide();
  const auto lu = lire_information(liens_.dossier / sc::kFichierObjets, liens_.infomaree);
  // When the file cannot be read, the list and memo are already cleared, a status-bar message is
  // shown and the dialog is not shown.
  if (!lu.lisible) {
    if (liens_.message) liens_.message("expand.txt illisible");
    return;  // no dialog without the answer's file
  }
  info_ = lu.info;
  {
    const QSignalBlocker b(ListBox1);
    for (const auto& t : info_.titres) ListBox1->addItem(QString::fromStdString(t));
  }
  if (info_.station) {
    Maree->show();
    // The stream button stays hidden while the stream dialog is open, because that dialog's close
    // callback shows it again.
    if (!courant_.isVisible()) Courant->show();
    // The tide dialog only receives the station name and time zone when the answer is a station,
    // so after a non-station answer it keeps the previous station's texts.
    maree_.nom_station = info_.nom_station;
    maree_.fuseau = info_.fuseau;
  }
  texte_courant_ = liens_.registre->read_string(sc::kCle, sc::kSection, sc::kCourant, "");
  entete_details();
  // A current text of one character or less is not shown.
  if (texte_courant_.size() > 1) Memo1->appendPlainText(QString::fromStdString(texte_courant_));
  setFixedHeight(kHauteurListe);
  show();
  raise();
}

void TInfoVectorielle::ListBox1Click(int ligne) {
  Memo1->clear();
  entete_details();
  // The row index goes straight to `details`, since the list was filled from `info_.titres` in
  // order.
  for (const auto& l : info_.details(static_cast<std::size_t>(ligne), texte_courant_))
    Memo1->appendPlainText(QString::fromStdString(l));
  Memo1->moveCursor(QTextCursor::Start);
  Memo1->show();
  setFixedHeight(kHauteurDetails);
}

void TInfoVectorielle::MareeClick() {
  {
    // Setting the date under the blocker keeps `DateTimePicker1Change` from starting its delayed
    // request, which would send a second request 17 after the one below.
    const QSignalBlocker b(maree_.DateTimePicker1);
    maree_.DateTimePicker1->setDate(QDate::currentDate());
  }
  maree_.position = point_;
  maree_.demander_jour(QDate::currentDate());
  close();
}

void TInfoVectorielle::CourantClick() {
  courant_.show();
  close();
}

}  // namespace corvel::alvo::vectorielle_fenetres::ui
