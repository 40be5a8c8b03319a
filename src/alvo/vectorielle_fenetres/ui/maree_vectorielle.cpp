/*
 * Shows a tide station's day. `demander_jour` writes the wanted date to the mailbox, deletes the
 * old answer file and sends request 17. The answer then calls `montrer_prediction`, which loads
 * the heights with the current sounder correction, saves them as the day's table, and fills the
 * high and low waters, the height now and the curve. The safety level is held in tenths of a metre
 * and follows both the scroll bar and the field; it is saved a second after the bar last moved.
 * `Timer1` reruns the sounder correction every 30 s while the window is shown, and `Timer2` delays
 * each date change by 200 ms before requesting it.
 */
#include "alvo/vectorielle_fenetres/ui/maree_vectorielle.hpp"

#include <QCloseEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QSignalBlocker>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "alvo/vectorielle_fenetres/ui/courbe_maree_vectorielle.hpp"
#include "shared/contrats/nombre.hpp"
#include "shared/contrats/serveur_carte.hpp"
#include "shared/rounding.hpp"

namespace corvel::alvo::vectorielle_fenetres::ui {

namespace sc = contrats::serveur_carte;

namespace {
constexpr std::string_view kCleAlvo = "Software\\Corvel";
constexpr std::string_view kPiedpilote = "Piedpilote";
}  // namespace

TForm1::TForm1(LiensFenetres& liens, QWidget* parent)
    : QDialog(parent, Qt::Tool | Qt::WindowStaysOnTopHint), liens_(liens) {
  setObjectName("TForm1");
  setWindowTitle(QString::fromUtf8("Marées (carte vectorielle)"));
  auto* racine = new QVBoxLayout(this);
  auto* haut = new QHBoxLayout;
  systeme_horaire = new QLabel(this);
  systeme_horaire->setObjectName("systeme_horaire");
  DateTimePicker1 = new QDateEdit(QDate::currentDate(), this);
  DateTimePicker1->setObjectName("DateTimePicker1");
  DateTimePicker1->setCalendarPopup(true);
  DateTimePicker1->setDisplayFormat("dd/MM/yyyy");
  haut->addWidget(DateTimePicker1);
  haut->addWidget(systeme_horaire, 1);
  racine->addLayout(haut);

  auto* milieu = new QHBoxLayout;
  courbe = new CourbeMaree(this);
  ScrollBar1 = new QScrollBar(Qt::Vertical, this);
  ScrollBar1->setObjectName("ScrollBar1");
  ScrollBar1->setFixedHeight(150);
  milieu->addWidget(courbe);
  milieu->addWidget(ScrollBar1);
  auto* grille = new QGridLayout;
  for (int i = 0; i < 4; ++i) {
    types[static_cast<std::size_t>(i)] = new QLabel(this);
    grille->addWidget(types[static_cast<std::size_t>(i)], i, 0);
    for (int j = 0; j < 3; ++j) {
      auto* e = new QLineEdit(this);
      e->setReadOnly(true);
      e->setMaximumWidth(j == 2 ? 60 : 32);
      e->setObjectName(QStringLiteral("extreme_%1_%2").arg(i).arg(j));
      champs[static_cast<std::size_t>(i)][static_cast<std::size_t>(j)] = e;
      grille->addWidget(e, i, j + 1);
    }
  }
  auto* droite = new QVBoxLayout;
  droite->addLayout(grille);
  auto* ligne_now = new QHBoxLayout;
  ligne_now->addWidget(new QLabel("Maintenant :", this));
  hauteur_now = new QLineEdit(this);
  hauteur_now->setObjectName("hauteur_now");
  hauteur_now->setReadOnly(true);
  hauteur_now->setMaximumWidth(70);
  ligne_now->addWidget(hauteur_now);
  droite->addLayout(ligne_now);
  CheckBox1 = new QCheckBox("Sondeur", this);
  CheckBox1->setObjectName("CheckBox1");
  droite->addWidget(CheckBox1);
  auto* ligne_pied = new QHBoxLayout;
  ligne_pied->addWidget(new QLabel("Pied de pilote :", this));
  Edit2 = new QLineEdit(this);
  Edit2->setObjectName("Edit2");
  Edit2->setMaximumWidth(50);
  ligne_pied->addWidget(Edit2);
  droite->addLayout(ligne_pied);
  droite->addStretch();
  milieu->addLayout(droite);
  racine->addLayout(milieu);

  Timer1.setInterval(30000);
  Timer2.setInterval(200);
  Timer2.setSingleShot(true);
  Timer3.setInterval(1000);
  Timer3.setSingleShot(true);
  Timer1.setObjectName("Timer1");
  Timer2.setObjectName("Timer2");
  Timer3.setObjectName("Timer3");
  connect(&Timer1, &QTimer::timeout, this, [this] { CheckBox1Click(); });
  connect(&Timer2, &QTimer::timeout, this, [this] { Timer2Timer(); });
  connect(&Timer3, &QTimer::timeout, this, [this] { Timer3Timer(); });
  connect(CheckBox1, &QCheckBox::clicked, this, [this] { CheckBox1Click(); });
  connect(ScrollBar1, &QScrollBar::valueChanged, this, [this] { ScrollBar1Change(); });
  connect(Edit2, &QLineEdit::textChanged, this, [this] { Edit2Change(); });
  connect(DateTimePicker1, &QDateEdit::dateChanged, this, [this] { DateTimePicker1Change(); });
}

void TForm1::demander_jour(const QDate& jour) {
  // Closing first stops `Timer1`, so no correction reload runs against the old day while the new
  // one is awaited.
  close();
  auto& r = *liens_.registre;
  r.write_string(sc::kCle, sc::kSection, sc::kMaryear, std::to_string(jour.year()));
  r.write_string(sc::kCle, sc::kSection, sc::kMarmonth, std::to_string(jour.month()));
  r.write_string(sc::kCle, sc::kSection, sc::kMarday, std::to_string(jour.day()));
  std::error_code ec;
  // Errors, such as the file being absent, are ignored through `ec`.
  std::filesystem::remove(liens_.dossier / sc::kFichierMaree, ec);
  if (liens_.requete) liens_.requete("17", "3", true, position);
}

bool TForm1::montrer_prediction() {
  try {
    FormShow();
  } catch (const std::exception& e) {
    // Nothing half-shown: the message instead of the window.
    Timer1.stop();
    hide();
    if (liens_.message) liens_.message(e.what());
    return false;
  }
  show();
  raise();
  return true;
}

void TForm1::FormShow() {
  const std::string pied = liens_.registre->read_string(kCleAlvo, sc::kSection, kPiedpilote, "25");
  const auto v = contrats::lire_nombre(pied);
  // An empty or unreadable entry gives level 0, the default "25" gives 25 tenths (2.5 m), and a
  // fraction is truncated.
  niveau_ = pied.empty() || !v ? 0 : static_cast<int>(*v);
  setWindowTitle(QString::fromStdString(nom_station));
  systeme_horaire->setText(QString::fromUtf8("Système horaire : UT") + QString::fromStdString(inverser_signe(fuseau)));
  charger_journee();
  extremes();
  hauteur_maintenant();
  // With "Sondeur" ticked, the correction is worked out again against the freshly computed height
  // now.
  if (CheckBox1->isChecked()) CheckBox1Click();
  // `Timer1` is started only after a full load, so the 30 s reruns never act on a day that failed
  // to load.
  Timer1.start();
}

void TForm1::charger_journee() {
  // `lire_maree` applies the current correction, and the table file is rewritten on every load,
  // including each correction rerun.
  auto h = lire_maree(liens_.dossier / sc::kFichierMaree, correction_);
  ecrire_table_maree(liens_.dossier / kTableMaree, h);
  hauteurs_ = std::move(h);
}

void TForm1::extremes() {
  // All four rows are cleared first, so a day with fewer extremes leaves no stale row behind.
  for (std::size_t i = 0; i < 4; ++i) {
    types[i]->clear();
    for (auto* e : champs[i]) e->clear();
  }
  const auto v = extremes_maree(hauteurs_);
  for (std::size_t i = 0; i < v.size() && i < 4; ++i) {
    // An empty slot leaves its row blank.
    if (!v[i]) continue;
    types[i]->setText(v[i]->pleine_mer ? "PM" : "BM");
    champs[i][0]->setText(QString::number(v[i]->heures));
    champs[i][1]->setText(QString::number(v[i]->minutes));
    champs[i][2]->setText(QString::fromStdString(nombre_court(v[i]->hauteur)));
  }
}

void TForm1::hauteur_maintenant() {
  const auto barre = barre_securite(hauteurs_, niveau_);
  {
    // Setting the bar under a blocker keeps `ScrollBar1Change` from running, which would restart
    // `Timer3` and write the level back to the mailbox.
    const QSignalBlocker b(ScrollBar1);
    ScrollBar1->setRange(0, barre.maximum);
    ScrollBar1->setValue(barre.position);
  }
  courbe->regler(hauteurs_, barre.maximum);
  placer_niveau();
  const QDateTime maintenant = liens_.horloge ? liens_.horloge() : QDateTime::currentDateTime();
  const int decalage = liens_.decalage_ut ? liens_.decalage_ut() : 0;
  // Shifts the clock by the whole-hour difference between the station zone (sign inverted) and the
  // main window's UT offset setting, so the marker and height are read in station time.
  const QDateTime t = maintenant.addSecs(3600LL * (nombre_fuseau(inverser_signe(fuseau)) - decalage));
  const auto h = vectorielle_fenetres::hauteur_maintenant(hauteurs_, t, DateTimePicker1->date());
  hors_jour_ = h.hors_jour;
  hauteur_now_ = h.hauteur.value_or(0.0);
  hauteur_now->setText(QString::fromStdString(h.texte));
  courbe->regler_marqueur(h.x_marqueur);
}

void TForm1::placer_niveau() {
  const int maximum = ScrollBar1->maximum();
  const int position = ScrollBar1->value();
  // With the bar at its maximum, no level line is drawn and the field is left as it is.
  if (position == maximum) {
    courbe->regler_niveau(std::nullopt);
    return;
  }
  // The field's change sets the level, as a user's typing does.
  Edit2->setText(QString::fromStdString(nombre_court((maximum - position) / 10.0)));
  courbe->regler_niveau(ligne_niveau(position, maximum));
}

void TForm1::CheckBox1Click() {
  // The correction is the sounder's depth over the predicted tide alone, so
  // that each run gives the same correction for the same depth.
  if (CheckBox1->isChecked() && !hors_jour_) {
    // `hauteur_now_` already includes the previous correction, which is taken off first: with an
    // old correction of 0.4, a height now of 3.4 and a sounder depth of 4.0, the tide is 3.0 and
    // the new correction is 1.0.
    const double maree = hauteur_now_ - correction_;
    correction_ = std::max(0.0, (liens_.sondeur ? liens_.sondeur() : 0.0) - maree);
  } else {
    // With the box unticked, or when now lies outside the shown day, the correction is cleared to
    // 0.
    correction_ = 0;
  }
  try {
    charger_journee();
  } catch (const std::exception& e) {
    if (liens_.message) liens_.message(e.what());
    // If the reload fails, the height now and the curve are left as they were.
    return;
  }
  hauteur_maintenant();
}

void TForm1::ScrollBar1Change() {
  placer_niveau();
  Timer3.start();
}

void TForm1::Edit2Change() {
  const auto v = contrats::lire_nombre(Edit2->text().toStdString());
  // The metres are rounded half to even in tenths, so 2.5 gives 25 and 2.25 gives 22; unreadable
  // text keeps the previous level.
  if (v) niveau_ = static_cast<int>(shared::round_half_even_int(*v * 10));
}

// Each bar move restarts this single-shot timer, so the level is written once, one second after
// the last move.
void TForm1::Timer3Timer() {
  liens_.registre->write_string(kCleAlvo, sc::kSection, kPiedpilote, std::to_string(niveau_));
}

// Each change restarts the 200 ms single-shot timer, so quick changes lead to a single request for
// the last date.
void TForm1::DateTimePicker1Change() { Timer2.start(); }

void TForm1::Timer2Timer() { demander_jour(DateTimePicker1->date()); }

void TForm1::closeEvent(QCloseEvent* e) {
  // Stopping `Timer1` keeps the 30 s correction reloads from running while the window is closed.
  Timer1.stop();
  QDialog::closeEvent(e);
}

}  // namespace corvel::alvo::vectorielle_fenetres::ui
