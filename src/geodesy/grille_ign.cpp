#include "geodesy/grille_ign.hpp"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <system_error>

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

// Node counts beyond this are not a grid but a broken header: the IGN's grid
// of France has 17 316 nodes, and two million nodes already take 48 MB.
constexpr double kNoeudsMax = 2e6;
// A node of the ".MNT" layout is four tokens, each at least one character and
// a blank.
constexpr double kOctetsMinParNoeudMnt = 8;

}  // namespace

TGrilleIgn::TGrilleIgn(const std::string& chemin) {
  std::ifstream flux(chemin, std::ios::binary);
  if (!flux) throw EGeodesie("Fichier de grille " + chemin + " illisible");
  std::string ext;
  const auto point = chemin.find_last_of('.');
  if (point != std::string::npos) ext = chemin.substr(point);
  std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return std::toupper(c); });
  if (ext == ".MNT") {
    std::error_code ec;
    const auto taille = std::filesystem::file_size(chemin, ec);
    LireMnt(flux, ec ? kNoeudsMax * kOctetsMinParNoeudMnt : static_cast<double>(taille));
  } else {
    LireTexte(flux);
  }
}

void TGrilleIgn::Dimensionner(double noeuds_max) {
  const double c = std::nearbyint((lon_max - lon_min) / pas_lon) + 1;
  const double l = std::nearbyint((lat_max - lat_min) / pas_lat) + 1;
  const bool rectangle = lon_max >= lon_min && lat_max >= lat_min;
  if (!(pas_lon > 0) || !(pas_lat > 0) || !rectangle || !(c >= 1) || !(l >= 1) ||
      !(c * l <= std::min(noeuds_max, kNoeudsMax))) {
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
  Dimensionner(kNoeudsMax);
  donne_.assign(tx.size(), false);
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
    donne_[n] = true;
  }
}

void TGrilleIgn::LireMnt(std::istream& flux, double taille_fichier) {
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
  Dimensionner(taille_fichier / kOctetsMinParNoeudMnt);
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
  // A corner past the last column or row (an extent that is not a whole
  // number of steps) or one the file did not give does not exist: its weight
  // goes to the corners that do, instead of pulling the result towards zero.
  struct Coin {
    int di, dj;
    double poids;
  };
  const Coin coins[] = {{0, 0, (1 - u) * (1 - v)}, {1, 0, u * (1 - v)}, {0, 1, (1 - u) * v}, {1, 1, u * v}};
  double poids = 0, sx = 0, sy = 0, sz = 0;
  for (const Coin& c : coins) {
    if (c.poids == 0 || i + c.di >= colonnes || j + c.dj >= lignes) continue;
    const size_t k = static_cast<size_t>(i + c.di) * lignes + static_cast<size_t>(j + c.dj);
    if (!donne_.empty() && !donne_[k]) continue;
    poids += c.poids;
    sx += c.poids * tx[k];
    sy += c.poids * ty[k];
    sz += c.poids * tz[k];
  }
  if (!(poids > 0)) return r;
  r.tx = sx / poids;
  r.ty = sy / poids;
  r.tz = sz / poids;
  r.trouve = std::isfinite(r.tx) && std::isfinite(r.ty) && std::isfinite(r.tz);
  return r;
}

}  // namespace corvel::geodesy
