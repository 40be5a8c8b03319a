// Tide height stations: the station file, the day of heights against an
// independent harmonic predictor, and the stations found by the engine's
// point search with their texts.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "chartengine/moteur.hpp"
#include "chartengine/stations_maree.hpp"
#include "marees/harmonique.hpp"
#include "marees/tables_maree.hpp"
#include "moteur_commun.hpp"
#include "platform/csv_import.hpp"
#include "temp_dir.hpp"

namespace corvel::chartengine {
namespace {

namespace fs = std::filesystem;

// The shipped station file: the data folder joined with the engine's own kFichierStations name.
fs::path fichier_stations() { return fs::path(CORVEL_DATA_DIR) / kFichierStations; }

// An installation's tide tables built from the shipped rows.
struct Tables {
  // Declared first on purpose: members are initialised in declaration order, and both database
  // paths below are built from d.path().
  TempDir d;
  fs::path reference = d.path() / "reference.db";
  fs::path harmoniques = d.path() / "harmoniques.db";
  Tables() {
    // Each shipped CSV is turned into a database file inside d, under its own schema, before any
    // test reads the tables.
    platform::import_csv(fs::path(CORVEL_DATA_DIR) / "bd" / "reference.csv", reference, marees::schema_reference());
    platform::import_csv(fs::path(CORVEL_DATA_DIR) / "bd" / "harmoniques.csv", harmoniques, marees::schema_harmoniques());
  }
};

// Reads the file's stations, optionally completes them from freshly built tables, and returns
// BREST by value. Without BREST it records a failure and returns a default station, so the caller
// still runs. The tables die at the end of the if block, so the station keeps only what
// completer_stations put into it.
StationMaree brest(bool tables_completes) {
  auto stations = lire_stations(fichier_stations());
  if (tables_completes) {
    Tables t;
    completer_stations(stations, t.reference, t.harmoniques);
  }
  for (auto& s : stations)
    if (s.nom == "BREST") return s;
  ADD_FAILURE() << "no BREST";
  return {};
}

// The file must give one station per reference port, in kPortsReference order, each with 10
// constituents, time zone -1, no Z0 and only known constituent names. Index 1 has the BREST
// position the point search test uses.
TEST(StationsMaree, LeFichierDonneLesDouzePortsDeReference) {
  const auto stations = lire_stations(fichier_stations());
  ASSERT_EQ(stations.size(), marees::kPortsReference.size());
  for (std::size_t i = 0; i < stations.size(); ++i) {
    EXPECT_EQ(stations[i].nom, marees::kPortsReference[i]);
    EXPECT_EQ(stations[i].ondes.size(), 10u) << stations[i].nom;
    EXPECT_EQ(stations[i].fuseau, -1);
    EXPECT_FALSE(stations[i].z0_mm) << "Z0 comes from the tables only";
    for (const auto& o : stations[i].ondes) EXPECT_TRUE(marees::onde_connue(o.nom)) << o.nom;
  }
  EXPECT_NEAR(stations[1].geo.latitude, 48.3829, 1e-9);
  EXPECT_NEAR(stations[1].geo.longitude, -4.49504, 1e-9);
  EXPECT_EQ(stations[1].ondes[5].nom, "M2");
  EXPECT_NEAR(stations[1].ondes[5].amplitude, 2051.1, 1e-6);
}

TEST(StationsMaree, UnFichierAbimeEstRefuseAvecSaLigne) {
  struct Cas {
    const char* contenu;
    const char* dit;
  };
  const std::string entete = "port,station_id,lat,lon,constituent,amplitude_m,amplitude_mm,phase_deg_utc,source\n";
  for (const Cas c : {Cas{"BREST,b,48.38,-4.49,M2,2.05,2051\n", "ligne 2"},
                      {"BREST,b,48.38,-4.49,M2,2.05,2051,109\nBREST,b,48.38,-4.49,S2,abc,749,148\n", "ligne 3"},
                      {"BREST,b,91,-4.49,M2,2.05,2051,109\n", "hors limites"},
                      {"BREST,b,48.38x,-4.49,M2,2.05,2051,109\n", "48.38x"}}) {
    // A fresh folder per case, so each file holds exactly one broken body.
    TempDir d;
    const auto f = d.write("stations.csv", entete + c.contenu);
    try {
      lire_stations(f);
      // Reached only if lire_stations returned. Only runtime_error is caught, so any other
      // exception type fails the test as well.
      ADD_FAILURE() << c.contenu;
    } catch (const std::runtime_error& e) {
      EXPECT_NE(std::string(e.what()).find(c.dit), std::string::npos) << e.what();
    }
  }
  EXPECT_THROW(lire_stations("/nonexistent/stations.csv"), std::runtime_error);
}

TEST(StationsMaree, SansZ0PasDePrediction) {
  // Straight from the file there is no Z0, and the day of heights comes back empty. With the
  // tables, Z0 is 4203 and the 10 constituents grow to 50.
  EXPECT_TRUE(predire_journee(brest(false), 2024, 1, 15).empty());
  const auto s = brest(true);
  ASSERT_TRUE(s.z0_mm);
  EXPECT_DOUBLE_EQ(*s.z0_mm, 4203);
  EXPECT_EQ(s.ondes.size(), 50u) << "the fuller set of harmoniques.db";
}

// The peer's extremes (UTC) against the local extremes of our 6-minute values
// from 00:00 station time (UT + 1 h).
TEST(StationsMaree, BrestContreLePair) {
  struct ExtremePair {
    const char* date;
    const char* heure;  // UTC
    double hauteur;
  };
  const ExtremePair pair[] = {{"1995-07-12", "03:29", 7.04}, {"1995-07-12", "09:47", 1.14},
                              {"1995-07-12", "15:52", 7.33}, {"1995-07-12", "22:19", 0.85},
                              {"2015-03-21", "04:28", 7.83}, {"2015-03-21", "10:52", 0.43},
                              {"2015-03-21", "16:51", 7.76}, {"2024-01-15", "00:39", 1.28},
                              {"2024-01-15", "06:38", 7.23}, {"2024-01-15", "13:08", 1.20},
                              {"2024-01-15", "19:06", 6.82}};
  // Completed station: without the tables' Z0 the prediction would be empty.
  const auto s = brest(true);
  for (const auto& e : pair) {
    // Zeroed so that a failed sscanf field leaves 0 rather than garbage.
    int a = 0, m = 0, j = 0, h = 0, mn = 0;
    std::sscanf(e.date, "%d-%d-%d", &a, &m, &j);
    std::sscanf(e.heure, "%d:%d", &h, &mn);
    const auto v = predire_journee(s, a, m, j);
    ASSERT_EQ(v.size(), static_cast<std::size_t>(kValeursJour));
    // Station time is UTC + 60 min, so 03:29 UTC gives 209 + 60 = 269 in the day's values. The
    // latest peer time, 22:19, gives 1399 and still falls inside the day.
    const double minute_station = h * 60 + mn + 60;
    // The nearest local extreme of the day's values.
    double meilleur = 1e9, hauteur = 0;
    // k stops one short of each end, so both neighbours exist and the day's first and last values
    // are never taken as extremes.
    for (std::size_t k = 1; k + 1 < v.size(); ++k) {
      // Strict on the left and non-strict on the right, so a flat top of two equal values counts
      // once, at its first sample.
      const bool extreme = (v[k] > v[k - 1] && v[k] >= v[k + 1]) || (v[k] < v[k - 1] && v[k] <= v[k + 1]);
      // With 6-minute steps, k = 45 gives minute 270, which is 1 minute from the 269 of the first
      // peer time.
      const double minute = static_cast<double>(k) * kPasMinutes;
      if (extreme && std::abs(minute - minute_station) < std::abs(meilleur - minute_station)) {
        meilleur = minute;
        hauteur = v[k];
      }
    }
    // Tolerances: 10 minutes in time, and 0.20 in height on the peer's scale.
    EXPECT_LE(std::abs(meilleur - minute_station), 10.0) << e.date << " " << e.heure;
    EXPECT_NEAR(hauteur, e.hauteur, 0.20) << e.date << " " << e.heure;
  }
}

// Near BREST no chart of the test folder covers the point: the station is
// found all the same, with the texts the information dialog reads.
TEST(StationsMaree, TrouveeParLaRechercheDePoints) {
  // Engine at BREST's own position, level 8. Per the comment above, no test chart covers this
  // point.
  auto m = test::moteur_sur(48.3829, -4.49504, 8);
  ASSERT_TRUE(m);
  // Only one station is given, so a single point is expected near the centre.
  m->regler_stations({brest(true)});
  const QPointF centre(512, 384);
  const auto points = m->chercher_pres(kMasquePoints, centre, 30);
  ASSERT_EQ(points.size(), 1u);
  EXPECT_EQ(points[0].code_classe, kClasseStationMaree);
  ASSERT_TRUE(m->station(points[0]));
  const auto d = m->developper_objet(points[0]);
  EXPECT_EQ(d.nom, "Tide height");
  ASSERT_EQ(d.attributs.size(), 2u);
  // Each formatted value ends with a newline, as the information texts are read.
  EXPECT_EQ(d.attributs[0].description + ": " + formater_valeur(d.attributs[0], 1000), "Object name: BREST\n");
  EXPECT_EQ(d.attributs[1].description + ": " + formater_valeur(d.attributs[1], 1000), "Time zone: -1\n");
  // Areas and lines only: no station; 20 px away: none.
  EXPECT_TRUE(m->chercher_pres(kMasqueSurfaces | kMasqueLignes, centre, 30).empty());
  // A 20 px shift already leaves the station out of a search of size 30.
  EXPECT_TRUE(m->chercher_pres(kMasquePoints, centre + QPointF(20, 0), 30).empty());
}

}  // namespace
}  // namespace corvel::chartengine
