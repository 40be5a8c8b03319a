#pragma once
// The drawing layer in alvo_exe: the "Lignes" and "Zones" tools of the
// routes tab with their window Tdessin, points added by a right click,
// drawn on the chart, moved and deleted; the chart menu "Dessin" (save,
// delete, reload); the ship against the restricted zones (alarm 11).
#include <QMenu>
#include <QObject>
#include <QToolButton>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "alvo/dessin/dessins.hpp"
#include "alvo/dessin/trace_dessins.hpp"
#include "alvo/dessin/ui/tdessin.hpp"
#include "alvo/interaction/module_interaction.hpp"
#include "alvo/noyau/contexte.hpp"

namespace corvel::alvo::dessin {

inline constexpr int kAlarmeZone = 11;
inline constexpr int kMsgPasDessins = 28;

class ModuleDessin : public Module {
 public:
  ModuleDessin(Contexte& c, interaction::ModuleInteraction& souris);
  ~ModuleDessin() override;
  // "dessin.db" lives in the data directory itself, not in "bd": the module
  // creates it.
  static std::vector<TableInstallation> tables() { return {}; }
  void enregistrer(Registre& r) override;

  ui::Tdessin& fenetre() { return *fenetre_; }
  QMenu& menu_point() { return *menu_point_; }
  QMenu& menu_dessin() { return *menu_dessin_; }
  std::optional<Nature> mode() const { return mode_; }
  const std::string& nom() const { return nom_; }
  const std::vector<PointDessin>& points() const;

  // The drawings on the vector pane, placed by its conversion: each point's
  // pixel written back into "CX", "CY" when it changed, a small circle on
  // each point, and, with the ship's point when it is in the picture, the
  // pane's own restricted-zone test (alarm 11).
  void dessiner_vectoriel(QPainter& p, const std::function<QPointF(const shared::t_position&)>& vers_ecran,
                          std::optional<QPointF> navire);

  // The chart menu's "Dessin" commands.
  void sauvegarder();
  void supprimer_tout();
  void rechercher();

 private:
  void entrer(Nature mode);
  void sortir();
  void nouvel_objet();
  void ajouter_point(const shared::t_position& p);
  void dessiner(charts::ContexteCalque& cc);
  void tester_zones(charts::ContexteCalque& cc);
  void redessiner();
  template <class F>
  void proteger(F&& f);

  Contexte& c_;
  interaction::ModuleInteraction& souris_;
  std::unique_ptr<Dessins> dessins_;
  std::unique_ptr<QObject> contexte_qt_;
  std::unique_ptr<ui::Tdessin> fenetre_;
  std::unique_ptr<QMenu> menu_point_;
  QMenu* menu_dessin_ = nullptr;  // owned by the chart menu
  QToolButton* lignes_ = nullptr;
  QToolButton* zones_ = nullptr;
  std::optional<Nature> mode_;
  std::string nom_;
  PixelsDessins pixels_;                   // of the last drawing pass
  std::optional<std::size_t> touche_;      // the point last hit
  EtatZones etat_zones_;
  // The vector pane's side: the pixels last written and its own zone state.
  std::vector<std::pair<int, int>> pixels_vectoriels_;
  std::uint64_t version_vectoriels_ = 0;
  bool ecriture_signalee_ = false;
  EtatZones etat_zones_vectoriel_;
};

}  // namespace corvel::alvo::dessin
