// The server's tide stations: read once with the engine from the station
// file of the working directory and the installation's tide tables.
#include <cstdio>

#include "chartsrv/serveur.hpp"
#include "chartsrv/texte_maree.hpp"
#include "shared/contrats/serveur_carte.hpp"

namespace corvel::chartsrv {

namespace sc = contrats::serveur_carte;
namespace ce = chartengine;

void ServeurCarte::charger_stations(ce::Moteur& moteur) {
  std::error_code ec;
  const auto fichier = travail_ / ce::kFichierStations;
  if (!std::filesystem::is_regular_file(fichier, ec)) return;  // an installation without stations
  try {
    auto stations = ce::lire_stations(fichier);
    ce::completer_stations(stations, travail_ / "bd" / "reference.db", travail_ / "bd" / "harmoniques.db");
    moteur.regler_stations(std::move(stations));
  } catch (const std::exception& e) {
    // A damaged station file or table leaves the chart without stations, said once.
    boite_.ecrire(sc::kDebug, e.what());
  }
}

std::string texte_maree(const std::vector<double>& metres) {
  std::string texte;
  char ligne[32];
  for (double m : metres) {
    std::snprintf(ligne, sizeof ligne, "%7.0f \n", m * 100.0);
    texte += ligne;
  }
  return texte;
}

}  // namespace corvel::chartsrv
