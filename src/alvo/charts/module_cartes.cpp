#include "alvo/charts/module_cartes.hpp"

#include <fstream>

#include "alvo/charts/schemas.hpp"
#include "alvo/noyau/registre.hpp"

namespace corvel::alvo::charts {

ModuleCartes::ModuleCartes(Contexte& c) : c_(c) { c_.navigation.sat = &sat_; }

void ModuleCartes::charger_carte_txt() {
  std::ifstream in(c_.chemin("carte.txt"));
  std::string nom;
  if (!in || !std::getline(in, nom)) return;
  if (!nom.empty() && nom.back() == '\r') nom.pop_back();
  if (nom == c_.vue.carte().nom) return;
  if (c_.navigation.ouvrir_carte(nom)) c_.afficher_carte();
}

std::vector<TableInstallation> ModuleCartes::tables() { return {{"cartes.db", [] { return schema_cartes(); }}, {"cartesat.db", [] { return schema_cartesat(); }}}; }

void ModuleCartes::enregistrer(Registre& r) {
  // Satellite pictures are chosen and drawn through their calibrations: the
  // store is read before the first chart is shown.
  try {
    sat_.InitialiserSat(c_.dossier, true);
  } catch (const std::exception& e) {
    if (c_.signaler) c_.signaler(e.what());
  }
  r.pas(EtapeCycle::Dessin, "carte", [this](EtatCycle&) {
    if (c_.vue.options.poursuite && c_.vue.carte().charge() && !c_.vue.en_vue_poursuite(c_.navire.position))
      c_.navigation.centrage(c_.navire.position);
    else
      c_.vue.rafraichir_carte();
    c_.afficher_carte();
  });
  r.message(contrats::vers_alvo::kChargerCarteTxt, [this](const platform::BusMessage&) -> std::int64_t {
    charger_carte_txt();
    return 1;
  });
  r.message(contrats::vers_alvo::kRedessiner, [this](const platform::BusMessage&) -> std::int64_t {
    c_.redessiner();
    return 1;
  });
  r.fermeture("calibrations satellite", [this] { sat_.LibererSat(false); });
}

}  // namespace corvel::alvo::charts
