/*
 * Builds tide stations from the station CSV, grouping consecutive rows by port name, and can then
 * replace their constituents and Z0 from installation tables before predicting a day of heights.
 * lire_stations never sets z0_mm, so predire_journee returns nothing for a station until
 * completer_stations has found that port in the reference table.
 */
#include "chartengine/stations_maree.hpp"

#include <cctype>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "marees/tables_maree.hpp"

namespace corvel::chartengine {

namespace fs = std::filesystem;

namespace {

// Splits on commas with no quoting. "a,,b" gives three fields, but a final trailing comma adds no
// empty field.
std::vector<std::string> champs(const std::string& ligne) {
  std::vector<std::string> v;
  std::stringstream flux(ligne);
  for (std::string c; std::getline(flux, c, ',');) v.push_back(c);
  return v;
}

double nombre(const std::string& t, const fs::path& fichier, int numero) {
  std::size_t fin = 0;
  double v = 0;
  try {
    v = std::stod(t, &fin);
  } catch (const std::exception&) {
    fin = 0;
  }
  // Text that is empty, out of range or not read to its end, such as "4.5m", becomes an error that
  // names the file and line.
  if (fin == 0 || fin != t.size())
    throw std::runtime_error(fichier.string() + " ligne " + std::to_string(numero) + " : nombre illisible « " + t + " »");
  return v;
}

}  // namespace

std::vector<StationMaree> lire_stations(const fs::path& fichier) {
  std::ifstream in(fichier);
  if (!in) throw std::runtime_error("impossible de lire " + fichier.string());
  std::vector<StationMaree> stations;
  std::string ligne;
  int numero = 0;
  while (std::getline(in, ligne)) {
    ++numero;
    // Strips the carriage return of CRLF files so the last field parses.
    if (!ligne.empty() && ligne.back() == '\r') ligne.pop_back();
    // Blank lines still advance numero, so error messages give the line as counted in the file.
    if (numero == 1 || ligne.empty()) continue;  // header
    const auto c = champs(ligne);
    // port, station_id, lat, lon, constituent, amplitude_m, amplitude_mm, phase_deg_utc, ...
    if (c.size() < 8 || c[0].empty())
      throw std::runtime_error(fichier.string() + " ligne " + std::to_string(numero) + " : champs manquants");
    // A new station starts only when the port differs from the previous row, so rows of one port
    // that are not contiguous make two stations. Later rows' latitude and longitude are neither
    // read nor checked.
    if (stations.empty() || stations.back().nom != c[0]) {
      StationMaree s;
      s.nom = c[0];
      s.geo = {nombre(c[2], fichier, numero), nombre(c[3], fichier, numero)};
      if (s.geo.latitude < -90 || s.geo.latitude > 90 || s.geo.longitude < -180 || s.geo.longitude > 180)
        throw std::runtime_error(fichier.string() + " ligne " + std::to_string(numero) + " : position hors limites");
      s.position = degres_vers_mercator(s.geo.latitude, s.geo.longitude);
      stations.push_back(std::move(s));
    }
    // Metres are the file's precise amplitude; the library works in millimetres.
    std::string onde = c[4];
    for (auto& ch : onde) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));  // "Sa" is the library's "SA"
    // Field 5 holds metres, so 2.05 becomes 2050 mm. Field 7 is the phase and field 6 is not read.
    stations.back().ondes.push_back({onde, nombre(c[5], fichier, numero) * 1000.0, nombre(c[7], fichier, numero)});
  }
  return stations;
}

// is_regular_file reports false on error, so a missing or unreadable path only disables that
// table.
void completer_stations(std::vector<StationMaree>& stations, const fs::path& reference, const fs::path& harmoniques) {
  std::error_code ec;
  const bool avec_reference = fs::is_regular_file(reference, ec);
  const bool avec_harmoniques = fs::is_regular_file(harmoniques, ec);
  for (auto& s : stations) {
    if (avec_reference)
      if (const auto a = marees::lire_constantes(reference, s.nom)) s.z0_mm = (*a)[20];
    if (avec_harmoniques) {
      auto ondes = marees::lire_harmoniques(harmoniques, s.nom);
      bool connues = !ondes.empty();
      // The installation's constituents replace the file's only when there are some and the
      // library knows every name; a single unknown name keeps the file's set.
      for (const auto& o : ondes) connues = connues && marees::onde_connue(o.nom);
      if (connues) s.ondes = std::move(ondes);
    }
  }
}

std::vector<double> predire_journee(const StationMaree& s, int annee, int mois, int jour) {
  std::vector<double> v;
  if (!s.z0_mm) return v;
  std::vector<marees::OndeHarmonique> ondes;
  // Unknown constituents are skipped so the predictor only receives names the library accepts.
  for (const auto& o : s.ondes)
    if (marees::onde_connue(o.nom)) ondes.push_back(o);
  const marees::PredicteurComplet p(ondes, *s.z0_mm);
  // 00:00 station time is UT + zone description.
  const double debut = marees::jours_1970(annee, mois, jour) + s.fuseau / 24.0;
  v.reserve(kValeursJour);
  // Step k is k*6/1440 days, so the 240 values run from 00:00 to 23:54.
  for (int k = 0; k < kValeursJour; ++k) v.push_back(p.hauteur(debut + k * kPasMinutes / 1440.0));
  return v;
}

}  // namespace corvel::chartengine
