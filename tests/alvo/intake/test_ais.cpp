// AIS payload decoding and the vessels table.
#include <gtest/gtest.h>

#include <map>

#include "ais_payload.hpp"
#include "alvo/intake/ais_bits.hpp"
#include "alvo/intake/ais_cibles.hpp"
#include "alvo/intake/ais_message.hpp"
#include "alvo/intake/schemas.hpp"
#include "temp_dir.hpp"

namespace in = corvel::alvo::intake;
using corvel::shared::DateTime;

namespace {

constexpr std::uint64_t kLonRaw = 600000ULL * 3;   // 3 E
constexpr std::uint64_t kLatRaw = 600000ULL * 47;  // 47 N

class RecordingLayer : public in::CalqueCibles {
 public:
  void placer(const std::string& nom, const corvel::shared::t_position& p, int cap, const std::string& c) override {
    marks[nom] = {p, cap, c};
  }
  void retirer(const std::string& nom) override { marks.erase(nom); }
  struct Mark {
    corvel::shared::t_position position;
    int cap;
    std::string commentaire;
  };
  std::map<std::string, Mark> marks;
};

TEST(AisBits, DearmouringFollowsBothRangesAndRefusesOthers) {
  EXPECT_EQ(in::desarmer('0'), 0);
  EXPECT_EQ(in::desarmer('W'), 39);
  EXPECT_EQ(in::desarmer('`'), 40);
  EXPECT_EQ(in::desarmer('w'), 63);
  EXPECT_EQ(in::desarmer('X'), -1);
  EXPECT_EQ(in::desarmer('x'), -1);
  EXPECT_EQ(in::desarmer('\0'), -1);
}

TEST(AisBits, SixBitValueZeroReadsAsSpace) {
  EXPECT_EQ(in::caractere_six_bits(0), ' ');
  EXPECT_EQ(in::caractere_six_bits(1), 'A');
  EXPECT_EQ(in::caractere_six_bits(32), ' ');
  EXPECT_EQ(in::caractere_six_bits(48), '0');
  EXPECT_EQ(in::caractere_six_bits(63), '?');
}

TEST(AisMessage, Type1GivesTheStoredFields) {
  const auto d = in::decoder_charge(type1(123456789, kLonRaw, kLatRaw, 123, 2245, 215, 5));
  ASSERT_TRUE(d.message);
  EXPECT_EQ(d.message->mmsi, 123456789u);
  const auto& p = *d.message->position;
  EXPECT_EQ(in::texte_statut(p.statut), "moored");
  EXPECT_DOUBLE_EQ(p.sog, 12.3);
  EXPECT_TRUE(p.precision);
  EXPECT_DOUBLE_EQ(p.longitude, 3.0);
  EXPECT_DOUBLE_EQ(p.latitude, 47.0);
  EXPECT_DOUBLE_EQ(p.cog, 224.5);
  EXPECT_EQ(p.cap_vrai, 215);
}

TEST(AisMessage, SouthAndWestRawValuesAreNegative) {
  const auto d = in::decoder_charge(type1(1, (1ULL << 28) - 600000, (1ULL << 27) - 6000000, 1023, 3600, 511));
  ASSERT_TRUE(d.message);
  EXPECT_DOUBLE_EQ(d.message->position->latitude, -10.0);
  EXPECT_DOUBLE_EQ(d.message->position->longitude, -1.0);
  EXPECT_DOUBLE_EQ(d.message->position->sog, 102.3);
}

struct BadPayload {
  std::string payload;
  in::ErreurAis error;
};
class RefusedPayload : public ::testing::TestWithParam<BadPayload> {};
TEST_P(RefusedPayload, GivesItsErrorAndNoMessage) {
  const auto d = in::decoder_charge(GetParam().payload);
  EXPECT_FALSE(d.message);
  EXPECT_EQ(d.erreur, GetParam().error);
}
INSTANTIATE_TEST_SUITE_P(
    Cases, RefusedPayload,
    ::testing::Values(BadPayload{"15N1u<PP1FJuvSRHOE6QIwwh0HQ", in::ErreurAis::TropCourt},
                      BadPayload{"", in::ErreurAis::TropCourt},
                      BadPayload{"15N1u<PP1FJuvSRHOE6QIwwh0HQ6x", in::ErreurAis::CaractereInvalide},
                      BadPayload{"15N1u<PP1FJuvSRH{E6QIwwh0HQ6", in::ErreurAis::CaractereInvalide},
                      BadPayload{"403Ovl@000Htt<tSF0l4Q@100`Pq", in::ErreurAis::TypeIgnore},
                      BadPayload{type5(1, "X", 1, 1, 1, 1, 1, "Y").substr(0, 52), in::ErreurAis::TropCourt}));

TEST(AisMessage, ShipTypeTextsByTens) {
  EXPECT_EQ(in::texte_type_navire(37), "Special craft");
  EXPECT_EQ(in::texte_type_navire(70), "Cargo ships");
  EXPECT_EQ(in::texte_type_navire(150), "type not available");
  EXPECT_EQ(in::texte_type_navire(15), "type not available");
}

class AisTable : public ::testing::Test {
 protected:
  in::ContexteAis ctx() {
    in::ContexteAis c;
    c.dossier = dir.path();
    c.maintenant = now;
    c.calque = &layer;
    c.navire = {47.0, 2.0};
    c.relevement = [](const corvel::shared::t_position&, const corvel::shared::t_position&) {
      return in::DistanceRelevement{40.9, 90.0};
    };
    return c;
  }
  TempDir dir;
  RecordingLayer layer;
  DateTime now = DateTime::from_civil(2024, 6, 1, 12, 0, 0);
  in::CiblesAis cibles;
};

TEST_F(AisTable, PositionReportCreatesTheRowAndARotatedMark) {
  cibles.charge(type1(123456789, kLonRaw, kLatRaw, 50, 2245, 215), ctx());
  auto t = in::ouvrir_ais(dir.path());
  ASSERT_TRUE(t.locate("user_id", std::string("MMSI 123456789")));
  EXPECT_EQ(t.as_float("message_id"), 1);
  EXPECT_EQ(t.as_string("accurance"), "<10 m");
  EXPECT_EQ(t.as_float("Derniere_distance"), 40.9);
  EXPECT_EQ(t.as_string("DTH"), now.to_table_text());
  ASSERT_EQ(layer.marks.count("MMSI 123456789"), 1u);
  EXPECT_EQ(layer.marks["MMSI 123456789"].cap, 224);  // 224.5 rounds to even
  EXPECT_EQ(layer.marks["MMSI 123456789"].commentaire, "DTH=" + now.to_short_text());
}

TEST_F(AisTable, PositionNotAvailableIsStoredWithoutMark) {
  cibles.charge(type1(7, 181 * 600000ULL, 91 * 600000ULL, 0, 3600, 511), ctx());
  EXPECT_TRUE(layer.marks.empty());
  auto t = in::ouvrir_ais(dir.path());
  EXPECT_EQ(t.record_count(), 1);
}

TEST_F(AisTable, StaticDataBeforeAnyPositionIsDropped) {
  cibles.charge(type5(99, "EVER DIADEM", 12, 1, 10, 30, 122, "NEW YORK"), ctx());
  EXPECT_EQ(in::ouvrir_ais(dir.path()).record_count(), 0);
}

TEST_F(AisTable, StaticDataCompletesTheVessel) {
  cibles.charge(type1(99, kLonRaw, kLatRaw, 0, 0, 0), ctx());
  cibles.charge(type5(99, "EVER DIADEM", 12, 1, 10, 30, 122, "NEW YORK"), ctx());
  auto t = in::ouvrir_ais(dir.path());
  ASSERT_TRUE(t.locate("user_id", std::string("MMSI 99")));
  EXPECT_EQ(t.as_string("Name"), "EVER DIADEM         ");
  EXPECT_EQ(t.as_string("Call_Sign"), "3FOF8  ");
  EXPECT_EQ(t.as_string("Destination"), "NEW YORK            ");
  EXPECT_EQ(t.as_string("Length"), "295 m");
  EXPECT_EQ(t.as_string("Width"), "32 m");
  EXPECT_EQ(t.as_string("Actual_draught"), "12,2 m");
  EXPECT_EQ(t.as_string("ETA"), DateTime::from_civil(2024, 12, 1, 10, 30, 0).to_table_text());
  EXPECT_EQ(t.as_string("Type_of_ship"), "Cargo ships");
}

TEST_F(AisTable, EtaWithMonthZeroOrNoSuchDateLeavesItUnchanged) {
  cibles.charge(type1(99, kLonRaw, kLatRaw, 0, 0, 0), ctx());
  cibles.charge(type5(99, "A", 12, 1, 10, 30, 0, "B"), ctx());
  cibles.charge(type5(99, "A", 0, 1, 10, 30, 0, "B"), ctx());
  cibles.charge(type5(99, "A", 2, 30, 10, 30, 0, "B"), ctx());
  auto t = in::ouvrir_ais(dir.path());
  ASSERT_TRUE(t.locate("user_id", std::string("MMSI 99")));
  EXPECT_EQ(t.as_string("ETA"), DateTime::from_civil(2024, 12, 1, 10, 30, 0).to_table_text());
  EXPECT_EQ(t.as_string("Actual_draught"), "not defined");
}

TEST_F(AisTable, VesselSilentForMoreThanFourMinutesGoesWithItsMark) {
  cibles.charge(type1(1, kLonRaw, kLatRaw, 0, 0, 0), ctx());
  now = DateTime(now.days() + 3.0 / 1440);
  cibles.charge(type1(2, kLonRaw, kLatRaw, 0, 0, 0), ctx());
  now = DateTime(now.days() + (1.0 + 1.0 / 60) / 1440);  // 4 min 1 s after the first
  EXPECT_EQ(cibles.purger(ctx()), 1);
  EXPECT_EQ(layer.marks.count("MMSI 1"), 0u);
  EXPECT_EQ(layer.marks.count("MMSI 2"), 1u);
  auto t = in::ouvrir_ais(dir.path());
  EXPECT_EQ(t.record_count(), 1);
}

TEST_F(AisTable, FragmentedType5GivesTheWholeDestination) {
  cibles.charge(type1(351759000, kLonRaw, kLatRaw, 0, 0, 0), ctx());
  cibles.phrase("!AIVDM,2,1,1,A,55?MbV02;H;s<HtKR20EHE:0@T4@Dn2222222216L961O5Gf0NSQEp6ClRp8,0*1C", 5, ctx());
  cibles.phrase("!AIVDM,2,2,1,A,88888888880,2*25", 5, ctx());
  auto t = in::ouvrir_ais(dir.path());
  ASSERT_TRUE(t.locate("user_id", std::string("MMSI 351759000")));
  EXPECT_EQ(t.as_string("Destination"), "NEW YORK            ");
  EXPECT_EQ(t.as_string("Name"), "EVER DIADEM         ");
  EXPECT_EQ(cibles.bilan().rejetes, 0);
}

TEST_F(AisTable, ClassBReportsAndStaticPartsFillTheSameRow) {
  auto c = ctx();
  cibles.phrase("!AIVDM,1,1,,A,B52K>;h00Fc>jpUlNV@ikwpUoP06,0*4C", 5, c);  // type 18, 338087471
  auto t = in::ouvrir_ais(dir.path());
  ASSERT_TRUE(t.locate("user_id", std::string("MMSI 338087471")));
  EXPECT_EQ(t.as_float("message_id"), 18);
  EXPECT_EQ(t.as_string("navigational_status"), "not defined");
  PayloadBuilder part_a;
  part_a.put(24, 6).put(0, 2).put(338087471, 30).put(0, 2).text("SAILBOAT", 20);
  ASSERT_EQ(part_a.armoured().size(), 27u);
  cibles.charge(part_a.armoured(), c);
  t.refresh();
  ASSERT_TRUE(t.locate("user_id", std::string("MMSI 338087471")));
  EXPECT_EQ(t.as_string("Name"), "SAILBOAT            ");
}

}  // namespace
