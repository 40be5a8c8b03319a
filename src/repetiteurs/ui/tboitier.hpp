#pragma once
// Tboitier: the boats and the settings of each boat's monitoring box. Picking
// a row chooses the strip's boat; "Connexion au boîtier OVANTIR" asks the
// monitoring program to call the box.
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QWidget>

#include <filesystem>
#include <string>

#include "repetiteurs/jetons.hpp"

namespace corvel::repetiteurs {

class Tboitier : public QWidget {
  Q_OBJECT

 public:
  Tboitier(std::filesystem::path dossier, Mode mode, QWidget* parent);

  // Re-reads the boats, staying on `navire` (the first row when missing, or
  // in fleet mode when empty); never runs the boat choice.
  void relire(const std::string& navire);
  std::string navire_courant() const;
  // The monitoring program's columns, shown when "ovantir.exe" is installed.
  void colonnes_boitier(bool visibles);

  QTableWidget* Grille;
  QTableWidget* Station;  // the shore station's one row (serveur.db)
  QLineEdit* NouveauNom;
  QPushButton* Ajouter;
  QPushButton* Supprimer;
  QPushButton* Connexion;

 signals:
  void navire_choisi(const QString& nom);
  void connexion_demandee();
  void navire_supprime(const QString& nom);

 private:
  void ajouter();
  void supprimer();
  void modifie(QTableWidgetItem* item);
  void relire_station();
  void station_modifiee(QTableWidgetItem* item);

  std::filesystem::path dossier_, table_, serveur_;
  Mode mode_;
};

}  // namespace corvel::repetiteurs
