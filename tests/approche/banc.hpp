/*
 * Builds a data folder for approach tests: either a fresh temporary folder or a given one.
 * Construction ensures "bd/mark.db" and "bd/ais.db" exist with their schemas. The helpers then
 * write the route record to "vtrack.dat", insert or update marks by short name and vessels by
 * user_id, and read back a vessel's relev_dth. Each helper opens its table anew, so after
 * construction they can be called in any order. decaler places test points at a bearing and a
 * distance on a flat-earth approximation.
 */
#pragma once
// A data folder as the display finds it: "bd/mark.db" and "bd/ais.db" in
// alvo_exe's layouts, and the route state "vtrack.dat".
#include <cmath>
#include <filesystem>
#include <numbers>
#include <optional>
#include <string>

#include "alvo/intake/schemas.hpp"
#include "alvo/navdata/schemas.hpp"
#include "platform/table.hpp"
#include "shared/contrats/vtrack.hpp"
#include "shared/date_time.hpp"
#include "temp_dir.hpp"

namespace corvel::approche::test {

namespace fs = std::filesystem;
using contrats::t_position;

// The point `milles` nautical miles from p along `relevement` (flat, short range).
inline t_position decaler(const t_position& p, double relevement, double milles) {
  // For example, 1 nm at bearing 90 from 60° N leaves the latitude unchanged and adds 1 / (60 ×
  // 0.5) = 1/30° of longitude.
  const double a = relevement * std::numbers::pi / 180.0;
  const double lat = p.latitude + milles * std::cos(a) / 60.0;
  // The cosine is taken at the mean latitude, so east-west miles are scaled for the middle of the
  // step.
  const double c = std::cos((p.latitude + lat) / 2.0 * std::numbers::pi / 180.0);
  return {lat, p.longitude + milles * std::sin(a) / (60.0 * c)};
}

// dir_ is declared before dossier_, so the temporary folder exists when the constructor reads
// dir_.path(). Swapping the two would read a folder that has not been built yet.
class Banc {
 public:
  // In a fresh temporary folder, or in `dossier` (tables made when missing).
  explicit Banc(std::optional<fs::path> dossier = std::nullopt) : dossier_(dossier.value_or(dir_.path())) {
    // open_or_create leaves existing tables as they are, so a given folder keeps its rows.
    fs::create_directories(dossier_ / "bd");
    platform::Table::open_or_create(marques(), alvo::navdata::schema_mark());
    platform::Table::open_or_create(ais(), alvo::intake::schema_ais());
  }
  const fs::path& dossier() const { return dossier_; }
  fs::path marques() const { return dossier() / "bd" / "mark.db"; }
  fs::path ais() const { return dossier() / "bd" / "ais.db"; }

  void route(const t_position& navire, double cap, double vitesse, const std::string& wp = "",
             const t_position& pos_wp = {}, double date = 46000.5) {
    // Each call writes a single record into "vtrack.dat".
    contrats::EnregistrementVtrack e;
    e.nom_wp = wp;
    e.wp = pos_wp;
    e.navire = navire;
    e.cap_fond = cap;
    e.vitesse_fond = vitesse;
    e.date = date;
    contrats::ecrire_vtrack(dossier() / "vtrack.dat", e);
  }

  void marque(const std::string& nom, const t_position& p, int calque) {
    auto t = platform::Table::open(marques());
    // Looking the name up before appending keeps a single row per short name; a second call with
    // the same name updates that row.
    if (t.locate("Nom_court", nom))
      t.edit();
    else
      t.append();
    t.set_string("Nom_court", nom);
    t.set_float("Latitude", p.latitude);
    t.set_float("Longitude", p.longitude);
    t.set_float("Calques", calque);
    t.post();
  }

  // A vessel's row as alvo_exe writes it on a position report.
  void vessel(const std::string& nom, const t_position& p, double relevement, double distance, double dth,
              double sog = 102.3, double cog = 360.0) {
    auto t = platform::Table::open(ais());
    if (t.locate("user_id", nom))
      t.edit();
    else
      t.append();
    t.set_string("user_id", nom);
    t.set_float("latitude", p.latitude);
    t.set_float("longitude", p.longitude);
    t.set_float("sog", sog);
    t.set_float("cog", cog);
    // The time is stored as table text built from its DateTime value.
    t.set_string("DTH", shared::DateTime(dth).to_table_text());
    t.set_float("Dernier_relevement", relevement);
    t.set_float("Derniere_distance", distance);
    t.post();
  }

  std::optional<std::string> relev_dth(const std::string& nom) const {
    auto t = platform::Table::open(ais());
    // Returns nullopt when the vessel is missing or its relev_dth is null.
    if (!t.locate("user_id", nom) || t.is_null("relev_dth")) return std::nullopt;
    return t.as_string("relev_dth");
  }

 private:
  ::TempDir dir_;
  fs::path dossier_;
};

}  // namespace corvel::approche::test
