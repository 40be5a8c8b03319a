/*
 * Builds the tide window and keeps its widgets in step with a CalculMaree. init_calendar sets the
 * calendar to T's date, init_maree_du_jour loads the selected port and shown day, and calcul_maree
 * fills the fields for T and hands the magnifier its texts and a refilled stream table. User
 * changes to the list, calendar, month bar and full-method box run these same steps; interne_
 * marks changes made by the program so their signals are ignored. The calendar and month bar
 * handlers stay idle until a first successful computation sets pret_.
 */
#include "alvo/tides/ui/tmar.hpp"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QScopedValueRollback>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include <cstdio>
#include <exception>

#include "alvo/tides/ui/courbe_maree.hpp"
#include "marees/tables_maree.hpp"

namespace corvel::alvo::tides::ui {

namespace {

// Any text stoi rejects, or one out of int range, falls back to 1; a leading number is kept, so
// "2h" gives 2.
int entier_ut(const std::string& texte) {
  try {
    return std::stoi(texte);
  } catch (const std::exception&) {
    return 1;  // the setting's default
  }
}

// Read-only fixed-width field; the name becomes its objectName.
QLineEdit* champ(QWidget* parent, const char* nom, int largeur = 44) {
  auto* e = new QLineEdit(parent);
  e->setObjectName(QString::fromLatin1(nom));
  e->setReadOnly(true);
  e->setFixedWidth(largeur);
  return e;
}

QString q(const std::string& s) { return QString::fromStdString(s); }

Jour jour_de(const QDate& d) { return {d.year(), d.month(), d.day()}; }

}  // namespace

Tmar::Tmar(Fichiers f, const std::string& ut, std::function<QDateTime()> h, QWidget* parent)
    : QWidget(parent, Qt::Window),
      horloge(std::move(h)),
      f_(std::move(f)),
      calcul_(f_.reference, f_.maree, entier_ut(ut)) {
  setObjectName(QStringLiteral("Tmar"));
  ListBox1 = new QListWidget(this);
  ListBox1->setObjectName(QStringLiteral("ListBox1"));
  for (auto p : marees::kPortsReference) ListBox1->addItem(QString::fromUtf8(p.data(), int(p.size())));
  ListBox1->setFixedWidth(170);
  Calendar1 = new QCalendarWidget(this);
  Calendar1->setObjectName(QStringLiteral("Calendar1"));
  Calendar1->setNavigationBarVisible(false);
  Calendar1->setLocale(QLocale(QLocale::French, QLocale::France));
  ScrollBar1 = new QScrollBar(Qt::Horizontal, this);
  ScrollBar1->setObjectName(QStringLiteral("ScrollBar1"));
  // One step per month, 1 for January to 12 for December.
  ScrollBar1->setRange(1, 12);
  ScrollBar1->setPageStep(1);
  mois = new QLabel(this);
  mois->setObjectName(QStringLiteral("mois"));

  auto* actuellement = new QGroupBox(QStringLiteral("Actuellement"), this);
  heure = champ(actuellement, "heure", 30);
  minute = champ(actuellement, "minute", 30);
  hauteur = champ(actuellement, "hauteur");
  auto* la = new QHBoxLayout(actuellement);
  la->addWidget(heure);
  la->addWidget(new QLabel(QStringLiteral("h"), actuellement));
  la->addWidget(minute);
  la->addWidget(hauteur);
  la->addWidget(new QLabel(QStringLiteral("m"), actuellement));

  auto groupe = [this](const QString& titre, const char* prefixe, std::array<QLineEdit*, 3>& un,
                       std::array<QLineEdit*, 3>& deux) {
    auto* g = new QGroupBox(titre, this);
    auto* grille = new QGridLayout(g);
    for (int r = 0; r < 2; ++r) {
      auto& ligne = r == 0 ? un : deux;
      // Field names run pm1_h, pm1_mn, pm1_m, then pm2_h, pm2_mn, pm2_m on the second row.
      const std::string base = std::string(prefixe) + std::to_string(r + 1);
      ligne[0] = champ(g, (base + "_h").c_str(), 30);
      ligne[1] = champ(g, (base + "_mn").c_str(), 30);
      ligne[2] = champ(g, (base + "_m").c_str());
      grille->addWidget(ligne[0], r, 0);
      grille->addWidget(new QLabel(QStringLiteral("h"), g), r, 1);
      grille->addWidget(ligne[1], r, 2);
      grille->addWidget(ligne[2], r, 3);
      grille->addWidget(new QLabel(QStringLiteral("m"), g), r, 4);
    }
    return g;
  };
  auto* pleine = groupe(QStringLiteral("Pleine mer"), "pm", pm1, pm2);
  auto* basse = groupe(QStringLiteral("Basse mer"), "bm", bm1, bm2);
  auto* locale = new QGroupBox(QStringLiteral("Heure locale"), this);
  ut_loc = champ(locale, "ut_loc", 40);
  ut_loc->setMaxLength(3);
  auto* ll = new QHBoxLayout(locale);
  ll->addWidget(new QLabel(QStringLiteral("UT +"), locale));
  ll->addWidget(ut_loc);
  complet = new QCheckBox(QStringLiteral("Toutes les ondes"), this);
  complet->setObjectName(QStringLiteral("complet"));
  complet->setToolTip(QStringLiteral("Prédiction par toutes les ondes du port (TICON-4) au lieu des 21 ondes"));

  courbe = new QChartView(creer_courbe(), this);
  courbe->setObjectName(QStringLiteral("courbe"));
  courbe->setRenderHint(QPainter::Antialiasing);
  courbe->setMinimumSize(480, 220);
  message = new QLabel(this);
  message->setObjectName(QStringLiteral("message"));
  message->setStyleSheet(QStringLiteral("color: rgb(200, 0, 0)"));
  message->hide();

  auto* gauche = new QVBoxLayout;
  gauche->addWidget(ListBox1);
  gauche->addWidget(locale);
  gauche->addWidget(complet);
  auto* calendrier = new QVBoxLayout;
  calendrier->addWidget(mois);
  calendrier->addWidget(ScrollBar1);
  calendrier->addWidget(Calendar1);
  auto* groupes = new QVBoxLayout;
  groupes->addWidget(actuellement);
  groupes->addWidget(pleine);
  groupes->addWidget(basse);
  groupes->addStretch();
  auto* haut = new QHBoxLayout;
  haut->addLayout(gauche);
  haut->addLayout(calendrier);
  haut->addLayout(groupes);
  auto* tout = new QVBoxLayout(this);
  tout->addLayout(haut);
  tout->addWidget(message);
  tout->addWidget(courbe, 1);

  Timer1.setInterval(60000);
  // Started only in creer(); each tick recomputes for T.
  connect(&Timer1, &QTimer::timeout, this, [this] { Timer1Timer(); });
  connect(complet, &QCheckBox::toggled, this, [this](bool c) {
    // interne_ is set while choisir_complet puts the box back after a refusal, so that change is
    // not handled again.
    if (!interne_) choisir_complet(c);
  });
  // Only clicks reach here; setCurrentItem from the program emits no itemClicked.
  connect(ListBox1, &QListWidget::itemClicked, this, [this] { ListBox1Click(); });
  connect(Calendar1, &QCalendarWidget::selectionChanged, this, [this] {
    if (!interne_) Calendar1Change();
  });
  connect(ScrollBar1, &QScrollBar::valueChanged, this, [this] {
    if (!interne_) ScrollBar1Change();
  });
}

void Tmar::dire(const QString& texte) {
  message->setText(texte);
  // An empty text hides the red label.
  message->setVisible(!texte.isEmpty());
}

QDateTime Tmar::instant_t() const {
  const QDateTime maintenant = horloge();
  // Ahead by whole hours: heures 3 turns 22:30 into 01:30 the next day, so T's date can differ
  // from today's.
  return loupe.maintenant ? maintenant : maintenant.addSecs(3600LL * loupe.heures);
}

void Tmar::creer() {
  char ut[8];
  // Right-aligned in three characters: 1 gives "  1".
  std::snprintf(ut, sizeof ut, "%3d", calcul_.decalage_ut());
  ut_loc->setText(QString::fromLatin1(ut));
  // Keeps Calendar1Change and ScrollBar1Change idle until calcul_maree succeeds.
  pret_ = false;
  if (ListBox1->currentRow() < 0) ListBox1->setCurrentRow(1);  // BREST until the magnifier asks
  // Calendar first, because init_maree_du_jour reads the selected date.
  init_calendar();
  init_maree_du_jour();
  calcul_maree();
  Timer1.start();
}

void Tmar::init_calendar() {
  // The guard keeps the date and month handlers from running and restores interne_ on return.
  const QScopedValueRollback<bool> garde(interne_, true);
  const QDate d = instant_t().date();
  Calendar1->setSelectedDate(d);
  ScrollBar1->setValue(d.month());
  date_choisie_ = false;
}

void Tmar::init_maree_du_jour() {
  auto* item = ListBox1->currentItem();
  if (!item) return;
  const std::string port = item->text().toStdString();
  const QDate d = Calendar1->selectedDate();
  mois->setText(QString::fromUtf8(marees::kNomsMois[d.month() - 1].data()));
  try {
    // The port's constants are read only when the port changes or none has been taken yet.
    if (port != calcul_.port() || !calcul_.pret()) {
      if (!calcul_.choisir_port(port)) {
        dire(QStringLiteral("Pas de constantes de marée pour ") + item->text());
        // The list shows the port still computed.
        const QSignalBlocker b(ListBox1);
        // With signals blocked, the list returns to the computed port, or to no selection when
        // none has been taken.
        const auto trouves = ListBox1->findItems(q(calcul_.port()), Qt::MatchExactly);
        ListBox1->setCurrentItem(trouves.isEmpty() ? nullptr : trouves.first());
        return;
      }
    }
    calcul_.montrer_jour(jour_de(d));
    dire({});
  } catch (const std::exception& e) {
    dire(QStringLiteral("Marées indisponibles : ") + QString::fromUtf8(e.what()));
    return;
  }
  // Reached only when the day was computed; on failure the title and curve keep their previous
  // state.
  setWindowTitle(q(calcul_.port()));
  montrer_courbe();
}

void Tmar::montrer_courbe() {
  const QDate d = Calendar1->selectedDate();
  remplir_courbe(*courbe->chart(), q(calcul_.port()) + QStringLiteral(" — ") + d.toString(QStringLiteral("dd/MM/yyyy")),
                 quarts_heure(calcul_.journee_montree()));
}

void Tmar::calcul_maree() {
  if (!calcul_.pret()) return;
  const QDateTime t = instant_t();
  // A picked day stays shown; otherwise the window follows T's day.
  if (!date_choisie_ && Calendar1->selectedDate() != t.date()) {
    // Midnight or a new T moves the calendar to T's date and recomputes the shown day.
    init_calendar();
    init_maree_du_jour();
  }
  Instant i;
  i.jour = jour_de(t.date());
  // Minute of the day: 14:37 gives 877.
  i.minute = t.time().hour() * 60 + t.time().minute();
  Affichage a;
  try {
    a = calcul_.calculer(i);
  } catch (const std::exception& e) {
    dire(QStringLiteral("Marées indisponibles : ") + QString::fromUtf8(e.what()));
    return;
  }
  heure->setText(q(a.heure));
  minute->setText(q(a.minute));
  hauteur->setText(q(a.hauteur));
  auto remplir = [](std::array<QLineEdit*, 3>& champs, const TextesExtreme& x) {
    champs[0]->setText(q(x.heure));
    champs[1]->setText(q(x.minute));
    champs[2]->setText(q(x.hauteur));
  };
  remplir(pm1, a.pm1);
  remplir(pm2, a.pm2);
  remplir(bm1, a.bm1);
  remplir(bm2, a.bm2);
  preparation_table_courants(a);
  // Set only after a full computation; it enables the calendar handlers and the magnifier's port
  // switch.
  pret_ = true;
}

void Tmar::preparation_table_courants(const Affichage& a) {
  PourLoupe l;
  l.port = a.port;
  l.pm1 = a.loupe_pm1;
  l.pm2 = a.loupe_pm2;
  l.texte_decalage = a.texte_decalage;
  // Ahead whenever the magnifier asked for a later time than now.
  l.en_avance = !loupe.maintenant;
  // No offset or interval means no stream pages; the magnifier still gets its texts, with courants
  // at its defaults.
  if (a.decalage && a.intervalle) {
    try {
      l.courants = preparer_table_courants(f_.atlas, f_.courants, a.port, *a.decalage, *a.intervalle);
    } catch (const std::exception& e) {
      dire(QStringLiteral("Table des courants : ") + QString::fromUtf8(e.what()));
    }
  }
  // Unset when the window runs without a magnifier.
  if (vers_loupe) vers_loupe(l);
}

void Tmar::Timer1Timer() {
  // Undoes the 1 ms interval set when the magnifier asks for a port, so later ticks are a minute
  // apart again.
  Timer1.setInterval(60000);
  // Switches only after the first computation, to a port that marees::port_reference accepts, that
  // differs from the current one and that the list holds.
  if (pret_ && loupe.port_voulu != calcul_.port() && marees::port_reference(loupe.port_voulu)) {
    const auto trouves = ListBox1->findItems(q(loupe.port_voulu), Qt::MatchExactly);
    if (!trouves.isEmpty()) {
      ListBox1->setCurrentItem(trouves.first());
      init_maree_du_jour();
    }
  }
  calcul_maree();
}

void Tmar::choisir_complet(bool c) {
  bool fait = false;
  try {
    fait = calcul_.choisir_methode(c, f_.harmoniques);
    if (!fait) dire(QStringLiteral("Pas de constantes complètes pour ") + q(calcul_.port()));
  } catch (const std::exception& e) {
    dire(QStringLiteral("Constantes complètes indisponibles : ") + QString::fromUtf8(e.what()));
  }
  // On refusal or error, the box is set back to the method actually in use, with interne_ set so
  // toggled does not call back in.
  if (!fait) {
    const QScopedValueRollback<bool> garde(interne_, true);
    complet->setChecked(calcul_.complete());
    return;
  }
  dire({});
  // The shown day was recomputed with the new method, so the curve is redrawn before T's fields.
  montrer_courbe();
  calcul_maree();
}

void Tmar::ListBox1Click() {
  // New port first, then T's fields from it.
  init_maree_du_jour();
  calcul_maree();
}

void Tmar::Calendar1Change() {
  if (!pret_) return;
  // Picking T's own date again clears the flag, and the window follows T once more.
  date_choisie_ = Calendar1->selectedDate() != instant_t().date();
  {
    const QScopedValueRollback<bool> garde(interne_, true);
    // Keeps the month bar on the picked month without running ScrollBar1Change.
    ScrollBar1->setValue(Calendar1->selectedDate().month());
  }
  init_maree_du_jour();
  calcul_maree();
}

void Tmar::ScrollBar1Change() {
  if (!pret_) return;
  QDate d = Calendar1->selectedDate();
  const int m = ScrollBar1->value();
  // The day is kept when the month has it, else its last day.
  d = QDate(d.year(), m, std::min(d.day(), QDate(d.year(), m, 1).daysInMonth()));
  {
    const QScopedValueRollback<bool> garde(interne_, true);
    Calendar1->setSelectedDate(d);
  }
  // Called directly, since the guarded calendar change ran no handler.
  Calendar1Change();
}

}  // namespace corvel::alvo::tides::ui
