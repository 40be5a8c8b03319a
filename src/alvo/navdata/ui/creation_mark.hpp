#pragma once
// Tcreation_mark, "Création de marques de navigation": a new mark (the
// position is clicked on the chart or typed) or a post-it note (opened at
// the clicked point, its position already set).
#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>

#include <array>
#include <optional>

#include "alvo/navdata/ui/champs_position.hpp"
#include "alvo/navdata/ui/services_marques.hpp"

namespace corvel::alvo::navdata::ui {

enum class Genre { Marque, PostIt };

inline constexpr const char* kLegendeCreation = "Création de marques de navigation";
inline constexpr QSize kTailleCreationMarque{432, 342};
inline constexpr QSize kTailleCreationPostIt{279, 190};
inline constexpr const char* kIconePostIt = "Postit.bmp";

class Tcreation_mark : public QDialog {
  Q_OBJECT

 public:
  Tcreation_mark(ServicesMarques& services, QWidget* parent = nullptr);

  std::array<QLabel*, 5> Instructions;  // Label1 ... Label5
  QLineEdit* Nom_court;
  QPlainTextEdit* Informations;
  QComboBox* Calques;
  QListWidget* Liste_icones;
  QLabel* Image_icone;
  ChampsPosition Position;
  QLineEdit* Latitude;   // decimal degrees, as stored
  QLineEdit* Longitude;
  QLabel* Statut;
  QPushButton* Valider;
  QPushButton* Quitter;

  // A mark starts with no position (the user clicks the chart); a post-it
  // starts at `position` and opens at the screen point `ecran`.
  void ouvrir_creation(Genre genre, const shared::t_position& position, QPoint ecran);
  // The chart click while the window is open: the position fields.
  void capture_coordonnees(const shared::t_position& p);

  Genre genre() const { return genre_; }
  const std::string& icone() const { return icone_; }
  // Posts the mark; false (the window stays) when it cannot be stored.
  bool valider();

 protected:
  void closeEvent(QCloseEvent* e) override;

 private:
  void lister_icones();
  void choisir_icone(int ligne);
  void saisie_latitude();
  void saisie_longitude();
  ServicesMarques& s_;
  Genre genre_ = Genre::Marque;
  std::string icone_;
  std::optional<double> latitude_, longitude_;
};

}  // namespace corvel::alvo::navdata::ui
