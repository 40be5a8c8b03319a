// The decoding child process: what ends it (a signal, a hang, runaway
// memory) is a refusal naming the file, never the end of the caller; what it
// decodes or refuses comes back whole.
#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <vector>

#include "fixtures_grib.hpp"
#include "grib/gribdata.hpp"
#include "grib/lecture_isolee.hpp"
#include "platform/table.hpp"
#include "temp_dir.hpp"

namespace corvel::grib::test {
namespace {

using namespace std::chrono_literals;

// The field decoded in the child is compared, member by member, with the one decoded in this
// process.
TEST(LectureIsolee, LeChampDecodeRevientEntier) {
  const auto f = donnee("gfs_10m_uv_2p5deg.grib2");
  const ChampVent attendu = lire_vent_10m(f);
  const ChampVent recu = lire_vent_10m_isole(f);
  EXPECT_EQ(recu.fichier, f);
  EXPECT_EQ(recu.edition, attendu.edition);
  EXPECT_EQ(recu.grille, attendu.grille);
  EXPECT_EQ(recu.echeance, attendu.echeance);
  EXPECT_EQ(recu.validite, attendu.validite);
  EXPECT_EQ(recu.tourne_au_nord, attendu.tourne_au_nord);
  EXPECT_EQ(recu.echeances, attendu.echeances);
  ASSERT_EQ(recu.points.size(), attendu.points.size());
  for (std::size_t i = 0; i < recu.points.size(); ++i) {
    // Compares each PointVent byte for byte, so each point must come back bit for bit. The index
    // names the first point that differs.
    ASSERT_EQ(std::memcmp(&recu.points[i], &attendu.points[i], sizeof(PointVent)), 0) << i;
  }
}

TEST(LectureIsolee, LeRefusDuDecodeurRevientTelQuel) {
  TempDir dir;
  // The file holds plain text, not GRIB data, so both paths must refuse it with ErreurGrib.
  const auto f = dir.write("meteo.grib", "Vent de NO 15 noeuds\n");
  std::string direct, isole;
  try {
    lire_vent_10m(f);
  } catch (const ErreurGrib& e) {
    direct = e.what();
  }
  try {
    lire_vent_10m_isole(f);
  } catch (const ErreurGrib& e) {
    isole = e.what();
  }
  // Checking that the direct message is not empty shows the direct decode really refused. Without
  // it, two empty strings would compare equal.
  EXPECT_FALSE(direct.empty());
  EXPECT_EQ(isole, direct);
}

// One way for the decoding child to end: the body run in the child, and a piece of the message the
// refusal must contain.
struct CasFin {
  const char* nom;
  std::function<ChampVent()> lire;
  const char* attendu;  // part of the message
};

class FinDuDecodeur : public ::testing::TestWithParam<CasFin> {};

TEST_P(FinDuDecodeur, RefusNommantLeFichierEtAppelantIntact) {
  LimitesDecodage limites;
  limites.delai = 2s;
  // 256 << 20 bytes is 256 MiB.
  limites.memoire = std::uint64_t{256} << 20;
  try {
    lire_isole(GetParam().lire, "abime.grib", limites);
    // Reached only when lire_isole returns normally instead of throwing.
    FAIL() << "accepté";
  } catch (const ErreurGrib& e) {
    const std::string m = e.what();
    EXPECT_NE(m.find("abime.grib n'est pas un fichier GRIB lisible"), std::string::npos) << m;
    EXPECT_NE(m.find(GetParam().attendu), std::string::npos) << m;
  }
  // The caller goes on: a sound file still imports.
  TempDir dir;
  // After the child's end this process still imports a sound file in full.
  EXPECT_EQ(importer_grib(donnee("gfs_10m_uv_2p5deg.grib2"), dir.path()).points.size(), 10512u);
}

std::vector<CasFin> cas_de_fin() {
  std::vector<CasFin> v{
      {"segv",
       [] {
         std::raise(SIGSEGV);
         // Never reached; the return only gives the lambda its ChampVent type.
         return ChampVent{};
       },
       "signal"},
      {"abort", []() -> ChampVent { std::abort(); }, "signal"},
      {"sans_fin",
       [] {
         // The flag is volatile so that the loop is kept; it runs until the 2 s limit stops the
         // child.
         for (volatile bool encore = true; encore;) {
         }
         return ChampVent{};
       },
       "arrêté au bout de 2 s"},
      {"exception_autre", []() -> ChampVent { throw std::runtime_error("panne"); }, "panne"}};
#if !defined(__SANITIZE_ADDRESS__)
  // The memory bound is not set under the address sanitizer.
  v.push_back({"memoire_sans_fin",
               [] {
                 std::vector<std::vector<char>> blocs;
                 // Each 64 MiB block is filled with 'x', so its memory is written as well as
                 // reserved. About four blocks reach the 256 MiB limit.
                 for (;;) blocs.emplace_back(std::size_t{64} << 20, 'x');
                 return ChampVent{};
               },
               "mémoire épuisée"});
#endif
  return v;
}

INSTANTIATE_TEST_SUITE_P(Grib, FinDuDecodeur, ::testing::ValuesIn(cas_de_fin()),
                         [](const auto& info) { return std::string(info.param.nom); });

}  // namespace
}  // namespace corvel::grib::test
