/*
 * Builds the vector view from the context: ship position, course over ground, and image bounds and
 * centre that follow the vector pane whenever it supplies them.
 */
#include "alvo/chartlink/module_chartlink.hpp"

#include "alvo/noyau/fenetre_tx25.hpp"
#include "alvo/noyau/registre.hpp"

namespace corvel::alvo::chartlink {

ModuleLienCarte::ModuleLienCarte(Contexte& c) : c_(c) {
  LiensVue l;
  l.registre = &c.registre;
  l.dossier = c.dossier;
  l.navire = [&c] { return c.navire.position; };
  l.route_fond = [&c] { return c.navire.fond.direction; };
  l.bornes_image = [this, &c] {
    if (bornes_volet)
      if (const auto b = bornes_volet()) return *b;
    const QWidget* zone = c.fenetre.zone_carte;
    // Falls back to the chart zone's rectangle in screen coordinates, or to 640×480 at the origin
    // when there is no zone.
    return zone ? QRect(zone->mapToGlobal(QPoint(0, 0)), zone->size()) : QRect(0, 0, 640, 480);
  };
  l.centre_image = [this, &c] {
    if (centre_volet)
      if (const auto p = centre_volet()) return *p;
    return c.navire.position;
  };
  vue_ = std::make_unique<TVueVectorielle>(std::move(l));
}

void ModuleLienCarte::enregistrer(Registre& r) {
  // Closing alvo_exe closes a running server; an absent one is not started.
  r.fermeture("chartlink", [this] { vue_->demander_fermeture(); });
}

}  // namespace corvel::alvo::chartlink
