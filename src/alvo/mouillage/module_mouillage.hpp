#pragma once
// The anchor watch. Started, the boat's position becomes the mark
// "Mouillage" and the active waypoint; the skipper then sets the swinging
// radius ("Eloignement WP", alarm 7, checked every position cycle) and the
// depth limits on the settings' alarm page. Ended, the mark goes and the
// three alarms may be switched off.
#include <QPushButton>

#include <functional>

#include "alvo/navdata/module_marques.hpp"
#include "alvo/noyau/contexte.hpp"
#include "alvo/parametres/module_parametres.hpp"
#include "alvo/routes/module_routes.hpp"

namespace corvel::alvo::mouillage {

inline constexpr const char* kMarqueMouillage = "Mouillage";
inline constexpr const char* kActiver = "Activer le contrôle de mouillage";
inline constexpr const char* kDesactiver = "Désactiver le contrôle de mouillage";

class ModuleMouillage : public Module {
 public:
  ModuleMouillage(Contexte& c, navdata::ModuleMarques& marques, parametres::ModuleParametres& parametres,
                  routes::ModuleRoutes& routes);
  static std::vector<TableInstallation> tables() { return {}; }
  void enregistrer(Registre& r) override;

  QPushButton& bouton() { return *bouton_; }
  bool actif() const;
  void activer();
  void desactiver();

  // Asks a Yes/No question; the message box by default, for the tests.
  std::function<bool(const QString& texte)> question;

 private:
  void desarmer_alarmes();
  Contexte& c_;
  navdata::ModuleMarques& marques_;
  parametres::ModuleParametres& parametres_;
  routes::ModuleRoutes& routes_;
  QPushButton* bouton_ = nullptr;  // owned by the tab page
};

}  // namespace corvel::alvo::mouillage
