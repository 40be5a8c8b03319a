/*
 * Stores what modules register and answers the session's queries about it. Message handlers live
 * in a map keyed by number, which rejects duplicates. Cycle steps live in a vector that is kept
 * sorted by step, each tagged with the module that was current when it was registered.
 */
#include "alvo/noyau/registre.hpp"

#include <algorithm>
#include <stdexcept>

namespace corvel::alvo {

const char* nom_etape(EtapeCycle e) {
  // The names are indexed by the enum's value, so they must follow EtapeCycle's order. Any value
  // outside the range gives "?".
  static constexpr std::array<const char*, kNombreEtapesCycle> kNoms = {
      "demande", "lecture", "décodage", "navire", "historique", "vtrack", "alarmes", "dessin", "annonce"};
  const int i = static_cast<int>(e);
  return i >= 0 && i < kNombreEtapesCycle ? kNoms[static_cast<std::size_t>(i)] : "?";
}

void Registre::message(contrats::NumeroMessage n, GestionnaireMessage g) {
  // emplace returns false when the number already has a handler. The existing handler is kept, and
  // the exception names the module that tried to register.
  if (!messages_.emplace(n, std::move(g)).second)
    throw std::logic_error("message " + std::to_string(n) + " déjà pris (module " + module_ + ")");
}

void Registre::pas(EtapeCycle e, std::string nom, PasCycle f) {
  pas_.push_back({e, module_, std::move(nom), std::move(f)});
  // Stable: registration order within a step is kept.
  std::stable_sort(pas_.begin(), pas_.end(),
                   [](const PasEnregistre& a, const PasEnregistre& b) { return a.etape < b.etape; });
}

void Registre::menu(QString menu, QString texte, QString nom_objet, std::function<void()> action) {
  menus_.push_back({std::move(menu), std::move(texte), std::move(nom_objet), std::move(action)});
}

std::int64_t Registre::traiter(const platform::BusMessage& m) const {
  const auto it = messages_.find(m.msg);
  // An unknown number returns 0 without calling anything.
  return it == messages_.end() ? 0 : it->second(m);
}

std::vector<const PasEnregistre*> Registre::pas_de(EtapeCycle premiere, EtapeCycle derniere) const {
  std::vector<const PasEnregistre*> r;
  // These pointers aim into `pas_`, so they hold only until the next call to pas(), which may
  // reallocate or reorder the vector.
  for (const auto& p : pas_)
    if (p.etape >= premiere && p.etape <= derniere) r.push_back(&p);
  return r;
}

}  // namespace corvel::alvo
