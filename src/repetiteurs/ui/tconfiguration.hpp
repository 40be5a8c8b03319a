#pragma once
// TConfiguration "Configuration": per page ("Passerelle route", "météo",
// "moteur", "énergie") the boxes of its gauges, the count of checked ones,
// and "Enregistrer la configuration". A box beyond the screen's maximum is
// refused with a message.
#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QWidget>

#include <filesystem>
#include <map>
#include <string>

#include "repetiteurs/choix_jauges.hpp"

namespace corvel::repetiteurs {

class TConfiguration : public QWidget {
  Q_OBJECT

 public:
  TConfiguration(std::filesystem::path table, int largeur_ecran, int maximum, QWidget* parent);

  // The boat's stored choice into the boxes (no count twice, no refusal).
  void charger(const std::string& navire);
  const ChoixJauges& choix() const { return choix_; }
  QCheckBox* case_jauge(std::string_view cle) const;
  QLabel* compte(Page p) const { return comptes_.at(p); }

  QTabWidget* onglets;

 signals:
  void enregistre();

 private:
  void basculer(const Jauge& j, bool coche);
  void montrer_comptes();
  void enregistrer();

  std::filesystem::path table_;
  int largeur_ecran_;
  std::string navire_;
  ChoixJauges choix_;
  std::map<std::string, QCheckBox*> cases_;
  std::map<Page, QLabel*> comptes_;
};

}  // namespace corvel::repetiteurs
