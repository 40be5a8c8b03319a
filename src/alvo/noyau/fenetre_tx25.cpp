/*
 * Builds the TX25 main window out of Qt widgets. These are a tab strip with three tool pages, the
 * chart area and a fixed-width instrument panel holding the GPS box, the intake lights, the
 * position and waypoint fields, the twenty deviation lights and the cross-track bar. Every control
 * carries its name as its object name, and the lights are also kept in the `feux` map by name for
 * allumer_feux. Close, wheel and minimise events are handed to the std::function members the
 * session sets, and each handler does nothing extra when its callback is empty.
 */
#include "alvo/noyau/fenetre_tx25.hpp"

#include <QCloseEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>
#include <QWheelEvent>

#include <algorithm>
#include <utility>

#include "alvo/noyau/compas.hpp"

namespace corvel::alvo {

namespace {

// Makes one deviation light: a 9x14 coloured label named after its light and hidden until
// allumer_feux shows it.
QLabel* feu(QWidget* parent, const std::string& nom, const char* couleur) {
  auto* l = new QLabel(parent);
  l->setObjectName(QString::fromStdString(nom));
  l->setFixedSize(9, 14);
  l->setStyleSheet(QStringLiteral("background:%1; border:1px solid #333;").arg(QLatin1String(couleur)));
  l->setVisible(false);
  return l;
}

}  // namespace

TX25::TX25(QWidget* parent) : QMainWindow(parent) {
  setObjectName(QStringLiteral("TX25"));
  auto* centre = new QWidget(this);
  auto* colonne = new QVBoxLayout(centre);
  colonne->setContentsMargins(0, 0, 0, 0);
  colonne->setSpacing(0);
  onglets = new QTabWidget(centre);
  onglets->setObjectName(QStringLiteral("PageControl1"));
  // The strip keeps its height whatever the window size, so any spare height goes to the chart row
  // below it.
  onglets->setFixedHeight(kHauteurOnglets);
  // Each page gets a horizontal layout that ends in a stretch. ajouter_outil relies on this
  // stretch being the last item.
  auto page = [this](const char* nom, const QString& titre) {
    auto* w = new QWidget(onglets);
    w->setObjectName(QLatin1String(nom));
    auto* l = new QHBoxLayout(w);
    l->setContentsMargins(4, 2, 4, 2);
    l->addStretch(1);  // buttons are inserted before it, from the left
    onglets->addTab(w, titre);
    return w;
  };
  page_navigation = page("Navigation", QStringLiteral("Navigation"));
  page_routes = page("Routes", QStringLiteral("Routes"));
  page_cartographie = page("cartographie", QStringLiteral("cartographie"));
  colonne->addWidget(onglets);
  auto* rangee = new QHBoxLayout;
  rangee->setContentsMargins(0, 0, 0, 0);
  rangee->setSpacing(0);
  colonne->addLayout(rangee, 1);

  // The chart area's layout starts empty, with no margins, so whatever is added later fills it
  // edge to edge.
  zone_carte = new QWidget(centre);
  zone_carte->setObjectName(QStringLiteral("Panel_carte"));
  zone_carte->setMinimumSize(200, 200);
  auto* pile = new QVBoxLayout(zone_carte);
  pile->setContentsMargins(0, 0, 0, 0);
  // With stretch factor 1 the chart takes every pixel of width that the 247-pixel panel leaves.
  rangee->addWidget(zone_carte, 1);

  panneau = new QFrame(centre);
  panneau->setObjectName(QStringLiteral("Panel2"));
  panneau->setFixedWidth(247);
  panneau->setFrameShape(QFrame::StyledPanel);
  panneau->setStyleSheet(QStringLiteral("QFrame#Panel2{background:#20303c;} QLabel{color:#e8f0f0;}"));
  auto* col = new QVBoxLayout(panneau);

  centrale_navigation = new QPushButton(QStringLiteral("Centrale de navigation"), panneau);
  centrale_navigation->setObjectName(QStringLiteral("centrale_navigation"));
  col->addWidget(centrale_navigation);

  auto* ligne_gps = new QHBoxLayout;
  GPS1 = new QCheckBox(QStringLiteral("GPS"), panneau);
  GPS1->setObjectName(QStringLiteral("GPS1"));
  GPS1->setStyleSheet(QStringLiteral("color:#e8f0f0;"));
  Label_gps = new QLabel(QStringLiteral("Lecture GPS"), panneau);
  Label_gps->setObjectName(QStringLiteral("Label_gps"));
  ligne_gps->addWidget(GPS1);
  ligne_gps->addWidget(Label_gps);
  // The intake's lights, green discs hidden until the intake lights them.
  for (auto [voyant, nom] : {std::pair{&Image52, "Image52"}, std::pair{&Image3, "Image3"}}) {
    *voyant = new QLabel(panneau);
    (*voyant)->setObjectName(QString::fromLatin1(nom));
    (*voyant)->setFixedSize(12, 12);
    (*voyant)->setStyleSheet(QStringLiteral("background:#30d050; border-radius:6px;"));
    (*voyant)->hide();
    // The two lights sit to the right of the GPS box and its label, in the order of the list.
    ligne_gps->addWidget(*voyant);
  }
  col->addLayout(ligne_gps);

  col->addWidget(new QLabel(QStringLiteral("Position"), panneau));
  Edit_position = new QLineEdit(panneau);
  Edit_position->setObjectName(QStringLiteral("Edit_position"));
  Edit_position->setReadOnly(true);
  col->addWidget(Edit_position);

  col->addWidget(new QLabel(QStringLiteral("WP actif"), panneau));
  Edit_wp = new QLineEdit(panneau);
  Edit_wp->setObjectName(QStringLiteral("Edit_wp"));
  Edit_wp->setReadOnly(true);
  col->addWidget(Edit_wp);

  Label_distance = new QLabel(panneau);
  Label_distance->setObjectName(QStringLiteral("Label_distance"));
  col->addWidget(Label_distance);

  // Deviation lights: port on the left (Image29 nearest the centre), starboard on the right.
  auto* barre = new QWidget(panneau);
  barre->setObjectName(QStringLiteral("Panel_compas"));
  auto* lampes = new QHBoxLayout(barre);
  lampes->setSpacing(1);
  lampes->setContentsMargins(0, 0, 0, 0);
  const auto& babord = feux_babord();
  // Port lights are added in reverse and starboard lights in list order, so the lighting order
  // runs outward from the centre on both sides.
  for (auto it = babord.rbegin(); it != babord.rend(); ++it) {
    // Storing each label under its name is what lets allumer_feux match the names that compas
    // returns.
    feux[*it] = feu(barre, *it, "#d02020");
    lampes->addWidget(feux[*it]);
  }
  for (const auto& n : feux_tribord()) {
    feux[n] = feu(barre, n, "#20b020");
    lampes->addWidget(feux[n]);
  }
  barre->setFixedHeight(16);
  col->addWidget(barre);
  Label_ecart = new QLabel(panneau);
  Label_ecart->setObjectName(QStringLiteral("Label_ecart"));
  col->addWidget(Label_ecart);

  // The cross-track bar: the marker slides either side of its centre.
  auto* barre_xte = new QWidget(panneau);
  barre_xte->setObjectName(QStringLiteral("barre_xte"));
  barre_xte->setFixedSize(kLargeurBarreXte, 14);
  Image_xte = new QLabel(QStringLiteral("▼"), barre_xte);
  Image_xte->setObjectName(QStringLiteral("Image_xte"));
  Image_xte->setFixedSize(12, 14);
  // The marker starts at kCentreXte and stays hidden until placer_xte is given a position.
  Image_xte->move(kCentreXte, 0);
  Image_xte->hide();
  col->addWidget(barre_xte);
  Label_xte = new QLabel(panneau);
  Label_xte->setObjectName(QStringLiteral("Label_xte"));
  col->addWidget(Label_xte);
  col->addStretch(1);
  rangee->addWidget(panneau);

  setCentralWidget(centre);
}

// This assumes the page was made by the constructor's `page` lambda. Its layout must be a
// QHBoxLayout ending in a stretch, or the static_cast and count() - 1 do not hold.
void TX25::ajouter_outil(QWidget* page, QWidget* outil) {
  auto* l = static_cast<QHBoxLayout*>(page->layout());
  outil->setParent(page);
  // Inserting just before the trailing stretch keeps the tools packed to the left in the order
  // they were added.
  l->insertWidget(l->count() - 1, outil);
}

void TX25::placer_xte(std::optional<int> x) {
  if (!x) {
    Image_xte->hide();
    return;
  }
  // The clamp keeps the 12-pixel marker inside the 240-pixel bar: x = 300 becomes 228 and x = -5
  // becomes 0.
  Image_xte->move(std::clamp(*x, 0, kLargeurBarreXte - Image_xte->width()), 0);
  Image_xte->show();
}

void TX25::allumer_feux(const std::vector<std::string>& allumes) {
  // Every light is hidden first, so the result depends only on `allumes`. Unknown names are
  // skipped, and an empty list leaves every light dark.
  for (auto& [nom, l] : feux) l->setVisible(false);
  for (const auto& n : allumes)
    if (auto it = feux.find(n); it != feux.end()) it->second->setVisible(true);
}

void TX25::closeEvent(QCloseEvent* e) {
  // With no callback set the window always closes. A callback returning false ignores the event,
  // so the window stays open.
  if (avant_fermeture && !avant_fermeture()) {
    e->ignore();
    return;
  }
  e->accept();
}

void TX25::wheelEvent(QWheelEvent* e) {
  // The wheel is forwarded only when a callback is set and the pointer lies inside the chart
  // area's geometry. A negative vertical angle delta counts as turned down.
  if (molette && zone_carte->geometry().contains(e->position().toPoint())) 
    molette(e->angleDelta().y() < 0, e->globalPosition().toPoint());
  // The event is accepted even when it is not forwarded, so it does not travel on to a parent.
  e->accept();
}

}  // namespace corvel::alvo

namespace corvel::alvo {

// The base handler runs first, and only window-state changes are looked at here.
void TX25::changeEvent(QEvent* e) {
  QMainWindow::changeEvent(e);
  if (e->type() != QEvent::WindowStateChange || !reduite) return;
  const bool avant = static_cast<QWindowStateChangeEvent*>(e)->oldState() & Qt::WindowMinimized;
  const bool maintenant = windowState() & Qt::WindowMinimized;
  // The callback fires only when the minimised flag actually flips, so maximising or restoring a
  // window that is not minimised calls nothing.
  if (avant != maintenant) reduite(maintenant);
}

}  // namespace corvel::alvo
