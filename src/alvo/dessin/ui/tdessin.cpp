#include "alvo/dessin/ui/tdessin.hpp"

#include <QCloseEvent>
#include <QGridLayout>
#include <QToolButton>
#include <QVBoxLayout>

#include "alvo/dessin/couleurs.hpp"

namespace corvel::alvo::dessin::ui {

// Builds the drawing tool window: one checkable button per grid colour in an exclusive group whose
// ids are the grid indexes, four to a row, above the "Nouvel objet" button, with the start colour
// checked. couleur() reads the checked button back as a colour name, and closeEvent reports an
// accepted close through fermee().
Tdessin::Tdessin(QWidget* parent) : QWidget(parent, Qt::Tool | Qt::WindowStaysOnTopHint) {
  setObjectName(QStringLiteral("Tdessin"));
  setWindowTitle(QStringLiteral("Dessin"));
  auto* colonne = new QVBoxLayout(this);
  ColorGrid1 = new QWidget(this);
  ColorGrid1->setObjectName(QStringLiteral("ColorGrid1"));
  auto* cases = new QGridLayout(ColorGrid1);
  cases->setSpacing(2);
  cases->setContentsMargins(0, 0, 0, 0);
  grille = new QButtonGroup(this);
  // Exclusive, so checking a colour unchecks the previous one and at most one id is checked at a
  // time.
  grille->setExclusive(true);
  const auto& couleurs = grille_couleurs();
  for (int i = 0; i < static_cast<int>(couleurs.size()); ++i) {
    auto* b = new QToolButton(ColorGrid1);
    const QString nom = QString::fromLatin1(couleurs[i].nom.data(), static_cast<int>(couleurs[i].nom.size()));
    b->setObjectName(nom);
    b->setToolTip(nom);
    b->setCheckable(true);
    b->setFixedSize(24, 24);
    // Each button shows its colour through the stylesheet; the checked one gets a thicker black
    // border.
    b->setStyleSheet(QStringLiteral("QToolButton{background:%1;border:1px solid #808080;}"
                                    "QToolButton:checked{border:3px solid #000000;}")
                         .arg(couleurs[i].couleur.name()));
    grille->addButton(b, i);
    // Four columns: index 9 lands at row 2, column 1.
    cases->addWidget(b, i / 4, i % 4);
  }
  colonne->addWidget(ColorGrid1);
  Nouvel_objet = new QPushButton(QStringLiteral("Nouvel objet"), this);
  Nouvel_objet->setObjectName(QStringLiteral("Nouvel_objet"));
  colonne->addWidget(Nouvel_objet);
  choisir_couleur(kCouleurDepart);
}

std::string Tdessin::couleur() const {
  const int i = grille->checkedId();
  const auto& couleurs = grille_couleurs();
  // checkedId is -1 when no button is checked, and the start colour's name is returned then.
  return std::string(couleurs[i >= 0 && i < static_cast<int>(couleurs.size()) ? i : kCouleurDepart].nom);
}

void Tdessin::choisir_couleur(int index) {
  // An index with no button leaves the current choice unchanged.
  if (auto* b = grille->button(index)) b->setChecked(true);
}

void Tdessin::closeEvent(QCloseEvent* e) {
  QWidget::closeEvent(e);
  // fermee is emitted only if the event is still accepted after the base handler has run.
  if (e->isAccepted()) emit fermee();
}

}  // namespace corvel::alvo::dessin::ui
