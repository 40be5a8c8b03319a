/*
 * A modal dialog holding the track interval as two bold label texts inside flat buttons. Clicking
 * one sets selection_ to 1 or 2, shows Valider and starts a timer that widens the dialog until it
 * passes kLargeurOuverte, revealing the calendar, month buttons and hour bar. Those controls write
 * a new value into the selected label through texte_borne, and afficher_selection reads it back
 * through lire_borne to resync them, with mise_a_jour_ blocking the echo. Valider parses both
 * labels and hands the interval to valide; done stops the timer and then runs ferme.
 */
#include "alvo/track/ui/deftrace.hpp"

#include <QCalendarWidget>
#include <QLabel>
#include <QLocale>
#include <QMessageBox>
#include <QPushButton>
#include <QScrollBar>

namespace corvel::alvo::track::ui {

using shared::DateTime;

namespace {

// Uses the view's explicit length, since a string_view need not end with a null character.
QString q(std::string_view s) { return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size())); }

// Only the civil year, month and day are kept; the hour is handled by the Heure bar.
QDate date_qt(DateTime d) {
  const auto c = d.to_civil();
  return {c.year, c.month, c.day};
}

}  // namespace

Tdeftrace::Tdeftrace(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("Tdeftrace"));
  setWindowTitle(QStringLiteral("Intervalle des traces"));
  setModal(true);

  auto* titre_debut = new QLabel(QStringLiteral("Début de la trace :"), this);
  titre_debut->setGeometry(8, 8, 225, 18);
  Debut = new QPushButton(this);
  Debut->setObjectName(QStringLiteral("Debut"));
  Debut->setFlat(true);
  Debut->setGeometry(8, 28, 225, 26);
  Label_debut = new QLabel(Debut);
  Label_debut->setObjectName(QStringLiteral("Label_debut"));
  Label_debut->setGeometry(4, 2, 217, 22);
  // The label covers the button; letting mouse events through makes a click on the text reach the
  // button.
  Label_debut->setAttribute(Qt::WA_TransparentForMouseEvents);

  auto* titre_fin = new QLabel(QStringLiteral("Fin de la trace :"), this);
  titre_fin->setGeometry(8, 64, 225, 18);
  Fin = new QPushButton(this);
  Fin->setObjectName(QStringLiteral("Fin"));
  Fin->setFlat(true);
  Fin->setGeometry(8, 84, 225, 26);
  Label_fin = new QLabel(Fin);
  Label_fin->setObjectName(QStringLiteral("Label_fin"));
  Label_fin->setGeometry(4, 2, 217, 22);
  Label_fin->setAttribute(Qt::WA_TransparentForMouseEvents);
  for (auto* l : {Label_debut, Label_fin}) {
    QFont f = l->font();
    f.setBold(true);
    l->setFont(f);
  }

  Valider = new QPushButton(QStringLiteral("Valider"), this);
  Valider->setObjectName(QStringLiteral("Valider"));
  Valider->setGeometry(8, 124, 100, 28);

  // The editing part, revealed as the dialog widens.
  Calendrier = new QCalendarWidget(this);
  Calendrier->setObjectName(QStringLiteral("Calendrier"));
  // x 245 lies beyond kLargeurFermee (241), so the editing controls stay cut off while the dialog
  // is narrow.
  Calendrier->setGeometry(245, 8, 218, 170);
  Calendrier->setLocale(QLocale(QLocale::French, QLocale::France));
  // With the navigation bar hidden, months change only through Mois_moins and Mois_plus, which
  // also rewrite the selected value.
  Calendrier->setNavigationBarVisible(false);
  Calendrier->setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
  Mois_moins = new QPushButton(QStringLiteral("Mois -"), this);
  Mois_moins->setObjectName(QStringLiteral("Mois_moins"));
  Mois_moins->setGeometry(245, 184, 60, 24);
  Mois = new QLabel(this);
  Mois->setObjectName(QStringLiteral("Mois"));
  Mois->setAlignment(Qt::AlignCenter);
  Mois->setGeometry(307, 184, 94, 24);
  Mois_plus = new QPushButton(QStringLiteral("Mois +"), this);
  Mois_plus->setObjectName(QStringLiteral("Mois_plus"));
  Mois_plus->setGeometry(403, 184, 60, 24);
  Heure = new QScrollBar(Qt::Horizontal, this);
  Heure->setObjectName(QStringLiteral("Heure"));
  Heure->setRange(0, 23);
  Heure->setGeometry(245, 214, 170, 18);
  Label_heure = new QLabel(this);
  Label_heure->setObjectName(QStringLiteral("Label_heure"));
  Label_heure->setGeometry(420, 214, 43, 18);
  Toute_la_trace = new QPushButton(QStringLiteral("Toute la trace"), this);
  Toute_la_trace->setObjectName(QStringLiteral("Toute_la_trace"));
  Toute_la_trace->setGeometry(245, 238, 218, 26);

  setFixedHeight(272);
  timer_largeur.setInterval(5);
  connect(&timer_largeur, &QTimer::timeout, this, [this] { elargir(); });
  connect(Debut, &QPushButton::clicked, this, [this] { selectionner(true); });
  connect(Fin, &QPushButton::clicked, this, [this] { selectionner(false); });
  connect(Calendrier, &QCalendarWidget::selectionChanged, this, [this] { depuis_calendrier(); });
  // Both the calendar and the hour bar rebuild the value from the selected day plus the bar's
  // hour.
  connect(Heure, &QScrollBar::valueChanged, this, [this] { depuis_calendrier(); });
  connect(Mois_moins, &QPushButton::clicked, this, [this] {
    if (auto d = valeur_selectionnee()) ecrire_selection(mois_precedent(*d));
    else if (selection_) ecrire_selection(mois_precedent(DateTime::now()));
    afficher_selection();
  });
  connect(Mois_plus, &QPushButton::clicked, this, [this] {
    if (auto d = valeur_selectionnee()) ecrire_selection(mois_suivant(*d));
    else if (selection_) ecrire_selection(mois_suivant(DateTime::now()));
    afficher_selection();
  });
  connect(Toute_la_trace, &QPushButton::clicked, this, [this] {
    // Writes an open bound on the selected side only; the calendar is not resynced here.
    if (selection_) ecrire_selection(std::nullopt);
  });
  connect(Valider, &QPushButton::clicked, this, [this] { valider(); });
}

