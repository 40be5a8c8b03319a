// Radar target sentences and the targets table.
#include <gtest/gtest.h>

#include <cmath>
#include <map>

#include "alvo/intake/schemas.hpp"
#include "alvo/targets/ttm.hpp"
#include "shared/navigation.hpp"
#include "temp_dir.hpp"

namespace in = corvel::alvo::intake;
namespace tg = corvel::alvo::targets;
using corvel::shared::DateTime;

namespace {

// The other tests check this sentence's fields: target 07 at 2.5 miles on 045 true, course 270,
// time to CPA 6.5, name TGT, time 10:15:30.25. That time is 29.75 s before kNow.
const std::string kTtm = "$RATTM,07,2.5,045.0,T,12.0,270.0,T,0.8,6.5,N,TGT,T,,101530.25,A*,";
const DateTime kNow = DateTime::from_civil(2024, 6, 1, 10, 16, 0);
const corvel::shared::t_position kBoat{47.5, -3.0};

// Records placer and retirer calls as name → (cap, text), so the test can see marks appear and be
// removed.
class Layer : public tg::CalqueCibles {
 public:
  void placer(const std::string& n, const corvel::shared::t_position&, int cap, const std::string& c) override {
    marks[n] = {cap, c};
  }
  void retirer(const std::string& n) override { marks.erase(n); }
  std::map<std::string, std::pair<int, std::string>> marks;
};

TEST(Ttm, SentenceGivesTargetNameDistanceBearingAndTime) {
  // The expected position is estime from the boat over 2.5 miles on 045. With own course 0, a true
  // bearing is used as given.
  const auto c = tg::calculer_cible(tg::lire_ttm(kTtm), kBoat, 0.0, kNow);
  EXPECT_EQ(c.nom, "ARPA07");
  EXPECT_DOUBLE_EQ(c.temps_cpa, 6.5);
  EXPECT_EQ(c.acquisition, "A");
  const auto expected = corvel::shared::estime(kBoat, {2.5, 45.0});
  EXPECT_DOUBLE_EQ(c.position.latitude, expected.latitude);
  EXPECT_DOUBLE_EQ(c.position.longitude, expected.longitude);
  EXPECT_EQ(c.dth.to_table_text(), "2024-06-01 10:15:30.250");
  ASSERT_TRUE(c.cpa.has_value());
}

// With "R" fields, the bearing becomes 45 + 350 = 395, folded to 35. The course becomes 270 + 350
// = 620, folded to 260.
TEST(Ttm, RelativeBearingAddsTheOwnCourse) {
  auto p = tg::lire_ttm("$RATTM,07,2.5,045.0,R,12.0,270.0,R,0.8,6.5,N,TGT,T,,101530.25,A");
  const auto c = tg::calculer_cible(p, kBoat, 350.0, kNow);
  const auto expected = corvel::shared::estime(kBoat, {2.5, 35.0});
  EXPECT_DOUBLE_EQ(c.position.latitude, expected.latitude);
  EXPECT_DOUBLE_EQ(c.route, 260.0);
}

struct UnitCase {
  const char* unit;
  double distance;
};
class Units : public ::testing::TestWithParam<UnitCase> {};
// A speed field of 1.852 is read in the given unit. "K" gives 1 knot, "N" gives 1.852, and "S"
// gives 1.852 times the listed factor.
TEST_P(Units, DistanceAndSpeedComeInNauticalMilesAndKnots) {
  auto p = tg::lire_ttm(std::string("$RATTM,1,1.852,0,T,1.852,0,T,0,0,") + GetParam().unit + ",,,,,");
  const auto c = tg::calculer_cible(p, kBoat, 0.0, kNow);
  EXPECT_NEAR(c.vitesse, GetParam().distance, 1e-12);
}
INSTANTIATE_TEST_SUITE_P(Cases, Units,
                         ::testing::Values(UnitCase{"K", 1.0}, UnitCase{"N", 1.852},
                                           UnitCase{"S", 1.852 * 0.86879049676025917927}));

TEST(Ttm, ShortTimeFieldMeansNow) {
  // A four-character time "1015" gives kNow, not 10:15. Speed 0 leaves no CPA point.
  const auto c = tg::calculer_cible(tg::lire_ttm("$RATTM,1,1,0,T,0,0,T,0,0,N,,,,1015,A"), kBoat, 0.0, kNow);
  EXPECT_EQ(c.dth, kNow);
  EXPECT_FALSE(c.cpa.has_value()) << "a still target has no CPA point";
}

class BadTtm : public ::testing::TestWithParam<const char*> {};
// Each case is refused by throwing ErreurTtm, leaves the arpa table empty and raises the rejection
// count to 1.
TEST_P(BadTtm, IsRefusedAndWritesNothing) {
  TempDir dir;
  tg::CiblesRadar radar;
  tg::ContexteRadar ctx{dir.path(), kBoat, 0.0, kNow, nullptr};
  EXPECT_THROW(radar.phrase(GetParam(), ctx), tg::ErreurTtm);
  EXPECT_EQ(in::ouvrir_arpa(dir.path()).record_count(), 0);
  EXPECT_EQ(radar.rejetees(), 1);
}
// The cases are a non-numeric distance, a non-numeric speed, a non-numeric time, hour 25, a
// truncated sentence and a bare header.
INSTANTIATE_TEST_SUITE_P(Cases, BadTtm,
                         ::testing::Values("$RATTM,07,2.X,045.0,T,12.0,270.0,T,0.8,6.5,N,TGT,T,,101530.25,A",
                                           "$RATTM,07,2.5,045.0,T,abc,270.0,T,0.8,6.5,N,TGT,T,,101530.25,A",
                                           "$RATTM,07,2.5,045.0,T,12.0,270.0,T,0.8,6.5,N,TGT,T,,25xx30.25,A",
                                           "$RATTM,07,2.5,045.0,T,12.0,270.0,T,0.8,6.5,N,TGT,T,,251530.25,A",
                                           "$RATTM,,2.5", "$RATTM"));

TEST(Ttm, TargetRowAndMarkAreWrittenThenPurgedAfterTwoMinutes) {
  TempDir dir;
  Layer layer;
  tg::CiblesRadar radar;
  tg::ContexteRadar ctx{dir.path(), kBoat, 0.0, kNow, &layer};
  radar.phrase(kTtm, ctx);
  EXPECT_TRUE(tg::CiblesRadar::existe(dir.path(), "ARPA07"));
  ASSERT_EQ(layer.marks.count("ARPA07"), 1u);
  // The mark's cap is the 270 course field, not the 045 bearing.
  EXPECT_EQ(layer.marks["ARPA07"].first, 270);
  EXPECT_EQ(layer.marks["ARPA07"].second, "DTH=01/06/2024 10:15:30");
  {
    auto t = in::ouvrir_arpa(dir.path());
    ASSERT_TRUE(t.locate("Nom", std::string("ARPA07")));
    EXPECT_EQ(t.as_float("TimetoCPA"), 6.5);
    EXPECT_EQ(t.as_string("Informations"), "TGT");
  }
  // days() counts days, so 119.0/86400 is 119 s after kNow. The sentence stamp is already 149.25 s
  // old by then, yet nothing is purged, so the two minutes count from kNow.
  ctx.maintenant = DateTime(kNow.days() + 119.0 / 86400);
  EXPECT_EQ(radar.purger(ctx), 0);
  ctx.maintenant = DateTime(kNow.days() + 121.0 / 86400);
  // At 121 s the one target goes. Its mark is removed from the layer and its row from the table.
  EXPECT_EQ(radar.purger(ctx), 1);
  EXPECT_TRUE(layer.marks.empty());
  EXPECT_FALSE(tg::CiblesRadar::existe(dir.path(), "ARPA07"));
}

}  // namespace
