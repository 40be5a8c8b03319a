#include "approche/approche.hpp"

#include <cmath>
#include <cstdio>

#include "approche/collision.hpp"
#include "approche/cpa.hpp"
#include "approche/echelle.hpp"
#include "approche/geometrie.hpp"
#include "approche/tables.hpp"
#include "platform/paths.hpp"
#include "platform/table.hpp"
#include "shared/conversion.hpp"
#include "shared/decimal_text.hpp"

namespace corvel::approche {

namespace {

// A target report older than this is not carried forward to the fix time.
constexpr double kEstimeMaxiJours = 10.0 / 1440.0;

std::optional<shared::DateTime> date_champ(const platform::Table& t, const char* champ) {
  if (t.is_null(champ)) return std::nullopt;
  return shared::DateTime::from_table_text(t.as_string(champ));
}

Releve lire_releve(const platform::Table& t) {
  Releve r;
  r.dth = date_champ(t, "DTH").value_or(shared::DateTime());
  r.dernier_relevement = t.as_float("Dernier_relevement");
  r.derniere_distance = t.as_float("Derniere_distance");
  r.relev_dth = date_champ(t, "relev_dth");
  r.relevement = t.as_float("relevement");
  r.distance = t.as_float("Distance");
  return r;
}

void ecrire_reference(platform::Table& t, const Releve& r) {
  t.edit();
  t.set_string("relev_dth", r.relev_dth->to_table_text());
  t.set_float("relevement", r.relevement);
  t.set_float("Distance", r.distance);
  t.post();
}

// The closest approach of a target row, or nothing when either motion is
// unknown. The target is carried from its report to the own fix's time.
std::optional<Cpa> cpa_cible(const platform::Table& t, const contrats::EnregistrementVtrack& route) {
  const double vitesse = t.as_float("sog"), cap = t.as_float("cog");
  if (!mouvement_connu(vitesse, cap) || !mouvement_connu(route.vitesse_fond, route.cap_fond)) return std::nullopt;
  Mobile cible{{t.as_float("latitude"), t.as_float("longitude")}, vitesse, cap};
  if (const auto dth = date_champ(t, "DTH")) {
    const double ecart = route.date - dth->days();
    if (std::fabs(ecart) <= kEstimeMaxiJours) cible.position = position_apres(cible, ecart * 1440.0);
  }
  const Mobile navire{route.navire, route.vitesse_fond, route.cap_fond};
  return calculer_cpa(navire, cible);
}

}  // namespace

Approche::Approche(std::filesystem::path dossier) : dossier_(std::move(dossier)) {}

std::optional<bool> Approche::verdict(const std::string& nom) const {
  const auto it = verdicts_.find(nom);
  if (it == verdicts_.end()) return std::nullopt;
  return it->second;
}

void Approche::lire_route() {
  try {
    if (auto e = contrats::lire_vtrack(platform::resolve_path(dossier_, contrats::kFichierVtrack))) route_ = std::move(*e);
  } catch (const std::exception& e) {
    // A short or damaged record: the previous route state stays.
    std::fprintf(stderr, "Vevizode: %s\n", e.what());
  }
}

Scene Approche::redessiner(const OptionsRedessin& o, const Reglages& reglages) {
  lire_route();
  Scene sc;
  sc.centre = {std::max(1, o.largeur) / 2.0, std::max(1, o.hauteur) / 2.0};
  const bool wp_actif = route_ && route_->route_active();
  const double d = wp_actif ? distance_milles(route_->navire, route_->wp) : 0.0;
  sc.position = o.automatique ? position_automatique(d) : borner_position(o.position);
  sc.s = echelle(sc.position);
  sc.rayon = texte_rayon(sc.position);
  sc.pas_anneaux = pas_anneaux(sc.s);
  if (!route_) return sc;
  const auto& route = *route_;
  sc.route_connue = true;
  sc.cap_fond = normaliser_relevement(route.cap_fond);
  sc.au_mouillage = route.nom_wp == kWpMouillage;
  const Projection proj(route.navire, sc.s, o.largeur, o.hauteur, route.cap_fond);
  sc.pixels_par_mille = proj.pixels_par_mille();

  if (wp_actif) {
    WaypointVue w;
    w.point = proj.ecran(route.wp);
    w.nom = route.nom_wp;
    const auto textes = shared::position_vers_textes(route.wp.latitude, route.wp.longitude);
    w.latitude = textes.latitude;
    w.longitude = textes.longitude;
    // From the positions at any distance: the view's pixels are too coarse
    // for a bearing near the boat.
    w.relevement = std::to_string(std::lround(relevement_initial(route.navire, route.wp))) + "\u00B0";
    w.distance = shared::format_fixed(d, 2) + " nm";
    sc.wp = std::move(w);
  }

  std::vector<Marque> cibles;
  for (auto& m : lire_marques(chemin_marques(dossier_))) {
    if (m.calque == kCalqueCache) continue;
    const Point p = proj.ecran(m.position);
    if (!proj.dans_vue(p)) continue;
    if (m.calque == kCalqueCibles) {
      cibles.push_back(m);
    } else if (o.marques) {
      sc.marques.push_back({p, m.nom});
    }
  }
  if (cibles.empty()) return sc;
  sc.detection = true;

  // Verdicts are worked out on a copy and kept only once the table took the
  // new references, so that a busy table leaves both as they were.
  auto verdicts = verdicts_;
  std::map<std::string, std::optional<Cpa>> cpas;
  const auto fichier_ais = chemin_ais(dossier_);
  std::error_code ec;
  if (std::filesystem::exists(fichier_ais, ec)) {
    completer_ais(fichier_ais);
    auto t = platform::Table::open(fichier_ais);
    platform::TableTransaction tr(t);
    const auto detection = reglages.detection();
    for (const auto& m : cibles) {
      if (!t.locate("user_id", m.nom)) continue;
      Releve r = lire_releve(t);
      const Controle c = controler(r, detection);
      if (c.verdict) verdicts[m.nom] = *c.verdict;
      cpas[m.nom] = cpa_cible(t, route);
      if (c.reference_deplacee) ecrire_reference(t, r);
    }
    tr.commit();
  }
  verdicts_ = std::move(verdicts);

  for (const auto& m : cibles) {
    CibleVue v;
    v.point = proj.ecran(m.position);
    v.nom = m.nom;
    v.danger = verdict(m.nom).value_or(false);
    if (const auto it = cpas.find(m.nom); it != cpas.end() && it->second) {
      const Cpa& c = *it->second;
      if (risque_cpa(c, reglages.cpa_mini, reglages.tcpa_maxi)) v.danger = true;
      if (c.minutes >= 0) v.etiquette = etiquette_cpa(c);
    }
    sc.cibles.push_back(std::move(v));
  }
  return sc;
}

}  // namespace corvel::approche
