/*
 * Builds the non-modal two-tab ship window. All bars and their fields are created first and stored
 * by number. The groupe helper then moves them into their group boxes through barre(n) and
 * champ(n), so the bars must exist before any group is built. Hidden groups still own their bars,
 * so their values can still be set and read.
 */
#include "alvo/navire_vent/ui/informations_navire.hpp"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "alvo/navire_vent/barres.hpp"

namespace corvel::alvo::navire_vent::ui {

namespace {

// The field names the form gives each bar's field.
constexpr std::array<const char*, 11> kNomsChamps = {"edit7",  "edit8",  "Edit14", "Edit15", "Edit16", "Edit17",
                                                     "Edit19", "Edit20", "ravs",   "Edit21", "Edit22"};

// Creates a named, fixed-width line edit. Its name is the one the field keeps in the form.
QLineEdit* ligne(QWidget* parent, const char* nom, int largeur) {
  auto* e = new QLineEdit(parent);
  e->setObjectName(QLatin1String(nom));
  e->setFixedWidth(largeur);
  return e;
}

}  // namespace

Tinformations_navire::Tinformations_navire(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("Tinformations_navire"));
  setWindowTitle(QStringLiteral("Informations navire"));
  setModal(false);
  auto* racine = new QVBoxLayout(this);
  pages = new QTabWidget(this);
  pages->setUsesScrollButtons(false);
  racine->addWidget(pages);

  page_simulation = new QWidget(pages);
  page_simulation->setObjectName(QStringLiteral("page_simulation"));
  auto* colonne = new QVBoxLayout(page_simulation);
  // kNomsChamps holds eleven names and the bar arrays eleven slots, so kNombreBarres must not
  // exceed 11.
  for (int n = 1; n <= kNombreBarres; ++n) {
    const auto b = borne(n);
    auto* s = new QScrollBar(Qt::Horizontal, page_simulation);
    s->setObjectName(QStringLiteral("ScrollBar%1").arg(n));
    // The bar's value starts at Qt's default and is clamped into [mini, maxi]. The field below is
    // filled from that clamped value, so field and bar agree from the start.
    s->setRange(b.mini, b.maxi);
    s->setPageStep(b.vitesse ? 10 : 10);
    s->setMinimumWidth(160);
    barres_[static_cast<std::size_t>(n - 1)] = s;
    auto* e = ligne(page_simulation, kNomsChamps[static_cast<std::size_t>(n - 1)], 56);
    e->setAlignment(Qt::AlignRight);
    e->setText(QString::fromStdString(texte_barre(n, s->value())));
    champs_[static_cast<std::size_t>(n - 1)] = e;
  }
  // A group of a direction bar (or a single bar) and, below, a speed bar.
  auto groupe = [&](const QString& titre, const char* nom, int cap, int vitesse, const QString& libelle) {
    auto* g = new QGroupBox(titre, page_simulation);
    g->setObjectName(QLatin1String(nom));
    auto* grille = new QGridLayout(g);
    int rang = 0;
    for (int n : {cap, vitesse}) {
      if (n == 0) continue;
      const bool est_vitesse = borne(n).vitesse;
      grille->addWidget(new QLabel(est_vitesse ? QStringLiteral("Vit.:") : libelle, g), rang, 0);
      grille->addWidget(barre(n), rang, 1);
      grille->addWidget(champ(n), rang, 2);
      grille->addWidget(new QLabel(est_vitesse ? QStringLiteral("Nds") : QStringLiteral("°"), g), rang, 3);
      ++rang;
    }
    colonne->addWidget(g);
    return g;
  };
  groupe_fond = groupe(QStringLiteral("Route fond"), "GroupBox_fond", kFondCap, kFondVitesse, QStringLiteral("Cap:"));
  // The ground-track group is also disabled, so its bars stay read-only if it is ever shown.
  groupe_fond->setEnabled(false);
  groupe_surface = groupe(QStringLiteral("Route surface"), "GroupBox_surface", kSurfaceCap, kSurfaceVitesse,
                          QStringLiteral("Cap:"));
  groupe_apparent = groupe(QStringLiteral("Vent apparent"), "GroupBox_apparent", kApparentCap, kApparentVitesse,
                           QStringLiteral("Gis.:"));
  // The form keeps these three hidden; their bars are still the storage.
  groupe_fond->hide();
  groupe_surface->hide();
  groupe_apparent->hide();
  // These three groups are not kept; their bars stay reachable through barre(n).
  groupe(QStringLiteral("Vent géographique"), "GroupBox_vent", kVentCap, kVentVitesse, QStringLiteral("Org.:"));
  groupe(QStringLiteral("Remontée au vent"), "GroupBox_remontee", kRemontee, 0, QStringLiteral("Angle:"));
  groupe(QStringLiteral("Courant"), "GroupBox_courant", kCourantCap, kCourantVitesse, QStringLiteral("Dir.:"));

