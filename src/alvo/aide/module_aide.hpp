#pragma once
// The help menu in alvo_exe: an "Aide en ligne" button on each page of the
// tab strip opens it at the mouse pointer. It opens the help page and the
// maker's pages, starts the updater (the program then closes) and the
// remote-assistance server, which ends with the program.
#include <QPointer>

#include <filesystem>
#include <memory>
#include <vector>

#include "alvo/aide/menu_aide.hpp"
#include "alvo/aide/serveur_assistance.hpp"
#include "alvo/noyau/contexte.hpp"

class QMenu;
class QPushButton;
class QString;

namespace corvel::alvo::aide {

class ModuleAide : public Module {
 public:
  explicit ModuleAide(Contexte& c);
  ~ModuleAide() override;
  // It owns no table.
  static std::vector<TableInstallation> tables() { return {}; }
  void enregistrer(Registre& r) override;

  // The menu as the buttons last opened it (object name "Menu_aide").
  QMenu* menu() const { return menu_; }
  // The server when it has been asked for once.
  const ServeurAssistance* serveur() const { return serveur_.get(); }

 private:
  void ouvrir_menu();
  void executer(const ElementMenu& e);
  void aide_alvo();
  void ouvrir_page(const ElementMenu& e);
  void mise_a_jour();
  void assistance();
  void configurer_assistance();
  bool question(const QString& texte) const;

  Contexte& c_;
  std::filesystem::path page_aide_;  // remembered when the window is shown
  QPointer<QMenu> menu_;
  std::unique_ptr<ServeurAssistance> serveur_;
};

}  // namespace corvel::alvo::aide
