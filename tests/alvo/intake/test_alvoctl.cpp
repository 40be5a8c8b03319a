// alvoctl ais, alvoctl ais-flotte and alvoctl nmea driven as a separate
// program.
#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <algorithm>
#include <variant>

#include "alvo/targets/ais_cibles.hpp"
#include "alvo/intake/json.hpp"
#include "peers.hpp"
#include "temp_dir.hpp"

namespace in = corvel::alvo::intake;
namespace tg = corvel::alvo::targets;

namespace {

// The executable path and both data folders come from build-time macros; kAis and kVoyages end
// with a slash so a file name can be appended directly.
const std::string kAlvoctl = std::string(CORVEL_BIN_DIR) + "/alvoctl";
const std::string kAis = std::string(CORVEL_SHARED_DATA) + "/ais/";
const std::string kVoyages = std::string(CORVEL_SHARED_DATA) + "/nmea/voyages/";

// Splits on '\n' only and keeps any '\r'. A final line end adds no empty line: for "x\ny\n" the
// loop takes "x" (start 0 to 1) and "y" (start 2 to 3), then stops at start 4, the text's size. A
// last line with no '\n' runs to the end of the text, and empty text gives no lines.
std::vector<std::string> lines_of(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start < text.size()) {
    auto end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    lines.push_back(text.substr(start, end - start));
    start = end + 1;
  }
  return lines;
}

// The line of one message as the table's own field lists give it: "type",
// "user_id", then champs_position and champs_statiques in their order.
std::string table_line(const tg::MessageAis& m, int year) {
  // Turns each alternative of a platform value into JSON text: doubles and strings through the
  // intake's json helpers, 64-bit integers as decimal digits, and any other alternative as null.
  auto value = [](const corvel::platform::Value& v) -> std::string {
    if (const auto* d = std::get_if<double>(&v)) return in::json::nombre(*d);
    if (const auto* t = std::get_if<std::string>(&v)) return in::json::texte(*t);
    if (const auto* i = std::get_if<std::int64_t>(&v)) return std::to_string(*i);
    return "null";
  };
  // user_id is written from cle_navire(mmsi), so the position loop skips its own "user_id" to
  // avoid writing the key twice. No closing brace is added, because the caller compares only a
  // prefix and checks the rest of the line separately.
  std::string out = "{\"type\":" + std::to_string(m.type) + ",\"user_id\":" + in::json::texte(tg::cle_navire(m.mmsi));
  for (const auto& [field, v] : tg::champs_position(m))
    if (field != "user_id") out += "," + in::json::texte(field) + ":" + value(v);
  for (const auto& [field, v] : tg::champs_statiques(m, year)) out += "," + in::json::texte(field) + ":" + value(v);
  return out;
}

class AlvoctlAisRecording : public ::testing::TestWithParam<std::string> {};

// Every message's line holds the table's fields, text for text, then only
// what the other position-bearing types add; every line is valid JSON.
TEST_P(AlvoctlAisRecording, PrintsTheTableFieldsOfEveryMessage) {
  // Standard error is discarded, so only standard-output lines are counted.
  const auto out = run_command(kAlvoctl + " ais < " + shell_quote(GetParam()) + " 2>/dev/null", true);
  const auto lines = lines_of(out);
  // The expected messages come from decoding the same file in the test, one per output line and in
  // the same order.
  const auto messages = decode_ais_lines(read_lines(GetParam()));
  // The counts must match exactly, and the empty check keeps the loop below from passing with
  // nothing to compare.
  ASSERT_EQ(lines.size(), messages.size());
  ASSERT_FALSE(lines.empty());
  // The current civil year is what table_line hands to champs_statiques for the comparison.
  const int year = corvel::shared::DateTime::now().to_civil().year;
  int extra = 0;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const auto& m = messages[i];
    const auto expected = table_line(m, year);
    // The output line must begin with the exact table text. What follows is checked only after the
    // whole line has parsed as JSON.
    ASSERT_EQ(lines[i].substr(0, expected.size()), expected) << "line " << i;
    const auto rest = lines[i].substr(expected.size());
    QJsonParseError error;
    const auto doc = QJsonDocument::fromJson(QByteArray::fromStdString(lines[i]), &error);
    ASSERT_TRUE(doc.isObject()) << lines[i] << ": " << error.errorString().toStdString();
    // A message without a complement must close right after the table fields.
    if (!m.complement) {
      EXPECT_EQ(rest, "}") << lines[i];
      continue;
    }
    ++extra;
    const auto o = doc.object();
    const auto& x = *m.complement;
    // Each complement member is checked only when it is set, under its JSON key; several keys
    // differ from the member names (seconde is "second", type_aide is "aid_type", virtuelle is
    // "virtual_aid").
    if (x.epfd) EXPECT_EQ(o.value("epfd").toInt(), *x.epfd);
    if (x.altitude) EXPECT_EQ(o.value("altitude").toInt(), *x.altitude);
    if (x.seconde) EXPECT_EQ(o.value("second").toInt(), *x.seconde);
    if (x.type_aide) EXPECT_EQ(o.value("aid_type").toInt(), *x.type_aide);
    if (x.virtuelle) EXPECT_EQ(o.value("virtual_aid").toBool(), *x.virtuelle);
    if (x.gnss) EXPECT_EQ(o.value("gnss").toBool(), *x.gnss);
    if (x.utc) {
      const auto& h = *x.utc;
      char utc[48];
      // Builds an ISO 8601 UTC text. For example, 2020, 1, 2, 3, 4, 5 gives
      // "2020-01-02T03:04:05Z".
      std::snprintf(utc, sizeof utc, "%04d-%02d-%02dT%02d:%02d:%02dZ", h.annee, h.mois, h.jour, h.heure, h.minute,
                    h.seconde);
      EXPECT_EQ(o.value("utc").toString().toStdString(), utc);
    }
  }
  std::printf("%s: %zu lines, %d with the other types' fields\n", GetParam().c_str(), lines.size(), extra);
}

