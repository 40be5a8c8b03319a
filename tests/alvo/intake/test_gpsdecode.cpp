// Every AIS message of the types the program uses, decoded here and by
// gpsdecode (gpsd-clients) from the same recordings, field by field; and the
// sentences of alvoctl ais-flotte, decoded by gpsdecode to what was sent.
#include <gtest/gtest.h>

#include <QJsonDocument>
#include <QJsonObject>

#include <cmath>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "alvo/targets/ais_message.hpp"
#include "alvo/intake/phrase.hpp"
#include "peers.hpp"
#include "temp_dir.hpp"

namespace in = corvel::alvo::intake;
namespace tg = corvel::alvo::targets;

namespace {

const std::string kAis = std::string(CORVEL_SHARED_DATA) + "/ais/";
const std::string kVoyages = std::string(CORVEL_SHARED_DATA) + "/nmea/voyages/";

bool used_type(int t) {
  return t == 1 || t == 2 || t == 3 || t == 4 || t == 5 || t == 9 || t == 18 || t == 19 || t == 21 || t == 24 ||
         t == 27;
}

// Our messages of the used types.
std::vector<tg::MessageAis> decode_lines(const std::vector<std::string>& lines) {
  std::vector<tg::MessageAis> out;
  for (auto& m : decode_ais_lines(lines))
    if (used_type(m.type)) out.push_back(std::move(m));
  return out;
}
std::vector<tg::MessageAis> decode_file(const std::string& file) { return decode_lines(read_lines(file)); }

std::vector<QJsonObject> gpsdecode_file(const std::string& file) {
  std::vector<QJsonObject> out;
  const auto text = run_command("gpsdecode -u --split24 < " + shell_quote(file) + " 2>/dev/null", true);
  std::size_t start = 0;
  while (start < text.size()) {
    auto end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    const auto doc = QJsonDocument::fromJson(QByteArray::fromStdString(text.substr(start, end - start)));
    start = end + 1;
    if (!doc.isObject()) continue;
    const auto o = doc.object();
    if (o.value("class").toString() == "AIS" && used_type(o.value("type").toInt())) out.push_back(o);
  }
  return out;
}

// gpsd ends texts at "@" padding and trims blanks; here value 0 reads as a
// blank and the text keeps its width.
std::string trimmed(std::string s) {
  for (auto& c : s)
    if (c == '@') c = ' ';
  while (!s.empty() && s.back() == ' ') s.pop_back();
  return s;
}
// gpsd stops a text at its first value 0; here it reads as a blank and the
// text goes on: gpsd's text is ours up to a blank.
bool same_text(const std::string& ours, const std::string& theirs) {
  const auto a = trimmed(ours), b = trimmed(theirs);
  return a == b || (a.size() > b.size() && a.compare(0, b.size(), b) == 0 && a[b.size()] == ' ');
}

// gpsdecode --split24 prints part A with "part":"A" and part B with its
// fields (and the name of an earlier part A when it had one).
int part_of(const QJsonObject& o) {
  if (o.value("type").toInt() != 24) return -1;
  if (o.value("part").toString() == "A") return 0;
  if (o.value("part").toString() == "B" || o.contains("shiptype")) return 1;
  return 0;
}
int part_of(const tg::MessageAis& m) {
  if (m.type != 24) return -1;
  return m.statique->nom ? 0 : 1;
}

// Differences between one gpsdecode object and our message, as text.
std::vector<std::string> compare(const QJsonObject& g, const tg::MessageAis& m) {
  std::vector<std::string> diffs;
  auto check = [&](bool ok, const std::string& what) {
    if (!ok) diffs.push_back(what);
  };
  auto raw = [&](const char* k) { return g.value(k).toInteger(); };
  if (m.position) {
    const auto& p = *m.position;
    // Types 9 and 27 send whole knots, type 27 whole degrees and tenths of
    // a minute; the table's "not available" stands for each one's own.
    const bool knots = m.type == 9 || m.type == 27;
    const double scale = m.type == 27 ? 600.0 : 600000.0;
    if (m.type <= 3 || m.type == 27) check(p.statut == raw("status"), "status");
    if (m.type != 4 && m.type != 21) {
      const qint64 speed = !knots ? std::llround(p.sog * 10) : p.sog == 102.3 ? (m.type == 9 ? 1023 : 63)
                                                                               : std::llround(p.sog);
      check(speed == raw("speed"), "speed");
      const qint64 course = m.type != 27 ? std::llround(p.cog * 10) : p.cog == 360.0 ? 511 : std::llround(p.cog);
      check(course == raw("course"), "course");
    }
    check(p.precision == g.value("accuracy").toBool(), "accuracy");
    check(std::llround(p.longitude * scale) == raw("lon"), "lon");
    check(std::llround(p.latitude * scale) == raw("lat"), "lat");
    if (m.type <= 3 || m.type == 18 || m.type == 19) check(p.cap_vrai == raw("heading"), "heading");
  }
  if (m.complement) {
    const auto& x = *m.complement;
    if (x.utc) {
      char utc[40];
      std::snprintf(utc, sizeof utc, "%04d-%02d-%02dT%02d:%02d:%02dZ", x.utc->annee, x.utc->mois, x.utc->jour,
                    x.utc->heure, x.utc->minute, x.utc->seconde);
      check(utc == g.value("timestamp").toString().toStdString(), "timestamp");
    }
    if (x.epfd) check(*x.epfd == raw("epfd"), "epfd");
    if (x.altitude) check(*x.altitude == raw("alt"), "alt");
    if (x.seconde) check(*x.seconde == raw("second"), "second");
    if (x.type_aide) check(*x.type_aide == raw("aid_type"), "aid_type");
    if (x.hors_position) check(*x.hors_position == g.value("off_position").toBool(), "off_position");
    if (x.virtuelle) check(*x.virtuelle == g.value("virtual_aid").toBool(), "virtual_aid");
    if (x.gnss) check(*x.gnss == g.value("gnss").toBool(), "gnss");
  }
  if (m.statique) {
    const auto& s = *m.statique;
    auto text = [&](const std::optional<std::string>& mine, const char* k) {
      if (mine) check(same_text(*mine, g.value(k).toString().toStdString()), k);
    };
    text(s.nom, m.type == 21 ? "name" : "shipname");
    text(s.indicatif, "callsign");
    text(s.destination, "destination");
    if (s.imo) check(static_cast<qint64>(*s.imo) == raw("imo"), "imo");
    if (s.type_navire) check(*s.type_navire == raw("shiptype"), "shiptype");
    if (s.proue) check(*s.proue == raw("to_bow") && *s.poupe == raw("to_stern"), "length");
    if (s.babord) check(*s.babord == raw("to_port") && *s.tribord == raw("to_starboard"), "width");
    if (s.tirant_eau) check(std::llround(*s.tirant_eau * 10) == raw("draught"), "draught");
    if (s.eta) {
      char eta[32];
      std::snprintf(eta, sizeof eta, "%02d-%02dT%02d:%02dZ", s.eta->mois, s.eta->jour, s.eta->heure, s.eta->minute);
      check(eta == g.value("eta").toString().toStdString(), "eta");
    }
  }
  return diffs;
}

struct Agreement {
  int compared = 0;
  int ours = 0;  // messages decoded here
  std::map<int, int> by_type;  // messages compared, by type
  std::vector<std::string> failures;
};

Agreement agree(const std::vector<tg::MessageAis>& ours, const std::vector<QJsonObject>& theirs) {
  Agreement a;
  a.ours = static_cast<int>(ours.size());
  std::size_t j = 0;
  for (const auto& g : theirs) {
    const auto mmsi = static_cast<std::uint32_t>(g.value("mmsi").toInteger());
    const int type = g.value("type").toInt();
    std::size_t k = j;
    while (k < ours.size() && k < j + 8 &&
           !(ours[k].mmsi == mmsi && ours[k].type == type && part_of(ours[k]) == part_of(g)))
      ++k;
    if (k >= ours.size() || k >= j + 8) {
      a.failures.push_back("not decoded here: type " + std::to_string(type) + " mmsi " + std::to_string(mmsi));
      continue;
    }
    j = k + 1;
    ++a.compared;
    ++a.by_type[type];
    for (const auto& d : compare(g, ours[k]))
      a.failures.push_back("mmsi " + std::to_string(mmsi) + " type " + std::to_string(type) + ": " + d);
  }
  return a;
}

Agreement agree(const std::string& file) { return agree(decode_file(file), gpsdecode_file(file)); }

class GpsdecodeAgreement : public ::testing::TestWithParam<std::string> {};

TEST_P(GpsdecodeAgreement, EveryUsedMessageDecodesLikeGpsdecode) {
  if (!has_program("gpsdecode")) GTEST_FAIL() << "gpsdecode (gpsd-clients) is not installed";
  const auto a = agree(GetParam());
  EXPECT_GT(a.compared, 0) << "no message of a used type in " << GetParam();
  std::string all;
  for (std::size_t i = 0; i < a.failures.size() && i < 20; ++i) all += a.failures[i] + "\n";
  EXPECT_TRUE(a.failures.empty()) << a.failures.size() << " disagreements in " << GetParam() << ":\n" << all;
  // Nothing decoded here that gpsdecode refused.
  EXPECT_EQ(a.ours, a.compared) << "messages decoded here that gpsdecode did not decode";
  std::printf("%s: %d messages agree\n", GetParam().c_str(), a.compared);
}

INSTANTIATE_TEST_SUITE_P(Recordings, GpsdecodeAgreement,
                         ::testing::Values(kAis + "gpsd-2020-sample.aivdm", kAis + "gpsd-ais-nmea.log",
                                           kAis + "gpsd-ais-18-27.log", kAis + "libais-typeexamples.nmea",
                                           kAis + "libais-test.aivdm", kVoyages + "la.reveuse.01.nmea",
                                           kVoyages + "gofree-merrimac.log"));

// The recordings hold every position-bearing type this program decodes:
// each one is compared somewhere.
TEST(GpsdecodeAgreement, EveryOtherPositionTypeIsCompared) {
  if (!has_program("gpsdecode")) GTEST_FAIL() << "gpsdecode (gpsd-clients) is not installed";
  std::map<int, int> compared;
  for (const auto& f : {kAis + "gpsd-2020-sample.aivdm", kAis + "gpsd-ais-18-27.log", kAis + "libais-test.aivdm",
                        kVoyages + "la.reveuse.01.nmea"})
    for (const auto& [type, n] : agree(f).by_type) compared[type] += n;
  for (int type : {4, 9, 21, 27}) {
    EXPECT_GT(compared[type], 0) << "no type " << type << " message compared";
    std::printf("type %d: %d messages agree\n", type, compared[type]);
  }
}

// What alvoctl ais-flotte sends, as gpsdecode reads it: the values our
// decoder reads, vessels near the place asked for, plausible, distinct.
TEST(AisFlotte, GpsdecodeReadsTheFleetAsSent) {
  if (!has_program("gpsdecode")) GTEST_FAIL() << "gpsdecode (gpsd-clients) is not installed";
  TempDir dir;
  const auto file = dir.path() / "flotte.nmea";
  run_command(std::string(CORVEL_BIN_DIR) + "/alvoctl ais-flotte --cycles 40 --sans-attente --statiques 10 --sortie " +
              shell_quote(file.string()));
  const auto lines = read_lines(file);
  ASSERT_FALSE(lines.empty());
  for (const auto& l : lines) ASSERT_TRUE(in::controle_valide(l)) << l;
  const auto ours = decode_lines(lines);
  const auto theirs = gpsdecode_file(file.string());
  const auto a = agree(ours, theirs);
  std::string all;
  for (std::size_t i = 0; i < a.failures.size() && i < 20; ++i) all += a.failures[i] + "\n";
  EXPECT_TRUE(a.failures.empty()) << all;
  EXPECT_EQ(a.compared, static_cast<int>(ours.size()));
  // Five vessels, 40 rounds, static data on rounds 0, 10, 20 and 30.
  auto by_type = a.by_type;
  EXPECT_EQ(by_type[1] + by_type[2] + by_type[3], 200);
  EXPECT_EQ(by_type[5], 20);
  std::map<std::uint32_t, std::set<std::pair<qint64, qint64>>> places;
  std::set<std::uint32_t> mmsis;
  std::set<std::string> names;
  std::set<int> report_types;
  for (const auto& g : theirs) {
    mmsis.insert(static_cast<std::uint32_t>(g.value("mmsi").toInteger()));
    const int type = g.value("type").toInt();
    if (type == 5) {
      names.insert(g.value("shipname").toString().toStdString());
      continue;
    }
    report_types.insert(type);
    places[static_cast<std::uint32_t>(g.value("mmsi").toInteger())].insert({g.value("lat").toInteger(), g.value("lon").toInteger()});
    // Within a few miles of 47.675 N 3.40 W (unscaled: 1/10000 minute).
    const double lat = g.value("lat").toDouble() / 600000.0, lon = g.value("lon").toDouble() / 600000.0;
    EXPECT_LT(std::hypot((lat - 47.675) * 60.0, (lon + 3.40) * 60.0 * std::cos(47.675 * M_PI / 180.0)), 6.0)
        << lat << " " << lon;
    EXPECT_GE(g.value("speed").toInt(), 20);    // tenths of a knot
    EXPECT_LE(g.value("speed").toInt(), 160);
    EXPECT_LT(g.value("course").toInt(), 3600);
    EXPECT_LT(g.value("heading").toInt(), 360);
  }
  EXPECT_EQ(mmsis.size(), 5u);
  for (const auto& [mmsi, p] : places) EXPECT_GT(p.size(), 30u) << mmsi << " hardly moves";
  EXPECT_EQ(names.size(), 5u);
  EXPECT_GE(report_types.size(), 2u) << "position reports of more than one type";
}

}  // namespace
