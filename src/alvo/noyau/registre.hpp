#pragma once
// What each feature module registers: its bus messages, its steps of the
// position cycle, its chart overlays, its menu entries, its tables and its
// close steps. The session runs them; it holds no feature of its own.
#include <QString>

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "alvo/charts/calques.hpp"
#include "alvo/noyau/contexte.hpp"
#include "alvo/noyau/etat_cycle.hpp"
#include "platform/bus_message.hpp"
#include "platform/table.hpp"
#include "shared/contrats/messages.hpp"

class QMenuBar;

namespace corvel::alvo {

using GestionnaireMessage = std::function<std::int64_t(const platform::BusMessage&)>;
using PasCycle = std::function<void(EtatCycle&)>;

struct PasEnregistre {
  EtapeCycle etape;
  std::string module;
  std::string nom;
  PasCycle pas;
};

class Registre {
 public:
  Registre() = default;
  Registre(const Registre&) = delete;
  Registre& operator=(const Registre&) = delete;

  // The module registering from now on (for the cycle listing and errors).
  void module_courant(std::string nom) { module_ = std::move(nom); }

  // One handler per message number; a second one is a programming error
  // (std::logic_error at start).
  void message(contrats::NumeroMessage n, GestionnaireMessage g);
  void pas(EtapeCycle e, std::string nom, PasCycle f);
  void calque(charts::Etape e, charts::Calque c) { calques_.push_back({e, std::move(c)}); }
  // An entry of the main window's menu bar, created at start.
  void menu(QString menu, QString texte, QString nom_objet, std::function<void()> action);
  void tables(const std::vector<TableInstallation>& t) { tables_.insert(tables_.end(), t.begin(), t.end()); }
  // Run after the main window is shown, in registration order.
  void demarrage(std::function<void()> f) { demarrages_.push_back(std::move(f)); }
  // Run when the program closes, in registration order, each one isolated.
  void fermeture(std::string nom, std::function<void()> f) { fermetures_.push_back({std::move(nom), std::move(f)}); }

  // ---- for the session ----
  bool connu(contrats::NumeroMessage n) const { return messages_.count(n) != 0; }
  // 0 when no module handles the number.
  std::int64_t traiter(const platform::BusMessage& m) const;
  // The steps of [premiere, derniere] in cycle order, then registration order.
  std::vector<const PasEnregistre*> pas_de(EtapeCycle premiere, EtapeCycle derniere) const;
  const std::vector<PasEnregistre>& tous_les_pas() const { return pas_; }
  struct CalqueEnregistre {
    charts::Etape etape;
    charts::Calque calque;
  };
  const std::vector<CalqueEnregistre>& calques() const { return calques_; }
  struct EntreeMenu {
    QString menu, texte, nom_objet;
    std::function<void()> action;
  };
  const std::vector<EntreeMenu>& menus() const { return menus_; }
  const std::vector<TableInstallation>& tables() const { return tables_; }
  const std::vector<std::function<void()>>& demarrages() const { return demarrages_; }
  struct Fermeture {
    std::string nom;
    std::function<void()> f;
  };
  const std::vector<Fermeture>& fermetures() const { return fermetures_; }

 private:
  std::string module_;
  std::map<contrats::NumeroMessage, GestionnaireMessage> messages_;
  std::vector<PasEnregistre> pas_;
  std::vector<CalqueEnregistre> calques_;
  std::vector<EntreeMenu> menus_;
  std::vector<TableInstallation> tables_;
  std::vector<std::function<void()>> demarrages_;
  std::vector<Fermeture> fermetures_;
};

}  // namespace corvel::alvo
