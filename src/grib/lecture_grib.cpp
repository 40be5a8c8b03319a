/*
 * Turns a GRIB file's bytes into a ChampVent. DecoupageGrib cuts the bytes into one checked
 * message per field. Each message becomes an ecCodes handle, kept together with the bytes it
 * reads, and an Inventaire records every kind of field seen so that error texts can describe the
 * file. The 10u and 10v handles are paired by forecast step and one step is chosen. The two grids
 * are then compared, and the values are merged point by point: grid-relative components are turned
 * to true north and metres per second become knots.
 */
#include "grib/lecture_grib.hpp"

#include <eccodes.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <set>
#include <sstream>

#include "grib/messages_grib.hpp"
#include "grib/rotation_grille.hpp"

namespace corvel::grib {

namespace {

// Deleter that lets a unique_ptr free an ecCodes handle, so every exit path, thrown errors
// included, releases the handles.
struct LibererMessage {
  void operator()(codes_handle* h) const { codes_handle_delete(h); }
};
using Message = std::unique_ptr<codes_handle, LibererMessage>;

// Gives an empty string when the key is absent, fails, or does not fit the 256-byte buffer, so the
// comparisons of gridType or shortName simply fail to match.
std::string texte(const codes_handle* h, const char* cle) {
  char tampon[256] = {};
  std::size_t n = sizeof tampon;
  if (codes_get_string(h, cle, tampon, &n) != CODES_SUCCESS) return {};
  return tampon;
}

// A key that is undefined or fails to read gives nullopt; value_or at the call sites chooses each
// default.
std::optional<long> entier(const codes_handle* h, const char* cle) {
  long v = 0;
  if (!codes_is_defined(h, cle) || codes_get_long(h, cle, &v) != CODES_SUCCESS) return std::nullopt;
  return v;
}

std::optional<double> reel(const codes_handle* h, const char* cle) {
  double v = 0;
  if (!codes_is_defined(h, cle) || codes_get_double(h, cle, &v) != CODES_SUCCESS) return std::nullopt;
  return v;
}

// Gives "regular_ll 360x181" when Ni and Nj are known and Ni is positive; otherwise, as for a
// reduced grid, gives the point count, such as "reduced_gg 13280 points".
std::string dimensions(const codes_handle* h) {
  std::ostringstream s;
  s << texte(h, "gridType");
  const auto ni = entier(h, "Ni");
  const auto nj = entier(h, "Nj");
  if (ni && nj && *ni > 0) s << ' ' << *ni << 'x' << *nj;
  else if (const auto n = entier(h, "numberOfDataPoints")) s << ' ' << *n << " points";
  return s.str();
}

// One 10u or 10v field kept for the choice of the step.
struct Composante {
  std::string nom;
  long echeance = 0;
  std::vector<unsigned char> octets;  // what `h` reads: declared first, freed after it
  Message h;
};

// What the file holds, for the messages of a refusal: "10u (surface 0,
// regular_gg 192x96)" for each kind of field, in file order.
class Inventaire {
 public:
  // Every message is counted, but each distinct description is listed only once, in the order it
  // was first met.
  void noter(const codes_handle* h) {
    ++messages_;
    std::string d = texte(h, "shortName") + " (" + texte(h, "typeOfLevel") + ' ';
    d += std::to_string(entier(h, "level").value_or(0)) + ", " + dimensions(h) + ')';
    if (vus_.insert(d).second) ordre_.push_back(std::move(d));
  }
  int messages() const { return messages_; }
  // Shows at most six kinds. With eight kinds, the text is the first six followed by ", … (8
  // champs)".
  std::string texte_court() const {
    std::string s;
    const std::size_t montre = std::min<std::size_t>(ordre_.size(), 6);
    for (std::size_t i = 0; i < montre; ++i) s += (i ? ", " : "") + ordre_[i];
    if (ordre_.size() > montre) s += ", … (" + std::to_string(ordre_.size()) + " champs)";
    return s;
  }

