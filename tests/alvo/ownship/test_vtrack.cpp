// The route state file: its exact bytes, and the cross-track arithmetic with
// its sign rules and cap.
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <vector>

#include "../../support/temp_dir.hpp"
#include "alvo/ownship/vtrack.hpp"
#include "geometrie_plane.hpp"
#include "shared/date_time.hpp"

namespace corvel::alvo::ownship {
namespace {

double lu(const OctetsVtrack& o, std::size_t offset) {
  // Little-endian on every machine: assemble the bits by hand.
  std::uint64_t bits = 0;
  for (int i = 7; i >= 0; --i) bits = (bits << 8) | o[offset + i];
  double d;
  std::memcpy(&d, &bits, 8);
  return d;
}

EnregistrementVtrack exemple() {
  EnregistrementVtrack e;
  e.nom_wp = "Bréhat";
  e.date = shared::DateTime::from_civil(2024, 7, 14, 12, 30).days();
  e.depart = {47.1, -3.1};
  e.wp = {47.2, -3.2};
  e.navire = {47.3, -3.3};
  e.depart_navire = {1.5, 10};
  e.depart_wp = {2.5, 20};
  e.navire_wp = {3.5, 30};
  e.vitesse_fond = 6.5;
  e.cap_fond = 270;
  e.xte = -0.25;
  e.pied = {47.4, -3.4};
  e.navire_pied = {0.25, 90};
  return e;
}

TEST(Vtrack, EveryFieldSitsAtItsOffsetInLittleEndian) {
  const auto e = exemple();
  const auto o = encoder_vtrack(e);
  ASSERT_EQ(o.size(), 208u);
  ASSERT_EQ(o[0], 6);  // "Bréhat" is 6 bytes in Windows-1252
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(&o[1]), 6), "Br\xE9hat");
  struct Champ { std::size_t offset; double attendu; };
  const Champ champs[] = {
      {24, e.date},           {32, 47.1},  {40, -3.1}, {48, 47.2},  {56, -3.2}, {64, 47.3},  {72, -3.3},
      {80, 1.5},  {88, 10},   {96, 2.5},   {104, 20},  {112, 3.5},  {120, 30},  {144, 6.5},  {152, 270},
      {160, -0.25}, {168, 47.4}, {176, -3.4}, {184, 0.25}, {192, 90}};
  for (auto c : champs) EXPECT_EQ(lu(o, c.offset), c.attendu) << "offset " << c.offset;
  for (std::size_t i = 7; i < 24; ++i) EXPECT_EQ(o[i], 0) << i;
  for (std::size_t i = 128; i < 144; ++i) EXPECT_EQ(o[i], 0) << i;
  for (std::size_t i = 200; i < 208; ++i) EXPECT_EQ(o[i], 0) << i;
}

TEST(Vtrack, FileHoldsExactlyOneRecordAndReadsBack) {
  TempDir dir;
  const auto f = dir.path() / "vtrack.dat";
  ecrire_vtrack(f, exemple());
  ecrire_vtrack(f, exemple());  // rewritten, not appended
  EXPECT_EQ(std::filesystem::file_size(f), 208u);
  std::ifstream in(f, std::ios::binary);
  std::vector<char> octets((std::istreambuf_iterator<char>(in)), {});
  const auto attendu = encoder_vtrack(exemple());
  EXPECT_EQ(std::memcmp(octets.data(), attendu.data(), 208), 0);
  auto relu = lire_vtrack(f);
  ASSERT_TRUE(relu);
  EXPECT_EQ(relu->nom_wp, "Bréhat");
  EXPECT_EQ(relu->xte, -0.25);
  EXPECT_EQ(relu->navire_pied.cap, 90);
  EXPECT_FALSE(std::filesystem::exists(dir.path() / "vtrack.dat.tmp"));
}

TEST(Vtrack, ATruncatedOrForeignFileIsRefusedNotMisread) {
  TempDir dir;
  EXPECT_FALSE(lire_vtrack(dir.path() / "absent.dat"));
  EXPECT_FALSE(lire_vtrack(dir.write("vide.dat", "")));
  EXPECT_THROW(lire_vtrack(dir.write("court.dat", std::string(100, '\0'))), contrats::ErreurVtrack);
  EXPECT_THROW(lire_vtrack(dir.write("nom.dat", std::string(1, '\x30') + std::string(207, '\0'))),
               contrats::ErreurVtrack);
  // Readers take the first record of a longer file.
  EXPECT_TRUE(lire_vtrack(dir.write("long.dat", std::string(209, '\0'))));
  std::vector<std::uint8_t> court(10);
  EXPECT_THROW(decoder_vtrack(court), contrats::ErreurVtrack);
}

