#pragma once
// Trechercher_zone, "Rechercher une marque de navigation": every mark name in
// order; "Centrer" shows the chosen mark on the raster view, "Aller à" makes
// it the active waypoint.
#include <QDialog>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

#include <functional>
#include <string>

#include "alvo/navdata/ui/services_marques.hpp"

namespace corvel::alvo::navdata::ui {

inline constexpr const char* kLegendeRecherche = "Rechercher une marque de navigation";
inline constexpr const char* kZoneIntrouvable = "Zone introuvabe en base de données";

class Trechercher_zone : public QDialog {
  Q_OBJECT

 public:
  Trechercher_zone(ServicesMarques& services, QWidget* parent = nullptr);

  QLineEdit* Edit_nom;     // the name chosen or typed
  QListWidget* ListBox1;   // the names, sorted
  QPushButton* Centrer;
  QPushButton* Aller_a;

  void ouvrir();
  // Each is what its button does; false when the mark is not in the store.
  bool centrer();
  bool aller_a();
  // Shows the layer of the mark `nom`; false when there is no such mark.
  bool activation_calque(const std::string& nom);

  // Opens the waypoint information window after "Aller à".
  std::function<void(const std::string&)> ouvrir_info_wp;

 private:
  ServicesMarques& s_;
};

}  // namespace corvel::alvo::navdata::ui
