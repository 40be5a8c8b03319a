#include "geodesy/grille_ign.hpp"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <fstream>
#include <sstream>

#include "geodesy/erreur.hpp"
#include "geodesy/outils.hpp"

namespace corvel::geodesy {

namespace {

std::vector<std::string> Jetons(const std::string& ligne) {
  std::vector<std::string> r;
  std::istringstream in(ligne);
  std::string t;
  while (in >> t) r.push_back(t);
  return r;
}

// Node counts beyond this are not a grid but a broken header.
constexpr double kNoeudsMax = 5e7;

}  // namespace

TGrilleIgn::TGrilleIgn(const std::string& chemin) {
  std::ifstream flux(chemin, std::ios::binary);
  if (!flux) throw EGeodesie("Fichier de grille " + chemin + " illisible");
  std::string ext;
  const auto point = chemin.find_last_of('.');
  if (point != std::string::npos) ext = chemin.substr(point);
  std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return std::toupper(c); });
  if (ext == ".MNT") {
    LireMnt(flux);
  } else {
    LireTexte(flux);
  }
}

void TGrilleIgn::Dimensionner() {
  const double c = std::nearbyint((lon_max - lon_min) / pas_lon) + 1;
  const double l = std::nearbyint((lat_max - lat_min) / pas_lat) + 1;
  if (!(pas_lon > 0) || !(pas_lat > 0) || !(c >= 1) || !(l >= 1) || c * l > kNoeudsMax) {
    throw EGeodesie("En-tête de grille incorrect");
  }
  colonnes = static_cast<int>(c);
  lignes = static_cast<int>(l);
  const size_t n = static_cast<size_t>(colonnes) * static_cast<size_t>(lignes);
  tx.assign(n, 0.0);
  ty.assign(n, 0.0);
  tz.assign(n, 0.0);
}

void TGrilleIgn::LireTexte(std::istream& flux) {
  std::string ligne;
  std::getline(flux, ligne);
  if (!std::getline(flux, ligne)) throw EGeodesie("En-tête de grille incorrect");
  auto entete = Jetons(ligne);
  if (entete.size() < 7) throw EGeodesie("En-tête de grille incorrect");
  lon_min = LireNombreSouple(entete[1]);
  lon_max = LireNombreSouple(entete[2]);
  lat_min = LireNombreSouple(entete[3]);
  lat_max = LireNombreSouple(entete[4]);
  pas_lon = LireNombreSouple(entete[5]);
  pas_lat = LireNombreSouple(entete[6]);
  Dimensionner();
  std::getline(flux, ligne);
  std::getline(flux, ligne);
  while (std::getline(flux, ligne)) {
    auto j = Jetons(ligne);
    if (j.empty()) continue;
    if (j.size() < 6) throw EGeodesie("Ligne de grille incomplète : " + ligne);
    const double lon = LireNombreSouple(j[1]);
    const double lat = LireNombreSouple(j[2]);
    const double i = std::nearbyint((lon - lon_min) / pas_lon);
    const double k = std::nearbyint((lat - lat_min) / pas_lat);
    if (!(i >= 0 && i < colonnes && k >= 0 && k < lignes)) {
      throw EGeodesie("Noeud de grille hors du rectangle : " + ligne);
    }
    const size_t n = static_cast<size_t>(i) * lignes + static_cast<size_t>(k);
    tx[n] = LireNombreSouple(j[3]);
    ty[n] = LireNombreSouple(j[4]);
    tz[n] = LireNombreSouple(j[5]);
  }
}

void TGrilleIgn::LireMnt(std::istream& flux) {
  std::string ligne;
  if (!std::getline(flux, ligne)) throw EGeodesie("En-tête de grille incorrect");
  auto entete = Jetons(ligne);
  if (entete.size() < 6) throw EGeodesie("En-tête de grille incorrect");
  lon_min = LireNombreSouple(entete[0]);
  lon_max = LireNombreSouple(entete[1]);
  lat_min = LireNombreSouple(entete[2]);
  lat_max = LireNombreSouple(entete[3]);
  pas_lon = LireNombreSouple(entete[4]);
  pas_lat = LireNombreSouple(entete[5]);
  Dimensionner();
  std::string t;
  for (size_t n = 0; n < tx.size(); ++n) {
    std::string v[4];
    for (auto& s : v) {
      if (!(flux >> s)) throw EGeodesie("Grille incomplète");
    }
    tx[n] = LireNombreSouple(v[0]);
    ty[n] = LireNombreSouple(v[1]);
    tz[n] = LireNombreSouple(v[2]);
  }
}

TGrilleIgn::Translation TGrilleIgn::Interpoler(double longitude, double latitude) const {
  Translation r;
  if (!(longitude >= lon_min && longitude <= lon_max && latitude >= lat_min && latitude <= lat_max)) return r;
  const double fx = (longitude - lon_min) / pas_lon;
  const double fy = (latitude - lat_min) / pas_lat;
  const int i = static_cast<int>(fx);
  const int j = static_cast<int>(fy);
  const double u = fx - i;
  const double v = fy - j;
  if (i < 0 || j < 0 || i >= colonnes || j >= lignes) return r;
  const size_t k = static_cast<size_t>(i) * lignes + j;
  // Neighbours beyond the last column or row carry no weight: never read them.
  const bool est = u != 0 && i + 1 < colonnes;
  const bool nord = v != 0 && j + 1 < lignes;
  auto valeur = [&](const std::vector<double>& t) {
    double s = (1 - u) * (1 - v) * t[k];
    if (est) s += u * (1 - v) * t[k + lignes];
    if (nord) s += (1 - u) * v * t[k + 1];
    if (est && nord) s += u * v * t[k + lignes + 1];
    return s;
  };
  r.tx = valeur(tx);
  r.ty = valeur(ty);
  r.tz = valeur(tz);
  r.trouve = std::isfinite(r.tx) && std::isfinite(r.ty) && std::isfinite(r.tz);
  return r;
}

}  // namespace corvel::geodesy