TEST(Vtrack, TheMagneticVariationReceivedGoesToOffset200ForTheAutopilot) {
  EtatRoute route{"WP1", {47.0, -3.0}, {47.1, -3.0}};
  const auto e = calculer_vtrack(route, {47.05, -3.01}, {6, 0}, 45000.5, false, plan, -3.1);
  const auto o = encoder_vtrack(e);
  EXPECT_EQ(lu(o, 200), -3.1);
  EXPECT_EQ(decoder_vtrack(o).variation, -3.1);
}

TEST(Vtrack, ALongWaypointNameIsCutToTwentyBytes) {
  EnregistrementVtrack e;
  e.nom_wp = std::string(30, 'W');
  const auto o = encoder_vtrack(e);
  EXPECT_EQ(o[0], 20);
  EXPECT_EQ(o[21], 0);
}

TEST(Vtrack, NoActiveWaypointStillCarriesShipAndVectors) {
  EtatRoute route;  // nothing active
  const auto e = calculer_vtrack(route, {0.5, 0.5}, {6, 90}, 45000.5, false, plan);
  const auto o = encoder_vtrack(e);
  EXPECT_EQ(o[0], 0);
  EXPECT_EQ(lu(o, 64), 0.5);
  EXPECT_EQ(lu(o, 72), 0.5);
  EXPECT_EQ(lu(o, 144), 6);
  EXPECT_EQ(lu(o, 152), 90);
  EXPECT_EQ(lu(o, 24), 45000.5);
  EXPECT_EQ(e.xte, 0.0);
}

// Leg from (0, 0) due north to (1, 0); ship positions around it.
struct CasXte {
  const char* nom;
  shared::t_position navire;
  double cap_fond;
  bool pilote;
  double attendu;
};

class Xte : public ::testing::TestWithParam<CasXte> {};

TEST_P(Xte, SignAndCapFollowTheSideTheHeadingAndThePilot) {
  const auto& c = GetParam();
  EtatRoute route{"WP1", {0, 0}, {1, 0}};
  const auto e = calculer_vtrack(route, c.navire, {5, c.cap_fond}, 0, c.pilote, plan);
  EXPECT_NEAR(e.xte, c.attendu, 1e-9);
  EXPECT_FALSE(std::signbit(e.xte) && e.xte == 0.0) << "negative zero written";
}

INSTANTIATE_TEST_SUITE_P(
    Cas, Xte,
    ::testing::Values(
        CasXte{"OnTheLeg", {0.5, 0}, 0, false, 0.0},
        CasXte{"StarboardOfLegSailingAlong", {0.5, 0.005}, 0, false, 0.3},
        CasXte{"PortOfLegSailingAlong", {0.5, -0.005}, 0, false, -0.3},
        CasXte{"StarboardSailingBack", {0.5, 0.005}, 180, false, -0.3},
        CasXte{"PortSailingBackPilotReversed", {0.5, -0.005}, 180, true, -0.3},
        CasXte{"StarboardPilotReversed", {0.5, 0.005}, 0, true, -0.3},
        CasXte{"TwelveMilesOffIsCapped", {0.5, 0.2}, 0, false, 9.99},
        CasXte{"TwelveMilesOffPortIsCapped", {0.5, -0.2}, 0, false, -9.99}),
    [](const auto& info) { return std::string(info.param.nom); });

TEST(Vtrack, FootOfThePerpendicularStaysOnTheLegWhenTheErrorIsCapped) {
  EtatRoute route{"WP1", {0, 0}, {1, 0}};
  const auto e = calculer_vtrack(route, {0.5, 0.2}, {5, 0}, 0, false, plan);
  EXPECT_NEAR(e.pied.latitude, 0.5, 1e-3);
  EXPECT_NEAR(e.pied.longitude, 0.0, 1e-9);
  EXPECT_NEAR(e.navire_pied.distance, 12.0, 1e-2);
}

}  // namespace
}  // namespace corvel::alvo::ownship
