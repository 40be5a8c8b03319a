/*
 * Builds the non-modal marks table: one mark at a time, chosen by index_ in noms_, the list of
 * names in the order s_.marques->toutes gives. afficher loads the record into marque_ and the
 * fields with chargement_ set, so loading does not count as editing. A user change calls modifie,
 * which sets edition_. poster then checks and stores the edit. Moving to another mark, sending and
 * closing all post first. A mark that a displayed route or the active waypoint refers to can be
 * neither renamed nor deleted.
 */
#include "alvo/navdata/ui/rechercher_mark.hpp"

#include <QCloseEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QIcon>
#include <QPixmap>
#include <QVBoxLayout>

#include <algorithm>

#include "alvo/navdata/ui/document_informations.hpp"
#include "platform/paths.hpp"

namespace corvel::alvo::navdata::ui {

namespace {

constexpr int kLongueurInformations = 240;
// The GSM check repeats every 1000 ms while the window is open, so Envoyer appears or hides as the
// device comes and goes.
constexpr int kIntervalleGsm = 1000;

QPushButton* bouton(QWidget* parent, const char* nom, const QString& texte) {
  auto* b = new QPushButton(texte, parent);
  b->setObjectName(nom);
  return b;
}

}  // namespace

// Fields and buttons are laid out in one grid, with the eight navigation and edit buttons on a row
// above it.
Trechercher_mark::Trechercher_mark(ServicesMarques& services, QWidget* parent)
    : QDialog(parent), Position(this), s_(services) {
  setObjectName("Trechercher_mark");
  setWindowTitle(QString::fromUtf8(kLegendeBase));
  setModal(false);
  auto* v = new QVBoxLayout(this);
  auto* nav = new QHBoxLayout;
  Premier = bouton(this, "Premier", "|<");
  Precedent = bouton(this, "Precedent", "<");
  Suivant = bouton(this, "Suivant", ">");
  Dernier = bouton(this, "Dernier", ">|");
  Supprimer = bouton(this, "Supprimer", "-");
  Modifier = bouton(this, "Modifier", "^");
  Enregistrer = bouton(this, "Enregistrer", QString::fromUtf8("✓"));
  Annuler = bouton(this, "Annuler", "X");
  for (auto* b : {Premier, Precedent, Suivant, Dernier, Supprimer, Modifier, Enregistrer, Annuler}) {
    b->setMaximumWidth(32);
    nav->addWidget(b);
  }
  nav->addStretch();
  v->addLayout(nav);

  auto* g = new QGridLayout;
  Nom_court = new QLineEdit(this);
  Nom_court->setObjectName("Nom_court");
  Nom_court->setMaxLength(20);
  Calques = new QComboBox(this);
  Calques->setObjectName("Calques");
  Fichier_icon = bouton(this, "Fichier_icon", QString());
  Fichier_icon->setIconSize({16, 16});
  Fichier_icon->setFixedSize(24, 24);
  Informations = new QPlainTextEdit(this);
  Informations->setObjectName("Informations");
  Informations->setMaximumHeight(60);
  // The filter sits on the viewport, which receives the mouse events of a QPlainTextEdit, so
  // eventFilter can catch a double-click.
  Informations->viewport()->installEventFilter(this);
  Bouton_i = bouton(this, "Bouton_i", "i");
  Bouton_i->setMaximumWidth(24);
  Envoyer = bouton(this, "Envoyer", "->Envoyer");
  g->addWidget(new QLabel("Nom", this), 0, 0);
  g->addWidget(Nom_court, 0, 1, 1, 3);
  g->addWidget(Fichier_icon, 0, 4);
  g->addWidget(new QLabel("Latitude", this), 1, 0);
  g->addWidget(Position.Edit_lat_deg, 1, 1);
  g->addWidget(Position.Edit_lat_min, 1, 2);
  g->addWidget(Position.Edit_lat_hem, 1, 3);
  g->addWidget(new QLabel("Longitude", this), 2, 0);
  g->addWidget(Position.Edit_long_deg, 2, 1);
  g->addWidget(Position.Edit_long_min, 2, 2);
  g->addWidget(Position.Edit_long_hem, 2, 3);
  g->addWidget(new QLabel("Calque", this), 3, 0);
  g->addWidget(Calques, 3, 1, 1, 3);
  g->addWidget(new QLabel("Informations", this), 4, 0);
  g->addWidget(Informations, 4, 1, 1, 3);
  g->addWidget(Bouton_i, 4, 4);
  v->addLayout(g);
  Statut = new QLabel(this);
  Statut->setObjectName("Statut");
  v->addWidget(Statut);
  v->addWidget(Envoyer);

  connect(Premier, &QPushButton::clicked, this, [this] { aller(0); });
  // aller clamps its index, so Precedent on the first mark and Suivant on the last stay where they
  // are.
  connect(Precedent, &QPushButton::clicked, this, [this] { aller(index_ - 1); });
  connect(Suivant, &QPushButton::clicked, this, [this] { aller(index_ + 1); });
  connect(Dernier, &QPushButton::clicked, this, [this] { aller(static_cast<int>(noms_.size()) - 1); });
  connect(Supprimer, &QPushButton::clicked, this, [this] { supprimer(); });
  connect(Modifier, &QPushButton::clicked, this, [this] {
    if (!marque_) return;
    edition_ = true;
    actualiser_boutons();
  });
  connect(Enregistrer, &QPushButton::clicked, this, [this] { poster(); });
  connect(Annuler, &QPushButton::clicked, this, [this] { annuler(); });
  connect(Bouton_i, &QPushButton::clicked, this, [this] { info(); });
  connect(Envoyer, &QPushButton::clicked, this, [this] { envoyer(); });
  // An icon picked from a file becomes icone_ as the dialog returns it, and counts as an edit;
  // nothing happens without a mark or a chooser.
  connect(Fichier_icon, &QPushButton::clicked, this, [this] {
    if (!s_.choisir_fichier || !marque_) return;
    const auto dossier = platform::resolve_path(s_.marques->dossier_donnees(), "icon");
    const QString f = s_.choisir_fichier(this, "Icone de la marque", QString::fromStdString(dossier.string()),
                                         "Images (*.bmp *.BMP)");
    if (f.isEmpty()) return;
    icone_ = f.toStdString();
    Fichier_icon->setIcon(QIcon(QPixmap(f).copy(0, 0, 16, 16)));
    modifie();
  });
  connect(Nom_court, &QLineEdit::textEdited, this, [this] { modifie(); });
  for (auto* e : {Position.Edit_lat_deg, Position.Edit_lat_min, Position.Edit_lat_hem, Position.Edit_long_deg,
                  Position.Edit_long_min, Position.Edit_long_hem})
    connect(e, &QLineEdit::textEdited, this, [this] { modifie(); });
  // afficher clears and refills this combo, which fires this signal; modifie ignores it while
  // chargement_ is set.
  connect(Calques, &QComboBox::currentIndexChanged, this, [this] { modifie(); });
  // Changing the text can also show or hide the "i" button, since that depends on what the text
  // names.
  connect(Informations, &QPlainTextEdit::textChanged, this, [this] {
    modifie();
    actualiser_boutons();
  });
  Timer_gsm.setInterval(kIntervalleGsm);
  connect(&Timer_gsm, &QTimer::timeout, this, [this] { actualiser_envoyer(); });
}

void Trechercher_mark::actualiser_envoyer() { Envoyer->setVisible(s_.gsm_present && s_.gsm_present()); }

std::string Trechercher_mark::courante() const { return marque_ ? marque_->nom : std::string(); }

void Trechercher_mark::recharger(const std::string& nom) {
  noms_.clear();
  for (const auto& m : s_.marques->toutes()) noms_.push_back(m.nom);
  const auto it = std::find(noms_.begin(), noms_.end(), nom);
  // The index becomes that of `nom` when present. Otherwise it keeps the old index clamped into
  // range, and it is -1 for an empty table. For example, 5 marks, index_ 7 and a missing name give
  // index 4.
  index_ = noms_.empty() ? -1 : it == noms_.end() ? std::min(std::max(index_, 0), int(noms_.size()) - 1)
                                                  : static_cast<int>(it - noms_.begin());
  afficher();
}

void Trechercher_mark::ouvrir_base(const std::string& nom) {
  // A pending edit is posted first; index_ 0 makes a name that is not found open on the first
  // mark.
  if (edition_) poster();
  index_ = 0;
  recharger(nom);
  actualiser_envoyer();
  Timer_gsm.start();
  show();
  raise();
  activateWindow();
}

// `message` is optional; when given, it receives which rule protects the mark.
bool Trechercher_mark::protegee(const std::string& nom, int* message) const {
  const auto route = s_.route_affichee ? s_.route_affichee() : std::vector<std::string>{};
  if (s_.marques->marque_utilisee("", nom, route)) {
    if (message) *message = kMsgMarqueDansRoute;
    return true;
  }
  if (s_.wp_actif && s_.wp_actif() == nom) {
    if (message) *message = kMsgMarqueActive;
    return true;
  }
  return false;
}

void Trechercher_mark::afficher() {
  // chargement_ stays set until the fields are filled, so the signals fired by loading do not
  // start an edit.
  chargement_ = true;
  marque_.reset();
  if (index_ >= 0 && index_ < static_cast<int>(noms_.size())) marque_ = s_.marques->lire(noms_[index_]);
  Calques->clear();
  for (const auto& n : s_.calques()) Calques->addItem(QString::fromStdString(n));
  if (marque_) {
    Nom_court->setText(QString::fromStdString(marque_->nom));
    Edit_localisation(marque_->position);
    Calques->setCurrentIndex(std::clamp(marque_->calque, kPremierCalque, kDernierCalque) - 1);
    icone_ = marque_->icone;
    Fichier_icon->setIcon(QIcon(QPixmap(QString::fromStdString(icone_)).copy(0, 0, 16, 16)));
    Informations->setPlainText(QString::fromStdString(marque_->informations));
    // A mark a route or the active waypoint refers to keeps its name.
    Nom_court->setReadOnly(protegee(marque_->nom));
  } else {
    Nom_court->clear();
    Position.vider();
    Informations->clear();
    Fichier_icon->setIcon(QIcon());
    // With no mark the name cannot be edited.
    Nom_court->setReadOnly(true);
  }
  edition_ = false;
  chargement_ = false;
  Statut->clear();
  actualiser_boutons();
}

void Trechercher_mark::Edit_localisation(const shared::t_position& p) {
  Position.remplir(p);
  // The texts exactly as written are kept, so modif_localisation can tell whether the user changed
  // any of them.
  textes_position_ = {Position.Edit_lat_deg->text(),  Position.Edit_lat_min->text(),  Position.Edit_lat_hem->text(),
                      Position.Edit_long_deg->text(), Position.Edit_long_min->text(), Position.Edit_long_hem->text()};
}

std::optional<shared::t_position> Trechercher_mark::modif_localisation() const {
  if (!marque_) return std::nullopt;
  const std::array<QString, 6> textes{Position.Edit_lat_deg->text(),  Position.Edit_lat_min->text(),
                                      Position.Edit_lat_hem->text(),  Position.Edit_long_deg->text(),
                                      Position.Edit_long_min->text(), Position.Edit_long_hem->text()};
  // Untouched fields keep the stored position: their texts are rounded.
  if (textes == textes_position_) return marque_->position;
  return Position.position();
}

void Trechercher_mark::modifie() {
  if (chargement_ || !marque_) return;
  edition_ = true;
  actualiser_boutons();
}

void Trechercher_mark::actualiser_boutons() {
  const bool vide = noms_.empty();
  // The first two buttons need a mark before the current one, the next two a mark after it: with 3
  // marks at index 2, Suivant and Dernier are off.
  Premier->setEnabled(!vide && index_ > 0);
  Precedent->setEnabled(!vide && index_ > 0);
  Suivant->setEnabled(!vide && index_ + 1 < static_cast<int>(noms_.size()));
  Dernier->setEnabled(!vide && index_ + 1 < static_cast<int>(noms_.size()));
  Supprimer->setEnabled(!vide);
  Modifier->setEnabled(!vide && !edition_);
  Enregistrer->setEnabled(edition_);
  Annuler->setEnabled(edition_);
  bool i = false;
  // The "i" button shows for a radar target or when the text names an openable address or file.
  if (marque_) {
    i = (s_.est_cible_radar && s_.est_cible_radar(marque_->nom)) ||
        document_informations(Informations->toPlainText(), s_.marques->dossier_donnees()).has_value();
  }
  Bouton_i->setVisible(i);
}

bool Trechercher_mark::aller(int index) {
  if (noms_.empty()) return false;
  index = std::clamp(index, 0, static_cast<int>(noms_.size()) - 1);
  // A failed post keeps the current mark and its typed values on screen.
  if (edition_ && !poster()) return false;
  index_ = index;
  afficher();
  return true;
}

bool Trechercher_mark::poster() {
  if (!marque_) return false;
  // Without an edit nothing needs storing, so the call succeeds.
  if (!edition_) return true;
  Marque m = *marque_;
  m.nom = Nom_court->text().trimmed().toStdString();
  // Renaming checks run only when the name changed: protected marks get their old name back, then
  // blank and duplicate names are refused.
  if (m.nom != marque_->nom) {
    int message = 0;
    if (protegee(marque_->nom, &message)) {
      Statut->setText(message == kMsgMarqueActive ? "Renommage impossible, cette marque est active"
                                                  : "Renommage impossible, cette marque existe dans une route");
      Nom_court->setText(QString::fromStdString(marque_->nom));
      return false;
    }
    if (m.nom.empty()) {
      Statut->setText("Donnez un nom à la marque");
      return false;
    }
    if (s_.marques->exist_marque(m.nom)) {
      if (s_.informer) s_.informer(kMsgMarqueExistante);
      return false;
    }
  }
  const auto p = modif_localisation();
  if (!p) {
    Statut->setText("Position incorrecte");
    return false;
  }
  m.position = *p;
  m.calque = Calques->currentIndex() + 1;
  m.icone = icone_;
  m.informations = Informations->toPlainText().left(kLongueurInformations).toStdString();
  try {
    // The record is changed under its old name; a failure from the store is shown in the status
    // line and the edit stays open.
    s_.marques->modifier_marque(marque_->nom, m);
  } catch (const std::exception& e) {
    Statut->setText(QString::fromStdString(e.what()));
    return false;
  }
  auto& d = s_.marques->defauts();
  d.icone = m.icone;
  d.calque = m.calque;
  edition_ = false;
  // Reloading by the new name keeps the edited mark on screen even after a rename moves it in the
  // list.
  recharger(m.nom);
  if (s_.redessiner) s_.redessiner();
  return true;
}

void Trechercher_mark::annuler() { afficher(); }

bool Trechercher_mark::supprimer() {
  if (!marque_) return false;
  int message = 0;
  // Protected marks are refused with the matching message before anything is deleted.
  if (protegee(marque_->nom, &message)) {
    if (s_.informer) s_.informer(message);
    return false;
  }
  const auto route = s_.route_affichee ? s_.route_affichee() : std::vector<std::string>{};
  if (!s_.marques->supprimer_marque("", marque_->nom, false, route)) return false;
  edition_ = false;
  // A deleted mark closes the window, which redraws the chart and lets a running import go on.
  close();
  return true;
}

void Trechercher_mark::info() {
  if (!marque_) return;
  // A radar target opens its own window instead of any document named in the text.
  if (s_.est_cible_radar && s_.est_cible_radar(marque_->nom)) {
    if (s_.ouvrir_cible_radar) s_.ouvrir_cible_radar(marque_->nom);
    return;
  }
  const auto url = document_informations(Informations->toPlainText(), s_.marques->dossier_donnees());
  if (url && s_.ouvrir_document) s_.ouvrir_document(*url);
}

bool Trechercher_mark::envoyer() {
  if (!marque_ || !s_.envoyer_gsm) return false;
  // A pending edit is posted first, so what is sent is the stored record.
  if (edition_ && !poster()) return false;
  const auto n = s_.marques->numero(marque_->nom);
  return n && s_.envoyer_gsm(*n);
}

bool Trechercher_mark::eventFilter(QObject* o, QEvent* e) {
  // A double-click on the text picks a file whose path replaces the text; the event is consumed
  // even when the choice is cancelled.
  if (o == Informations->viewport() && e->type() == QEvent::MouseButtonDblClick && marque_ && s_.choisir_fichier) {
    const QString f = s_.choisir_fichier(this, "Informations", QString::fromStdString(s_.marques->dossier_donnees().string()),
                                         QString());
    if (!f.isEmpty()) Informations->setPlainText(f);
    return true;
  }
  return QDialog::eventFilter(o, e);
}

void Trechercher_mark::closeEvent(QCloseEvent* e) {
  // A failed post during close does not keep the window open.
  if (edition_ && !poster()) {
    // What was typed cannot be stored: it is dropped, the record stays.
    edition_ = false;
  }
  Timer_gsm.stop();
  if (s_.redessiner) s_.redessiner();
  QDialog::closeEvent(e);
  // fermee runs last. An import step it starts runs later from the event loop, and returns early
  // while the table is still visible.
  if (fermee) fermee();
}

}  // namespace corvel::alvo::navdata::ui
