/*
 * Builds the two main-window frames as boxed horizontal rows. Each exposes its controls as public
 * pointers that other code reads and connects. All widgets are children of their frame and are
 * deleted with it.
 */
#include "alvo/navire_vent/ui/panneaux.hpp"

#include <QHBoxLayout>
#include <QLabel>

namespace corvel::alvo::navire_vent::ui {

PanneauSimulation::PanneauSimulation(QWidget* parent) : QFrame(parent) {
  setObjectName(QStringLiteral("Panel_simulation"));
  setFrameShape(QFrame::Box);
  setAutoFillBackground(true);
  auto* l = new QHBoxLayout(this);
  l->setContentsMargins(4, 2, 4, 2);
  l->addWidget(new QLabel(QStringLiteral("Simulation  Cap"), this));
  Edit1 = new QLineEdit(this);
  Edit1->setObjectName(QStringLiteral("Edit1"));
  Edit1->setFixedWidth(40);
  Edit1->setAlignment(Qt::AlignRight);
  l->addWidget(Edit1);
  l->addWidget(new QLabel(QStringLiteral("Vit."), this));
  Edit5 = new QLineEdit(this);
  Edit5->setObjectName(QStringLiteral("Edit5"));
  Edit5->setFixedWidth(48);
  Edit5->setAlignment(Qt::AlignRight);
  // The heading field stays editable, while the speed field only displays.
  Edit5->setReadOnly(true);
  l->addWidget(Edit5);
  ScrollBar2 = new QScrollBar(Qt::Horizontal, this);
  ScrollBar2->setObjectName(QStringLiteral("ScrollBar2"));
  ScrollBar2->setRange(0, 500);
  // The inverted appearance draws the maximum on the left. Starting at 500 therefore puts the
  // thumb at the end the header calls slow.
  ScrollBar2->setInvertedAppearance(true);
  ScrollBar2->setValue(500);
  ScrollBar2->setFixedWidth(120);
  l->addWidget(ScrollBar2);
  alarmes = new QPushButton(QStringLiteral("Boîtier d'alarmes"), this);
  alarmes->setObjectName(QStringLiteral("Bouton_simul"));
  l->addWidget(alarmes);
}

PanneauVent::PanneauVent(QWidget* parent) : QFrame(parent) {
  setObjectName(QStringLiteral("Panel_vent"));
  setFrameShape(QFrame::Box);
  setAutoFillBackground(true);
  auto* l = new QHBoxLayout(this);
  l->setContentsMargins(4, 2, 4, 2);
  l->addWidget(new QLabel(QStringLiteral("Vent  Rotation"), this));
  rotation = new QScrollBar(Qt::Horizontal, this);
  rotation->setObjectName(QStringLiteral("ScrollBar_rotation"));
  // The range is symmetric around 0, so the bar's centre means no rotation per tick.
  rotation->setRange(-10, 10);
  rotation->setValue(0);
  rotation->setFixedWidth(120);
  l->addWidget(rotation);
  l->addWidget(new QLabel(QStringLiteral("Force"), this));
  force = new QScrollBar(Qt::Horizontal, this);
  force->setObjectName(QStringLiteral("ScrollBar_force"));
  force->setRange(0, 500);
  force->setInvertedAppearance(true);
  force->setValue(500);
  force->setFixedWidth(120);
  l->addWidget(force);
  // Only the 300 ms interval is set here; this constructor does not start the timer.
  Timer3.setInterval(kIntervalleRotation);
}

}  // namespace corvel::alvo::navire_vent::ui
