// Ini files read and written with Windows profile semantics.
#include <gtest/gtest.h>

#include <fstream>

#include "platform/ini_file.hpp"
#include "temp_dir.hpp"

using corvel::platform::IniFile;

namespace {

std::string slurp(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

}  // namespace

TEST(IniFile, RawValuesReadBackUnchangedAndLookupIgnoresCase) {
  TempDir dir;
  const auto file = dir.path() / "sponsor.ini";
  std::ofstream(file) << "; réglages\r\n[Journal]\r\nIndex = 8 \r\nMarge=0,50\r\nFiltre=a=b;c\r\n"
                         "Vide=\r\n\r\n[ALVO]\r\nNom=Mon \"bateau\"\r\n";
  IniFile ini(file);
  struct Case {
    const char *section, *key, *expected;
  } cases[] = {
      {"journal", "INDEX", "8"},       {"Journal", "Marge", "0,50"},
      {"JOURNAL", "filtre", "a=b;c"},  {"Journal", "Vide", ""},
      {"alvo", "nom", "Mon \"bateau\""}, {"Journal", "Absent", "défaut"},
      {"Absente", "Index", "défaut"},
  };
  for (const auto& c : cases) EXPECT_EQ(ini.read_string(c.section, c.key, "défaut"), c.expected) << c.key;
  EXPECT_EQ(ini.read_integer("Journal", "Index", -1), 8);
  EXPECT_EQ(ini.read_integer("Journal", "Filtre", -1), -1);
  EXPECT_TRUE(ini.has_key("JOURNAL", "vide"));
  EXPECT_EQ(ini.section_keys("journal"), (std::vector<std::string>{"Index", "Marge", "Filtre", "Vide"}));
}

TEST(IniFile, MissingOrUnreadableFileGivesDefaults) {
  TempDir dir;
  IniFile missing(dir.path() / "absent.ini");
  EXPECT_EQ(missing.read_string("A", "b", "x"), "x");
  EXPECT_EQ(missing.read_integer("A", "b", 7), 7);
  IniFile folder(dir.path());  // a folder cannot be read as a file
  EXPECT_EQ(folder.read_string("A", "b", "x"), "x");
}

TEST(IniFile, WritingKeepsEveryOtherLineAndTheFileLineEnds) {
  TempDir dir;
  const auto file = dir.path() / "alvobase.ini";
  std::ofstream(file) << "; tête\r\n[Un]\r\nA=1\r\nB=0,5\r\n\r\n[Deux]\r\nC=3\r\n";
  IniFile ini(file);
  ini.write_string("un", "b", "0,75");   // existing key: spelling of the file kept
  ini.write_string("UN", "Nouvelle", "x;y=z");  // new key at the end of its section
  ini.write_integer("Trois", "D", -4);    // new section at the end
  EXPECT_EQ(slurp(file),
            "; tête\r\n[Un]\r\nA=1\r\nB=0,75\r\nNouvelle=x;y=z\r\n\r\n[Deux]\r\nC=3\r\n\r\n[Trois]\r\nD=-4\r\n");
  ini.delete_key("Deux", "c");
  EXPECT_FALSE(ini.has_key("Deux", "C"));
  EXPECT_EQ(ini.read_string("Un", "A", ""), "1");
}

TEST(IniFile, WritingCreatesAMissingFileAndRefusesLineBreaksInValues) {
  TempDir dir;
  IniFile ini(dir.path() / "neuf.ini");
  ini.write_bool("S", "k", true);
  EXPECT_TRUE(ini.read_bool("s", "K", false));
  EXPECT_THROW(ini.write_string("S", "k", "deux\nlignes"), std::runtime_error);
  EXPECT_TRUE(ini.read_bool("S", "k", false));
}

TEST(IniFile, FailedWriteReportsAnErrorAndLeavesNoTemporaryFile) {
  TempDir dir;
  // A non-empty folder in the file's place: even root cannot rename over it.
  const auto file = dir.path() / "x.ini";
  std::filesystem::create_directories(file / "inside");
  IniFile ini(file);
  EXPECT_THROW(ini.write_string("A", "b", "2"), std::runtime_error);
  EXPECT_TRUE(std::filesystem::is_directory(file / "inside"));
  int entries = 0;
  for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(dir.path())) ++entries;
  EXPECT_EQ(entries, 1);
}
