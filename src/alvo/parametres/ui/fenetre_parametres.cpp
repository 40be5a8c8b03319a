/*
 * Builds the three-page settings window and keeps each alarm threshold's box, text field and
 * stored digits in step. Ticking a box, typing in a field and "Valider" all go through
 * appliquer_saisie. It asks saisir for the new state, then writes the digits into stockes_ and any
 * message into refus_, corrects the box, locks the field and refreshes both alarm labels. retenus_
 * holds the digits from the last show, tick or validation, so a refused half-typed text falls back
 * to them. The window reports through std::function members, each called only when set, and leaves
 * the decisions to its owner.
 */
#include "alvo/parametres/ui/fenetre_parametres.hpp"

#include <QCloseEvent>
#include <QFontMetrics>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QSignalBlocker>
#include <QStyle>
#include <QVBoxLayout>

#include "alvo/parametres/saisie_seuils.hpp"

namespace corvel::alvo::parametres::ui {

namespace {

QString q(const std::string& s) { return QString::fromStdString(s); }

// An edit sized for `chiffres` digits, a sign and a few decimals ("03.00"
// is taken for 3 as "3" is).
QLineEdit* champ(QWidget* parent, const char* nom, int chiffres, bool lecture_seule = false) {
  auto* e = new QLineEdit(parent);
  e->setObjectName(QLatin1String(nom));
  // For chiffres = 3 the field takes up to 7 characters and is as wide as seven zeros plus 12
  // pixels.
  e->setMaxLength(chiffres + 4);
  e->setFixedWidth(e->fontMetrics().horizontalAdvance(QString(chiffres + 4, QLatin1Char('0'))) + 12);
  e->setReadOnly(lecture_seule);
  return e;
}

// Label in column 0, widget in column 1, unit in column 2 only when one is given; "Déclinaison:"
// has none because its text carries E or W.
void ligne(QGridLayout* g, int rang, const QString& libelle, QWidget* w, const QString& unite = {}) {
  g->addWidget(new QLabel(libelle), rang, 0);
  g->addWidget(w, rang, 1);
  if (!unite.isEmpty()) g->addWidget(new QLabel(unite), rang, 2);
}

// Read-only, and drawn so (the style sheet's selector needs a new polish).
void verrouiller(QLineEdit* e, bool oui) {
  // Called after every change of a box, so a field is read-only exactly while its box is ticked.
  e->setReadOnly(oui);
  e->style()->unpolish(e);
  e->style()->polish(e);
}

// A threshold's text: the masked form and a little room around it.
constexpr int kLongueurSeuil = 8;

struct DefSeuil {
  const char* libelle;
  const char* masque;
  const char* coche;
  const char* unite;
};
// Entries follow the Seuil order: the constructor indexes this table, cases and masques by the
// same value. Entries before MaxiDistanceWp go to the minimum group.
constexpr std::array<DefSeuil, NombreSeuils> kSeuils{{
    {"Proximité des WP", "Mask_dist_wp", "Coche_dist_wp", "NM"},
    {"Vitesse fond", "mask_vitesse_fond", "Coche_vitesse_fond", "nœuds"},
    {"Force vent appar.", "Mask_vent_apparent", "Coche_vent_apparent", "nœuds"},
    {"Sondeur", "Mask_sondeur", "Coche_sondeur", "m"},
    {"Eloignement WP", "m_mask_dist_wp", "m_coche_dist_wp", "NM"},
    {"Vitesse fond", "m_mask_vitesse_fond", "m_coche_vitesse_fond", "nœuds"},
    {"Force vent appar.", "m_mask_vent_apparent", "m_coche_vent_apparent", "nœuds"},
    {"Sondeur", "m_mask_sondeur", "m_coche_sondeur", "m"},
}};

}  // namespace

// Qt::Window makes this a top-level window even when it has a parent.
Tparametres::Tparametres(QWidget* parent) : QWidget(parent, Qt::Window) {
  setObjectName(QStringLiteral("Tparametres"));
  setWindowTitle(QString::fromUtf8(kLegendeParametres));
  // What cannot be edited (fixed values, armed thresholds) looks so.
  setStyleSheet(QStringLiteral("QLineEdit[readOnly=\"true\"]{background:#e8e8e8;color:#303030;}"));
  auto* colonne = new QVBoxLayout(this);
  PageControl1 = new QTabWidget(this);
  PageControl1->setObjectName(QStringLiteral("PageControl1"));
  colonne->addWidget(PageControl1);

  // ---- "Générales" ----
  auto* generales = new QWidget(PageControl1);
  generales->setObjectName(QStringLiteral("Generales"));
  auto* gcol = new QVBoxLayout(generales);
  auto* fenetre = new QGroupBox(QStringLiteral("Fenêtre"), generales);
  auto* gf = new QGridLayout(fenetre);
  Edit1 = champ(fenetre, "Edit1", 3);
  Edit2 = champ(fenetre, "Edit2", 3);
  ligne(gf, 0, QStringLiteral("Marge droite:"), Edit1, QStringLiteral("pixels"));
  ligne(gf, 1, QStringLiteral("Marge basse:"), Edit2, QStringLiteral("pixels"));
  auto* configuration = new QGroupBox(QStringLiteral("Configuration"), generales);
  auto* gc = new QGridLayout(configuration);
  Edit10 = champ(configuration, "Edit10", 2);
  ligne(gc, 0, QStringLiteral("Heure locale   UT"), Edit10, QStringLiteral("heures"));
  auto* variables = new QGroupBox(QStringLiteral("Variables générales"), generales);
  auto* gv = new QGridLayout(variables);
  Edit4 = champ(variables, "Edit4", 3);
  Edit5 = champ(variables, "Edit5", 3, true);
  Edit7 = champ(variables, "Edit7", 3, true);
  Edit46 = champ(variables, "Edit46", 3);
  Edit47 = champ(variables, "Edit47", 4);
  Edit48 = new QLineEdit(variables);
  Edit48->setObjectName(QStringLiteral("Edit48"));
  Edit48->setReadOnly(true);
  // Sized for "000.0 W", the widest text texte_declinaison gives for small variations, which is
  // also its text for zero.
  Edit48->setFixedWidth(Edit48->fontMetrics().horizontalAdvance(QStringLiteral("000.0 W")) + 16);
  Edit48->setText(QStringLiteral("000.0 W"));
  Edit6 = champ(variables, "Edit6", 2);
  ligne(gv, 0, QStringLiteral("Tempo journal:"), Edit4, QStringLiteral("min"));
  ligne(gv, 1, QStringLiteral("Contrôle GPS:"), Edit5, QStringLiteral("s"));
  ligne(gv, 2, QStringLiteral("Freq lecture GPS:"), Edit7, QStringLiteral("s"));
  ligne(gv, 3, QStringLiteral("Limites poursuite:"), Edit46, QStringLiteral("pixels"));
  ligne(gv, 4, QStringLiteral("Longueur trace:"), Edit47, QStringLiteral("points"));
  ligne(gv, 5, QStringLiteral("Déclinaison:"), Edit48);
  ligne(gv, 6, QStringLiteral("Cercle approche"), Edit6, QStringLiteral("NM"));
  gcol->addWidget(fenetre);
  gcol->addWidget(configuration);
  gcol->addWidget(variables);
  gcol->addStretch(1);
  PageControl1->addTab(generales, QStringLiteral("Générales"));

  // ---- "Alarmes" ----
  auto* alarmes = new QWidget(PageControl1);
  alarmes->setObjectName(QStringLiteral("Alarmes"));
  auto* acol = new QVBoxLayout(alarmes);
  auto* mini = new QGroupBox(QStringLiteral("Seuils d'alarme minimum"), alarmes);
  auto* maxi = new QGroupBox(QStringLiteral("Seuils d'alarme MAXIMUM"), alarmes);
  auto* gmini = new QGridLayout(mini);
  auto* gmaxi = new QGridLayout(maxi);
  for (int i = 0; i < NombreSeuils; ++i) {
    const auto s = static_cast<Seuil>(i);
    const auto& d = kSeuils[static_cast<std::size_t>(i)];
    auto* groupe = i < MaxiDistanceWp ? mini : maxi;
    auto* g = i < MaxiDistanceWp ? gmini : gmaxi;
    auto* c = new QCheckBox(QString::fromUtf8(d.libelle), groupe);
    c->setObjectName(QLatin1String(d.coche));
    auto* m = new QLineEdit(groupe);
    m->setObjectName(QLatin1String(d.masque));
    // Free text: "3", "3,0" and "03.00" are one value; the field shows the
    // masked form once the value is taken.
    m->setMaxLength(kLongueurSeuil);
    // The placeholder is the masked form of all zeros for this threshold's mask, so an empty field
    // still shows the expected shape.
    const std::string zeros(static_cast<std::size_t>(chiffres(masque(s))), '0');
    m->setPlaceholderText(q(texte_affiche(zeros, masque(s))));
    m->setFixedWidth(m->fontMetrics().horizontalAdvance(QStringLiteral("000.000")) + 14);
    // Rows restart at 0 in the maximum group: i = MaxiDistanceWp lands on row 0.
    const int rang = i % MaxiDistanceWp;
    g->addWidget(c, rang, 0);
    g->addWidget(m, rang, 1);
    g->addWidget(new QLabel(QString::fromUtf8(d.unite), groupe), rang, 2);
    // Every later lookup indexes these arrays by the Seuil value, so the order must match kSeuils.
    cases[static_cast<std::size_t>(i)] = c;
    masques[static_cast<std::size_t>(i)] = m;
    // A ticked threshold is armed: its value is no longer edited.
    connect(c, &QCheckBox::toggled, this, [this, s] {
      appliquer_saisie(s, true);
      if (seuil_change) seuil_change(s);
    });
    // en_forme is false: stockes_ follows each keystroke, but the text is not rewritten under the
    // cursor and retenus_ stays as it was.
    connect(m, &QLineEdit::textChanged, this, [this, s] {
      appliquer_saisie(s, false);
      if (seuil_change) seuil_change(s);
    });
    // Every digit typed without a point, as the masked edit took them: the
    // field shows at once which value that is ("0150" → "01.50").
    connect(m, &QLineEdit::textEdited, this, [m, s](const QString& t) {
      const auto texte = t.toStdString();
      // Only for masks with decimals and exactly as many characters as the mask's digits. "0150"
      // becomes "01.50", while "003" for a mask without decimals is left alone.
      if (forme(masque(s)).decimales > 0 && static_cast<int>(texte.size()) == chiffres(masque(s)) &&
          texte_valide(texte, masque(s)))
        m->setText(QString::fromStdString(texte_affiche(texte, masque(s))));
    });
  }
  alarme_sonore = new QCheckBox(QStringLiteral("Alarme sonore"), alarmes);
  alarme_sonore->setObjectName(QStringLiteral("Alarme_sonore"));
  // The summary is refreshed first, because resume reports when the sound is off; the owner then
  // learns the new state.
  connect(alarme_sonore, &QCheckBox::toggled, this, [this](bool coche) {
    afficher_etat();
    if (alarme_changee) alarme_changee(coche);
  });
  auto* rappel = new QHBoxLayout;
  // Four digits: up to 8 characters.
  Edit_rappel_alarme = champ(alarmes, "Edit_rappel_alarme", 4);
  rappel->addWidget(new QLabel(QStringLiteral("Rappel des alarmes (s)"), alarmes));
  rappel->addWidget(Edit_rappel_alarme);
  rappel->addStretch(1);
  // One line per alarm, unwrapped: the window grows to show every message whole.
  Alarmes_armees = new QLabel(alarmes);
  Alarmes_armees->setObjectName(QStringLiteral("Alarmes_armees"));
  Alarmes_refusees = new QLabel(alarmes);
  Alarmes_refusees->setObjectName(QStringLiteral("Alarmes_refusees"));
  // Hidden by afficher_etat whenever there is no message.
  Alarmes_refusees->setStyleSheet(QStringLiteral("color:#b00000;font-weight:bold;"));
  acol->addWidget(mini);
  acol->addWidget(maxi);
  acol->addWidget(alarme_sonore);
  acol->addLayout(rappel);
  acol->addWidget(Alarmes_armees);
  acol->addWidget(Alarmes_refusees);
  acol->addStretch(1);
  PageControl1->addTab(alarmes, QStringLiteral("Alarmes"));

  // ---- "Calques" ----
  auto* calques = new QWidget(PageControl1);
  calques->setObjectName(QStringLiteral("Calques"));
  auto* gk = new QGridLayout(calques);
  for (int i = 0; i < kNombreCalques; ++i) {
    auto* e = new QLineEdit(calques);
    e->setObjectName(QStringLiteral("Edit_calque%1").arg(i + 1));
    e->setMaxLength(30);
    // Layers from index navdata::kCalquesUtilisateur upward are shown but cannot be renamed.
    e->setReadOnly(i >= navdata::kCalquesUtilisateur);
    gk->addWidget(new QLabel(QStringLiteral("Calque %1:").arg(i + 1), calques), i, 0);
    gk->addWidget(e, i, 1);
    noms[static_cast<std::size_t>(i)] = e;
  }
  // The stretch row below the last layer keeps the fields packed at the top.
  gk->setRowStretch(kNombreCalques, 1);
  PageControl1->addTab(calques, QStringLiteral("Calques"));

  auto* boutons = new QHBoxLayout;
  boutons->addStretch(1);
  Valider = new QPushButton(QStringLiteral("Valider"), this);
  Valider->setObjectName(QStringLiteral("Valider"));
  boutons->addWidget(Valider);
  colonne->addLayout(boutons);
  // The click only notifies the owner; reading and checking the pages is done by the owner through
  // textes_generaux and valider_seuils.
  connect(Valider, &QPushButton::clicked, this, [this] {
    if (valider) valider();
  });
  // "Valider" acts on the general and alarm pages; the layers are taken at close.
  connect(PageControl1, &QTabWidget::currentChanged, this,
          [this](int page) { Valider->setVisible(page != Calques); });
  // Run once every widget exists: all boxes start unticked with no refusals, so the refusal label
  // starts hidden.
  afficher_etat();
}

void Tparametres::afficher_generales(const ValeursGenerales& v) {
  // Edit7 and Edit48 are read-only and not filled here.
  const auto t = textes(v);
  Edit1->setText(q(t.marge_droit));
  Edit2->setText(q(t.marge_bas));
  Edit10->setText(q(t.ut_loc));
  Edit4->setText(q(t.freq_journal));
  Edit5->setText(q(t.controle_gps));
  Edit46->setText(q(t.limit_poursuite));
  Edit47->setText(q(t.longueur_trace));
  Edit6->setText(q(t.cercle_approche));
}

TextesGeneraux Tparametres::textes_generaux() const {
  auto s = [](const QLineEdit* e) { return e->text().toStdString(); };
  // The brace order follows TextesGeneraux: marge_droit, marge_bas, freq_journal, controle_gps,
  // limit_poursuite, longueur_trace, cercle_approche, ut_loc.
  return {s(Edit1), s(Edit2), s(Edit4), s(Edit5), s(Edit46), s(Edit47), s(Edit6), s(Edit10)};
}

// Signals are blocked while the record is shown, so no appliquer_saisie runs on half-updated rows.
// Corrections are reported only after every row and the labels are up to date, so a seuil_change
// callback reading seuils() sees the whole record.
void Tparametres::afficher_seuils(const SeuilsFenetre& f) {
  std::vector<Seuil> changes;
  for (int i = 0; i < NombreSeuils; ++i) {
    const auto s = static_cast<Seuil>(i);
    const auto& v = f.seuils[static_cast<std::size_t>(i)];
    const auto e = relire(s, v);
    auto* c = cases[static_cast<std::size_t>(i)];
    auto* m = masques[static_cast<std::size_t>(i)];
    const QSignalBlocker bc(c), bm(m);
    c->setChecked(e.seuil.actif);
    verrouiller(m, e.seuil.actif);
    m->setText(q(e.affiche));
    // Both copies take the digits relire kept, so a refusal typed next falls back to the record's
    // own value.
    stockes_[static_cast<std::size_t>(i)] = e.seuil.texte;
    retenus_[static_cast<std::size_t>(i)] = e.seuil.texte;
    refus_[static_cast<std::size_t>(i)] = e.refus;
    marquer(s);
    // For example, a record ticked over "150.0" comes back unticked from relire, so the row is
    // reported as changed.
    if (e.seuil.actif != v.actif || e.seuil.texte != v.texte) changes.push_back(s);
  }
  {
    // Blocked so that showing the record does not call alarme_changee.
    const QSignalBlocker b(alarme_sonore);
    alarme_sonore->setChecked(f.alarme);
  }
  afficher_etat();
  for (const Seuil s : changes)
    if (seuil_change) seuil_change(s);
}

ownship::Seuil Tparametres::seuil(Seuil s) const {
  const auto i = static_cast<std::size_t>(s);
  // Ticked means armed, because appliquer_saisie and afficher_seuils untick every refused
  // threshold.
  return {cases[i]->isChecked(), stockes_[i]};
}

SeuilsFenetre Tparametres::seuils() const {
  SeuilsFenetre f;
  f.alarme = alarme_sonore->isChecked();
  for (int i = 0; i < NombreSeuils; ++i) f.seuils[static_cast<std::size_t>(i)] = seuil(static_cast<Seuil>(i));
  return f;
}

bool Tparametres::seuil_marque(Seuil s) const {
  // Reads the dynamic property that marquer sets.
  return masques[static_cast<std::size_t>(s)]->property("invalide").toBool();
}

std::string Tparametres::refus(Seuil s) const { return refus_[static_cast<std::size_t>(s)]; }

std::vector<std::string> Tparametres::valider_seuils() {
  std::vector<std::string> r;
  for (int i = 0; i < NombreSeuils; ++i) {
    const auto s = static_cast<Seuil>(i);
    // Every threshold is reformatted and its retenus_ updated; seuil_change is called for each
    // one, changed or not.
    appliquer_saisie(s, true);
    if (!refus_[static_cast<std::size_t>(i)].empty()) r.push_back(refus_[static_cast<std::size_t>(i)]);
    if (seuil_change) seuil_change(s);
  }
  return r;
}

void Tparametres::afficher_rappel(int secondes) {
  Edit_rappel_alarme->setText(QString::number(secondes));
  // A freshly shown interval carries no refusal.
  refuser_rappel({});
}

std::string Tparametres::texte_rappel() const { return Edit_rappel_alarme->text().toStdString(); }

void Tparametres::refuser_rappel(const std::string& message) {
  refus_rappel_ = message;
  // An empty message clears both the pink background and the tooltip.
  Edit_rappel_alarme->setStyleSheet(message.empty() ? QString() : QStringLiteral("background:#ffc8c8;"));
  Edit_rappel_alarme->setToolTip(q(message));
  afficher_etat();
}

void Tparametres::appliquer_saisie(Seuil s, bool en_forme) {
  const auto i = static_cast<std::size_t>(s);
  auto* c = cases[i];
  auto* m = masques[i];
  // Refused, the record goes back to what it held before this edit, not to
  // what a half-typed text gave ("1" of "1e9").
  const auto e = saisir(s, c->isChecked(), m->text().toStdString(), retenus_[i]);
  stockes_[i] = e.seuil.texte;
  // Only a tick or a validation moves the fallback value.
  if (en_forme) retenus_[i] = e.seuil.texte;
  refus_[i] = e.refus;
  // Rewritten only when accepted and different. The blocker stops this setText from re-entering
  // appliquer_saisie through textChanged.
  if (en_forme && e.refus.empty() && m->text() != q(e.affiche)) {
    const QSignalBlocker b(m);
    m->setText(q(e.affiche));
  }
  if (c->isChecked() != e.seuil.actif) {
    // Blocked so the toggled handler is not run again by the correction.
    const QSignalBlocker b(c);
    c->setChecked(e.seuil.actif);
  }
  // Locked after the correction, so a refused tick leaves the field editable.
  verrouiller(m, c->isChecked());
  marquer(s);
  afficher_etat();
}

void Tparametres::marquer(Seuil s) {
  auto* m = masques[static_cast<std::size_t>(s)];
  const auto& refus = refus_[static_cast<std::size_t>(s)];
  m->setProperty("invalide", !refus.empty());
  m->setStyleSheet(refus.empty() ? QString() : QStringLiteral("background:#ffc8c8;"));
  m->setToolTip(q(refus));
}

void Tparametres::afficher_etat() {
  // The summary comes from seuils(), the boxes and stockes_ as they now are. Messages are listed
  // in Seuil order, then the repeat interval's.
  Alarmes_armees->setText(q(resume(seuils())));
  QStringList messages;
  for (const auto& r : refus_)
    if (!r.empty()) messages << q(r);
  if (!refus_rappel_.empty()) messages << q(refus_rappel_);
  Alarmes_refusees->setText(messages.join(QLatin1Char('\n')));
  Alarmes_refusees->setVisible(!messages.isEmpty());
}

void Tparametres::afficher_noms(const NomsCalques& n) {
  for (int i = 0; i < kNombreCalques; ++i) noms[static_cast<std::size_t>(i)]->setText(q(n[static_cast<std::size_t>(i)]));
}

NomsCalques Tparametres::noms_calques() const {
  NomsCalques n;
  for (int i = 0; i < kNombreCalques; ++i)
    n[static_cast<std::size_t>(i)] = noms[static_cast<std::size_t>(i)]->text().trimmed().toStdString();
  return n;
}

void Tparametres::showEvent(QShowEvent* e) {
  // Called after the base handler.
  QWidget::showEvent(e);
  if (montree) montree();
}

void Tparametres::closeEvent(QCloseEvent* e) {
  // The base handler accepts the close; fermee is then called in every case, and the layer names
  // are taken there.
  QWidget::closeEvent(e);
  if (fermee) fermee();
}

}  // namespace corvel::alvo::parametres::ui
