#pragma once
// Tdessin: the small tool window of the drawing tools, always on top: the
// colour grid (the next points' colour) and "Nouvel objet" (a new drawing).
#include <QButtonGroup>
#include <QPushButton>
#include <QWidget>

#include <string>

namespace corvel::alvo::dessin::ui {

class Tdessin : public QWidget {
  Q_OBJECT

 public:
  explicit Tdessin(QWidget* parent = nullptr);

  QWidget* ColorGrid1;
  QButtonGroup* grille;       // one checkable button per colour, id = grid index
  QPushButton* Nouvel_objet;  // "Nouvel objet"

  // The chosen colour's name ("Foreground").
  std::string couleur() const;
  void choisir_couleur(int index);

 signals:
  void fermee();

 protected:
  void closeEvent(QCloseEvent* e) override;
};

}  // namespace corvel::alvo::dessin::ui
