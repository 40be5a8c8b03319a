#include "alvo/navdata/ui/rechercher_zone.hpp"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include <algorithm>
#include <stdexcept>

namespace corvel::alvo::navdata::ui {

Trechercher_zone::Trechercher_zone(ServicesMarques& services, QWidget* parent) : QDialog(parent), s_(services) {
  setObjectName("Trechercher_zone");
  setWindowTitle(QString::fromUtf8(kLegendeRecherche));
  setModal(false);
  auto* v = new QVBoxLayout(this);
  Edit_nom = new QLineEdit(this);
  Edit_nom->setObjectName("Edit_nom");
  ListBox1 = new QListWidget(this);
  ListBox1->setObjectName("ListBox1");
  Centrer = new QPushButton("Centrer", this);
  Centrer->setObjectName("Centrer");
  Aller_a = new QPushButton(QString::fromUtf8("Aller à"), this);
  Aller_a->setObjectName("Aller_a");
  v->addWidget(Edit_nom);
  v->addWidget(ListBox1);
  auto* b = new QHBoxLayout;
  b->addWidget(Centrer);
  b->addWidget(Aller_a);
  v->addLayout(b);
  connect(ListBox1, &QListWidget::currentTextChanged, Edit_nom, &QLineEdit::setText);
  connect(ListBox1, &QListWidget::itemDoubleClicked, this, [this] { centrer(); });
  connect(Centrer, &QPushButton::clicked, this, [this] { centrer(); });
  connect(Aller_a, &QPushButton::clicked, this, [this] { aller_a(); });
  resize(260, 320);
}

void Trechercher_zone::ouvrir() {
  ListBox1->clear();
  Edit_nom->clear();
  std::vector<std::string> noms;
  for (const auto& m : s_.marques->toutes()) noms.push_back(m.nom);
  std::sort(noms.begin(), noms.end());
  for (const auto& n : noms) ListBox1->addItem(QString::fromStdString(n));
  show();
  raise();
  activateWindow();
}

bool Trechercher_zone::centrer() {
  const auto m = s_.marques->lire(Edit_nom->text().toStdString());
  if (!m) {
    Edit_nom->setText(QString::fromUtf8(kZoneIntrouvable));
    return false;
  }
  // The mark must show where the view goes.
  activation_calque(m->nom);
  if (s_.centrer) s_.centrer(m->position);
  close();
  return true;
}

bool Trechercher_zone::activation_calque(const std::string& nom) {
  const auto m = s_.marques->lire(nom);
  if (!m) return false;
  if (s_.afficher_calque) s_.afficher_calque(m->calque);
  return true;
}

bool Trechercher_zone::aller_a() {
  const std::string nom = Edit_nom->text().toStdString();
  try {
    if (!s_.activer_wp || !s_.activer_wp(nom)) {
      Edit_nom->setText(QString::fromUtf8(kZoneIntrouvable));
      return false;
    }
  } catch (const std::exception& e) {
    // A bad name or an unreadable marks table: said in the field, nothing changed.
    Edit_nom->setText(QString::fromStdString(e.what()));
    return false;
  }
  close();
  if (ouvrir_info_wp) ouvrir_info_wp(nom);
  return true;
}

}  // namespace corvel::alvo::navdata::ui
