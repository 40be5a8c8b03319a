// Files that give no usable wind: a message naming what the file holds, the
// table in place left as it was, nothing left beside it.
#include <gtest/gtest.h>

#include <functional>

#include "fixtures_grib.hpp"
#include "grib/gribdata.hpp"
#include "temp_dir.hpp"

namespace corvel::grib::test {
namespace {

struct CasRefus {
  const char* nom;
  std::function<std::filesystem::path(const TempDir&)> fichier;
  std::vector<std::string> attendus;  // parts of the message
  std::optional<long> echeance = std::nullopt;
};

class EntreeRefusee : public ::testing::TestWithParam<CasRefus> {};

TEST_P(EntreeRefusee, MessageEtAncienneTableGardee) {
  const auto& cas = GetParam();
  TempDir dir;
  importer_grib(donnee("gfs_10m_uv_2p5deg.grib2"), dir.path());
  const auto table = dir.path() / "gribdata.db";
  const std::string avant = lire(table);
  const auto f = cas.fichier(dir);
  try {
    importer_grib(f, dir.path(), cas.echeance);
    FAIL() << "accepté";
  } catch (const ErreurGrib& e) {
    for (const auto& a : cas.attendus) EXPECT_NE(std::string(e.what()).find(a), std::string::npos) << e.what();
  }
  EXPECT_EQ(lire(table), avant);
  for (const auto& e : std::filesystem::directory_iterator(dir.path()))
    EXPECT_TRUE(e.path() == table || e.path() == f) << e.path();
}

std::filesystem::path partage(const char* nom) { return donnee(nom); }

INSTANTIATE_TEST_SUITE_P(
    Grib, EntreeRefusee,
    ::testing::Values(
        CasRefus{"vide", [](const TempDir& d) { return d.write("vide.grib", ""); }, {"Fichier vide", "vide.grib"}},
        CasRefus{"texte",
                 [](const TempDir& d) { return d.write("meteo.grib", "Vent de NO 15 noeuds\nmer agitee\n"); },
                 {"meteo.grib", "n'est pas un fichier GRIB"}},
        // The word "GRIB" in a text looks like the start of a message to ecCodes.
        CasRefus{"texte_mot_grib",
                 [](const TempDir& d) { return d.write("bulletin.txt", "Fichier GRIB du jour\nvent 15 noeuds\n"); },
                 {"bulletin.txt", "n'est pas un fichier GRIB"}},
        CasRefus{"tronque",
                 [](const TempDir& d) {
                   return d.write("coupe.grib2", lire(donnee("gfs_10m_uv_2p5deg.grib2")).substr(0, 20000));
                 },
                 {"coupe.grib2", "tronqué", "10u (heightAboveGround 10, regular_ll 144x73)"}},
        CasRefus{"u_seul_ecmwf", [](const TempDir&) { return partage("regular_gg_sfc.grib"); },
                 {"Pas de vent à 10 m", "regular_gg_sfc.grib", "10u (surface 0, regular_gg 192x96)"}},
        CasRefus{"niveaux_pression", [](const TempDir&) { return partage("uv_on_different_levels.grib"); },
                 {"Pas de vent à 10 m", "u (isobaricInhPa 1000, regular_ll 72x37)", "v (isobaricInhPa 1000"}},
        CasRefus{"deux_grilles",
                 [](const TempDir& d) {
                   const auto u1 = d.path() / "u1.grib";
                   const auto v = d.path() / "v.grib";
                   const auto f = d.path() / "deux.grib";
                   outil("grib_copy", {"-w", "count=1", partage("uv_on_different_levels.grib").string(), u1.string()});
                   // 10v of a 72x37 latitude/longitude grid at 10 m, step 0, beside the Gaussian 10u.
                   outil("grib_set", {"-s", "shortName=10v,P1=0", u1.string(), v.string()});
                   concatener({partage("regular_gg_sfc.grib"), v}, f);
                   std::filesystem::remove(u1);
                   std::filesystem::remove(v);
                   return f;
                 },
                 {"deux grilles", "regular_gg 192x96", "regular_ll 72x37"}},
        // Components along a rotated grid's axes: no turn to true north known here.
        CasRefus{"relatif_grille_tournee",
                 [](const TempDir& d) {
                   const auto f = d.path() / "tournee.grib2";
                   outil("grib_set", {"-s", "gridDefinitionTemplateNumber=1,uvRelativeToGrid=1",
                                      partage("gfs_10m_uv_2p5deg.grib2").string(), f.string()});
                   return f;
                 },
                 {"Vent relatif à la grille rotated_ll 144x73", "tournee.grib2", "nord vrai"}},
        CasRefus{"absent", [](const TempDir& d) { return d.path() / "absent.grib2"; }, {"introuvable", "absent.grib2"}},
        CasRefus{"echeance_absente", [](const TempDir&) { return partage("gfs_10m_uv_2p5deg.grib2"); },
                 {"Pas d'échéance 6 h", "120 h"}, 6}),
    [](const auto& info) { return std::string(info.param.nom); });

}  // namespace
}  // namespace corvel::grib::test
