#include "centrale/choix_peripherique.hpp"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>

#include <utility>

#include "centrale/peripheriques.hpp"

namespace corvel::centrale {

namespace {

QString q(const std::string& s) { return QString::fromStdString(s); }

class ListePeripheriques : public QComboBox {
 public:
  ListePeripheriques(QWidget* parent, std::function<void()> avant_ouverture)
      : QComboBox(parent), avant_ouverture_(std::move(avant_ouverture)) {}
  void showPopup() override {
    avant_ouverture_();
    QComboBox::showPopup();
  }

 private:
  std::function<void()> avant_ouverture_;
};

}  // namespace

ChoixPeripherique::ChoixPeripherique(QWidget* parent, std::function<void(const std::string&)> choisi)
    : QWidget(parent), choisi_(std::move(choisi)) {
  auto* titre = new QLabel(QString::fromUtf8("Périphérique"), this);
  titre->setGeometry(0, 0, 76, 22);
  edit_ = new QLineEdit(this);
  edit_->setObjectName("EditPeripherique");
  edit_->setPlaceholderText(QString::fromUtf8("aucun"));
  edit_->setGeometry(76, 0, 150, 22);
  connect(edit_, &QLineEdit::editingFinished, this, [this] {
    const std::string chemin = edit_->text().trimmed().toStdString();
    if (courant_ && chemin != *courant_) choisi_(chemin);
  });
  liste_ = new ListePeripheriques(this, [this] { remplir(); });
  liste_->setObjectName("ComboBoxPeripherique");
  liste_->setGeometry(230, 0, 180, 22);
  connect(liste_, &QComboBox::activated, this, [this](int i) {
    const std::string chemin = liste_->itemData(i).toString().toStdString();
    if (courant_ && chemin != *courant_) choisi_(chemin);
  });
  afficher(std::nullopt);
}

void ChoixPeripherique::afficher(std::optional<std::string> courant) {
  courant_ = std::move(courant);
  edit_->setEnabled(courant_.has_value());
  liste_->setEnabled(courant_.has_value());
  edit_->setText(q(courant_.value_or("")));
  remplir();
}

void ChoixPeripherique::remplir() {
  liste_->clear();
  if (!courant_) return;
  const std::string& courant = *courant_;
  int choisi = -1;
  for (const Peripherique& p : peripheriques_presents()) {
    if (p.chemin == courant) choisi = liste_->count();
    liste_->addItem(q(libelle_peripherique(p)), q(p.chemin));
  }
  if (!courant.empty() && choisi < 0) {
    // A device that is not there now, or one the enumeration does not list
    // (a pseudo-terminal): still the slot's choice.
    liste_->insertItem(0, q(peripherique_present(courant) ? courant : courant + " (absent)"), q(courant));
    choisi = 0;
  }
  liste_->addItem(QString::fromUtf8("Aucun périphérique"), QString());
  liste_->setCurrentIndex(choisi);
}

}  // namespace corvel::centrale
