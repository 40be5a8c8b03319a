#pragma once
// Treleves "Relevés": its tab "Dernier relevé" (the ship's last reading, a
// reading recorded now or as a mark, the readings deleted, the recording at
// each position for polar studies) and the anchor watch's button.
#include <QCheckBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>

#include <optional>

#include "alvo/releves/releves.hpp"

namespace corvel::alvo::releves::ui {

class Treleves : public QDialog {
  Q_OBJECT
 public:
  explicit Treleves(QWidget* parent = nullptr);

  // Shows a reading, or empty fields when the ship has none.
  void afficher(const std::optional<Releve>& r);
  bool polaires() const { return Enregistr_polaires->isChecked(); }

  QTabWidget* Onglets;
  QLabel* Label_nom;  // the ship name
  QLineEdit* Edit_date;
  QLineEdit* Edit_latitude;
  QLineEdit* Edit_longitude;
  QLineEdit* Edit_fond;
  QLineEdit* Edit_surface;
  QLineEdit* Edit_vent_apparent;
  QLineEdit* Edit_vent_reel;
  QLineEdit* Edit_sondeur;
  QLineEdit* Edit_distance;
  QLineEdit* Edit_loch;
  QLineEdit* Edit_informations;
  QPushButton* Enregistrer;
  QPushButton* Enregistrer_marque;
  QPushButton* Supprimer;
  QCheckBox* Enregistr_polaires;
  QPushButton* Mouillage;
  QPushButton* Quitter;
};

}  // namespace corvel::alvo::releves::ui