  simulationbox = new QCheckBox(QStringLiteral("Simulation active"), page_simulation);
  simulationbox->setObjectName(QStringLiteral("simulationbox"));
  colonne->addWidget(simulationbox);

  auto* position = new QGroupBox(QStringLiteral("Position"), page_simulation);
  auto* gp = new QGridLayout(position);
  // Each pair of rows holds degrees, minutes and a one-letter hemisphere, in that column order.
  Edit1 = ligne(position, "Edit1", 40);
  Edit2 = ligne(position, "Edit2", 70);
  Edit5 = ligne(position, "Edit5", 24);
  Edit3 = ligne(position, "Edit3", 40);
  Edit4 = ligne(position, "Edit4", 70);
  Edit6 = ligne(position, "Edit6", 24);
  gp->addWidget(new QLabel(QStringLiteral("Latitude"), position), 0, 0);
  gp->addWidget(Edit1, 0, 1);
  gp->addWidget(new QLabel(QStringLiteral("°"), position), 0, 2);
  gp->addWidget(Edit2, 0, 3);
  gp->addWidget(new QLabel(QStringLiteral("'"), position), 0, 4);
  gp->addWidget(Edit5, 0, 5);
  gp->addWidget(new QLabel(QStringLiteral("Longitude"), position), 1, 0);
  gp->addWidget(Edit3, 1, 1);
  gp->addWidget(new QLabel(QStringLiteral("°"), position), 1, 2);
  gp->addWidget(Edit4, 1, 3);
  gp->addWidget(new QLabel(QStringLiteral("'"), position), 1, 4);
  gp->addWidget(Edit6, 1, 5);
  Button1 = new QPushButton(QStringLiteral("Valider la position du navire"), position);
  Button1->setObjectName(QStringLiteral("Button1"));
  // The button spans all six columns below the two position rows.
  gp->addWidget(Button1, 2, 0, 1, 6);
  colonne->addWidget(position);
  Quitter = new QPushButton(QStringLiteral("Quitter"), page_simulation);
  Quitter->setObjectName(QStringLiteral("Quitter"));
  colonne->addWidget(Quitter, 0, Qt::AlignRight);
  // QDialog::close only hides the window, because it is not set to delete on close. Its widgets
  // and bars therefore survive for the next showing.
  connect(Quitter, &QPushButton::clicked, this, &QDialog::close);
  pages->addTab(page_simulation, QStringLiteral("Paramètres de simulation"));

  page_generale = new QWidget(pages);
  page_generale->setObjectName(QStringLiteral("page_generale"));
  auto* g2 = new QVBoxLayout(page_generale);
  auto* l = new QHBoxLayout;
  l->addWidget(new QLabel(QStringLiteral("Nom court du navire :"), page_generale));
  Edit9 = ligne(page_generale, "Edit9", 180);
  // At most 20 characters can be typed or pasted into the short name.
  Edit9->setMaxLength(20);
  l->addWidget(Edit9);
  g2->addLayout(l);
  Valider = new QPushButton(QStringLiteral("Valider"), page_generale);
  Valider->setObjectName(QStringLiteral("Valider"));
  g2->addWidget(Valider, 0, Qt::AlignRight);
  // The stretch keeps the name row and the button at the top of the page.
  g2->addStretch(1);
  pages->addTab(page_generale, QStringLiteral("Informations générales"));
}

}  // namespace corvel::alvo::navire_vent::ui
