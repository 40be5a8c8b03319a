#pragma once
// The AIS window TAIS: the list of the vessels of "ais.db" with its record
// navigator, and two panels with the details of one vessel. Controls carry
// their names as object names. The purge of silent vessels runs from its
// Timer1; what a purge or "Centrer" does is given by the program.
#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QTimer>
#include <QWidget>

#include <filesystem>
#include <functional>
#include <string>

#include "shared/types.hpp"

namespace corvel::alvo::targets::ui {

inline constexpr const char* kAucunMessageAis = "Aucun message AIS";
inline constexpr const char* kNouveauxMessagesAis = "Nouveaux messages AIS";

// How the window is placed when it is shown while hidden: 1 from a mark of
// the chart (floating), 2 from the magnifier's menu (docked at the right),
// 3 from its own navigator (left where it is).
enum class PlacementAis { Flottant = 1, Ancre = 2, Inchange = 3 };

class TAIS : public QWidget {
  Q_OBJECT

 public:
  static constexpr int kIntervallePurge = 60000;
  static constexpr int kLargeur = 303;

  explicit TAIS(std::filesystem::path dossier, QWidget* parent = nullptr);

  QTableWidget* DBGrid1;
  QWidget* DBNavigator1;
  QPushButton* Premier;
  QPushButton* Precedent;
  QPushButton* Suivant;
  QPushButton* Dernier;
  QFrame* Panel1;  // message type, status, speed, accuracy
  QFrame* Panel2;  // course, heading, position, "Centrer"
  QLabel* Label_type;
  QLabel* Label_statut;
  QLabel* Label_vitesse;
  QLabel* Label_precision;
  QLabel* Label_route;
  QLabel* Label_cap;
  QLabel* Label_latitude;
  QLabel* Label_longitude;
  QPushButton* Centrer;
  QTimer Timer1;

  // End of each read cycle: re-reads the table while the window is shown.
  void rafraichir();
  // Shows a vessel by its key ("MMSI ..."); false when it has no row.
  bool montrer_navire(const std::string& cle, PlacementAis mode);

  // The vessel "Centrer" centres on (0,0 when its position is unknown).
  const shared::t_position& position_centrer() const { return centre_; }

  std::function<void()> purge;                                // Timer1 tick
  std::function<void(const shared::t_position&)> centrer;     // "Centrer"
  std::function<void()> redessiner;                           // redraw the chart
  std::function<int()> hauteur_principale;                    // the main window's height

 protected:
  void closeEvent(QCloseEvent* e) override;

 private:
  void remplir_liste();
  void aller(int ligne);
  void placer(PlacementAis mode);
  void cacher_details();

  std::filesystem::path dossier_;
  shared::t_position centre_;
  bool remplissage_ = false;
};

}  // namespace corvel::alvo::targets::ui
