#pragma once
// Zoom and centring commands of the chart view: choose a chart with the
// chart-choice rules, load and draw it, centre the view, redraw the overlays,
// and tell the user (messages 1, 5 and 6) when there is nothing to do.
#include <filesystem>
#include <functional>
#include <string>

#include "alvo/charts/vue_carte.hpp"
#include "alvo/common/message_info.hpp"

namespace corvel::alvo::charts {

class NavigationCarte {
 public:
  NavigationCarte(VueCarte& vue, Informateur informateur);

  // Check box "Zoom image" and "Voir les photos satellites en navigation".
  bool zoom_image = false;
  bool voir_satellites = false;
  // Calibration handed to satellite charts; not owned.
  const ConversionSat* sat = nullptr;
  // Wraps a slow step (chart load) in the hour-glass cursor when set.
  std::function<void(const std::function<void()>&)> sablier;

  // Loads the named chart and draws it; message 1 and false when the record
  // is unusable or its picture cannot be read (the chart on screen stays).
  bool ouvrir_carte(const std::string& nom);

  void zoom(const shared::t_position& p, bool maximum);
  void dezoom(const shared::t_position& p, bool maximum);
  void centrage(const shared::t_position& p);
  void centrage_zoom_maxi(const shared::t_position& p);
  shared::t_position geo_centre() const;
  void centrage_carte();

  // The last error behind a message 1 (for the status line and the tests).
  const std::string& derniere_erreur() const { return erreur_; }

 private:
  std::vector<FicheCarte> fiches();
  bool charger(const std::string& nom, bool signaler);
  VueCarte& vue_;
  Informateur informer_;
  std::string erreur_;
};

}  // namespace corvel::alvo::charts