// Four inputs: two AIS sample files and two voyage logs that mix AIS with other NMEA sentences.
INSTANTIATE_TEST_SUITE_P(Recordings, AlvoctlAisRecording,
                         ::testing::Values(kAis + "gpsd-2020-sample.aivdm", kAis + "libais-test.aivdm",
                                           kVoyages + "la.reveuse.01.nmea", kVoyages + "gofree-merrimac.log"));

// Standard input is read in blocks of 1 MiB: lines across a block's end, a
// last line without its end, CR LF or LF, and errors reported by line.
TEST(AlvoctlAis, LongInputLosesNoLineAndReportsBadOnesByNumber) {
  TempDir dir;
  const std::string good = "!AIVDM,1,1,,A,15RTgt0PAso;90TKcjM8h6g208CQ,0*4A";
  std::string text;
  std::size_t sent = 0;
  // Lines of varying length so that block ends fall inside lines.
  for (int i = 0; text.size() < 2500000; ++i) {
    text += good + std::string(static_cast<std::size_t>(i % 7), ',') + (i % 2 ? "\r\n" : "\n");
    ++sent;
  }
  // The line number is counted from 1: all `sent` good lines come before the bad one.
  const std::size_t bad_line = sent + 1;
  text += "!AIVDM,1,1,,A,15RTgt0PAso;90TKcjM8h6g208CQ,0*4B\n";  // wrong checksum
  text += good;  // no line end
  // The unterminated last line is counted as output, and the bad line is not.
  ++sent;
  const auto input = dir.write("in.nmea", text);
  const auto err = dir.path() / "err.txt";
  const auto out = run_command(kAlvoctl + " ais < " + shell_quote(input.string()) + " 2>" + shell_quote(err.string()),
                               true);
  const auto lines = lines_of(out);
  // Every good line gives one output line and the bad line gives none.
  ASSERT_EQ(lines.size(), sent);
  // Trailing commas and CR LF versus LF must not change the decoded output, so every line equals
  // the first.
  for (const auto& l : lines) ASSERT_EQ(l, lines[0]);
  const auto o = QJsonDocument::fromJson(QByteArray::fromStdString(lines[0])).object();
  EXPECT_EQ(o.value("user_id").toString(), "MMSI 371798000");
  const auto errors = read_lines(err);
  // Exactly one error line is expected, and it must carry "ligne N " with N the bad line's number.
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find("ligne " + std::to_string(bad_line) + " "), std::string::npos) << errors[0];
  // The same input is run again through std::system to read the exit status, with all output
  // discarded.
  const int status = std::system((kAlvoctl + " ais < " + shell_quote(input.string()) + " >/dev/null 2>&1").c_str());
  EXPECT_NE(status, 0) << "a bad line makes the exit status non-zero";
}

TEST(AlvoctlAis, FullOutputIsAnErrorNotASilentLoss) {
  // Writes to /dev/full fail for lack of space, so a program that checks its writes must exit
  // non-zero.
  const int status = std::system((kAlvoctl + " ais '15RTgt0PAso;90TKcjM8h6g208CQ' >/dev/full 2>/dev/null").c_str());
  EXPECT_NE(status, 0);
}

