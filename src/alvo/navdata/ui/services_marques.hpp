#pragma once
// What the mark dialogs need from the rest of the program, as plain
// functions, so that they also run alone (tests): the store, the layers, the
// chart, the active waypoint, the route on screen, the radar targets, the
// GSM link, the desktop and the file choosers. An unset function means
// "nothing there" (no route, no GSM program, no radar target...).
#include <QString>
#include <QUrl>

#include <array>
#include <functional>
#include <string>
#include <vector>

#include "alvo/common/message_info.hpp"
#include "alvo/navdata/calques.hpp"
#include "alvo/navdata/marques.hpp"
#include "shared/types.hpp"

class QWidget;

namespace corvel::alvo::navdata::ui {

struct ServicesMarques {
  Marques* marques = nullptr;
  std::function<std::array<std::string, kDernierCalque>()> noms_calques;
  std::function<void(int calque)> afficher_calque;
  std::function<void()> redessiner;
  // Raster view: centre on the point at the most detailed chart.
  std::function<void(const shared::t_position&)> centrer;
  // Makes the mark the active waypoint; false when it is not in the store.
  std::function<bool(const std::string&)> activer_wp;
  std::function<std::string()> wp_actif;
  std::function<std::vector<std::string>()> route_affichee;
  // The mark the cursor last hit on the chart ("" when none).
  std::function<std::string()> derniere_marque;
  std::function<bool(const std::string&)> est_cible_radar;
  std::function<void(const std::string&)> ouvrir_cible_radar;
  std::function<bool()> gsm_present;
  std::function<bool(int numero)> envoyer_gsm;
  std::function<bool(const QUrl&)> ouvrir_document;
  // A file chosen by the user; empty when cancelled.
  std::function<QString(QWidget* parent, const QString& titre, const QString& dossier, const QString& filtre)>
      choisir_fichier;
  Informateur informer;
  // An error nothing else reports (status bar).
  std::function<void(const std::string&)> signaler;

  // The layer names, the defaults when no function is set.
  std::array<std::string, kDernierCalque> calques() const;
};

}  // namespace corvel::alvo::navdata::ui
