// Every AIS message of the types the program uses, decoded here and by
// gpsdecode (gpsd-clients) from the same recordings, field by field.
#include <gtest/gtest.h>

#include <QJsonDocument>
#include <QJsonObject>

#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "alvo/intake/ais_fragments.hpp"
#include "alvo/intake/ais_message.hpp"
#include "alvo/intake/phrase.hpp"
#include "peers.hpp"

namespace in = corvel::alvo::intake;

namespace {

const std::string kAis = std::string(CORVEL_SHARED_DATA) + "/ais/";
const std::string kVoyages = std::string(CORVEL_SHARED_DATA) + "/nmea/voyages/";

bool used_type(int t) { return t == 1 || t == 2 || t == 3 || t == 5 || t == 18 || t == 19 || t == 24; }

// Our messages, read as the intake reads sentences: checksum checked,
// fragments joined.
std::vector<in::MessageAis> decode_file(const std::string& file) {
  std::vector<in::MessageAis> out;
  in::AssembleurAis assembler;
  for (const auto& line : read_lines(file)) {
    const auto start = line.find('!');
    if (start == std::string::npos || line.front() == '#') continue;  // comment lines
    std::string_view s = std::string_view(line).substr(start);
    if (s.size() < 6 || (s.substr(3, 3) != "VDM" && s.substr(3, 3) != "VDO")) continue;
    const auto star = s.find('*');
    if (star != std::string_view::npos) s = s.substr(0, std::min(s.size(), star + 3));
    if (!in::controle_valide(s)) continue;
    const auto p = in::lire_phrase_ais(s);
    if (!p) continue;
    const auto r = assembler.ajouter(*p);
    if (r.etat != in::AssembleurAis::Etat::Complet) continue;
    const auto d = in::decoder_charge(r.charge);
    if (d.message && used_type(d.message->type)) out.push_back(*d.message);
  }
  return out;
}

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

// gpsdecode --split24 prints part A with "part":"A" and part B with its
// fields (and the name of an earlier part A when it had one).
int part_of(const QJsonObject& o) {
  if (o.value("type").toInt() != 24) return -1;
  if (o.value("part").toString() == "A") return 0;
  if (o.value("part").toString() == "B" || o.contains("shiptype")) return 1;
  return 0;
}
int part_of(const in::MessageAis& m) {
  if (m.type != 24) return -1;
  return m.statique->nom ? 0 : 1;
}

// Differences between one gpsdecode object and our message, as text.
std::vector<std::string> compare(const QJsonObject& g, const in::MessageAis& m) {
  std::vector<std::string> diffs;
  auto check = [&](bool ok, const std::string& what) {
    if (!ok) diffs.push_back(what);
  };
  auto raw = [&](const char* k) { return g.value(k).toInteger(); };
  if (m.position) {
    const auto& p = *m.position;
    if (m.type <= 3) check(p.statut == raw("status"), "status");
    check(std::llround(p.sog * 10) == raw("speed"), "speed");
    check(p.precision == g.value("accuracy").toBool(), "accuracy");
    check(std::llround(p.longitude * 600000.0) == raw("lon"), "lon");
    check(std::llround(p.latitude * 600000.0) == raw("lat"), "lat");
    check(std::llround(p.cog * 10) == raw("course"), "course");
    check(p.cap_vrai == raw("heading"), "heading");
  }
  if (m.statique) {
    const auto& s = *m.statique;
    auto text = [&](const std::optional<std::string>& mine, const char* k) {
      if (mine) check(trimmed(*mine) == trimmed(g.value(k).toString().toStdString()), k);
    };
    text(s.nom, "shipname");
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
  std::vector<std::string> failures;
};

Agreement agree(const std::string& file) {
  const auto ours = decode_file(file);
  const auto theirs = gpsdecode_file(file);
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
    for (const auto& d : compare(g, ours[k]))
      a.failures.push_back("mmsi " + std::to_string(mmsi) + " type " + std::to_string(type) + ": " + d);
  }
  return a;
}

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

}  // namespace
