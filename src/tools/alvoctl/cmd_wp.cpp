// alvoctl wp NOM LAT LON: makes the mark NOM of "bd/mark.db" the active
// waypoint, with its leg starting at LAT LON, by writing the route state
// "vtrack.dat" of the current directory as a position cycle would (the ship
// standing at the start of the leg). alvo_exe takes the waypoint back from it
// when it starts; a running alvo_exe rewrites the file at its next cycle.
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>

#include "alvo/charts/carte.hpp"
#include "alvo/charts/orthodromie.hpp"
#include "alvo/navdata/marques.hpp"
#include "alvo/ownship/vtrack.hpp"
#include "commands.hpp"
#include "platform/paths.hpp"
#include "shared/contrats/nombre.hpp"
#include "shared/date_time.hpp"
#include "shared/navigation.hpp"

namespace corvel::alvoctl {

namespace {

constexpr const char* kUsage =
    "usage: alvoctl wp NOM LAT LON\n"
    "  the mark NOM of bd/mark.db becomes the active waypoint of vtrack.dat (current\n"
    "  directory), its leg starting at LAT LON (decimal degrees, point or comma)\n";

std::optional<double> coordonnee(const std::string& texte, double borne) {
  const auto v = contrats::lire_nombre(texte);
  if (!v || !std::isfinite(*v) || std::fabs(*v) > borne) return std::nullopt;
  return v;
}

// Distance and course as the chart computes them. Under a thousandth of a
// mile the chart takes the course from pixels on screen; there is no screen
// here and the course of such a leg means nothing, so it is 0.
contrats::DistanceCap distance_cap(const shared::t_position& a, const shared::t_position& b) {
  const double d = shared::distance_orthodromique(a, b).distance;
  if (d <= 0.001) return {d, 0.0};
  const auto dc = alvo::charts::distance_et_cap(a, b, alvo::charts::t_carte{});
  return {dc.distance, static_cast<double>(dc.cap)};
}

}  // namespace

int cmd_wp(const Args& args) {
  if (args.size() != 3) {
    std::fputs(kUsage, stderr);
    return 2;
  }
  const auto lat = coordonnee(args[1], 90.0);
  const auto lon = coordonnee(args[2], 180.0);
  if (!lat || !lon) {
    std::fprintf(stderr, "alvoctl wp: position incorrecte : %s %s\n", args[1].c_str(), args[2].c_str());
    return 1;
  }
  const auto dossier = std::filesystem::current_path();
  const alvo::navdata::Marques marques(dossier);
  // Reading through the store would create an empty table where there is none.
  if (!std::filesystem::exists(marques.fichier())) {
    std::fprintf(stderr, "alvoctl wp: pas de table des marques : %s\n", marques.fichier().c_str());
    return 1;
  }
  const auto marque = marques.lire(args[0]);
  if (!marque) {
    std::fprintf(stderr, "alvoctl wp: la marque « %s » n'existe pas dans %s\n", args[0].c_str(),
                 marques.fichier().c_str());
    return 1;
  }
  const shared::t_position depart{*lat, *lon};
  const alvo::ownship::EtatRoute route{marque->nom, depart, marque->position};
  const auto e = alvo::ownship::calculer_vtrack(route, depart, shared::t_vecteur{}, shared::DateTime::now().days(),
                                                false, distance_cap);
  const auto fichier = platform::resolve_path(dossier, contrats::kFichierVtrack);
  contrats::ecrire_vtrack(fichier, e);
  std::printf("%s : WP %s, %.2f NM au %03.0f°\n", fichier.c_str(), marque->nom.c_str(), e.depart_wp.distance,
              e.depart_wp.cap);
  return 0;
}

}  // namespace corvel::alvoctl
