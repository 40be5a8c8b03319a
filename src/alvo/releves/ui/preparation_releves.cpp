/*
 * Builds the analysis dialog and keeps its chart in step with a time window over the loaded
 * readings. `fenetre_` is built on `releves_`, so `charger` moves the new readings into that same
 * vector, caps the interval bar and jumps the window to the end. Each navigation button, the
 * interval bar and the variable combo move or resize the FenetreAnalyse, then call `actualiser`,
 * which rebuilds both line series from `serie()` and rescales the axes. `montrer_reglages` and
 * `reglages` copy the controls to and from ReglagesAnalyse. The "-->" button starts a 5 ms timer
 * that resizes the window 5 px at a time between two fixed widths.
 */
#include "alvo/releves/ui/preparation_releves.hpp"

#include <QChart>
#include <QChartView>
#include <QDateTime>
#include <QDateTimeAxis>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLineSeries>
#include <QValueAxis>
#include <QVBoxLayout>

#include <algorithm>

#include "shared/decimal_text.hpp"

namespace corvel::alvo::releves::ui {

namespace {

QString q(const std::string& s) { return QString::fromStdString(s); }

// Builds a QDateTime from the civil fields, in local time, and returns its epoch milliseconds. The
// points and the x-axis range both go through this function, so they line up.
qint64 ms(const shared::DateTime& d) {
  const auto c = d.to_civil();
  return QDateTime(QDate(c.year, c.month, c.day), QTime(c.hour, c.minute, c.second, c.millisecond))
      .toMSecsSinceEpoch();
}

// Bar values are tenths: -37 with " %" shows -3.7 with one decimal in the suite's format, then the
// unit.
QString dixiemes(int v, const char* unite) { return q(shared::format_fixed(v / 10.0, 1)) + QString::fromUtf8(unite); }

}  // namespace

Tpreparation_releves::Tpreparation_releves(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("Tpreparation_releves"));
  setWindowTitle(QStringLiteral("Preparation des relevés"));
  setModal(false);
  auto* colonne = new QVBoxLayout(this);
  // "-->" narrows the window below its controls' width: they are clipped.
  colonne->setSizeConstraint(QLayout::SetNoConstraint);

  auto* grille = new QGridLayout;
  // Each call adds a row at the grid's current row count, so the bars stack in call order. The
  // value label is returned through the reference argument.
  auto barre = [&](const char* nom, const QString& texte, int mini, int maxi, QLabel*& valeur) {
    const int ligne = grille->rowCount();
    grille->addWidget(new QLabel(texte, this), ligne, 0);
    auto* b = new QScrollBar(Qt::Horizontal, this);
    b->setObjectName(QLatin1String(nom));
    b->setRange(mini, maxi);
    grille->addWidget(b, ligne, 1);
    valeur = new QLabel(this);
    valeur->setMinimumWidth(70);
    grille->addWidget(valeur, ligne, 2);
    return b;
  };
  ScrollBar_girouette = barre("ScrollBar_girouette", QStringLiteral("Girouette"), -200, 200, Label_girouette);
  ScrollBar_anemometre = barre("ScrollBar_anemometre", QStringLiteral("Anémomètre"), -300, 300, Label_anemometre);
  ScrollBar_loch = barre("ScrollBar_loch", QStringLiteral("Loch"), -300, 300, Label_loch);
  ScrollBar_allure = barre("ScrollBar_allure", QStringLiteral("Allure stable après"), 0, 120, Label_allure);
  // A range of 1 to 4 quarters until `charger` raises the maximum from the readings' span.
  ScrollBar_intervalle = barre("ScrollBar_intervalle", QStringLiteral("Intervalle"), 1, 4, Label_intervalle);
  colonne->addLayout(grille);
  auto libeller = [this] {
    Label_girouette->setText(dixiemes(ScrollBar_girouette->value(), "°"));
    Label_anemometre->setText(dixiemes(ScrollBar_anemometre->value(), " %"));
    Label_loch->setText(dixiemes(ScrollBar_loch->value(), " %"));
    Label_allure->setText(QString::number(ScrollBar_allure->value()) + QStringLiteral(" s"));
    // The value is in quarters of an hour: 7 gives "1 h 45 mn" (7/4 = 1, 7%4*15 = 45) and 4 gives
    // "1 h 00 mn".
    const int quarts = ScrollBar_intervalle->value();
    Label_intervalle->setText(QString::number(quarts / 4) + QStringLiteral(" h ") +
                              QString::number(quarts % 4 * 15).rightJustified(2, QLatin1Char('0')) +
                              QStringLiteral(" mn"));
  };
  // The correction and delay bars only relabel; they do not redraw the chart.
  for (auto* b : {ScrollBar_girouette, ScrollBar_anemometre, ScrollBar_loch, ScrollBar_allure})
    connect(b, &QScrollBar::valueChanged, this, libeller);
  // The interval bar also resizes the time window and redraws.
  connect(ScrollBar_intervalle, &QScrollBar::valueChanged, this, [this, libeller](int quarts) {
    libeller();
    fenetre_.set_quarts(quarts);
    actualiser();
  });

