#pragma once
// `VoletVectoriel`: the vector chart pane's behaviour. It asks the chart
// server (through `TVueVectorielle`) for drawings, maps each frame after the
// corners answer, draws the overlays over it, watches ahead of the ship, and
// turns the tool panel, the mouse and the pop-up menu into requests.
#include <QElapsedTimer>
#include <QImage>
#include <QMenu>
#include <QPointer>
#include <QSplitter>
#include <QTimer>

#include <array>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "alvo/chartlink/vue_vectorielle.hpp"
#include "alvo/noyau/contexte.hpp"
#include "alvo/vectorielle/cartographie.hpp"
#include "alvo/vectorielle/ouvertures.hpp"
#include "alvo/vectorielle/panneau_vectoriel.hpp"
#include "alvo/vectorielle/surcouches.hpp"

namespace corvel::alvo::vectorielle {

// What other modules keep and the pane draws too; the session gives them.
struct SourcesVolet {
  std::function<std::vector<WaypointVue>()> route;      // the displayed route
  std::function<std::vector<t_position>()> trace;       // recent track
  std::function<std::vector<t_position>()> historique;  // history track
  std::function<std::optional<t_position>()> marque_rapide;
  std::function<void(const t_position&)> poser_marque_rapide;
  std::function<double()> cercle_approche;  // "cercle_approche" in force, NM
  std::function<bool()> rotation_vent;     // the main window's wind rotation (`Timer3`) is running
  DessinNavireVue dessin_navire;           // the ship's figure as on the raster pane
  DessinsVue dessins;                      // the drawing layer
  // A click on a mark in the navigation tab: activate or release it.
  std::function<void(const std::string&)> activer_ou_liberer;
};

class VoletVectoriel {
 public:
  static constexpr int kControleAvantMs = 300;   // `Timer4`
  static constexpr int kVerrouMoletteMs = 1200;  // wheel events ignored after a zoom
  static constexpr int kRedimensionMs = 150;     // the pane follows a resize
  static constexpr int kTimer2Ms = 100;          // two panes at start
  static constexpr int kSeuilGlisser = 10;       // pixels: a click or a drag

  VoletVectoriel(Contexte& c, chartlink::TVueVectorielle& vue);
  ~VoletVectoriel();

  Ouvertures ouvertures;
  SourcesVolet sources;

  // Two panes (true) or the raster pane alone.
  void afficher(bool deux_volets);
  bool deux_volets() const { return deux_volets_; }
  // The pane that last had the mouse: this one or the raster one.
  bool actif() const { return actif_; }
  // The vector pane below the raster pane (three panes reported) or beside it.
  void empiler(bool dessous);
  bool empile() const { return empile_; }

  // The requests the pane sends.
  void fixer_zoom(char lettre);
  void zoomer(bool avant, const t_position& autour);
  void centrer_sur(const t_position& p);
  void centrer_navire() { centrer_sur(c_.navire.position); }
  void basculer_rotation(bool active);
  // The position cycle's drawing step: follow the ship or redraw.
  void suivre();
  // `redessiner_surcouches` with what the pane draws from.
  void redessiner_surcouches();
  // The same once control returns to the event loop, unless a pass runs
  // before: the raster chart's redraws (many while dragging, one in each
  // cycle before `suivre`) give the pane one pass, not one each.
  void redessiner_plus_tard();
  // `controle_avant`: requests 16 and 13 ahead of the ship.
  void controle_avant();
  // `toucher_marque`: the hit mark's name, kept for the pop-up menu.
  std::optional<std::string> toucher_marque(QPoint point);
  // `deplacer_marque`: the dragged mark to a drop point.
  bool deplacer_marque(const std::string& nom, QPoint depart, QPoint arrivee);
  // The picture as shown, overlays included ("ecran_chartsrv.bmp" of the reports).
  QImage image_affichee() const;

  // Layer items of the pane's menu (layers 1 to 10).
  std::array<bool, 10>& calques() { return calques_; }
  EntreesSurcouches& options() { return options_; }

  // ---- for the session and tests ----
  PanneauVectoriel& panneau() { return *panneau_; }
  const Cartographie& cartographie() const { return carto_; }
  const SortieSurcouches& derniere_passe() const { return sortie_; }
  QTimer& Timer4() { return timer4_; }
  QTimer& Timer2() { return timer2_; }
  QMenu& menu_echelle() { return *menu_echelle_; }
  QMenu& menu_volet() { return *menu_volet_; }
  std::optional<t_position> point_restreint() const { return point_restreint_; }
  std::optional<t_position> point_profondeur() const { return point_profondeur_; }
  chartlink::TVueVectorielle& vue() { return vue_; }
  int nombre_coins() const { return nombre_coins_; }  // corners answers mapped

 private:
  void brancher_reponses();
  void construire_menus();
  void afficher_vue();
  void coins();
  void restriction(bool zone);
  void profondeur();
  void marqueur();
  void demander_profondeur();
  void placer_alarme(QPushButton* b, const t_position& point);
  void ligne_alarme(const t_position& point);
  void appui(QPoint p, Qt::MouseButton b);
  void relache(QPoint p, Qt::MouseButton b);
  void molette(QPoint p, bool vers_le_bas);
  bool interroge() const;
  ReglagesVeille veille() const;
  std::optional<WaypointVue> wp_actif() const;
  std::vector<CadreCarte> cadres_raster() const;

  Contexte& c_;
  chartlink::TVueVectorielle& vue_;
  QPointer<PanneauVectoriel> panneau_;
  QPointer<QSplitter> separateur_;
  std::unique_ptr<QMenu> menu_echelle_, menu_volet_;
  std::array<QAction*, 14> niveaux_{};
  Cartographie carto_;
  QImage fond_;      // the last frame of the server
  QImage affichee_;  // with the overlays
  EntreesSurcouches options_;
  SortieSurcouches sortie_;
  std::array<bool, 10> calques_{};
  bool deux_volets_ = false;
  bool empile_ = false;
  QAction* superposes_ = nullptr;  // pop-up menu item "Volets superposés"
  QTimer timer4_, timer2_, redimension_, redessin_;
  QElapsedTimer verrou_molette_;
  std::optional<t_position> point_restreint_, point_profondeur_;
  std::optional<t_position> dernier_navire_;  // at the last overlay pass
  QPoint depart_;
  bool bouton_gauche_ = false;
  std::optional<std::string> touchee_;  // last hit mark
  std::optional<std::string> saisie_;   // mark picked for a drag (routes tab)
  t_position cible_;                    // last click on the pane
  bool cible_connue_ = false;
  int nombre_coins_ = 0;
  bool actif_ = false;
};

}  // namespace corvel::alvo::vectorielle
