#include "alvo/charts/navigation_carte.hpp"

#include "alvo/charts/choix_carte.hpp"
#include "alvo/charts/conversion_sat.hpp"
#include "alvo/charts/schemas.hpp"
#include "platform/paths.hpp"

namespace corvel::alvo::charts {

NavigationCarte::NavigationCarte(VueCarte& vue, Informateur informateur)
    : vue_(vue), informer_(std::move(informateur)) {}

std::vector<FicheCarte> NavigationCarte::fiches() {
  try {
    return lire_catalogue(platform::resolve_path(vue_.dossier_donnees(), kFichierCartes));
  } catch (const ErreurCatalogue& e) {
    erreur_ = e.what();
    return {};
  }
}

bool NavigationCarte::charger(const std::string& nom, bool signaler) {
  bool ok = false;
  auto travail = [&] {
    t_carte nouvelle;
    nouvelle.sat = sat;
    if (!charger_carte(nouvelle, fiches(), nom)) {
      erreur_ = "Carte " + nom + " absente du catalogue ou non valide";
      return;
    }
    try {
      vue_.changer_carte(nouvelle);
      ok = true;
    } catch (const std::exception& e) {
      erreur_ = e.what();
    }
  };
  if (sablier) {
    sablier(travail);
  } else {
    travail();
  }
  if (!ok && signaler && informer_) informer_(kMsgCarteNonValide);
  return ok;
}

bool NavigationCarte::ouvrir_carte(const std::string& nom) {
  if (!charger(nom, true)) return false;
  vue_.trace_navire();
  return true;
}

void NavigationCarte::zoom(const shared::t_position& p, bool maximum) {
  const auto liste = fiches();
  const t_carte& c = vue_.carte();
  const ChoixCarte choix = maximum ? carte_zoom_maxi(liste, c, p, voir_satellites)
                                   : carte_zoom(liste, c, p, voir_satellites);
  if (choix.trouve() && choix.different) {
    if (charger(choix.nom, true)) {
      vue_.centrer_sur(p);
      vue_.trace_navire();
    }
    return;
  }
  if (!zoom_image || maximum) {
    if (informer_) informer_(kMsgZoomMaximum);
    return;
  }
  switch (vue_.carte().zoom_virtuel(zoom_image)) {
    case t_carte::ResultatZoomVirtuel::NonApplicable:
      // A world map or a satellite picture cannot be magnified: nothing
      // more detailed exists here.
      if (informer_) informer_(kMsgZoomMaximum);
      return;
    case t_carte::ResultatZoomVirtuel::DejaAuMaximum:
      if (informer_) informer_(kMsgZoomMaximum);
      break;
    case t_carte::ResultatZoomVirtuel::Applique:
      break;
  }
  vue_.afficher_carte(false);
  vue_.centrer_sur(p);
  vue_.trace_navire();
}

void NavigationCarte::dezoom(const shared::t_position& p, bool maximum) {
  const auto liste = fiches();
  const t_carte& c = vue_.carte();
  const ChoixCarte choix = maximum ? carte_dezoom_maxi(liste, c, p, voir_satellites)
                                   : carte_dezoom(liste, c, p, voir_satellites);
  if (choix.trouve() && choix.different) {
    if (charger(choix.nom, true)) {
      vue_.centrer_sur(p);
      vue_.trace_navire();
    }
    return;
  }
  if (vue_.carte().niveau_zoom == 0 && informer_) informer_(kMsgZoomMinimum);
}

void NavigationCarte::centrage(const shared::t_position& p) {
  if (vue_.carte().charge()) {
    vue_.centrer_sur(p);
    vue_.trace_navire();
  }
  if (!vue_.carte().contient_wgs84(p)) {
    vue_.carte().niveau_zoom = 0;
    centrage_zoom_maxi(p);
  }
}

void NavigationCarte::centrage_zoom_maxi(const shared::t_position& p) {
  const auto liste = fiches();
  const ChoixCarte choix = carte_zoom_maxi(liste, vue_.carte(), p, voir_satellites);
  if (choix.trouve() && choix.different) {
    if (charger(choix.nom, false)) vue_.centrer_sur(p);
  } else if (vue_.carte().charge()) {
    vue_.centrer_sur(p);
  }
  vue_.trace_navire();
}

shared::t_position NavigationCarte::geo_centre() const {
  const t_carte& c = vue_.carte();
  const int x = (c.vue_largeur + c.vue_largeur % 2) / 2;
  const int y = (c.vue_hauteur + c.vue_hauteur % 2) / 2;
  return c.pixel_vers_geo(x, y);
}

void NavigationCarte::centrage_carte() { centrage(geo_centre()); }

}  // namespace corvel::alvo::charts
