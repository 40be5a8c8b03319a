// alvoctl registre and alvoctl table, run as a program.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <fstream>
#include <cstdio>
#include <sstream>

#include "platform/registry.hpp"
#include "platform/table.hpp"
#include "temp_dir.hpp"

using namespace corvel::platform;

namespace {

struct Run {
  int status;
  std::string out;
};

// Runs alvoctl with the arguments (each quoted for the shell) and the given
// configuration folder; standard error is discarded.
Run alvoctl(const std::filesystem::path& config, const std::vector<std::string>& args) {
  std::string cmd = "CORVEL_CONFIG_HOME='" + config.string() + "' '" CORVEL_BIN_DIR "/alvoctl'";
  for (const auto& a : args) {
    std::string q;
    for (char c : a) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
    cmd += " '" + q + "'";
  }
  cmd += " 2>/dev/null";
  Run r{0, {}};
  FILE* p = popen(cmd.c_str(), "r");
  std::array<char, 4096> buf;
  std::size_t n;
  while ((n = fread(buf.data(), 1, buf.size(), p)) > 0) r.out.append(buf.data(), n);
  int st = pclose(p);
  r.status = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
  return r;
}

// Splits RFC 4180 CSV into records of fields.
std::vector<std::vector<std::string>> parse_csv(const std::string& s) {
  std::vector<std::vector<std::string>> rows(1, std::vector<std::string>(1));
  bool quoted = false;
  for (std::size_t i = 0; i < s.size(); ++i) {
    char c = s[i];
    if (quoted) {
      if (c == '"' && i + 1 < s.size() && s[i + 1] == '"') rows.back().back() += '"', ++i;
      else if (c == '"') quoted = false;
      else rows.back().back() += c;
    } else if (c == '"') {
      quoted = true;
    } else if (c == ',') {
      rows.back().emplace_back();
    } else if (c == '\r' && i + 1 < s.size() && s[i + 1] == '\n') {
      ++i;
      rows.emplace_back(1);
    } else {
      rows.back().back() += c;
    }
  }
  if (rows.back().size() == 1 && rows.back()[0].empty()) rows.pop_back();
  return rows;
}

}  // namespace

TEST(AlvoctlRegistre, WritesAndReadsStringsAndIntegersAndReportsAbsentValues) {
  TempDir dir;
  EXPECT_EQ(alvoctl(dir.path(), {"registre", "Software\\Corvel", "ALVO", "ALVO DIR", "/opt/alvo"}).status, 0);
  EXPECT_EQ(alvoctl(dir.path(), {"registre", "--entier", "Software\\Corvel", "ALVO", "Contrôle GPS", "60"}).status, 0);
  auto r = alvoctl(dir.path(), {"registre", "software\\corvel", "alvo", "alvo dir"});
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out, "/opt/alvo\n");
  Registry reg(dir.path() / "registry.db");
  auto v = reg.read("Software\\Corvel", "ALVO", "Contrôle GPS");
  ASSERT_TRUE(v.has_value());
  EXPECT_EQ(std::get<std::int32_t>(*v), 60);
  EXPECT_EQ(alvoctl(dir.path(), {"registre", "K", "S", "absent"}).status, 1);
  EXPECT_NE(alvoctl(dir.path(), {"registre", "--entier", "K", "S", "n", "douze"}).status, 0);
  EXPECT_FALSE(reg.exists("K", "S", "n"));
}

