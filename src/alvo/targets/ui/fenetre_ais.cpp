/*
 * Builds the AIS window: a grid of every row of "bd/ais.db", a record navigator, and two panels
 * with one vessel's details. Grid moves and navigator buttons all go through aller, which reads
 * the row's key column and calls montrer_navire. montrer_navire reads that vessel again from the
 * table, fills the labels through details_ais, and places and shows the window when it was hidden.
 * rafraichir rebuilds the list only while the window is visible. Purge, centring, chart redraw and
 * the main window's height are callbacks set by the owner, each skipped while empty.
 */
#include "alvo/targets/ui/fenetre_ais.hpp"

#include <QCloseEvent>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QScreen>
#include <QVBoxLayout>

#include "alvo/intake/schemas.hpp"
#include "alvo/targets/ui/details_ais.hpp"
#include "platform/paths.hpp"
#include "platform/table.hpp"

namespace corvel::alvo::targets::ui {

// The rule tables, the buffer and the targets' tables are the intake's.
using namespace intake;

namespace {

QLabel* etiquette(QWidget* parent, const char* nom) {
  auto* l = new QLabel(parent);
  l->setObjectName(nom);
  return l;
}

QPushButton* bouton(QWidget* parent, const char* nom, const QString& texte) {
  auto* b = new QPushButton(texte, parent);
  b->setObjectName(nom);
  return b;
}

QString q(const std::string& s) { return QString::fromStdString(s); }

}  // namespace

TAIS::TAIS(std::filesystem::path dossier, QWidget* parent)
    : QWidget(parent, Qt::Window), dossier_(std::move(dossier)) {
  // The object names match the member names, so controls can be found by name.
  setObjectName("TAIS");
  setWindowTitle(kAucunMessageAis);

  DBGrid1 = new QTableWidget(this);
  DBGrid1->setObjectName("DBGrid1");
  DBGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
  DBGrid1->setSelectionMode(QAbstractItemView::SingleSelection);
  DBGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
  DBGrid1->verticalHeader()->hide();

  DBNavigator1 = new QWidget(this);
  DBNavigator1->setObjectName("DBNavigator1");
  auto* nav = new QHBoxLayout(DBNavigator1);
  nav->setContentsMargins(0, 0, 0, 0);
  Premier = bouton(DBNavigator1, "Premier", "|<");
  Precedent = bouton(DBNavigator1, "Precedent", "<");
  Suivant = bouton(DBNavigator1, "Suivant", ">");
  Dernier = bouton(DBNavigator1, "Dernier", ">|");
  for (auto* b : {Premier, Precedent, Suivant, Dernier}) nav->addWidget(b);

  Panel1 = new QFrame(this);
  Panel1->setObjectName("Panel1");
  Panel1->setFrameShape(QFrame::StyledPanel);
  auto* g1 = new QGridLayout(Panel1);
  Label_type = etiquette(Panel1, "Label_type");
  Label_statut = etiquette(Panel1, "Label_statut");
  Label_vitesse = etiquette(Panel1, "Label_vitesse");
  Label_precision = etiquette(Panel1, "Label_precision");
  g1->addWidget(Label_type, 0, 0, 1, 2);
  g1->addWidget(Label_statut, 1, 0, 1, 2);
  g1->addWidget(Label_vitesse, 2, 0);
  g1->addWidget(Label_precision, 2, 1);

  Panel2 = new QFrame(this);
  Panel2->setObjectName("Panel2");
  Panel2->setFrameShape(QFrame::StyledPanel);
  auto* g2 = new QGridLayout(Panel2);
  Label_route = etiquette(Panel2, "Label_route");
  Label_cap = etiquette(Panel2, "Label_cap");
  Label_latitude = etiquette(Panel2, "Label_latitude");
  Label_longitude = etiquette(Panel2, "Label_longitude");
  Centrer = bouton(Panel2, "Centrer", "Centrer");
  g2->addWidget(Label_route, 0, 0);
  g2->addWidget(Label_cap, 0, 1);
  g2->addWidget(Label_latitude, 1, 0);
  g2->addWidget(Label_longitude, 1, 1);
  g2->addWidget(Centrer, 2, 0, 1, 2);

  auto* v = new QVBoxLayout(this);
  v->setContentsMargins(2, 2, 2, 2);
  // The placement modes fix the window's size; the grid scrolls inside it.
  v->setSizeConstraint(QLayout::SetNoConstraint);
  v->addWidget(Panel1);
  v->addWidget(Panel2);
  v->addWidget(DBNavigator1);
  v->addWidget(DBGrid1, 1);
  // The panels stay hidden until montrer_navire finds a vessel; the timer is not started here.
  cacher_details();

  // The purge callback is called every 60000 ms once the owner starts Timer1.
  Timer1.setInterval(kIntervallePurge);
  connect(&Timer1, &QTimer::timeout, this, [this] {
    if (purge) purge();
  });
  connect(Centrer, &QPushButton::clicked, this, [this] {
    if (centrer) centrer(centre_);
  });
  // The navigator and the grid move one cursor: the vessel under it is shown.
  connect(DBGrid1, &QTableWidget::currentCellChanged, this, [this](int ligne, int, int, int) {
    // clear, setItem and setCurrentCell in remplir_liste all emit this signal. Without the guard,
    // each rebuild would show the vessel again and redraw the chart.
    if (!remplissage_) aller(ligne);
  });
  connect(Premier, &QPushButton::clicked, this, [this] { aller(0); });
  // On an empty grid both bounds give -1 or 0 with no row there, and aller ignores them.
  connect(Precedent, &QPushButton::clicked, this, [this] { aller(std::max(0, DBGrid1->currentRow() - 1)); });
  connect(Suivant, &QPushButton::clicked, this,
          [this] { aller(std::min(DBGrid1->rowCount() - 1, DBGrid1->currentRow() + 1)); });
  connect(Dernier, &QPushButton::clicked, this, [this] { aller(DBGrid1->rowCount() - 1); });
}

void TAIS::cacher_details() {
  Panel1->hide();
  Panel2->hide();
}

void TAIS::remplir_liste() {
  // The text of the current row's first column is kept so that the row whose key column holds the
  // same text is selected again after the rebuild.
  remplissage_ = true;
  const QString courant = DBGrid1->currentRow() >= 0 && DBGrid1->item(DBGrid1->currentRow(), 0)
                              ? DBGrid1->item(DBGrid1->currentRow(), 0)->text()
                              : QString();
  // A missing table is created, so the list shows empty instead of failing.
  auto t = platform::Table::open_or_create(platform::resolve_path(dossier_, "bd/ais.db"), schema_ais());
  const auto& champs = t.fields();
  DBGrid1->clear();
  DBGrid1->setColumnCount(static_cast<int>(champs.size()));
  QStringList titres;
  // The key column is 0 when the table has no "user_id" field.
  int cle = 0;
  for (std::size_t i = 0; i < champs.size(); ++i) {
    titres << q(champs[i].name);
    if (champs[i].name == "user_id") cle = static_cast<int>(i);
  }
  DBGrid1->setHorizontalHeaderLabels(titres);
  DBGrid1->setRowCount(t.record_count());
  int ligne = 0, retrouvee = -1;
  for (t.first(); !t.eof(); t.next(), ++ligne) {
    for (int c = 0; c < static_cast<int>(champs.size()); ++c) {
      const auto v = t.value(c);
      QString texte;
      // Doubles get a decimal comma; values of any other type leave the cell empty.
      if (std::holds_alternative<std::string>(v)) texte = q(std::get<std::string>(v));
      else if (std::holds_alternative<double>(v)) texte = q(nombre_virgule(std::get<double>(v)));
      else if (std::holds_alternative<std::int64_t>(v)) texte = QString::number(std::get<std::int64_t>(v));
      DBGrid1->setItem(ligne, c, new QTableWidgetItem(texte));
    }
    if (DBGrid1->item(ligne, cle)->text() == courant) retrouvee = ligne;
  }
  // The key column first, so that a row is read by its vessel.
  if (cle != 0) DBGrid1->horizontalHeader()->moveSection(DBGrid1->horizontalHeader()->visualIndex(cle), 0);
  // This happens while remplissage_ is still set, so the selection comes back without showing the
  // vessel again.
  if (retrouvee >= 0) DBGrid1->setCurrentCell(retrouvee, cle);
  remplissage_ = false;
}

void TAIS::rafraichir() {
  // A hidden window does no table work on each cycle.
  if (!isVisible()) return;
  remplir_liste();
  if (DBGrid1->rowCount() > 0) {
    // The title changes only from "Aucun message AIS", so a title that already shows a vessel key
    // is kept.
    if (windowTitle() == kAucunMessageAis) setWindowTitle(kNouveauxMessagesAis);
  } else {
    setWindowTitle(kAucunMessageAis);
    cacher_details();
  }
}

void TAIS::aller(int ligne) {
  if (ligne < 0 || ligne >= DBGrid1->rowCount()) return;
  // The key column is found by its header text, not its position, because moveSection only changes
  // the visual order.
  int cle = 0;
  for (int c = 0; c < DBGrid1->columnCount(); ++c)
    if (DBGrid1->horizontalHeaderItem(c)->text() == "user_id") cle = c;
  montrer_navire(DBGrid1->item(ligne, cle)->text().toStdString(), PlacementAis::Inchange);
}

bool TAIS::montrer_navire(const std::string& cle, PlacementAis mode) {
  auto t = platform::Table::open_or_create(platform::resolve_path(dossier_, "bd/ais.db"), schema_ais());
  // When the key has no row, the panels are hidden and a hidden window stays hidden.
  if (!t.locate("user_id", cle)) {
    cacher_details();
    return false;
  }
  const auto d = details_ais(t);
  Label_type->setText(q(d.type));
  setWindowTitle(q(d.cle));
  Label_statut->setText(q(d.statut));
  Label_vitesse->setText(q(d.vitesse));
  Label_precision->setText(q(d.precision));
  Label_route->setText(q(d.route));
  Label_cap->setText(q(d.cap));
  Label_latitude->setText(q(d.latitude));
  Label_longitude->setText(q(d.longitude));
  centre_ = d.centre;
  Panel1->show();
  Panel2->show();
  if (redessiner) redessiner();
  // A hidden window is placed before show() so its flags take effect. The list is filled here
  // because rafraichir skips hidden windows.
  if (!isVisible()) {
    placer(mode);
    show();
    remplir_liste();
  }
  return true;
}

void TAIS::placer(PlacementAis mode) {
  if (mode == PlacementAis::Inchange) return;
  // Without a primary screen, 1024×768 is assumed.
  const QSize ecran = QGuiApplication::primaryScreen() ? QGuiApplication::primaryScreen()->size() : QSize(1024, 768);
  if (mode == PlacementAis::Flottant) {
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setGeometry(100, 150, kLargeur, 190);
    DBNavigator1->hide();
  } else {
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    // The docked window runs from y=310 to the main window's height: a height of 900 gives 590,
    // and a negative result is clamped to 0.
    const int hauteur = (hauteur_principale ? hauteur_principale() : ecran.height()) - 310;
    setGeometry(ecran.width() - 361, 310, kLargeur, std::max(hauteur, 0));
    DBNavigator1->show();
  }
}

void TAIS::closeEvent(QCloseEvent* e) {
  // The title is reset so that the next time rows appear, the title shows "Nouveaux messages AIS".
  setWindowTitle(kAucunMessageAis);
  QWidget::closeEvent(e);
}

}  // namespace corvel::alvo::targets::ui
