#pragma once
// Tjournal "Journal de bord": one ship's logbook entry by entry, the
// navigator (first, prior, next, last, post, cancel), "Effacer" and
// "Quitter". Only "Informations" can be typed in.
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <functional>

#include "alvo/journal/journal.hpp"

namespace corvel::alvo::journal::ui {

class Tjournal : public QDialog {
  Q_OBJECT
 public:
  explicit Tjournal(QWidget* parent = nullptr);

  // Shows an entry; `indice` is 0-based among the `compte` entries of the
  // ship, -1 when it has none.
  void afficher(const EntreeJournal& e, int indice, int compte);
  // "Informations" was typed in since the entry was shown.
  bool modifie() const { return Edit_informations->isModified(); }

  QLabel* Label_nom;  // the ship name
  QLabel* Label_numero;
  QLineEdit* Edit_date;
  QLineEdit* Edit_latitude;
  QLineEdit* Edit_longitude;
  QLineEdit* Edit_cap_fond;
  QLineEdit* Edit_vitesse_fond;
  QLineEdit* Edit_distance;
  QLineEdit* Edit_loch;
  QLineEdit* Edit_informations;
  QPushButton* Premier;
  QPushButton* Precedent;
  QPushButton* Suivant;
  QPushButton* Dernier;
  QPushButton* Valider;
  QPushButton* Annuler;
  QPushButton* Effacer;
  QPushButton* Quitter;

  // The window was closed ("Quitter", its close box, Escape or the program).
  std::function<void()> fermeture;

 protected:
  void hideEvent(QHideEvent* e) override;
};

}  // namespace corvel::alvo::journal::ui
