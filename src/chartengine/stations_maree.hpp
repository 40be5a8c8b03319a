#pragma once
// Tide height stations: the reference ports of the station file, placed on
// the engine's plane, and a day of their heights from the harmonic library.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "chartengine/mercator.hpp"
#include "marees/harmonique.hpp"

namespace corvel::chartengine {

inline constexpr std::string_view kFichierStations = "french_ports_ticon4.csv";
// The stations' zone description: UT = station time + this many hours.
inline constexpr int kFuseauStations = -1;
// A day of predictions: 240 values, 6 minutes apart, from 00:00 station time.
inline constexpr int kValeursJour = 240;
inline constexpr int kPasMinutes = 6;

struct StationMaree {
  std::string nom;  // "BREST"
  PointGeo geo;
  PointMercator position;
  int fuseau = kFuseauStations;
  std::vector<marees::OndeHarmonique> ondes;  // amplitudes in mm
  std::optional<double> z0_mm;                // mean level above chart datum; unknown: no prediction
};

// The stations of `fichier` (one per port, in file order, at the position of
// its first row) with the constituents of its rows. Throws std::runtime_error
// when the file cannot be read or a row is malformed.
std::vector<StationMaree> lire_stations(const std::filesystem::path& fichier);

// Completes the stations from the tide tables of an installation: the fuller
// constituent set of `harmoniques` ("harmoniques.db") when it has the port,
// and Z0 from `reference` ("reference.db"). A missing table changes nothing.
void completer_stations(std::vector<StationMaree>& stations, const std::filesystem::path& reference,
                        const std::filesystem::path& harmoniques);

// Heights (metres above chart datum) of the station's day, from 00:00
// station time; empty when the station's Z0 is unknown.
std::vector<double> predire_journee(const StationMaree& s, int annee, int mois, int jour);

}  // namespace corvel::chartengine
