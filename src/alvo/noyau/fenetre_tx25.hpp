#pragma once
// The main window TX25: the raster chart pane, the instrument panel with the
// GPS box, the course-deviation lights, the position, waypoint and
// cross-track displays, and the "Centrale de navigation" button. Controls
// carry their names as object names. The window holds no logic: the session
// fills it and listens to it.
#include <QCheckBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QPushButton>
#include <QTabWidget>

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace corvel::alvo {

class TX25 : public QMainWindow {
  Q_OBJECT

 public:
  explicit TX25(QWidget* parent = nullptr);

  // The 72-pixel tab strip: "Navigation" (first), "Routes", "cartographie";
  // each page is the tool panel of its mode, where modules add their buttons.
  static constexpr int kHauteurOnglets = 72;
  QTabWidget* onglets;
  QWidget* page_navigation;
  QWidget* page_routes;
  QWidget* page_cartographie;
  // Adds a tool to a page of the tab strip, after those already there.
  static void ajouter_outil(QWidget* page, QWidget* outil);
  QWidget* zone_carte;     // holds the raster chart pane
  QFrame* panneau;         // the instrument panel
  QCheckBox* GPS1;
  QLabel* Label_gps;
  QLabel* Image52;  // fix light: a position was received lately
  QLabel* Image3;   // data light: sentences have arrived since the intake was switched on
  QPushButton* centrale_navigation;  // "Centrale de navigation"
  QLineEdit* Edit_position;          // the ship's position texts
  QLineEdit* Edit_wp;                // the active waypoint
  QLabel* Label_distance;            // "Distance: ..."
  QLabel* Label_xte;                 // "XTE: ..."
  QLabel* Image_xte;                 // the cross-track marker
  QLabel* Label_ecart;               // course deviation value
  std::map<std::string, QLabel*> feux;  // the 20 deviation lights by name

  // The cross-track marker at `x` in its bar (ownship::affichage_wp places
  // it); hidden without an active waypoint.
  static constexpr int kLargeurBarreXte = 240;
  static constexpr int kCentreXte = 111;
  void placer_xte(std::optional<int> x);

  // Lights exactly the named deviation lights.
  void allumer_feux(const std::vector<std::string>& allumes);

  // The window was minimised (true) or restored (false).
  std::function<void(bool)> reduite;
  // Asked before the window closes; false keeps it open.
  std::function<bool()> avant_fermeture;
  // Mouse wheel over the chart: true when turned down, and where the
  // pointer was (global coordinates).
  std::function<void(bool, QPoint)> molette;

 protected:
  void closeEvent(QCloseEvent* e) override;
  void wheelEvent(QWheelEvent* e) override;
  void changeEvent(QEvent* e) override;
};

}  // namespace corvel::alvo
