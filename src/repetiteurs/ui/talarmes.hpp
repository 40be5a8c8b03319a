#pragma once
// TAlarmes "Alarmes": a picture of the boat with six markers (four alarm
// inputs, two relays) dragged into place and named, red when on and green
// when off from the boat's last event; "Valider", "Annuler", "Reset", and
// the button that shows the box's control panel.
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QWidget>

#include <array>
#include <filesystem>
#include <functional>
#include <string>

#include "repetiteurs/tableau_alarmes.hpp"

namespace corvel::repetiteurs {

class Marqueur;

class TAlarmes : public QWidget {
  Q_OBJECT

 public:
  TAlarmes(std::filesystem::path dossier, std::function<std::string()> navire, QWidget* parent);

  // FormShow: the boat's markers, picture and states.
  void charger();
  ConfigTableau config() const;
  Marqueur* marqueur(int i) const { return marqueurs_[i]; }
  bool allume(int i) const { return allumes_[i]; }
  QString legende() const { return Etat->text(); }

  QLabel* Image;
  QComboBox* Fond;
  QLineEdit* Edit;  // in the group "Alarme sélectionnéz"
  QPushButton* Valider;
  QPushButton* Annuler;
  QPushButton* Reset;
  QPushButton* Panneau;
  QLabel* Etat;

 signals:
  void panneau_demande();

 private:
  friend class Marqueur;
  void selectionner(int i);
  void appliquer(const ConfigTableau& c);
  void montrer_fond(int i);
  void montrer_etats();
  ConfigTableau defaut() const;

  std::filesystem::path dossier_;
  std::function<std::string()> navire_;
  std::array<Marqueur*, kMarqueurs> marqueurs_{};
  std::array<bool, kMarqueurs> allumes_{};
  int choisi_ = -1;
  int haut_noms_ = 40;
};

// A marker: a dot and its name, dragged with the mouse.
class Marqueur : public QLabel {
  Q_OBJECT

 public:
  Marqueur(TAlarmes* tableau, int indice);
  void nommer(const QString& nom);
  QString nom() const { return nom_; }
  void colorer(bool allume);

 protected:
  void mousePressEvent(QMouseEvent* e) override;
  void mouseMoveEvent(QMouseEvent* e) override;

 private:
  TAlarmes* tableau_;
  int indice_;
  QString nom_;
  QPoint prise_;
};

// The boat pictures: 0 "Monocoque", 1 "Multicoques", 2 "Moteur".
QPixmap image_bateau(int fond, QSize taille);

}  // namespace corvel::repetiteurs
