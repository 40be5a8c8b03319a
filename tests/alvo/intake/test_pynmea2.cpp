// The recordings decoded through the installation's rule rows, cycle by
// cycle, against pynmea2 (python3-nmea2) reading the same cycles.
#include <gtest/gtest.h>

#include <QJsonDocument>
#include <QJsonObject>

#include <cmath>
#include <fstream>
#include <string>
#include <vector>

#include "alvo/intake/decodeur.hpp"
#include "alvo/intake/regles.hpp"
#include "alvo/intake/tampon.hpp"
#include "peers.hpp"
#include "platform/csv.hpp"
#include "temp_dir.hpp"
#include "shared/contrats/nmea_txt.hpp"

namespace in = corvel::alvo::intake;

namespace {

// GetParam() names recordings relative to this directory.
const std::string kNmea = std::string(CORVEL_SHARED_DATA) + "/nmea/";
// Sentences are cut into groups of this many, with "$" and "!" lines counted together.
constexpr std::size_t kLinesPerCycle = 60;

// The shipped rule rows, as a new installation gets them.
std::vector<in::Regle> shipped_rules() {
  // Binary mode keeps the CSV bytes free of newline translation before parsing.
  std::ifstream f(std::string(CORVEL_DATA_DIR) + "/bd/centrale.csv", std::ios::binary);
  std::string text((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
  const auto records = corvel::platform::csv::parse(text);
  std::vector<in::Regle> rules;
  // Row 0 is skipped as a header. Each other row passes column 0 as text and columns 1 and 2 as
  // integers to regle_depuis. std::stoll throws on a cell that is not a number.
  for (std::size_t i = 1; i < records.size(); ++i)
    rules.push_back(in::regle_depuis(records[i][0], std::stoll(records[i][1]), std::stoll(records[i][2])));
  return rules;
}

// A recording cut into cycles as the multiplexer hands them over: "$"
// sentences newest first, then "!" sentences oldest first.
std::vector<std::vector<std::string>> cycles(const std::string& file) {
  std::vector<std::vector<std::string>> out;
  std::vector<std::string> lines;
  for (auto& l : read_lines(file)) {
    // Blank lines and lines starting with anything but '$' or '!' are dropped before cutting, so a
    // cycle counts only sentences.
    if (l.empty() || (l[0] != '$' && l[0] != '!')) continue;
    lines.push_back(l);
  }
  // 130 kept sentences give three cycles of 60, 60 and 10.
  for (std::size_t i = 0; i < lines.size(); i += kLinesPerCycle) {
    std::vector<std::string> dollar, bang;
    for (std::size_t k = i; k < std::min(lines.size(), i + kLinesPerCycle); ++k)
      (lines[k][0] == '$' ? dollar : bang).push_back(lines[k]);
    // Within one cycle the "$" sentences are reversed and the "!" sentences keep file order. For
    // example, "$A,!X,$B" becomes "$B,$A,!X".
    std::vector<std::string> c(dollar.rbegin(), dollar.rend());
    c.insert(c.end(), bang.begin(), bang.end());
    out.push_back(std::move(c));
  }
  return out;
}

// key is the field name in the reference script's JSON. code is the slot checked with recu and
// read from valeurs. tolerance is the allowed absolute difference.
struct Quantity {
  const char* key;
  int code;
  double tolerance;
};
// A field is read from its first 10 characters: dddmm.mmmmm loses its last
// digit, at most 1e-4 minute.
constexpr double kCutField = 1e-4 / 60.0 + 1e-9;
constexpr Quantity kQuantities[] = {
    {"latitude", 1, kCutField}, {"longitude", 2, kCutField}, {"cog", 3, 1e-9}, {"sog", 5, 1e-9},
    {"heading", 6, 1e-9},  {"stw", 9, 1e-9},       {"depth", 8, 1e-9}, {"awa", 12, 1e-9},
    {"aws", 11, 1e-9},     {"tws", 14, 1e-9},      {"twd", 13, 1e-9},
};

class Pynmea2Agreement : public ::testing::TestWithParam<std::string> {};

TEST_P(Pynmea2Agreement, PositionSpeedsHeadingWindAndDepthMatchAnIndependentParser) {
  // A missing interpreter fails the test instead of skipping it, so the comparison cannot pass
  // silently.
  if (!has_program("/usr/bin/python3")) GTEST_FAIL() << "/usr/bin/python3 is missing";
  const auto rules = shipped_rules();
  const auto all = cycles(kNmea + GetParam());
  ASSERT_FALSE(all.empty());
  TempDir dir;
  std::string input;
  // Only cycles that fit in one buffer whole are compared: a longer cycle
  // loses its last sentences by design.
  std::vector<std::size_t> kept;
  for (std::size_t i = 0; i < all.size(); ++i) {
    std::size_t size = 0;
    for (const auto& l : all[i]) size += l.size();
    // The size summed here leaves out newlines, to match what kTailleLignes is compared with.
    if (size > in::kTailleLignes) continue;
    kept.push_back(i);
    for (const auto& l : all[i]) input += l + "\n";
    // The script reads "=====" as the end of a cycle and prints one JSON line per cycle, so
    // refs[n] belongs to cycle kept[n].
    input += "=====\n";
  }
  ASSERT_FALSE(kept.empty());
  const auto in_file = dir.write("cycles.txt", input);
  const auto out = run_command("/usr/bin/python3 " + shell_quote(std::string(CORVEL_INTAKE_TEST_DIR) + "/nmea_reference.py") +
                               " < " + shell_quote(in_file.string()));
  std::vector<QJsonObject> refs;
  for (const auto& line : corvel::contrats::decouper_lignes(out))
    refs.push_back(QJsonDocument::fromJson(QByteArray::fromStdString(line)).object());
  // A count mismatch would pair every later cycle with the wrong reference, so the test stops
  // here.
  ASSERT_EQ(refs.size(), kept.size());

  int compared = 0;
  std::vector<std::string> failures;
  for (std::size_t n = 0; n < kept.size(); ++n) {
    auto buffer = in::construire_tampon(all[kept[n]]);
    in::t_result_analyse r;
    // decoder fills r from the cycle's buffer using the shipped rules. recu(code) tells whether a
    // quantity was decoded, and valeurs holds its value.
    in::decoder(buffer, rules, r);
    for (const auto& q : kQuantities) {
      const bool theirs = refs[n].contains(q.key);
      // A quantity present on only one side is reported as missed or extra, and its value is not
      // compared.
      if (theirs != r.recu(q.code)) {
        failures.push_back("cycle " + std::to_string(kept[n]) + " " + q.key + (theirs ? ": missed" : ": extra"));
        continue;
      }
      if (!theirs) continue;
      ++compared;
      const double want = refs[n].value(q.key).toDouble();
      // Latitude and longitude allow for the cut last digit. Every other quantity must agree
      // within 1e-9.
      if (std::fabs(want - r.valeurs[q.code]) > q.tolerance)
        failures.push_back("cycle " + std::to_string(kept[n]) + " " + q.key + ": " + std::to_string(r.valeurs[q.code]) +
                           " instead of " + std::to_string(want));
    }
  }
  std::string first;
  // At most 15 disagreements are printed, though the full count is reported.
  for (std::size_t i = 0; i < failures.size() && i < 15; ++i) first += failures[i] + "\n";
  EXPECT_TRUE(failures.empty()) << failures.size() << " disagreements:\n" << first;
  EXPECT_GT(compared, 0);
  std::printf("%s: %zu cycles, %d values agree\n", GetParam().c_str(), kept.size(), compared);
}

INSTANTIATE_TEST_SUITE_P(Recordings, Pynmea2Agreement,
                         ::testing::Values("voyages/la.reveuse.01.nmea", "voyages/gx.to.gavres.nmea",
                                           "voyages/2010-11-03.Taiohae.nmea", "voyages/gofree-merrimac.log",
                                           "gpsd/bundg_zeus_9.log", "gpsd/sounder.log", "gpsd/hemi.log",
                                           "gpsd/GPSmap-76S.log", "gpsd/humminbird-M37.log"));

}  // namespace