TEST(AlvoctlTable, DumpsEveryFieldAsQuotedCsv) {
  TempDir dir;
  const auto file = dir.path() / "mark.db";
  {
    auto t = Table::open_or_create(file, {{{"Nom_court", FieldType::Text, 20},
                                          {"Commentaire", FieldType::Memo},
                                          {"Latitude", FieldType::Float},
                                          {"Visible", FieldType::Boolean}},
                                         {}});
    t.append();
    t.set_string("Nom_court", "Groix, \"Port\"");
    t.set_string("Commentaire", "deux\r\nlignes é");
    t.set_float("Latitude", 47.6375);
    t.set_boolean("Visible", true);
    t.post();
    t.append();
    t.set_string("Nom_court", "Vide");
    t.post();
  }
  auto r = alvoctl(dir.path(), {"table", file.string()});
  ASSERT_EQ(r.status, 0);
  auto rows = parse_csv(r.out);
  ASSERT_EQ(rows.size(), 3u);
  EXPECT_EQ(rows[0], (std::vector<std::string>{"Nom_court", "Commentaire", "Latitude", "Visible"}));
  EXPECT_EQ(rows[1], (std::vector<std::string>{"Groix, \"Port\"", "deux\r\nlignes é", "47.6375", "True"}));
  EXPECT_EQ(rows[2], (std::vector<std::string>{"Vide", "", "", ""}));
  EXPECT_EQ(alvoctl(dir.path(), {"table", (dir.path() / "absent.db").string()}).status, 1);
}

TEST(AlvoctlTable, DumpsATableThatAnotherProcessIsWriting) {
  TempDir dir;
  const auto file = dir.path() / "historique.db";
  Table::open_or_create(file, {{{"Identification", FieldType::Text, 20}, {"N", FieldType::Integer}}, {}});
  constexpr int kRows = 400;
  pid_t writer = fork();
  ASSERT_GE(writer, 0);
  if (writer == 0) {
    int status = 0;
    try {
      for (int i = 0; i < kRows; ++i) {
        auto t = Table::open(file);
        t.append();
        t.set_string("Identification", "Alvo");
        t.set_integer("N", i);
        t.post();
      }
    } catch (...) {
      status = 1;
    }
    _exit(status);
  }
  std::size_t previous = 0;
  for (int i = 0; i < 10; ++i) {
    auto r = alvoctl(dir.path(), {"table", file.string()});
    ASSERT_EQ(r.status, 0);
    auto rows = parse_csv(r.out);
    ASSERT_GE(rows.size(), 1u + previous);  // rows only ever arrive
    for (std::size_t k = 1; k < rows.size(); ++k) ASSERT_EQ(rows[k][1], std::to_string(k - 1));  // none torn
    previous = rows.size() - 1;
  }
  int status = 0;
  waitpid(writer, &status, 0);
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  EXPECT_EQ(parse_csv(alvoctl(dir.path(), {"table", file.string()}).out).size(), kRows + 1u);
}

TEST(AlvoctlImporter, AppendsCsvRowsByFieldNameAndStopsOnUnknownFields) {
  TempDir dir;
  const auto file = dir.path() / "mark.db";
  Table::open_or_create(file, {{{"Nom_court", FieldType::Text, 20}, {"Latitude", FieldType::Float}}, {}});
  const auto csv = dir.path() / "rows.csv";
  std::ofstream(csv, std::ios::binary) << "latitude,NOM_COURT\r\n47.5,\"Groix, port\"\r\n,Vide\n";
  ASSERT_EQ(alvoctl(dir.path(), {"importer", file.string(), csv.string()}).status, 0);
  auto t = Table::open(file);
  ASSERT_EQ(t.record_count(), 2);
  EXPECT_EQ(t.as_string("Nom_court"), "Groix, port");
  EXPECT_DOUBLE_EQ(t.as_float("Latitude"), 47.5);
  t.next();
  EXPECT_TRUE(t.is_null("Latitude"));

  std::ofstream(csv, std::ios::binary) << "Nom_court,Inconnu\r\nx,y\r\n";
  EXPECT_EQ(alvoctl(dir.path(), {"importer", file.string(), csv.string()}).status, 1);
  EXPECT_EQ(Table::open(file).record_count(), 2);
  EXPECT_EQ(alvoctl(dir.path(), {"importer", (dir.path() / "inconnue.db").string(), csv.string()}).status, 1);
  EXPECT_FALSE(std::filesystem::exists(dir.path() / "inconnue.db"));
}
