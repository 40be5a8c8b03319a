#pragma once
// What the vector-chart dialogs need from the program: the mailbox, the
// shared working folder, the requests to the chart server and the vector
// view's conversions. Tests fill these with their own.
#include <QDateTime>
#include <QPoint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include "platform/registry.hpp"
#include "shared/contrats/position.hpp"

namespace corvel::alvo::vectorielle_fenetres::ui {

using contrats::t_position;

struct DistanceCap {
  double distance = 0;  // nautical miles
  double cap = 0;       // degrees
};

struct LiensFenetres {
  platform::Registry* registre = nullptr;
  std::filesystem::path dossier;  // answer files and "maree_chartsrv.db"
  // A request to the chart server: code, type, polled, position.
  std::function<void(const std::string&, const std::string&, bool, const t_position&)> requete;
  std::function<t_position()> navire;
  std::function<double()> sondeur;                         // own ship's depth, metres
  std::function<std::optional<t_position>()> centre_vue;   // position at the image centre
  // A position's point on the chart image (image pixels), the image's width
  // and its top left corner on the screen.
  std::function<std::optional<QPoint>(const t_position&)> vers_ecran;
  std::function<int()> largeur_image;
  std::function<QPoint()> origine_image;
  std::function<DistanceCap(const t_position&, const t_position&)> distance_cap;
  std::function<QDateTime()> horloge;                      // local now
  std::function<int()> decalage_ut;                        // the main window's UT offset setting
  std::function<void(const std::string&)> message;         // a fault said on the status bar
  std::function<void(int)> informer;                       // a numbered message of the program
  std::string infomaree;                                   // sponsor.ini [Chartsrv] Infomaree
};

// Great-circle distance and initial course on the sphere (the default of
// `distance_cap` when the view gives none).
DistanceCap distance_cap_spherique(const t_position& a, const t_position& b);
// "48°22,97' N  004°29,70' W"
std::string texte_position(const t_position& p);

}  // namespace corvel::alvo::vectorielle_fenetres::ui
