#pragma once
// GRIB wind in alvo_exe: the "Fichiers GRIB" items (chart menu, magnifier
// menu, and the vector pane's through ajouter_item) kept in one state; the
// viewer AlvoGrib started when they are ticked (once: redraws start none)
// and closed when they are unticked and when alvo_exe closes; the arrows at
// overlay `Grib`, in the magnifier and in the vector pane; the `vent_grib`
// service.
#include <QAction>
#include <QMenu>
#include <QPointer>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "alvo/grib/champ_grib.hpp"
#include "alvo/grib/visionneuse_lancee.hpp"
#include "alvo/interaction/module_interaction.hpp"
#include "alvo/loupe/module_loupe.hpp"
#include "alvo/noyau/contexte.hpp"

namespace corvel::alvo::grib {

inline constexpr const char* kCommandeVisionneuse = "AlvoGrib.exe";

class ModuleGrib : public Module {
 public:
  // `loupe` may be null (no magnifier).
  ModuleGrib(Contexte& c, interaction::ModuleInteraction& souris, loupe::ModuleLoupe* loupe);
  ~ModuleGrib() override;
  static std::vector<TableInstallation> tables() { return {}; }
  void enregistrer(Registre& r) override;

  // A "Fichiers GRIB" item in `menu`, in step with the others.
  QAction* ajouter_item(QMenu* menu);
  // Another module's own "Fichiers GRIB" item kept in step: its owner still
  // hears it toggle.
  void adopter_item(QAction* a);
  const std::vector<QPointer<QAction>>& items() const { return items_; }
  bool fleches() const { return fleches_; }
  // What ticking or unticking any item does: the viewer started unless it
  // is already on the bus or on its way there, or told to close.
  void cocher(bool coche);
  // 1324: the field changed; the magnifier draws it again (the chart is
  // redrawn by the session).
  void nouvelles_donnees();
  // The wind of the grid point nearest to `p`; see vent_grib.
  std::optional<shared::t_vecteur> vent(const shared::t_position& p);
  // Arrows drawn by the last chart overlay pass.
  int fleches_dessinees() const { return dessinees_; }

 private:
  void demarrer_visionneuse();
  void fermer_visionneuse();
  // The field of "gribdata.db", read again when the file changed; empty
  // when there is none (the reason told once).
  const std::vector<PointGrib>& champ();
  void dessiner_loupe(QImage& image, const charts::t_carte& carte);

  Contexte& c_;
  interaction::ModuleInteraction& souris_;
  loupe::ModuleLoupe* loupe_;
  std::vector<QPointer<QAction>> items_;
  bool fleches_ = false;
  bool synchronisation_ = false;  // items being set to the state, not clicked
  int dessinees_ = 0;
  VisionneuseLancee visionneuse_;
  bool fermee_ = false;  // alvo_exe is closing: no viewer is started any more
  std::vector<PointGrib> champ_;
  std::optional<std::filesystem::file_time_type> lu_;
  std::uintmax_t taille_lue_ = 0;
  std::string erreur_;
};

}  // namespace corvel::alvo::grib
