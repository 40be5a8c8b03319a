#pragma once
// The radar target window Tcible_radar: one target of "arpa.db" (name,
// information, time, time to the closest point of approach). Its Timer1
// drives the purge of targets no longer reported.
#include <QLabel>
#include <QTimer>
#include <QWidget>

#include <filesystem>
#include <functional>
#include <string>

namespace corvel::alvo::targets::ui {

inline constexpr const char* kLegendeCibleRadar = "Cible radar";

class Tcible_radar : public QWidget {
  Q_OBJECT

 public:
  static constexpr int kIntervallePurge = 60000;

  explicit Tcible_radar(std::filesystem::path dossier, QWidget* parent = nullptr);

  QLabel* Nom;
  QLabel* Informations;
  QLabel* DTH;
  QLabel* TimetoCPA;
  QLabel* Label_collision;  // "Collision:"
  QLabel* Label_minutes;    // "Minutes"
  QTimer Timer1;

  // Shows the target of that name ("ARPA..."); false, and nothing shown,
  // when it has no row.
  bool montrer_cible(const std::string& nom);

  std::function<void()> purge;  // Timer1 tick

 private:
  std::filesystem::path dossier_;
};

}  // namespace corvel::alvo::targets::ui