  ComboBox_source = new QComboBox(this);
  ComboBox_source->setObjectName(QStringLiteral("ComboBox_source"));
  for (const auto& v : variables_analyse()) ComboBox_source->addItem(q(v));
  // Choosing another variable redraws the chart for the same window.
  connect(ComboBox_source, &QComboBox::currentIndexChanged, this, [this] { actualiser(); });
  colonne->addWidget(ComboBox_source);

  auto bouton = [this](const char* nom, const QString& texte) {
    auto* b = new QPushButton(texte, this);
    b->setObjectName(QLatin1String(nom));
    b->setAutoDefault(false);
    return b;
  };
  auto* nav = new QHBoxLayout;
  Debut = bouton("Debut", QString::fromUtf8("Début"));
  Precedent = bouton("Precedent", QString::fromUtf8("Précédent"));
  Suivant = bouton("Suivant", QStringLiteral("Suivant"));
  Fin = bouton("Fin", QStringLiteral("Fin"));
  Rafraichir = bouton("Rafraichir", QStringLiteral("Rafraichir"));
  for (auto* b : {Debut, Precedent, Suivant, Fin, Rafraichir}) nav->addWidget(b);
  colonne->addLayout(nav);
  connect(Debut, &QPushButton::clicked, this, [this] {
    fenetre_.aller_debut();
    actualiser();
  });
  connect(Precedent, &QPushButton::clicked, this, [this] {
    fenetre_.precedent();
    actualiser();
  });
  connect(Suivant, &QPushButton::clicked, this, [this] {
    fenetre_.suivant();
    actualiser();
  });
  connect(Fin, &QPushButton::clicked, this, [this] {
    fenetre_.aller_fin();
    actualiser();
  });

  auto* etiquettes = new QHBoxLayout;
  Label_du = new QLabel(QStringLiteral("Du:"), this);
  Label_au = new QLabel(QStringLiteral("Au:"), this);
  Label_moy = new QLabel(QStringLiteral("Moy:"), this);
  for (auto* l : {Label_du, Label_au, Label_moy}) etiquettes->addWidget(l);
  colonne->addLayout(etiquettes);

  auto* chart = new QChart;
  chart->legend()->hide();
  Serie_valeurs = new QLineSeries;
  Serie_moyenne = new QLineSeries;
  Serie_moyenne->setColor(Qt::red);
  chart->addSeries(Serie_valeurs);
  chart->addSeries(Serie_moyenne);
  axe_x_ = new QDateTimeAxis;
  axe_x_->setFormat(QStringLiteral("dd/MM hh:mm"));
  axe_x_->setTickCount(4);
  axe_y_ = new QValueAxis;
  chart->addAxis(axe_x_, Qt::AlignBottom);
  chart->addAxis(axe_y_, Qt::AlignLeft);
  for (auto* s : {Serie_valeurs, Serie_moyenne}) {
    s->attachAxis(axe_x_);
    s->attachAxis(axe_y_);
  }
  Diagramme = new QChartView(chart, this);
  Diagramme->setObjectName(QStringLiteral("Diagramme"));
  Diagramme->setMinimumHeight(220);
  colonne->addWidget(Diagramme, 1);

  auto* bas = new QHBoxLayout;
  Comparer_en_cours = bouton("Comparer_en_cours", QStringLiteral("Comparer avec les polaires en cours"));
  Comparer_reference = bouton("Comparer_reference", QStringLiteral("Comparer avec les polaires de référence"));
  Simulation = bouton("Simulation", QString());
  Simulation->setFixedWidth(28);
  Glisser = bouton("Glisser", QStringLiteral("-->"));
  Glisser->setFixedWidth(40);
  for (auto* b : {Comparer_en_cours, Comparer_reference, Simulation, Glisser}) bas->addWidget(b);
  colonne->addLayout(bas);

  // Each tick is one step of `pas_glisse`.
  Timer_glisse.setInterval(5);
  connect(&Timer_glisse, &QTimer::timeout, this, [this] { pas_glisse(); });
  connect(Glisser, &QPushButton::clicked, this, [this] { glisser(); });
  // Starts at the wide width, so the first "-->" narrows the window.
  resize(kLargeurLarge, 560);
  // Fills the value labels once, since setting the ranges emitted no change through these
  // connections yet.
  libeller();
}