TEST(AlvoctlAisFlotte, SentencesAreTheSameAtEachRunAndGoWhereAsked) {
  TempDir dir;
  const auto file = dir.path() / "flotte.nmea";
  // The same options run twice, once to standard output and once to a file, so the sentences must
  // not vary between runs.
  const auto out = run_command(kAlvoctl + " ais-flotte --cycles 2 --sans-attente --navires 4");
  run_command(kAlvoctl + " ais-flotte --cycles 2 --sans-attente --navires 4 --sortie " + shell_quote(file.string()));
  const auto lines = read_lines(file);
  EXPECT_EQ(lines, lines_of([&] {
              std::string t = out;
              // Standard output ends lines with CR LF (checked below); the CRs are stripped so the
              // texts compare line by line.
              t.erase(std::remove(t.begin(), t.end(), '\r'), t.end());
              return t;
            }()));
  // Round 1: four position reports and four type 5 in two sentences each;
  // round 2: four position reports.
  ASSERT_EQ(lines.size(), 16u);
  // Each type 5 spans two sentences that decode to one message, so the 16 lines give 4 + 4 + 4 =
  // 12 messages.
  const auto messages = decode_ais_lines(lines);
  ASSERT_EQ(messages.size(), 12u);
  EXPECT_TRUE(messages[0].position);
  EXPECT_EQ(messages[1].type, 5);
  EXPECT_NE(out.find("\r\n"), std::string::npos) << "instrument line ends";
}

class AlvoctlAisFlotteRefuses : public ::testing::TestWithParam<std::string> {};
TEST_P(AlvoctlAisFlotteRefuses, WithAMessageAndNoSentence) {
  TempDir dir;
  const auto err = dir.path() / "err.txt";
  const auto out = run_command(kAlvoctl + " ais-flotte --sans-attente --cycles 1 " + GetParam() + " 2>" +
                                   shell_quote(err.string()),
                               true);
  EXPECT_TRUE(out.empty()) << out;
  const auto errors = read_lines(err);
  ASSERT_FALSE(errors.empty());
  // rfind with position 0 is a starts-with test: the first error line must begin with the
  // command's prefix.
  EXPECT_EQ(errors[0].rfind("alvoctl ais-flotte: ", 0), 0u) << errors[0];
}
// Each case is out of range, not a number, a centre missing its second coordinate, a latitude of
// 95, or an output path in a folder that does not exist.
INSTANTIATE_TEST_SUITE_P(Cases, AlvoctlAisFlotteRefuses,
                         ::testing::Values("--navires 0", "--navires 6", "--periode 0", "--periode x",
                                           "--centre 47.6", "--centre 95 0", "--cycles -1", "--statiques 0",
                                           "--vitesse 3", "--sortie /nonexistent/dir/f"));

TEST(AlvoctlAis, PayloadArgumentPrintsTheTableFields) {
  const auto out = run_command(kAlvoctl + " ais '15RTgt0PAso;90TKcjM8h6g208CQ'");
  const auto o = QJsonDocument::fromJson(QByteArray::fromStdString(out)).object();
  EXPECT_EQ(o.value("user_id").toString(), "MMSI 371798000");
  EXPECT_DOUBLE_EQ(o.value("sog").toDouble(), 12.3);
  EXPECT_EQ(o.value("navigational_status").toString(), "under way using engine");
}

TEST(AlvoctlAis, MalformedPayloadFailsWithAMessage) {
  const auto status = std::system((kAlvoctl + " ais 'x{' 2>/dev/null >/dev/null").c_str());
  EXPECT_NE(status, 0);
}

TEST(AlvoctlNmea, DecodesAFileWithTheRulesOfTheCurrentDirectory) {
  TempDir dir;
  std::filesystem::create_directories(dir.path() / "bd");
  // The rule database is imported into bd/centrale.db under the temporary folder, and nmea is run
  // from that same folder so it reads those rules.
  run_command("cd " + shell_quote(dir.path().string()) + " && " + kAlvoctl + " importer bd/centrale.db " +
              shell_quote(std::string(CORVEL_DATA_DIR) + "/bd/centrale.csv"));
  const auto file = dir.write("nmea.txt",
                              "$GPRMC,123519,A,4807.038,N,01131.000,E,022.4,084.4,230394,003.1,W*6A\r\n"
                              "$GPRMC,123519,A,4807.038,N,01131.000,E,022.4,084.4,230394,003.1,W*6B\r\n");
  // The two RMC lines differ only in their checksum, so one of them is rejected.
  const auto out = run_command("cd " + shell_quote(dir.path().string()) + " && " + kAlvoctl + " nmea nmea.txt");
  const auto o = QJsonDocument::fromJson(QByteArray::fromStdString(out)).object();
  // 4807.038 N is 48 degrees plus 7.038 / 60, which is 48.1173.
  EXPECT_NEAR(o.value("latitude").toDouble(), 48.1173, 1e-9);
  EXPECT_EQ(o.value("rejets").toInt(), 1);
  const auto codes = o.value("codes").toArray();
  ASSERT_EQ(codes.size(), 44);
  EXPECT_TRUE(codes[0].toObject().value("recu").toBool());
  // Code 4 carries the RMC speed field, 022.4.
  EXPECT_DOUBLE_EQ(codes[4].toObject().value("valeur").toDouble(), 22.4);
  EXPECT_TRUE(std::filesystem::exists(file)) << "the file is left in place";
}

}  // namespace
