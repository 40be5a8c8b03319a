#pragma once
// The choice "Restaurer les bases de données" offers when alvo_exe has set
// damaged tables aside: put one back, go on to the restore program, or stop.
#include <QDialog>

#include <cstddef>
#include <vector>

#include "launcher/restauration.hpp"

class QListWidget;
class QPushButton;

namespace corvel::launcher {

struct ChoixCopie {
  enum class Action { Remettre, Programme, Annuler };
  Action action = Action::Annuler;
  std::size_t index = 0;  // the copy put back, for Remettre
};

// "mark.db, mise de côté le 12/06/2024 10:15:00": a copy as the list shows it.
QString libelle_copie(const CopieEndommagee& c);

class DialogueCopies : public QDialog {
 public:
  DialogueCopies(const std::vector<CopieEndommagee>& copies, QWidget* parent = nullptr);
  ChoixCopie choix() const { return choix_; }

 private:
  QListWidget* liste_ = nullptr;
  QPushButton* remettre_ = nullptr;
  ChoixCopie choix_;
};

// Shows the dialog and returns what the user chose.
ChoixCopie choisir_copie(QWidget* parent, const std::vector<CopieEndommagee>& copies);

}  // namespace corvel::launcher