void Tpreparation_releves::montrer_reglages(const ReglagesAnalyse& r) {
  ScrollBar_girouette->setValue(r.girouette);
  ScrollBar_anemometre->setValue(r.anemometre);
  ScrollBar_loch->setValue(r.loch);
  ScrollBar_allure->setValue(r.allure);
  // The stored interval may exceed these readings' span: the bar's maximum
  // is set from them first.
  ScrollBar_intervalle->setMaximum(std::max(ScrollBar_intervalle->maximum(), r.intervalle));
  ScrollBar_intervalle->setValue(r.intervalle);
  const int i = ComboBox_source->findText(q(r.source));
  // A stored source not in the list gives -1, which falls back to the first variable.
  ComboBox_source->setCurrentIndex(std::max(i, 0));
}

ReglagesAnalyse Tpreparation_releves::reglages() const {
  ReglagesAnalyse r;
  r.girouette = ScrollBar_girouette->value();
  r.anemometre = ScrollBar_anemometre->value();
  r.loch = ScrollBar_loch->value();
  r.allure = ScrollBar_allure->value();
  r.intervalle = ScrollBar_intervalle->value();
  r.source = ComboBox_source->currentText().toStdString();
  return r;
}

void Tpreparation_releves::charger(std::vector<ReleveAnalyse> releves) {
  releves_ = std::move(releves);
  // The span is capped at 8760 and never below 1, so an empty set of readings leaves the bar at
  // 1..1.
  const int maxi = std::min(maximum_intervalle(releves_), 8760);
  ScrollBar_intervalle->setMaximum(std::max(maxi, 1));
  // The bar's value may already have been clamped by the new maximum; the window then starts on
  // the last readings.
  fenetre_.set_quarts(ScrollBar_intervalle->value());
  fenetre_.aller_fin();
  actualiser();
}

// The y range follows the plotted values only, not the averages. It starts at 0..1 when there are
// none, and a spread under 1 is widened to 1. Example: values 12.0 to 12.4 give an axis from 12 to
// 13.
void Tpreparation_releves::actualiser() {
  const auto dedans = fenetre_.dedans();
  const auto s = serie(releves_, dedans, ComboBox_source->currentText().toStdString());
  QList<QPointF> v, m;
  double bas = 0, haut = 1;
  for (std::size_t i = 0; i < s.valeurs.size(); ++i) {
    const double x = static_cast<double>(ms(s.valeurs[i].first));
    v.append({x, s.valeurs[i].second});
    // `moyennes` is read at the same index as `valeurs`: one average per value.
    m.append({x, s.moyennes[i].second});
    if (i == 0) bas = haut = s.valeurs[i].second;
    bas = std::min(bas, s.valeurs[i].second);
    haut = std::max(haut, s.valeurs[i].second);
  }
  Serie_valeurs->replace(v);
  Serie_moyenne->replace(m);
  const auto p = fenetre_.periode();
  // With no period the x axis keeps its last range and only the labels are cleared.
  if (p) {
    axe_x_->setRange(QDateTime::fromMSecsSinceEpoch(ms(p->first)), QDateTime::fromMSecsSinceEpoch(ms(p->second)));
    Label_du->setText(QStringLiteral("Du: ") + q(p->first.to_short_text()));
    Label_au->setText(QStringLiteral("Au: ") + q(p->second.to_short_text()));
  } else {
    Label_du->setText(QStringLiteral("Du:"));
    Label_au->setText(QStringLiteral("Au:"));
  }
  if (haut - bas < 1) haut = bas + 1;
  axe_y_->setRange(bas, haut);
  // The average label is empty when the window holds no readings.
  Label_moy->setText(QStringLiteral("Moy: ") + (dedans.empty() ? QString() : q(shared::format_fixed(s.moyenne, 2))));
  // Called after the chart is redrawn, with the period or nothing.
  if (periode_changee) periode_changee(p);
}

void Tpreparation_releves::glisser() {
  // The midpoint is (395 + 628) / 2 = 511: a window wider than that slides to narrow, otherwise to
  // wide. The minimum width is lowered so `resize` can reach the narrow width.
  const bool large = width() > (kLargeurEtroite + kLargeurLarge) / 2;
  largeur_visee_ = large ? kLargeurEtroite : kLargeurLarge;
  Glisser->setText(large ? QStringLiteral("<-") : QStringLiteral("->"));
  setMinimumWidth(kLargeurEtroite);
  Timer_glisse.start();
}

void Tpreparation_releves::pas_glisse() {
  const int w = width();
  if (w == largeur_visee_) {
    Timer_glisse.stop();
    return;
  }
  // At most 5 px toward the target, with a smaller last step: 628 to 395 takes 46 steps of 5, then
  // one of 3.
  const int pas = w < largeur_visee_ ? std::min(5, largeur_visee_ - w) : -std::min(5, w - largeur_visee_);
  resize(w + pas, height());
  if (width() == w) Timer_glisse.stop();  // held by the window manager
}

}  // namespace corvel::alvo::releves::ui