 private:
  int messages_ = 0;
  std::set<std::string> vus_;
  std::vector<std::string> ordre_;
};

// Missing keys read as 0. A validityDate of 20110115 with validityTime 1200 gives "2011-01-15
// 12:00 UTC".
std::string validite(const codes_handle* h) {
  const long d = entier(h, "validityDate").value_or(0);
  const long t = entier(h, "validityTime").value_or(0);
  char s[96];
  std::snprintf(s, sizeof s, "%04ld-%02ld-%02ld %02ld:%02ld UTC", d / 10000, d / 100 % 100, d % 100, t / 100, t % 100);
  return s;
}

struct Donnees {
  std::vector<double> lat, lon, val;
};

// The value count must equal numberOfDataPoints before the three arrays are sized to it, because
// codes_grib_get_data fills each of them with that many entries.
Donnees donnees(const codes_handle* h, const std::string& nom) {
  long n = entier(h, "numberOfDataPoints").value_or(0);
  std::size_t taille = 0;
  if (codes_get_size(h, "values", &taille) != CODES_SUCCESS || n <= 0 || taille != static_cast<std::size_t>(n))
    throw ErreurGrib("Champ " + nom + " illisible : nombre de points incohérent");
  Donnees d;
  d.lat.resize(taille);
  d.lon.resize(taille);
  d.val.resize(taille);
  const int err = codes_grib_get_data(h, d.lat.data(), d.lon.data(), d.val.data());
  if (err != CODES_SUCCESS)
    throw ErreurGrib("Coordonnées de la grille " + dimensions(h) + " illisibles (" + nom + ") : " +
                     codes_get_error_message(err));
  return d;
}

// The turn of grid-relative components, or nothing when the grid's axes
// already run east and north. Throws for a grid this reader cannot turn.
std::optional<Projection> projection_relative(const codes_handle* h, const std::filesystem::path& f) {
  // Only components flagged as grid-relative need turning. The listed grids have axes that already
  // run east and north.
  if (entier(h, "uvRelativeToGrid").value_or(0) != 1) return std::nullopt;
  const std::string g = texte(h, "gridType");
  if (g == "regular_ll" || g == "regular_gg" || g == "reduced_gg" || g == "reduced_ll" || g == "mercator")
    return std::nullopt;
  // Takes LoV when present, otherwise the grid orientation. Lambert also needs both standard
  // latitudes for its cone constant.
  auto orientation = reel(h, "LoVInDegrees");
  if (!orientation) orientation = reel(h, "orientationOfTheGridInDegrees");
  if (g == "lambert" && orientation) {
    const auto l1 = reel(h, "Latin1InDegrees");
    const auto l2 = reel(h, "Latin2InDegrees");
    if (l1 && l2) return Projection{*orientation, cone_lambert(*l1, *l2)};
  }
  // A north polar grid turns like a cone of constant 1; a south polar one
  // (projection centre flag bit 1) is refused rather than guessed.
  if (g == "polar_stereographic" && orientation && (entier(h, "projectionCentreFlag").value_or(0) & 128) == 0)
    return Projection{*orientation, 1.0};
  // Reached for any other grid type, or when the data a turn needs is missing.
  throw ErreurGrib("Vent relatif à la grille " + dimensions(h) + " dans " + f.filename().string() +
                   " : conversion vers le nord vrai impossible");
}

}  // namespace

ChampVent lire_vent_10m(const std::filesystem::path& fichier, std::optional<long> echeance) {
  std::error_code ec;
  // Checks for a missing file here so that its error says so, rather than reporting an empty or
  // unreadable stream.
  if (!std::filesystem::is_regular_file(fichier, ec)) throw ErreurGrib("Fichier GRIB introuvable : " + fichier.string());
  std::ifstream in(fichier, std::ios::binary);
  std::vector<unsigned char> octets((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // Reaching the end sets failbit as well as eofbit, so a failure counts only when the end was not
  // reached.
  if (!in.eof() && in.fail()) throw ErreurGrib("Lecture impossible : " + fichier.string());
  return lire_vent_10m(octets, fichier, echeance);
}

ChampVent lire_vent_10m(std::span<const unsigned char> octets, const std::filesystem::path& fichier,
                        std::optional<long> echeance) {
  const std::string nom_fichier = fichier.filename().string();
  if (octets.empty()) throw ErreurGrib("Fichier vide : " + nom_fichier);

  // Each field reaches ecCodes as a message of its own, its frame checked
  // first; a damaged message refuses the file.
  DecoupageGrib decoupage(octets);
  Inventaire inventaire;
  std::vector<Composante> composantes;
  // Before any message has decoded, the file is called unreadable. After that, the text counts the
  // good messages (the failing one is already counted by decoupage) and lists the inventory so
  // far.
  const auto refus = [&](const std::string& raison) {
    if (inventaire.messages() == 0) return ErreurGrib(nom_fichier + " n'est pas un fichier GRIB lisible (" + raison + ")");
    return ErreurGrib(nom_fichier + " : fichier GRIB tronqué ou illisible après " +
                      std::to_string(decoupage.messages() - 1) + " message(s) (" + raison + ") ; il contient " +
                      inventaire.texte_court());
  };
  for (;;) {
    std::optional<ChampBrut> brut;
    try {
      brut = decoupage.suivant();
    } catch (const MessageAbime& e) {
      throw refus("message " + std::to_string(decoupage.messages()) + " : " + e.what());
    }
    if (!brut) break;
    // The handle reads the field's bytes in place (no copy of ecCodes' own,
    // whose failure path is unsafe): they are kept beside it.
    Message h(codes_handle_new_from_message(nullptr, brut->octets.data(), brut->octets.size()));
    if (!h) throw refus("message " + std::to_string(brut->message) + " indécodable");
    inventaire.noter(h.get());
    const std::string court = texte(h.get(), "shortName");
    if (court == "10u" || court == "10v")
      composantes.push_back({court, entier(h.get(), "step").value_or(0), std::move(brut->octets), std::move(h)});
  }
  if (inventaire.messages() == 0) throw ErreurGrib(nom_fichier + " n'est pas un fichier GRIB (aucun message GRIB)");

  // The first 10u and 10v of each step, steps in file order.
  std::vector<long> echeances;
  // For each step, the first 10u and the first 10v found. A step is listed once both components
  // are present, in the order the pairs complete: 10u@0, 10u@6, 10v@6, 10v@0 gives steps [6, 0].
  std::map<long, std::pair<const codes_handle*, const codes_handle*>> paires;
  for (const auto& c : composantes) {
    auto& p = paires[c.echeance];
    auto*& place = c.nom == "10u" ? p.first : p.second;
    if (!place) place = c.h.get();
    if (p.first && p.second && std::find(echeances.begin(), echeances.end(), c.echeance) == echeances.end())
      echeances.push_back(c.echeance);
  }
  if (echeances.empty())
    throw ErreurGrib("Pas de vent à 10 m (10u et 10v) dans " + nom_fichier + " : il contient " + inventaire.texte_court());
  // Without a requested step, the first completed pair is used.
  const long choisie = echeance.value_or(echeances.front());
  if (std::find(echeances.begin(), echeances.end(), choisie) == echeances.end()) {
    std::string liste;
    for (long e : echeances) liste += (liste.empty() ? "" : ", ") + std::to_string(e) + " h";
    throw ErreurGrib("Pas d'échéance " + std::to_string(choisie) + " h dans " + nom_fichier +
                     " : vent à 10 m aux échéances " + liste);
  }
  const codes_handle* hu = paires[choisie].first;
  const codes_handle* hv = paires[choisie].second;
  // Both components must share their grid type, the digest of their grid section and their point
  // count. Together with donnees' own count check, this makes the u and v arrays the same length
  // for the loop below.
  if (texte(hu, "gridType") != texte(hv, "gridType") || texte(hu, "md5GridSection") != texte(hv, "md5GridSection") ||
      entier(hu, "numberOfDataPoints") != entier(hv, "numberOfDataPoints"))
    throw ErreurGrib("10u et 10v sur deux grilles différentes dans " + nom_fichier + " : 10u " + dimensions(hu) +
                     ", 10v " + dimensions(hv));
  const auto pu = projection_relative(hu, fichier);
  const auto pv = projection_relative(hv, fichier);
  // One component turned and the other not would mix two frames for the same wind.
  if (pu.has_value() != pv.has_value())
    throw ErreurGrib("10u et 10v de " + nom_fichier + " n'ont pas le même repère (grille et nord vrai)");

  const Donnees u = donnees(hu, "10u");
  const Donnees v = donnees(hv, "10v");
  // Longitudes are compared modulo 360, so 359.5 and -0.5 count as the same point.
  for (std::size_t i = 0; i < u.lat.size(); ++i)
    if (std::fabs(u.lat[i] - v.lat[i]) > 1e-6 || std::fabs(std::remainder(u.lon[i] - v.lon[i], 360.0)) > 1e-6)
      throw ErreurGrib("10u et 10v sur deux grilles différentes dans " + nom_fichier + " (points distincts)");
  const bool masque_u = entier(hu, "bitmapPresent").value_or(0) == 1;
  const bool masque_v = entier(hv, "bitmapPresent").value_or(0) == 1;
  // When a bitmap is present, masked points come back holding missingValue; 9999 is assumed if the
  // key is absent.
  const double manque_u = reel(hu, "missingValue").value_or(9999);
  const double manque_v = reel(hv, "missingValue").value_or(9999);

  ChampVent champ;
  champ.fichier = fichier;
  champ.edition = entier(hu, "editionNumber").value_or(0);
  champ.grille = texte(hu, "gridType");
  champ.echeance = choisie;
  champ.validite = validite(hu);
  champ.tourne_au_nord = pu.has_value();
  champ.echeances = echeances;
  champ.points.reserve(u.val.size());
  for (std::size_t i = 0; i < u.val.size(); ++i) {
    // A point is dropped when either component is masked or not finite, so the points keep grid
    // order but can be fewer than the grid has.
    if ((masque_u && u.val[i] == manque_u) || (masque_v && v.val[i] == manque_v)) continue;
    if (!std::isfinite(u.val[i]) || !std::isfinite(v.val[i])) continue;
    double lon = u.lon[i];
    // Brings longitudes into [-180, 180], so 190 becomes -170. This happens before the turn, which
    // is given the longitude.
    if (lon > 180.0) lon -= 360.0;
    if (lon < -180.0) lon += 360.0;
    Composantes c{u.val[i], v.val[i]};
    if (pu) c = vers_nord_vrai(*pu, lon, c.est, c.nord);
    // The latitude comes from u, since u and v were checked to share their points. A value of 10
    // m/s becomes about 19.44 knots.
    champ.points.push_back({u.lat[i], lon, c.est * kNoeudsParMetreSeconde, c.nord * kNoeudsParMetreSeconde});
  }
  return champ;
}

}  // namespace corvel::grib
