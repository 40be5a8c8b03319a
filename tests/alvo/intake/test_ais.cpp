// AIS payload decoding and encoding, the vessels table, and the JSON output
// buffer of the decoders' command-line tool.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <map>
#include <stdexcept>

#include "ais_payload.hpp"
#include "alvo/targets/ais_bits.hpp"
#include "alvo/targets/ais_cibles.hpp"
#include "alvo/targets/ais_fragments.hpp"
#include "alvo/targets/ais_message.hpp"
#include "alvo/intake/json.hpp"
#include "alvo/intake/phrase.hpp"
#include "alvo/intake/schemas.hpp"
#include "temp_dir.hpp"

namespace in = corvel::alvo::intake;
namespace tg = corvel::alvo::targets;
using corvel::shared::DateTime;

namespace {

constexpr std::uint64_t kLonRaw = 600000ULL * 3;   // 3 E
constexpr std::uint64_t kLatRaw = 600000ULL * 47;  // 47 N

class RecordingLayer : public tg::CalqueCibles {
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
  EXPECT_EQ(tg::desarmer('0'), 0);
  EXPECT_EQ(tg::desarmer('W'), 39);
  EXPECT_EQ(tg::desarmer('`'), 40);
  EXPECT_EQ(tg::desarmer('w'), 63);
  EXPECT_EQ(tg::desarmer('X'), -1);
  EXPECT_EQ(tg::desarmer('x'), -1);
  EXPECT_EQ(tg::desarmer('\0'), -1);
}

TEST(AisBits, SixBitValueZeroReadsAsSpace) {
  EXPECT_EQ(tg::caractere_six_bits(0), ' ');
  EXPECT_EQ(tg::caractere_six_bits(1), 'A');
  EXPECT_EQ(tg::caractere_six_bits(32), ' ');
  EXPECT_EQ(tg::caractere_six_bits(48), '0');
  EXPECT_EQ(tg::caractere_six_bits(63), '?');
}

TEST(AisMessage, Type1GivesTheStoredFields) {
  const auto d = tg::decoder_charge(type1(123456789, kLonRaw, kLatRaw, 123, 2245, 215, 5));
  ASSERT_TRUE(d.message);
  EXPECT_EQ(d.message->mmsi, 123456789u);
  const auto& p = *d.message->position;
  EXPECT_EQ(tg::texte_statut(p.statut), "moored");
  EXPECT_DOUBLE_EQ(p.sog, 12.3);
  EXPECT_TRUE(p.precision);
  EXPECT_DOUBLE_EQ(p.longitude, 3.0);
  EXPECT_DOUBLE_EQ(p.latitude, 47.0);
  EXPECT_DOUBLE_EQ(p.cog, 224.5);
  EXPECT_EQ(p.cap_vrai, 215);
}

TEST(AisMessage, SouthAndWestRawValuesAreNegative) {
  const auto d = tg::decoder_charge(type1(1, (1ULL << 28) - 600000, (1ULL << 27) - 6000000, 1023, 3600, 511));
  ASSERT_TRUE(d.message);
  EXPECT_DOUBLE_EQ(d.message->position->latitude, -10.0);
  EXPECT_DOUBLE_EQ(d.message->position->longitude, -1.0);
  EXPECT_DOUBLE_EQ(d.message->position->sog, 102.3);
}

TEST(AisBits, CellsReadAcrossWordBoundaries) {
  // 75 characters: every six-bit value, then the same again.
  std::string charge;
  for (int i = 0; i < 75; ++i) charge += tg::armer(static_cast<unsigned>(i % 64));
  tg::CellulesAis c;
  ASSERT_TRUE(c.charger(charge));
  EXPECT_EQ(c.bits_charges(), 450);
  for (int k = 0; k < 75; ++k) EXPECT_EQ(c.non_signe(6 * k + 1, 6 * k + 6), static_cast<unsigned>(k % 64)) << k;
  // Cells 61 to 72 straddle the first two 64-bit words: values 10 and 11.
  EXPECT_EQ(c.non_signe(61, 72), (10U << 6) | 11U);
  EXPECT_EQ(c.signe(61, 66), 10);
  EXPECT_EQ(c.signe(379, 384), -1);  // value 63 at character 64
  EXPECT_EQ(c.non_signe(445, 460), 10U);  // cells past 450 are not read
}

// A type 4 base station report.
std::string type4(std::uint32_t mmsi, std::uint64_t lon, std::uint64_t lat) {
  PayloadBuilder b;
  b.put(4, 6).put(0, 2).put(mmsi, 30).put(2024, 14).put(6, 4).put(1, 5).put(12, 5).put(34, 6).put(56, 6).put(1, 1)
      .put(lon, 28).put(lat, 27).put(7, 4).put(0, 10).put(0, 1).put(0, 19);
  return b.armoured();
}

// A type 9 search and rescue aircraft report.
std::string type9(std::uint32_t mmsi, unsigned alt, unsigned speed, std::uint64_t lon, std::uint64_t lat,
                  unsigned course) {
  PayloadBuilder b;
  b.put(9, 6).put(0, 2).put(mmsi, 30).put(alt, 12).put(speed, 10).put(0, 1).put(lon, 28).put(lat, 27).put(course, 12)
      .put(33, 6).put(0, 8).put(0, 1).put(0, 3).put(0, 1).put(0, 1).put(0, 20);
  return b.armoured();
}

// A type 21 aid to navigation report with an optional name extension.
std::string type21(std::uint32_t mmsi, const std::string& name, const std::string& extension, bool off) {
  PayloadBuilder b;
  b.put(21, 6).put(0, 2).put(mmsi, 30).put(20, 5).text(name, 20).put(1, 1).put(kLonRaw, 28)
      .put(kLatRaw, 27).put(5, 9).put(6, 9).put(2, 6).put(3, 6).put(1, 4).put(50, 6).put(off ? 1 : 0, 1).put(0, 8)
      .put(0, 1).put(1, 1).put(0, 1).put(0, 1).text(extension, static_cast<int>(extension.size()));
  return b.armoured();
}

// A type 27 long-range report (position in tenths of a minute).
std::string type27(std::uint32_t mmsi, std::uint64_t lon, std::uint64_t lat, unsigned speed, unsigned course,
                   unsigned status) {
  PayloadBuilder b;
  b.put(27, 6).put(0, 2).put(mmsi, 30).put(1, 1).put(0, 1).put(status, 4).put(lon, 18).put(lat, 17).put(speed, 6)
      .put(course, 9).put(1, 1).put(0, 1);
  return b.armoured();
}

TEST(AisMessage, Type4IsABaseStationFixWithItsTime) {
  const auto d = tg::decoder_charge(type4(2275065, kLonRaw, kLatRaw));
  ASSERT_TRUE(d.message);
  const auto& m = *d.message;
  EXPECT_EQ(m.mmsi, 2275065u);
  ASSERT_TRUE(m.position);
  EXPECT_DOUBLE_EQ(m.position->latitude, 47.0);
  EXPECT_DOUBLE_EQ(m.position->longitude, 3.0);
  EXPECT_TRUE(m.position->precision);
  EXPECT_DOUBLE_EQ(m.position->sog, 102.3);
  EXPECT_DOUBLE_EQ(m.position->cog, 360.0);
  EXPECT_EQ(m.position->cap_vrai, 511);
  EXPECT_EQ(tg::texte_statut(m.position->statut), "not defined");
  ASSERT_TRUE(m.complement && m.complement->utc);
  const auto& h = *m.complement->utc;
  EXPECT_EQ(h.annee, 2024);
  EXPECT_EQ(h.mois, 6);
  EXPECT_EQ(h.jour, 1);
  EXPECT_EQ(h.heure, 12);
  EXPECT_EQ(h.minute, 34);
  EXPECT_EQ(h.seconde, 56);
  EXPECT_EQ(m.complement->epfd, 7);
  EXPECT_FALSE(m.statique);
}

TEST(AisMessage, Type9SpeedIsInWholeKnots) {
  auto d = tg::decoder_charge(type9(111232511, 303, 42, kLonRaw, (1ULL << 27) - 6000000, 1545));
  ASSERT_TRUE(d.message);
  EXPECT_DOUBLE_EQ(d.message->position->sog, 42.0);
  EXPECT_DOUBLE_EQ(d.message->position->cog, 154.5);
  EXPECT_DOUBLE_EQ(d.message->position->latitude, -10.0);
  EXPECT_EQ(d.message->complement->altitude, 303);
  EXPECT_EQ(d.message->complement->seconde, 33);
  d = tg::decoder_charge(type9(1, 4095, 1023, kLonRaw, kLatRaw, 3600));
  ASSERT_TRUE(d.message);
  EXPECT_DOUBLE_EQ(d.message->position->sog, 102.3) << "1023: not available";
}

TEST(AisMessage, Type21NameTakesItsExtension) {
  const auto sans = tg::decoder_charge(type21(992446000, "NL COASTGUARD 99", "", false));
  ASSERT_TRUE(sans.message);
  EXPECT_EQ(*sans.message->statique->nom, "NL COASTGUARD 99    ");
  const auto avec = tg::decoder_charge(type21(123456789, "CHINA ROSE MURPHY EX", "PRESS ALERT", true));
  ASSERT_TRUE(avec.message);
  const auto& m = *avec.message;
  EXPECT_EQ(*m.statique->nom, "CHINA ROSE MURPHY EXPRESS ALERT");
  EXPECT_EQ(tg::texte_dimension(*m.statique->proue, *m.statique->poupe), "11 m");
  EXPECT_EQ(tg::texte_dimension(*m.statique->babord, *m.statique->tribord), "5 m");
  EXPECT_DOUBLE_EQ(m.position->latitude, 47.0);
  EXPECT_TRUE(m.position->precision);
  EXPECT_EQ(m.complement->type_aide, 20);
  EXPECT_EQ(m.complement->epfd, 1);
  EXPECT_EQ(m.complement->seconde, 50);
  EXPECT_EQ(m.complement->hors_position, true);
  EXPECT_EQ(m.complement->virtuelle, true);
}

TEST(AisMessage, Type27PositionIsInTenthsOfAMinute) {
  // 2^18 - 600 is one degree west, 2^17 - 6000 ten degrees south.
  const auto d = tg::decoder_charge(type27(206914217, (1ULL << 18) - 600, (1ULL << 17) - 6000, 57, 167, 2));
  ASSERT_TRUE(d.message);
  const auto& p = *d.message->position;
  EXPECT_DOUBLE_EQ(p.longitude, -1.0);
  EXPECT_DOUBLE_EQ(p.latitude, -10.0);
  EXPECT_DOUBLE_EQ(p.sog, 57.0);
  EXPECT_DOUBLE_EQ(p.cog, 167.0);
  EXPECT_EQ(tg::texte_statut(p.statut), "not under command");
  EXPECT_TRUE(p.precision);
  EXPECT_EQ(d.message->complement->gnss, true);
  // A whole slot (168 bits) is read as its first 96.
  const auto slot = tg::decoder_charge(type27(206914217, (1ULL << 18) - 600, (1ULL << 17) - 6000, 57, 167, 2) +
                                       "000000000000");
  ASSERT_TRUE(slot.message);
  EXPECT_DOUBLE_EQ(slot.message->position->latitude, -10.0);
  const auto na = tg::decoder_charge(type27(1, 181 * 600, 91 * 600, 63, 511, 15));
  ASSERT_TRUE(na.message);
  EXPECT_DOUBLE_EQ(na.message->position->sog, 102.3);
  EXPECT_DOUBLE_EQ(na.message->position->cog, 360.0);
  EXPECT_FALSE(tg::position_affichable(na.message->position->latitude, na.message->position->longitude));
}

struct BadPayload {
  std::string payload;
  tg::ErreurAis error;
};
class RefusedPayload : public ::testing::TestWithParam<BadPayload> {};
TEST_P(RefusedPayload, GivesItsErrorAndNoMessage) {
  const auto d = tg::decoder_charge(GetParam().payload);
  EXPECT_FALSE(d.message);
  EXPECT_EQ(d.erreur, GetParam().error);
}
INSTANTIATE_TEST_SUITE_P(
    Cases, RefusedPayload,
    ::testing::Values(BadPayload{"15N1u<PP1FJuvSRHOE6QIwwh0HQ", tg::ErreurAis::TropCourt},
                      BadPayload{"", tg::ErreurAis::TropCourt},
                      BadPayload{"15N1u<PP1FJuvSRHOE6QIwwh0HQ6x", tg::ErreurAis::CaractereInvalide},
                      BadPayload{"15N1u<PP1FJuvSRH{E6QIwwh0HQ6", tg::ErreurAis::CaractereInvalide},
                      BadPayload{"803Ovl@000Htt<tSF0l4Q@100`Pq", tg::ErreurAis::TypeIgnore},
                      BadPayload{"KuTOOvuuubehD70", tg::ErreurAis::TropCourt},  // type 27, 90 bits
                      BadPayload{"KmQSG176v<wImnuC5WvjwjwWn5t", tg::ErreurAis::LongueurInvalide},  // 27, 162 bits
                      BadPayload{type4(1, kLonRaw, kLatRaw).substr(0, 27), tg::ErreurAis::TropCourt},
                      BadPayload{type21(1, "A", "", false).substr(0, 45), tg::ErreurAis::TropCourt},
                      BadPayload{type5(1, "X", 1, 1, 1, 1, 1, "Y").substr(0, 52), tg::ErreurAis::TropCourt}));

TEST(AisMessage, ShipTypeTextsByTens) {
  EXPECT_EQ(tg::texte_type_navire(37), "Special craft");
  EXPECT_EQ(tg::texte_type_navire(70), "Cargo ships");
  EXPECT_EQ(tg::texte_type_navire(150), "type not available");
  EXPECT_EQ(tg::texte_type_navire(15), "type not available");
}

class AisTable : public ::testing::Test {
 protected:
  tg::ContexteAis ctx() {
    tg::ContexteAis c;
    c.dossier = dir.path();
    c.maintenant = now;
    c.calque = &layer;
    c.navire = {47.0, 2.0};
    c.relevement = [](const corvel::shared::t_position&, const corvel::shared::t_position&) {
      return tg::DistanceRelevement{40.9, 90.0};
    };
    return c;
  }
  TempDir dir;
  RecordingLayer layer;
  DateTime now = DateTime::from_civil(2024, 6, 1, 12, 0, 0);
  tg::CiblesAis cibles;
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


struct AutreType {
  std::string nom;
  std::string charge;
  int type;
  bool marque;  // a drawable position
  friend void PrintTo(const AutreType& t, std::ostream* os) { *os << t.nom << " " << t.charge; }
};
class AutrePositionAis : public AisTable, public ::testing::WithParamInterface<AutreType> {};
TEST_P(AutrePositionAis, CreatesTheRowLikeAPositionReport) {
  const auto& c = GetParam();
  const auto d = cibles.charge(c.charge, ctx());
  ASSERT_TRUE(d.message);
  const auto cle = tg::cle_navire(d.message->mmsi);
  auto t = in::ouvrir_ais(dir.path());
  ASSERT_TRUE(t.locate("user_id", cle));
  EXPECT_EQ(t.as_float("message_id"), c.type);
  EXPECT_EQ(t.as_float("latitude"), d.message->position->latitude);
  EXPECT_EQ(t.as_float("longitude"), d.message->position->longitude);
  EXPECT_EQ(t.as_float("sog"), d.message->position->sog);
  EXPECT_EQ(t.as_string("DTH"), now.to_table_text());
  EXPECT_EQ(layer.marks.count(cle), c.marque ? 1u : 0u);
  EXPECT_EQ(cibles.bilan().decodes, 1);
}
INSTANTIATE_TEST_SUITE_P(
    Types, AutrePositionAis,
    ::testing::Values(AutreType{"base", type4(2275065, kLonRaw, kLatRaw), 4, true},
                      AutreType{"aeronef", type9(111232511, 303, 42, kLonRaw, kLatRaw, 1545), 9, true},
                      AutreType{"aide", type21(992446000, "NL COASTGUARD 99", "", false), 21, true},
                      AutreType{"longue_portee", type27(206914217, 3 * 600, 47 * 600, 7, 90, 0), 27, true},
                      AutreType{"sans_position", type27(1, 181 * 600, 91 * 600, 63, 511, 15), 27, false}),
    [](const auto& i) { return i.param.nom; });

TEST_F(AisTable, AidToNavigationGetsItsNameInTheTable) {
  cibles.charge(type21(992446000, "CHINA ROSE MURPHY EX", "PRESS ALERT", false), ctx());
  auto t = in::ouvrir_ais(dir.path());
  ASSERT_TRUE(t.locate("user_id", std::string("MMSI 992446000")));
  EXPECT_EQ(t.as_string("Name"), "CHINA ROSE MURPHY EX") << "the table keeps 20 characters";
  EXPECT_EQ(t.as_string("Length"), "11 m");
  EXPECT_EQ(t.as_string("navigational_status"), "not defined");
}

// Encoding: what the encoder writes decodes to what it was given.
struct PositionCas {
  std::string nom;
  int type;
  std::uint32_t mmsi;
  tg::PositionAis p;
  friend void PrintTo(const PositionCas& c, std::ostream* os) { *os << c.nom; }
};
class EncodagePosition : public ::testing::TestWithParam<PositionCas> {};
TEST_P(EncodagePosition, DecodesToTheSameValues) {
  const auto& c = GetParam();
  const auto e = tg::encoder_position(c.type, c.mmsi, c.p, 42);
  EXPECT_EQ(e.charge.size(), 28u);  // 168 bits
  EXPECT_EQ(e.remplissage, 0);
  const auto d = tg::decoder_charge(e.charge);
  ASSERT_TRUE(d.message);
  EXPECT_EQ(d.message->type, c.type);
  EXPECT_EQ(d.message->mmsi, c.mmsi);
  const auto& p = *d.message->position;
  EXPECT_EQ(p.statut, c.p.statut < 0 ? 15 : c.p.statut);
  EXPECT_DOUBLE_EQ(p.sog, c.p.sog);
  EXPECT_EQ(p.precision, c.p.precision);
  EXPECT_NEAR(p.latitude, c.p.latitude, 0.5 / 600000);
  EXPECT_NEAR(p.longitude, c.p.longitude, 0.5 / 600000);
  EXPECT_DOUBLE_EQ(p.cog, c.p.cog);
  EXPECT_EQ(p.cap_vrai, c.p.cap_vrai);
}
INSTANTIATE_TEST_SUITE_P(
    Cas, EncodagePosition,
    ::testing::Values(PositionCas{"groix", 1, 227006610, {0, 12.3, true, -3.4466, 47.6440, 224.5, 215}},
                      PositionCas{"sud_ouest", 2, 1, {8, 0.1, false, -179.99, -79.5, 0.0, 0}},
                      PositionCas{"nord_est", 3, 999999999, {15, 102.2, true, 179.999, 89.9, 359.9, 359}},
                      PositionCas{"indisponible", 1, 123456789, {-1, 102.3, false, 181.0, 91.0, 360.0, 511}}),
    [](const auto& i) { return i.param.nom; });

TEST(AisEncodage, RefusesValuesOutsideTheirFields) {
  tg::PositionAis p;
  p.latitude = 47.0;
  p.longitude = -3.0;
  EXPECT_NO_THROW(tg::encoder_position(1, 227006610, p));
  EXPECT_THROW(tg::encoder_position(5, 227006610, p), std::invalid_argument);
  EXPECT_THROW(tg::encoder_position(1, 1U << 30, p), std::invalid_argument);
  auto q = p;
  q.latitude = 91.5;
  EXPECT_THROW(tg::encoder_position(1, 1, q), std::invalid_argument);
  q = p;
  q.sog = -1.0;
  EXPECT_THROW(tg::encoder_position(1, 1, q), std::invalid_argument);
  q = p;
  q.statut = 16;
  EXPECT_THROW(tg::encoder_position(1, 1, q), std::invalid_argument);
  q = p;
  q.cap_vrai = 512;
  EXPECT_THROW(tg::encoder_position(1, 1, q), std::invalid_argument);
  tg::StatiqueAis s;
  s.nom = "UN NOM DE PLUS DE VINGT";
  EXPECT_THROW(tg::encoder_statique(1, s), std::invalid_argument);
  s.nom = "NOM{";
  EXPECT_THROW(tg::encoder_statique(1, s), std::invalid_argument);
}

TEST(AisEncodage, StaticDataDecodesToTheSameFields) {
  tg::StatiqueAis s;
  s.imo = 9134270;
  s.indicatif = "FGRX";
  s.nom = "kreiz ar mor";  // lower case is sent as upper case
  s.type_navire = 60;
  s.proue = 30;
  s.poupe = 15;
  s.babord = 6;
  s.tribord = 7;
  s.eta = tg::EtaAis{12, 1, 10, 30};
  s.tirant_eau = 2.8;
  s.destination = "PORT TUDY";
  const auto e = tg::encoder_statique(227006610, s);
  EXPECT_EQ(e.charge.size(), 71u);  // 424 bits
  EXPECT_EQ(e.remplissage, 2);
  const auto d = tg::decoder_charge(e.charge);
  ASSERT_TRUE(d.message && d.message->statique);
  const auto& r = *d.message->statique;
  EXPECT_EQ(d.message->type, 5);
  EXPECT_EQ(d.message->mmsi, 227006610u);
  EXPECT_EQ(r.imo, 9134270u);
  EXPECT_EQ(r.indicatif, "FGRX   ");
  EXPECT_EQ(r.nom, "KREIZ AR MOR        ");
  EXPECT_EQ(r.type_navire, 60);
  EXPECT_EQ(r.proue, 30);
  EXPECT_EQ(r.poupe, 15);
  EXPECT_EQ(r.babord, 6);
  EXPECT_EQ(r.tribord, 7);
  EXPECT_EQ(r.eta->mois, 12);
  EXPECT_EQ(r.eta->jour, 1);
  EXPECT_EQ(r.eta->heure, 10);
  EXPECT_EQ(r.eta->minute, 30);
  EXPECT_DOUBLE_EQ(*r.tirant_eau, 2.8);
  EXPECT_EQ(r.destination, "PORT TUDY           ");
}

TEST(AisEncodage, ArmouringIsTheInverseOfDearmouring) {
  for (unsigned v = 0; v < 64; ++v) EXPECT_EQ(tg::desarmer(tg::armer(v)), static_cast<int>(v));
  for (unsigned v = 0; v < 64; ++v) EXPECT_EQ(tg::valeur_six_bits(tg::caractere_six_bits(v)), v == 0 ? 32 : static_cast<int>(v));
  EXPECT_EQ(tg::valeur_six_bits('@'), 0);
  EXPECT_EQ(tg::valeur_six_bits('z'), 26);
  EXPECT_EQ(tg::valeur_six_bits('{'), -1);
  tg::EcritureAis e;
  e.non_signe(1, 6).signe(-1, 4);
  EXPECT_EQ(e.bits(), 10);
  EXPECT_EQ(e.remplissage(), 2);
  EXPECT_EQ(e.armure(), std::string("1") + tg::armer(0b111100));
  EXPECT_THROW(e.non_signe(8, 3), std::invalid_argument);
  EXPECT_THROW(e.signe(8, 4), std::invalid_argument);
  EXPECT_THROW(e.signe(-9, 4), std::invalid_argument);
}

TEST(AisEncodage, LongPayloadsAreSplitIntoCheckedFragmentsThatJoinBack) {
  tg::StatiqueAis s;
  s.nom = "PENFRET";
  s.destination = "LORIENT KERGROISE";
  const auto e = tg::encoder_statique(226015900, s);
  const auto phrases = tg::phrases_ais(e.charge, e.remplissage, 'B', 7);
  ASSERT_EQ(phrases.size(), 2u);
  EXPECT_EQ(phrases[0].rfind("!AIVDM,2,1,7,B,", 0), 0u) << phrases[0];
  EXPECT_EQ(phrases[1].rfind("!AIVDM,2,2,7,B,", 0), 0u) << phrases[1];
  EXPECT_NE(phrases[0].find(",0*"), std::string::npos) << "no fill bits before the last fragment";
  EXPECT_NE(phrases[1].find(",2*"), std::string::npos);
  tg::AssembleurAis a;
  tg::AssembleurAis::Resultat r;
  for (const auto& f : phrases) {
    EXPECT_TRUE(in::controle_valide(f)) << f;
    EXPECT_LE(f.size() + 2, 82u) << f;
    const auto p = tg::lire_phrase_ais(f);
    ASSERT_TRUE(p) << f;
    r = a.ajouter(*p);
  }
  ASSERT_EQ(r.etat, tg::AssembleurAis::Etat::Complet);
  EXPECT_EQ(r.charge, e.charge);
  const auto une = tg::phrases_ais("15N1u<PP1FJuvSRHOE6QIwwh0HQ6", 0, 'A', 3, true);
  ASSERT_EQ(une.size(), 1u);
  EXPECT_EQ(une[0].substr(0, une[0].find('*')), "!AIVDO,1,1,,A,15N1u<PP1FJuvSRHOE6QIwwh0HQ6,0");
  EXPECT_TRUE(in::controle_valide(une[0]));
  EXPECT_THROW(tg::phrases_ais("", 0, 'A', 0), std::invalid_argument);
  EXPECT_THROW(tg::phrases_ais("1", 6, 'A', 0), std::invalid_argument);
  EXPECT_THROW(tg::phrases_ais("1", 0, 'C', 0), std::invalid_argument);
  EXPECT_THROW(tg::phrases_ais(e.charge, 0, 'A', 10), std::invalid_argument);
}

TEST(AisFragments, ViewReadsTheSameFieldsAsTheCopy) {
  const std::string s = "!AIVDM,2,1,3,B,55?MbV02;H;s<HtKR20EHE:0@T4@Dn2222222216L961O5Gf0NSQEp6ClRp8,0*1C";
  const auto v = tg::lire_vue_phrase_ais(s);
  ASSERT_TRUE(v);
  EXPECT_EQ(v->nombre, 2);
  EXPECT_EQ(v->numero, 1);
  EXPECT_EQ(v->sequence, "3");
  EXPECT_EQ(v->canal, "B");
  EXPECT_EQ(v->charge, "55?MbV02;H;s<HtKR20EHE:0@T4@Dn2222222216L961O5Gf0NSQEp6ClRp8");
  EXPECT_FALSE(tg::lire_vue_phrase_ais("!AIVDM,1,1,,A"));
  EXPECT_FALSE(tg::lire_vue_phrase_ais("!AIVDM,1,2,,A,15N,0*00"));
  EXPECT_TRUE(tg::lire_vue_phrase_ais("!AIVDM,1,1,,A,"));
  EXPECT_FALSE(tg::lire_vue_phrase_ais("!AIVDM,1,1,,A,x", 4));
}

// The command-line tools' output buffer.
std::string contenu(const std::filesystem::path& f) {
  std::ifstream in(f, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

TEST(JsonSortie, WritesTheSameTextAsTheStringFormsAcrossBlocks) {
  TempDir dir;
  const auto fichier = dir.path() / "sortie.json";
  std::string attendu;
  {
    std::FILE* f = std::fopen(fichier.c_str(), "wb");
    ASSERT_TRUE(f);
    in::json::Sortie o(f, 256);  // the smallest block: many writes
    const std::string bizarre = std::string("a\"b\\c\n\x01") + std::string(300, 'x') + "\x1f\xc3\xa9";
    for (int i = 0; i < 50; ++i) {
      const double x = i * 0.1 - 2.5;
      o.brut('{').texte(bizarre).brut(',').nombre(x).brut(',').entier(-1234567890123LL * i).brut(',');
      o.booleen(i % 2 == 0).brut(',').nombre(std::nan("")).brut("}\n");
      attendu += "{" + in::json::texte(bizarre) + "," + in::json::nombre(x) + "," + std::to_string(-1234567890123LL * i) +
                 "," + in::json::booleen(i % 2 == 0) + ",null}\n";
    }
    o.vider();
    std::fclose(f);
  }
  EXPECT_EQ(contenu(fichier), attendu);
  EXPECT_EQ(in::json::texte("\"\x02"), "\"\\\"\\u0002\"");
}

TEST(JsonSortie, AFailedWriteIsReported) {
  std::FILE* f = std::fopen("/dev/full", "wb");
  if (!f) GTEST_SKIP() << "no /dev/full";
  {
    in::json::Sortie o(f, 256);
    o.brut(std::string(1000, 'x'));
    EXPECT_THROW(o.vider(), std::runtime_error);
  }
  std::fclose(f);
}

}  // namespace