void Tdeftrace::ouvrir(const Intervalle& i) {
  timer_largeur.stop();
  // No side selected: calendar and hour changes write nothing until a value is clicked again.
  selection_ = 0;
  Label_debut->setText(q(texte_borne(i.debut, true)));
  Label_fin->setText(q(texte_borne(i.fin, false)));
  Valider->hide();
  // Every opening starts narrow, hiding the editing controls again.
  setFixedWidth(kLargeurFermee);
  show();
  raise();
}

void Tdeftrace::selectionner(bool debut) {
  selection_ = debut ? 1 : 2;
  Valider->show();
  afficher_selection();
  // Not restarted once the dialog is already wider than the open width.
  if (width() <= kLargeurOuverte) timer_largeur.start();
}

void Tdeftrace::elargir() {
  if (width() > kLargeurOuverte) {
    timer_largeur.stop();
    return;
  }
  // From 241, 5 pixels a tick: 246, 251, … 466, then 471 on the 46th tick, which passes 470 and
  // stops the timer.
  setFixedWidth(width() + 5);
  if (width() > kLargeurOuverte) timer_largeur.stop();
}

std::optional<DateTime> Tdeftrace::valeur_selectionnee() const {
  if (!selection_) return std::nullopt;
  const auto lue = lire_borne((selection_ == 1 ? Label_debut : Label_fin)->text().toStdString());
  // Both an unreadable text and a readable but open bound give nothing, so callers fall back to
  // now.
  return lue ? lue->borne : std::nullopt;
}

void Tdeftrace::afficher_selection() {
  const DateTime d = valeur_selectionnee().value_or(DateTime::now());
  const auto c = d.to_civil();
  // Set while the calendar and bar are moved from code, so their change signals return early in
  // depuis_calendrier instead of rewriting the label.
  mise_a_jour_ = true;
  Calendrier->setSelectedDate(date_qt(d));
  // Needed to show the month of the date, because the hidden navigation bar cannot.
  Calendrier->setCurrentPage(c.year, c.month);
  Heure->setValue(c.hour);
  mise_a_jour_ = false;
  const QLocale fr(QLocale::French, QLocale::France);
  Mois->setText(fr.standaloneMonthName(c.month) + QStringLiteral(" ") + QString::number(c.year));
  Label_heure->setText(QString::number(c.hour) + QStringLiteral(" h"));
}

void Tdeftrace::ecrire_selection(const std::optional<DateTime>& d) {
  if (!selection_) return;
  const bool debut = selection_ == 1;
  (debut ? Label_debut : Label_fin)->setText(q(texte_borne(d, debut)));
}

void Tdeftrace::depuis_calendrier() {
  if (mise_a_jour_ || !selection_) return;
  const QDate j = Calendrier->selectedDate();
  // The value is the calendar day at the bar's whole hour; minutes are not carried over.
  ecrire_selection(jour_heure(j.year(), j.month(), j.day(), Heure->value()));
  afficher_selection();
}

void Tdeftrace::valider() {
  const auto debut = lire_borne(Label_debut->text().toStdString());
  const auto fin = lire_borne(Label_fin->text().toStdString());
  if (!debut || !fin) {
    // The texts are the dialog's own, but a bad one must never reach the track.
    auto* box = new QMessageBox(QMessageBox::Warning, windowTitle(),
                                QStringLiteral("Date incorrecte : ") + (debut ? Label_fin : Label_debut)->text(),
                                QMessageBox::Ok, this);
    box->setAttribute(Qt::WA_DeleteOnClose);
    // open() does not block; WA_DeleteOnClose frees the box once it is dismissed.
    box->open();
    return;
  }
  // accept() follows even when valide is unset, and it passes through done, so ferme runs too.
  if (valide) valide({debut->borne, fin->borne});
  accept();
}

void Tdeftrace::done(int r) {
  timer_largeur.stop();
  QDialog::done(r);
  // Runs after QDialog::done for accept and reject alike, once the dialog is already closed.
  if (ferme) ferme();
}

}  // namespace corvel::alvo::track::ui
