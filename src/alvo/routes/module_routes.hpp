#pragma once
// Routes in alvo_exe: the displayed route built on the chart (marks added,
// inserted, removed, points clicked with the route tool), stored, reloaded,
// deleted and printed; the route drawn on the chart; the active waypoint's
// window TInfo_wp; the man-overboard button.
#include <QObject>
#include <QPushButton>
#include <QToolButton>

#include <memory>
#include <string>

#include "alvo/interaction/module_interaction.hpp"
#include "alvo/navdata/module_marques.hpp"
#include "alvo/noyau/contexte.hpp"
#include "alvo/routes/course.hpp"
#include "alvo/routes/routes_stockees.hpp"
#include "alvo/routes/ui/creat_route.hpp"
#include "alvo/routes/ui/enregistrer_route.hpp"
#include "alvo/routes/ui/info_wp.hpp"
#include "alvo/routes/ui/liste_wp.hpp"
#include "alvo/routes/ui/rechercher_route.hpp"

namespace corvel::alvo::routes {

inline constexpr int kAlarmeHommeALaMer = 17;
inline constexpr const char* kMarqueMob = "MOB";

class ModuleRoutes : public Module {
 public:
  ModuleRoutes(Contexte& c, navdata::ModuleMarques& marques, interaction::ModuleInteraction& souris);
  ~ModuleRoutes() override;
  static std::vector<TableInstallation> tables();
  void enregistrer(Registre& r) override;

  const t_course& course() const { return course_; }
  const std::string& nom_route() const { return nom_route_; }
  bool outil_actif() const { return outil_->isChecked(); }

  ui::TCreat_route& creat_route() { return *creat_; }
  ui::TEnregistrer_route& enregistrer_route() { return *enregistrer_; }
  ui::Trechercher_route& rechercher_route() { return *rechercher_; }
  ui::Tliste_wp& liste_wp() { return *liste_; }
  ui::TInfo_wp& info_wp() { return *info_wp_; }
  QToolButton& bouton_outil() { return *outil_; }
  QPushButton& bouton_mob() { return *mob_; }

  // The route commands of the chart's menus, on the mark last hit.
  void ajouter_a_la_route();
  void supprimer_de_la_route();
  void inserer_a_la_route(int k);
  void creation_point_virtuel(const shared::t_position& p);
  // "Afficher" of the search window; false with the status shown on failure.
  bool afficher_route(const std::string& nom);
  // Route.txt written and opened.
  void imprimer_route();
  void homme_a_la_mer(bool presse);
  void montrer_info_wp();

 private:
  std::string marque_choisie() const;
  void nommer_si_besoin();
  void actualiser_boutons();
  void actualiser_info_wp();
  void dessiner_route(charts::ContexteCalque& cc) const;
  void redessiner();

  Contexte& c_;
  navdata::ModuleMarques& marques_;
  interaction::ModuleInteraction& souris_;
  RoutesStockees stockees_;
  t_course course_;
  std::string nom_route_;
  int compteur_ = 1;
  std::unique_ptr<QObject> contexte_qt_;
  std::unique_ptr<ui::TCreat_route> creat_;
  std::unique_ptr<ui::TEnregistrer_route> enregistrer_;
  std::unique_ptr<ui::Trechercher_route> rechercher_;
  std::unique_ptr<ui::Tliste_wp> liste_;
  std::unique_ptr<ui::TInfo_wp> info_wp_;
  QToolButton* outil_ = nullptr;
  QPushButton* sauver_ = nullptr;
  QPushButton* chercher_ = nullptr;
  QPushButton* imprimer_ = nullptr;
  QPushButton* mob_ = nullptr;
  QPushButton* bouton_info_wp_ = nullptr;
};

}  // namespace corvel::alvo::routes
